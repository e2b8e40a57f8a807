// The chart's path, end to end: every refusal comes before any output, with
// its message, and leaves the disk as it was; devices and FIFOs (in a mount
// namespace of the test's own) are written into or refused; a signal leaves
// no temporary file behind.
#include "../history/FileTestSupport.h"
#include "RunSupport.h"
#include "check/CommandSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>
#ifndef _WIN32
#include <csignal>
#include <fcntl.h>
#include <sched.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace CarluneCheck;
using CheckTest::RunResult;
using CheckTest::RunWith;
using FileTest::FileContent;
namespace fs = std::filesystem;

namespace {

#ifndef _WIN32

const char *const Archive2020 = CARLUNE_TEST_DATA "/archives/euromillions_2020.csv";

// A folder of the test's own, with a copy of the 2020 archive as a.csv.
class Folder {
  public:
    Folder()
    {
        std::string pattern = (fs::temp_directory_path() / "carlune-chart-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr)
            FPath = pattern;
        fs::copy_file(Archive2020, FPath / "a.csv");
    }
    ~Folder()
    {
        std::error_code error;
        fs::remove_all(FPath, error);
    }
    const fs::path &Path() const { return FPath; }
    std::string operator/(const std::string &name) const { return (FPath / name).string(); }

    // Each name (links not followed) with its kind, and the content of each
    // regular file: what a run may not change.
    std::map<std::string, std::string> State() const
    {
        std::map<std::string, std::string> state;
        for (const auto &entry : fs::directory_iterator(FPath)) {
            const fs::file_status status = entry.symlink_status();
            std::string &shown = state[entry.path().filename().string()];
            shown = std::to_string(static_cast<int>(status.type())) + " " +
                    std::to_string(static_cast<unsigned>(status.permissions()));
            if (fs::is_regular_file(status))
                shown += " " + FileContent(entry.path());
        }
        return state;
    }

  private:
    fs::path FPath;
};

RunResult RunChart(const Folder &folder, const std::string &chart)
{
    const std::string history = folder / "a.csv";
    return RunWith(
        {"--csv", "--tableau", "comptes", "--historique", history, "--graphique", chart});
}

// Each refusal: exit 1, nothing on standard output, its one message, and
// every file as it was, with no new file.
TEST(ChartFile, EveryRefusalComesBeforeAnyOutput)
{
    struct Case {
        std::string name;
        std::function<std::string(const Folder &)> setUp; // the chart's path
        std::string message;                              // "{F}": the folder
    };
    const std::vector<Case> cases = {
        {"the history itself", [](const Folder &f) { return f / "a.csv"; },
         "impossible d'écrire sur {F}/a.csv : c'est l'historique lu {F}/a.csv"},
        {"a link to the history",
         [](const Folder &f) {
             fs::create_symlink("a.csv", f / "g.svg");
             return f / "g.svg";
         },
         "impossible d'écrire sur {F}/g.svg : c'est l'historique lu {F}/a.csv"},
        {"the folder", [](const Folder &f) { return f / "."; },
         "impossible d'écrire sur {F}/. : c'est un dossier, pas un fichier"},
        {"a write-protected file",
         [](const Folder &f) {
             std::ofstream(f / "g.svg") << "old";
             fs::permissions(f / "g.svg", fs::perms::owner_read | fs::perms::group_read);
             return f / "g.svg";
         },
         "impossible d'écrire sur {F}/g.svg : fichier protégé en écriture"},
        {"a missing folder", [](const Folder &f) { return f / "none/g.svg"; },
         "impossible d'écrire sur {F}/none/g.svg : dossier introuvable"},
        {"a link to nothing",
         [](const Folder &f) {
             fs::create_symlink("none.svg", f / "g.svg");
             return f / "g.svg";
         },
         "impossible d'écrire sur {F}/g.svg : lien symbolique vers un fichier absent"},
        {"a name with a line end, in a missing folder",
         [](const Folder &f) { return f / "x\ny/g.svg"; },
         "impossible d'écrire sur '{F}/x'$'\\n''y/g.svg' : dossier introuvable"},
        {"standard output", [](const Folder &) { return std::string("-"); },
         "--graphique - : le graphique ne s'écrit pas sur la sortie standard, qui reçoit le "
         "rapport ; pour un fichier nommé « - », écrivez ./-\nEssayez « carlune-check --aide » "
         "pour plus d'informations."},
    };
    for (const Case &c : cases) {
        const Folder folder;
        const std::string chart = c.setUp(folder);
        const auto before = folder.State();
        const RunResult run = RunChart(folder, chart);
        std::string message = "carlune-check: " + c.message + "\n";
        for (std::size_t at; (at = message.find("{F}")) != std::string::npos;)
            message.replace(at, 3, folder.Path().string());
        EXPECT_EQ(run.exitCode, ExitFailure) << c.name;
        EXPECT_EQ(run.out, "") << c.name;
        EXPECT_EQ(run.err, message) << c.name;
        EXPECT_EQ(folder.State(), before) << c.name;
    }
}

// The file replaced keeps its permissions; the report and the chart are
// both written.
TEST(ChartFile, AReplacedChartKeepsItsPermissions)
{
    const Folder folder;
    std::ofstream(folder / "g.svg") << "old";
    fs::permissions(folder / "g.svg", fs::perms::owner_read | fs::perms::owner_write);
    const RunResult run = RunChart(folder, folder / "g.svg");
    EXPECT_EQ(run.exitCode, ExitChecked) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find("Lignes sautées;"), std::string::npos) << run.out;
    EXPECT_TRUE(FileContent(folder / "g.svg").ends_with("</svg>\n"));
    EXPECT_EQ(fs::status(folder / "g.svg").permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(folder.State().size(), 2u); // a.csv and g.svg, no new file left
}

using FileTest::PrivateMount;

TEST(ChartFile, DevicesAndFifosAreWrittenIntoOrRefused)
{
    const Folder folder;
    const fs::path devices = folder.Path() / "devices";
    fs::create_directories(devices);
    const PrivateMount mount(devices);
    if (!mount.Why().empty())
        GTEST_SKIP() << "no private mount namespace here: " << mount.Why();
    const std::string null = (devices / "null").string(), disk = (devices / "disk").string(),
                      fifo = (devices / "fifo").string(), full = (devices / "full").string();
    ASSERT_EQ(::mknod(null.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0) << std::strerror(errno);
    ASSERT_EQ(::mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)), 0) << std::strerror(errno);
    ASSERT_EQ(::mknod(disk.c_str(), S_IFBLK | 0600, makedev(7, 0)), 0) << std::strerror(errno);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_symlink(null, devices / "to-null");

    const auto kind = [](const std::string &path) { return fs::symlink_status(path).type(); };
    for (const std::string &chart : {null, (devices / "to-null").string()}) {
        const RunResult run = RunChart(folder, chart);
        EXPECT_EQ(run.exitCode, ExitChecked) << chart << run.err;
        EXPECT_NE(run.out.find("Lignes sautées;"), std::string::npos) << chart;
    }
    EXPECT_EQ(kind(null), fs::file_type::character);
    EXPECT_EQ(kind((devices / "to-null").string()), fs::file_type::symlink);

    const RunResult toDisk = RunChart(folder, disk);
    EXPECT_EQ(toDisk.exitCode, ExitFailure);
    EXPECT_EQ(toDisk.out, "");
    EXPECT_EQ(toDisk.err,
              "carlune-check: impossible d'écrire sur " + disk +
                  " : c'est un périphérique de stockage, que le graphique écraserait\n");
    EXPECT_EQ(kind(disk), fs::file_type::block);

    // A copy of /dev/full: written into as cp does, it says the disk is full.
    const RunResult toFull = RunChart(folder, full);
    EXPECT_EQ(toFull.exitCode, ExitFailure);
    EXPECT_EQ(toFull.err, "carlune-check: impossible d'écrire sur " + full +
                              " : plus de place sur le disque\n");
    EXPECT_EQ(kind(full), fs::file_type::character);

    // The FIFO's reader gets the picture whole; the FIFO stays one.
    std::string read;
    std::thread reader([&] {
        std::ifstream in(fifo, std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        read = content.str();
    });
    const RunResult toFifo = RunChart(folder, fifo);
    reader.join();
    EXPECT_EQ(toFifo.exitCode, ExitChecked) << toFifo.err;
    EXPECT_TRUE(read.starts_with("<?xml") && read.ends_with("</svg>\n")) << read.size();
    EXPECT_EQ(kind(fifo), fs::file_type::fifo);
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(devices))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"disk", "fifo", "full", "null", "to-null"}));

    // The disk full: the chart replaced stays whole, and no new file stays.
    const std::string chart = (devices / "g.svg").string();
    std::ofstream(chart) << "old";
    ASSERT_TRUE(FileTest::FillUp(devices));
    const RunResult onFullDisk = RunChart(folder, chart);
    EXPECT_EQ(onFullDisk.exitCode, ExitFailure);
    EXPECT_EQ(onFullDisk.err, "carlune-check: impossible d'écrire sur " + chart +
                                  " : plus de place sur le disque\n");
    EXPECT_EQ(FileContent(chart), "old");
    names.clear();
    for (const auto &entry : fs::directory_iterator(devices))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"disk", "fifo", "filler", "full", "g.svg", "null",
                                               "to-null"}));
    fs::remove(devices / "filler");

    // The same tmpfs made read-only: a file there cannot be replaced.
    const std::string readOnly = (devices / "old.svg").string();
    std::ofstream(readOnly) << "old";
    ASSERT_EQ(::mount(nullptr, devices.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0)
        << std::strerror(errno);
    const RunResult onReadOnly = RunChart(folder, readOnly);
    EXPECT_EQ(onReadOnly.exitCode, ExitFailure);
    EXPECT_EQ(onReadOnly.out, "");
    EXPECT_EQ(onReadOnly.err, "carlune-check: impossible d'écrire sur " + readOnly +
                                  " : système de fichiers en lecture seule\n");
    EXPECT_EQ(FileContent(readOnly), "old");
}

// carlune-check reading a history from a pipe that stays open, its chart's
// new file made: `signal` is sent once that file shows in the folder.
struct SignalledRun {
    int status = 0;
    std::vector<std::string> left; // the folder's names afterwards
};

SignalledRun RunUntilSignalled(int signal, bool ignoreHangUp)
{
    SignalledRun result;
    const Folder folder;
    const int watch = ::inotify_init1(IN_CLOEXEC);
    EXPECT_GE(watch, 0);
    EXPECT_GE(::inotify_add_watch(watch, folder.Path().c_str(), IN_CREATE), 0);
    int input[2];
    EXPECT_EQ(::pipe(input), 0);
    const std::string chart = folder / "g.svg";
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(input[0], STDIN_FILENO);
        ::close(input[0]);
        ::close(input[1]);
        const int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, STDOUT_FILENO);
        for (const int each : {SIGINT, SIGTERM, SIGHUP})
            std::signal(each, SIG_DFL);
        if (ignoreHangUp)
            std::signal(SIGHUP, SIG_IGN); // as nohup leaves it
        ::execl(CARLUNE_CHECK_PROGRAM, CARLUNE_CHECK_PROGRAM, "--historique", "-", "--graphique",
                chart.c_str(), static_cast<char *>(nullptr));
        ::_exit(127);
    }
    ::close(input[0]);
    std::signal(SIGPIPE, SIG_IGN); // a write to a program that ended fails instead
    // The first chunk of each input is read before the chart's file is
    // made: the archive, then its draws again (read twice, counted once),
    // past that chunk.
    const std::string archive = FileContent(Archive2020);
    std::string start = archive;
    while (start.size() <= 8192)
        start += archive.substr(archive.find('\n') + 1);
    EXPECT_EQ(::write(input[1], start.data(), start.size()), static_cast<ssize_t>(start.size()));
    // The first event is the new file's creation.
    alignas(inotify_event) char events[4096];
    EXPECT_GT(::read(watch, events, sizeof events), 0);
    ::close(watch);
    ::kill(child, signal);
    if (ignoreHangUp) {
        // Still running: it reads its history to the end and writes.
        const std::string more = archive.substr(archive.find('\n') + 1);
        EXPECT_EQ(::write(input[1], more.data(), more.size()), static_cast<ssize_t>(more.size()));
    }
    ::close(input[1]);
    ::waitpid(child, &result.status, 0);
    for (const auto &entry : fs::directory_iterator(folder.Path()))
        result.left.push_back(entry.path().filename().string());
    std::sort(result.left.begin(), result.left.end());
    return result;
}

TEST(ChartFile, ASignalLeavesNoTemporaryFile)
{
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        const SignalledRun run = RunUntilSignalled(signal, false);
        EXPECT_TRUE(WIFSIGNALED(run.status) && WTERMSIG(run.status) == signal)
            << signal << ": status " << run.status;
        EXPECT_EQ(run.left, std::vector<std::string>{"a.csv"}) << signal;
    }
    // A hang-up ignored, as under nohup, stays ignored.
    const SignalledRun ignored = RunUntilSignalled(SIGHUP, true);
    EXPECT_TRUE(WIFEXITED(ignored.status) && WEXITSTATUS(ignored.status) == ExitChecked)
        << ignored.status;
    EXPECT_EQ(ignored.left, (std::vector<std::string>{"a.csv", "g.svg"}));
}

// Where process `pid` sleeps, as Linux shows it (proc(5), /proc/PID/wchan):
// a FIFO opened with no writer waits in fs/pipe.c's wait_for_partner(), in
// pipe_wait() before Linux 5.6.
bool WaitsForAWriter(pid_t pid)
{
    const std::string where = FileContent("/proc/" + std::to_string(pid) + "/wchan");
    return where == "wait_for_partner" || where == "pipe_wait";
}

// Polls `done` every 10 ms, up to a bound far beyond a loaded machine's
// slowest passing run; true once it holds.
bool Within(std::chrono::seconds bound, const std::function<bool()> &done)
{
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// A history named by a FIFO that has no writer yet: carlune-check waits for
// one as cat does, reads it when it comes, and a SIGINT (Ctrl+C) ends it at
// once by that signal, leaving nothing behind, before or after its chart's
// new file is made.
TEST(ChartFile, AFifoWithNoWriterWaitsUntilInterrupted)
{
    enum class TThen { Interrupt, Write, WriteSomeThenInterrupt };
    struct Case {
        std::string name;
        TThen then;
        bool signalled; // ended by SIGINT, else exit 0
        std::vector<std::string> left;
    };
    const std::vector<Case> cases = {
        {"interrupted while it waits", TThen::Interrupt, true, {"a.csv", "h.csv"}},
        {"a writer comes", TThen::Write, false, {"a.csv", "g.svg", "h.csv"}},
        {"interrupted while it reads", TThen::WriteSomeThenInterrupt, true, {"a.csv", "h.csv"}},
    };
    std::signal(SIGPIPE, SIG_IGN); // a write to a program that ended fails instead
    const std::string archive = FileContent(Archive2020);
    for (const Case &c : cases) {
        const Folder folder;
        const std::string fifo = folder / "h.csv";
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0) << std::strerror(errno);
        const int watch = ::inotify_init1(IN_CLOEXEC);
        ASSERT_GE(watch, 0);
        ASSERT_GE(::inotify_add_watch(watch, folder.Path().c_str(), IN_CREATE), 0);
        const std::string chart = folder / "g.svg";
        const pid_t child = ::fork();
        if (child == 0) {
            const int quiet = ::open("/dev/null", O_WRONLY);
            ::dup2(quiet, STDOUT_FILENO);
            std::signal(SIGINT, SIG_DFL);
            ::execl(CARLUNE_CHECK_PROGRAM, CARLUNE_CHECK_PROGRAM, "--historique", fifo.c_str(),
                    "--graphique", chart.c_str(), static_cast<char *>(nullptr));
            ::_exit(127);
        }
        EXPECT_TRUE(Within(std::chrono::seconds(60), [&] { return WaitsForAWriter(child); }))
            << c.name;
        if (c.then != TThen::Interrupt) {
            // The reader waits: this open does not.
            const int writer = ::open(fifo.c_str(), O_WRONLY);
            EXPECT_GE(writer, 0) << std::strerror(errno);
            if (c.then == TThen::Write) {
                EXPECT_EQ(::write(writer, archive.data(), archive.size()),
                          static_cast<ssize_t>(archive.size()));
            } else {
                // Past the first chunk, read before the chart's new file is
                // made; the first event is that file's creation.
                std::string start = archive;
                while (start.size() <= 8192)
                    start += archive.substr(archive.find('\n') + 1);
                EXPECT_EQ(::write(writer, start.data(), start.size()),
                          static_cast<ssize_t>(start.size()));
                alignas(inotify_event) char events[4096];
                EXPECT_GT(::read(watch, events, sizeof events), 0);
                ::kill(child, SIGINT);
            }
            ::close(writer);
        } else {
            ::kill(child, SIGINT);
        }
        ::close(watch);
        int status = 0;
        const bool ended = Within(std::chrono::seconds(60),
                                  [&] { return ::waitpid(child, &status, WNOHANG) == child; });
        EXPECT_TRUE(ended) << c.name;
        if (!ended) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            continue;
        }
        if (c.signalled)
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT)
                << c.name << ": status " << status;
        else
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == ExitChecked)
                << c.name << ": status " << status;
        std::vector<std::string> left;
        for (const auto &entry : fs::directory_iterator(folder.Path()))
            left.push_back(entry.path().filename().string());
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, c.left) << c.name;
    }
}

#endif

#ifdef __linux__

// What chattr forbids, even to root, refused before the report: a run
// asking for its chart in an append-only or immutable folder writes nothing
// on standard output, and nothing in the folder.
TEST(ChartFile, AFolderItsAttributesCloseIsRefusedBeforeAnyOutput)
{
    const std::optional<fs::path> place = FileTest::FolderWithAttributes(CARLUNE_TEST_SCRATCH);
    if (!place)
        GTEST_SKIP() << "no folder here keeps the attributes of chattr for this user: "
                     << fs::temp_directory_path() << ", " << CARLUNE_TEST_SCRATCH;
    for (const auto &[flag, reason] :
         {std::pair{FS_APPEND_FL, "son dossier n'accepte que des ajouts (attribut a de chattr)"},
          std::pair{FS_IMMUTABLE_FL, "son dossier est immuable (attribut i de chattr)"}}) {
        const FileTest::PrivateFolder folder(*place);
        fs::create_directories(folder.Path() / "sub");
        const FileTest::Attributes closed(folder.Path() / "sub", flag);
        ASSERT_TRUE(closed.Set());
        const std::string chart = (folder.Path() / "sub" / "chart.svg").string();
        const RunResult run = RunWith({"--historique", Archive2020, "--graphique", chart});
        EXPECT_EQ(run.exitCode, ExitFailure);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err,
                  "carlune-check: impossible d'écrire sur " + chart + " : " + reason + "\n");
        EXPECT_TRUE(fs::is_empty(folder.Path() / "sub"));
    }
}

#endif

} // namespace
