// A file written as cp writes one but whole or not at all (carlune-check's
// chart), or refused when a device or a FIFO (the history window's exports):
// each case sets up a private folder, asks for the file, and checks what is
// refused, with which message, and what is left on disk.
#include "history/ReplacingFile.h"
#include "FileTestSupport.h"
#include "history/SystemErrors.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>
#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#endif

using namespace CarluneHistory;
using namespace FileTest;
namespace fs = std::filesystem;

namespace {

// What a TReplacingFile did: the message of its refusal, or empty.
std::string Replace(const std::string &path, const std::vector<std::string> &inputs,
                    const std::string &content, const TReplacingOptions &options = {})
{
    try {
        TReplacingFile file(path, inputs, options);
        file.Commit(content);
        return "";
    } catch (const EWriteFailed &error) {
        return error.what();
    }
}

struct Case {
    std::string name;
    // Makes the files in `folder`; returns the path asked for.
    std::function<std::string(const fs::path &folder)> setUp;
    std::vector<std::string> inputs; // relative to the folder
    std::string reason;              // the refusal's reason, "{F}/" for the folder; empty: written
    std::string written = "chart.svg";     // the file that must hold the content
    std::vector<std::string> entries = {}; // the folder afterwards; empty: unchecked
};

void RunCases(const std::vector<Case> &cases)
{
    for (const Case &c : cases) {
        const PrivateFolder folder;
        ASSERT_FALSE(folder.Path().empty());
        const std::string path = c.setUp(folder.Path());
        std::vector<std::string> inputs;
        for (const std::string &input : c.inputs)
            inputs.push_back(input == "-" ? input : (folder.Path() / input).string());
        std::vector<std::string> before;
        if (!c.reason.empty())
            before = folder.Entries();
        std::map<std::string, std::string> contents;
        std::error_code error; // a loop of links is no regular file
        for (const std::string &entry : before)
            if (fs::is_regular_file(folder.Path() / entry, error))
                contents[entry] = FileContent(folder.Path() / entry);
        const std::string message = Replace(path, inputs, "<svg/>\n");
        if (c.reason.empty()) {
            EXPECT_EQ(message, "") << c.name;
            EXPECT_EQ(FileContent(folder.Path() / c.written), "<svg/>\n") << c.name;
        } else {
            // "{F}/": the folder and the system's separator.
            std::string reason = c.reason, inFolder = (folder.Path() / "x").string();
            inFolder.pop_back();
            if (const std::size_t at = reason.find("{F}/"); at != std::string::npos)
                reason.replace(at, 4, inFolder);
            EXPECT_EQ(message, "impossible d'écrire sur " + path + " : " + reason) << c.name;
            // Nothing made, nothing changed.
            EXPECT_EQ(folder.Entries(), before) << c.name;
            for (const auto &[entry, content] : contents)
                EXPECT_EQ(FileContent(folder.Path() / entry), content) << c.name << ": " << entry;
        }
        if (!c.entries.empty()) {
            EXPECT_EQ(folder.Entries(), c.entries) << c.name;
        }
    }
}

std::string In(const fs::path &folder, const std::string &name) { return (folder / name).string(); }

TEST(ReplacingFile, WritesANewOrRegularFileWholeAndRefusesFolders)
{
    RunCases({
        {"a new file",
         [](const fs::path &f) { return In(f, "chart.svg"); },
         {},
         "",
         "chart.svg",
         {"chart.svg"}},
        {"an old file",
         [](const fs::path &f) {
             Write(f / "chart.svg", "old");
             Write(f / "history.csv", "draws");
             return In(f, "chart.svg");
         },
         {"history.csv"},
         "",
         "chart.svg",
         {"chart.svg", "history.csv"}},
        {"a missing folder",
         [](const fs::path &f) { return In(f, "none/chart.svg"); },
         {},
         "dossier introuvable"},
        {"a folder",
         [](const fs::path &f) {
             fs::create_directories(f / "chart.svg" / "inside");
             return In(f, "chart.svg");
         },
         {},
         "c'est un dossier, pas un fichier"},
        {"the current folder",
         [](const fs::path &f) { return In(f, "."); },
         {},
         "c'est un dossier, pas un fichier"},
        {"the input itself",
         [](const fs::path &f) {
             Write(f / "history.csv", "draws");
             return In(f, "history.csv");
         },
         {"history.csv"},
         "c'est l'historique lu {F}/history.csv"},
        {"a write-protected file",
         [](const fs::path &f) {
             Write(f / "chart.svg", "old");
             fs::permissions(f / "chart.svg", fs::perms::owner_read);
             return In(f, "chart.svg");
         },
         {},
         "fichier protégé en écriture"},
    });
}

#ifndef _WIN32
// The reasons Linux gives that Windows gives otherwise (a missing folder
// for both).
TEST(ReplacingFile, EachPathErrorHasItsReason)
{
    RunCases({
        {"a file as a folder",
         [](const fs::path &f) {
             Write(f / "file", "x");
             return In(f, "file/chart.svg");
         },
         {},
         "un élément du chemin n'est pas un dossier"},
        {"a name too long",
         [](const fs::path &f) { return In(f, std::string(300, 'n')); },
         {},
         "nom de fichier trop long"},
        {"a name too long for the new file's own",
         [](const fs::path &f) {
             Write(f / std::string(250, 'n'), "old");
             return In(f, std::string(250, 'n'));
         },
         {},
         "",
         std::string(250, 'n')},
    });
}
#endif

TEST(ReplacingFile, LeavesNothingWhenNotCommitted)
{
    const PrivateFolder folder;
    const std::string chart = In(folder.Path(), "chart.svg");
    Write(chart, "old");
    {
        TReplacingFile file(chart);
        EXPECT_EQ(folder.Entries().size(), 2u); // the new file beside the old one
        EXPECT_FALSE(file.TemporaryPath().empty());
    }
    EXPECT_EQ(FileContent(chart), "old");
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"chart.svg"});
}

#ifndef _WIN32

// The permissions, owner and group of the file as they are now.
std::string ModeAndOwner(const fs::path &path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return "missing";
    char text[64];
    std::snprintf(text, sizeof text, "%04o %u:%u", static_cast<unsigned>(status.st_mode & 07777),
                  static_cast<unsigned>(status.st_uid), static_cast<unsigned>(status.st_gid));
    return text;
}

TEST(ReplacingFile, NeverReplacesAnInputThroughAnyLink)
{
    const auto history = [](const fs::path &f) {
        Write(f / "history.csv", "draws");
        fs::create_directories(f / "sub");
    };
    RunCases({
        {"a link to the input",
         [&](const fs::path &f) {
             history(f);
             fs::create_symlink("history.csv", f / "chart.svg");
             return In(f, "chart.svg");
         },
         {"history.csv"},
         "c'est l'historique lu {F}/history.csv"},
        {"a chain of links, the input read through another",
         [&](const fs::path &f) {
             history(f);
             fs::create_symlink("../history.csv", f / "sub" / "one");
             fs::create_symlink("sub/one", f / "two");
             fs::create_symlink("history.csv", f / "read.csv");
             return In(f, "two");
         },
         {"read.csv"},
         "c'est l'historique lu {F}/read.csv"},
        {"a hard link to the input",
         [&](const fs::path &f) {
             history(f);
             fs::create_hard_link(f / "history.csv", f / "chart.svg");
             return In(f, "chart.svg");
         },
         {"history.csv"},
         "c'est l'historique lu {F}/history.csv"},
        {"the same file by another path",
         [&](const fs::path &f) {
             history(f);
             return In(f, "sub/../history.csv");
         },
         {"history.csv"},
         "c'est l'historique lu {F}/history.csv"},
        {"a link to nothing",
         [&](const fs::path &f) {
             fs::create_symlink("absent.svg", f / "chart.svg");
             return In(f, "chart.svg");
         },
         {},
         "lien symbolique vers un fichier absent"},
        {"a loop of links",
         [&](const fs::path &f) {
             fs::create_symlink("b", f / "a");
             fs::create_symlink("a", f / "b");
             return In(f, "a");
         },
         {},
         "trop de liens symboliques à suivre (une boucle de liens ?)"},
        // The link stays a link; the file it leads to gets the content.
        {"a link to another file",
         [&](const fs::path &f) {
             history(f);
             Write(f / "sub" / "real.svg", "old");
             fs::create_symlink("sub/real.svg", f / "chart.svg");
             return In(f, "chart.svg");
         },
         {"history.csv"},
         "",
         "sub/real.svg",
         {"chart.svg", "history.csv", "sub", "sub/real.svg"}},
    });
    const PrivateFolder folder;
    fs::create_symlink("sub/real.svg", folder.Path() / "chart.svg");
    fs::create_directories(folder.Path() / "sub");
    Write(folder.Path() / "sub" / "real.svg", "old");
    ASSERT_EQ(Replace(In(folder.Path(), "chart.svg"), {}, "new"), "");
    EXPECT_TRUE(fs::is_symlink(folder.Path() / "chart.svg"));
    EXPECT_EQ(FileContent(folder.Path() / "sub" / "real.svg"), "new");
}

// Standard input as the history, standard output or standard error sent to
// the file: each is refused, the file left as it was.
TEST(ReplacingFile, NeverReplacesWhatTheStandardStreamsUse)
{
    const PrivateFolder folder;
    const std::string chart = In(folder.Path(), "chart.svg");
    Write(chart, "old");
    for (const auto &[stream, inputs, reason] :
         {std::tuple{STDIN_FILENO, std::vector<std::string>{"-"},
                     "c'est l'entrée standard, l'historique lu"},
          std::tuple{STDOUT_FILENO, std::vector<std::string>{},
                     "c'est la sortie standard du programme"},
          std::tuple{STDERR_FILENO, std::vector<std::string>{},
                     "c'est la sortie d'erreur du programme"}}) {
        std::fflush(nullptr);
        const int kept = ::dup(stream);
        const int file =
            ::open(chart.c_str(), stream == STDIN_FILENO ? O_RDONLY : O_WRONLY | O_APPEND);
        ASSERT_GE(file, 0);
        ::dup2(file, stream);
        ::close(file);
        const std::string message = Replace(chart, inputs, "new");
        ::dup2(kept, stream);
        ::close(kept);
        EXPECT_EQ(message, "impossible d'écrire sur " + chart + " : " + reason);
        EXPECT_EQ(FileContent(chart), "old");
        EXPECT_EQ(folder.Entries(), std::vector<std::string>{"chart.svg"});
    }
}

// A file replaced keeps its permissions, owner and group; a new one gets
// cp's 0666 less the umask.
TEST(ReplacingFile, KeepsTheModeAndOwnerOfTheFileItReplaces)
{
    const mode_t umask = ::umask(022);
    const PrivateFolder folder;
    const fs::path chart = folder.Path() / "chart.svg";
    ASSERT_EQ(Replace(chart.string(), {}, "new"), "");
    EXPECT_EQ(ModeAndOwner(chart).substr(0, 4), "0644");
    for (const mode_t mode : std::initializer_list<mode_t>{0600, 0640, 0604, 0200}) {
        ASSERT_EQ(::chmod(chart.c_str(), mode), 0);
        if (::geteuid() == 0) {
            ASSERT_EQ(::chown(chart.c_str(), 65534, 65534), 0); // nobody, nogroup
        }
        const std::string before = ModeAndOwner(chart);
        EXPECT_EQ(Replace(chart.string(), {}, "content"), "") << before;
        EXPECT_EQ(ModeAndOwner(chart), before);
        EXPECT_EQ(FileContent(chart), "content");
    }
    ::umask(umask);
}

// A user who is not root, as cp sees one: `run` runs as nobody when the
// tests run as root (seteuid, taken back after), else as the user.
void AsAnotherUser(const std::function<void()> &run)
{
    if (::geteuid() != 0)
        return run();
    ASSERT_EQ(::setegid(65534), 0);
    ASSERT_EQ(::seteuid(65534), 0);
    run();
    ASSERT_EQ(::seteuid(0), 0);
    ASSERT_EQ(::setegid(0), 0);
}

// Whether cp overwrites `target` for the user AsAnotherUser runs as (or for
// root), from its exit code.
bool CpWrites(const fs::path &source, const fs::path &target, bool asRoot = false)
{
    const bool asNobody = ::geteuid() == 0 && !asRoot;
    const std::string command =
        std::string(asNobody ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "") + "cp " +
        source.string() + " " + target.string() + " 2>/dev/null";
    return std::system(command.c_str()) == 0;
}

// As a user who is not root, what cp refuses is refused; and a file that
// the new file could not give back to its owner is refused too. As root, a
// file without any write permission is still refused, where cp would write.
TEST(ReplacingFile, RefusesWhatTheUserMayNotReplace)
{
    const PrivateFolder folder;
    ASSERT_EQ(::chmod(folder.Path().c_str(), 0777), 0);
    const fs::path source = folder.Path() / "source.svg";
    Write(source, "<svg/>\n");
    ::chmod(source.c_str(), 0644);
    const uid_t me = ::geteuid() == 0 ? 65534 : ::geteuid();
    struct Protected {
        std::string name;
        mode_t mode;
        bool mine;
        bool cpWrites;
        std::string reason;
    };
    const std::vector<Protected> cases = {
        {"a write-protected file of one's own", 0444, true, false, "fichier protégé en écriture"},
        {"another user's file, read-only for others", 0644, false, false,
         "fichier protégé en écriture"},
        {"another user's file that all may write", 0666, false, true,
         "le fichier appartient à un autre utilisateur, à qui il n'appartiendrait plus"},
    };
    for (const Protected &c : cases) {
        const fs::path chart = folder.Path() / "chart.svg";
        Write(chart, "old");
        ASSERT_EQ(::chmod(chart.c_str(), c.mode), 0);
        if (::geteuid() == 0) {
            ASSERT_EQ(::chown(chart.c_str(), c.mine ? me : 0, c.mine ? me : 0), 0);
        } else if (!c.mine) {
            continue; // no file of another user can be made
        }
        EXPECT_EQ(CpWrites(source, chart), c.cpWrites) << c.name;
        Write(chart, "old");
        AsAnotherUser([&] {
            EXPECT_EQ(Replace(chart.string(), {}, "new"),
                      "impossible d'écrire sur " + chart.string() + " : " + c.reason)
                << c.name;
        });
        EXPECT_EQ(FileContent(chart), "old") << c.name;
        EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"chart.svg", "source.svg"}))
            << c.name;
        fs::remove(chart);
    }
    // A folder the user may not write: nothing can be made in it.
    const fs::path closed = folder.Path() / "closed";
    fs::create_directories(closed);
    ASSERT_EQ(::chmod(closed.c_str(), 0555), 0);
    AsAnotherUser([&] {
        EXPECT_EQ(Replace((closed / "chart.svg").string(), {}, "new"),
                  "impossible d'écrire sur " + (closed / "chart.svg").string() +
                      " : permission refusée");
    });
    EXPECT_TRUE(fs::is_empty(closed));
    // Root, where cp writes a file without any write permission.
    if (::geteuid() == 0) {
        const fs::path chart = folder.Path() / "chart.svg";
        Write(chart, "old");
        ASSERT_EQ(::chmod(chart.c_str(), 0444), 0);
        EXPECT_TRUE(CpWrites(source, chart, true));
        Write(chart, "old");
        EXPECT_EQ(Replace(chart.string(), {}, "new"),
                  "impossible d'écrire sur " + chart.string() + " : fichier protégé en écriture");
        EXPECT_EQ(FileContent(chart), "old");
    }
}

#endif

#ifdef __linux__

// What chattr forbids even to root, found before anything is written: an
// immutable or append-only file could not be replaced, nor a new file be put
// in place in such a folder; nothing is made or changed.
TEST(ReplacingFile, RefusesWhatItsAttributesForbid)
{
    const std::optional<fs::path> place = FolderWithAttributes(CARLUNE_TEST_SCRATCH);
    if (!place)
        GTEST_SKIP() << "no folder here keeps the attributes of chattr for this user: "
                     << fs::temp_directory_path() << ", " << CARLUNE_TEST_SCRATCH;
    struct Protected {
        std::string name;
        std::string path;      // asked for, in the folder
        std::string attribute; // on this entry
        int flags;
        std::string reason; // empty: written
    };
    const std::vector<Protected> cases = {
        {"an immutable file", "chart.svg", "chart.svg", FS_IMMUTABLE_FL,
         "fichier immuable (attribut i de chattr)"},
        {"an append-only file", "chart.svg", "chart.svg", FS_APPEND_FL,
         "fichier en ajout seul (attribut a de chattr)"},
        {"a link to an immutable file", "link.svg", "sub/real.svg", FS_IMMUTABLE_FL,
         "fichier immuable (attribut i de chattr)"},
        {"a file in an append-only folder", "sub/real.svg", "sub", FS_APPEND_FL,
         "son dossier n'accepte que des ajouts (attribut a de chattr)"},
        {"a new file in an append-only folder", "sub/new.svg", "sub", FS_APPEND_FL,
         "son dossier n'accepte que des ajouts (attribut a de chattr)"},
        {"a new file in an immutable folder", "sub/new.svg", "sub", FS_IMMUTABLE_FL,
         "son dossier est immuable (attribut i de chattr)"},
        {"a file reached through a link from an append-only folder", "sub/out.svg", "sub",
         FS_APPEND_FL, ""},
    };
    for (const Protected &c : cases) {
        const PrivateFolder folder(*place);
        const fs::path &f = folder.Path();
        Write(f / "chart.svg", "old");
        fs::create_directories(f / "sub");
        Write(f / "sub" / "real.svg", "old");
        fs::create_symlink("sub/real.svg", f / "link.svg");
        fs::create_symlink("../chart.svg", f / "sub" / "out.svg");
        const std::vector<std::string> before = folder.Entries();
        std::string message;
        {
            const Attributes attributes(f / c.attribute, c.flags);
            ASSERT_TRUE(attributes.Set()) << c.name;
            message = Replace(In(f, c.path), {}, "<svg/>\n");
        }
        if (c.reason.empty()) {
            EXPECT_EQ(message, "") << c.name;
            EXPECT_EQ(FileContent(f / "chart.svg"), "<svg/>\n") << c.name;
            EXPECT_EQ(folder.Entries(), before) << c.name;
            continue;
        }
        EXPECT_EQ(message, "impossible d'écrire sur " + In(f, c.path) + " : " + c.reason) << c.name;
        EXPECT_EQ(folder.Entries(), before) << c.name;
        for (const char *file : {"chart.svg", "sub/real.svg"})
            EXPECT_EQ(FileContent(f / file), "old") << c.name << ": " << file;
    }
}

// What a hostile user may name as the file to write, in a tmpfs of the
// test's own (its device nodes never the machine's): each, for a writer
// that writes into devices and FIFOs as cp does and for one that refuses
// them, is written or refused with its reason, leaving every name, kind and
// content as it was and no new file.
TEST(ReplacingFile, HostileTargetsLeaveTheDiskAsItWas)
{
    const PrivateFolder folder;
    const fs::path devices = folder.Path() / "mount";
    fs::create_directories(devices);
    const PrivateMount mount(devices, "256k");
    if (!mount.Why().empty())
        GTEST_SKIP() << "no private mount namespace here (root only): " << mount.Why();
    const auto node = [&](const char *name, mode_t kind, unsigned minor) {
        ASSERT_EQ(::mknod((devices / name).c_str(), kind | 0666, makedev(1, minor)), 0)
            << name << ": " << std::strerror(errno);
    };
    node("null", S_IFCHR, 3);
    node("full", S_IFCHR, 7); // as /dev/full: every write fails with ENOSPC
    node("disk", S_IFBLK, 0);
    ASSERT_EQ(::mkfifo((devices / "fifo").c_str(), 0600), 0);
    fs::create_directories(devices / "folder");
    Write(devices / "history.csv", "draws");
    fs::create_symlink("history.csv", devices / "link.csv");
    fs::create_hard_link(devices / "history.csv", devices / "hard.csv");
    Write(devices / "read-only.csv", "old");
    fs::permissions(devices / "read-only.csv", fs::perms::owner_read);
    Write(devices / "old.csv", "old");
    const TReplacingOptions asCp{}, noDevices{.IntoDevices = false, .What = "le tableau"};
    struct Hostile {
        std::string name;
        std::string path;
        std::string asCp;      // the reason, or empty: written
        std::string noDevices; // the same, into devices and FIFOs refused
    };
    const std::string device = "c'est un périphérique, pas un fichier";
    const std::string read = "c'est l'historique lu " + (devices / "history.csv").string();
    const std::vector<Hostile> cases = {
        {"the history read", "history.csv", read, read},
        {"a link to it", "link.csv", read, read},
        {"a hard link to it", "hard.csv", read, read},
        {"a null device", "null", "", device},
        {"a full device", "full", "plus de place sur le disque", device},
        {"a block device", "disk", "c'est un périphérique de stockage, que le graphique écraserait",
         "c'est un périphérique de stockage, que le tableau écraserait"},
        {"a FIFO, refused before any wait for its reader", "fifo", "",
         "c'est un tube nommé (FIFO), pas un fichier"},
        {"a folder", "folder", "c'est un dossier, pas un fichier",
         "c'est un dossier, pas un fichier"},
        {"a read-only file", "read-only.csv", "fichier protégé en écriture",
         "fichier protégé en écriture"},
    };
    const auto before = State(folder.Path());
    for (const bool intoDevices : {true, false})
        for (const Hostile &c : cases) {
            const std::string &reason = intoDevices ? c.asCp : c.noDevices;
            if (reason.empty() && c.path == "fifo")
                continue; // written into once read: carlune-check's tests
            const std::string path = (devices / c.path).string();
            const std::string message = Replace(path, {(devices / "history.csv").string()},
                                                "a;b\r\n", intoDevices ? asCp : noDevices);
            EXPECT_EQ(message,
                      reason.empty() ? "" : "impossible d'écrire sur " + path + " : " + reason)
                << c.name << (intoDevices ? "" : ", no devices");
            EXPECT_EQ(State(folder.Path()), before)
                << c.name << (intoDevices ? "" : ", no devices");
        }
    // The disk full: the file replaced stays whole, the new file goes.
    ASSERT_TRUE(FillUp(devices));
    const auto full = State(folder.Path());
    const std::string old = (devices / "old.csv").string();
    for (const TReplacingOptions &options : {asCp, noDevices}) {
        EXPECT_EQ(Replace(old, {}, std::string(64 * 1024, 'n'), options),
                  "impossible d'écrire sur " + old + " : plus de place sur le disque");
        EXPECT_EQ(State(folder.Path()), full);
    }
}

#endif

} // namespace
