#include "history/ReplacingFile.h"

#include "history/ShellQuoting.h"
#include "history/Sources.h"
#include "history/SystemErrors.h"
#include "history/Utf8.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
#include <process.h>
#include <windows.h>

#include <filesystem>
#else
#include <climits>
#include <cstdlib>
#include <unistd.h>
#endif
#ifdef __linux__
#include <linux/fs.h>
#include <sys/ioctl.h>
#endif

namespace CarluneHistory {

namespace {

constexpr std::string_view WriteProtected = "fichier protégé en écriture";
constexpr std::string_view NotIntoDevice = "c'est un périphérique, pas un fichier";

// The new file's name: hidden, beside its target, named after it (cut, so
// that a long name still leaves room for the rest) and this process.
std::string TemporaryName(const std::string &target, int processId, long long tick)
{
#ifdef _WIN32
    const std::size_t slash = target.find_last_of("/\\:");
#else
    const std::size_t slash = target.rfind('/');
#endif
    const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    std::string name = target.substr(start, 64);
    name.resize(WholeCharactersLength(name));
    return target.substr(0, start) + "." + name + "." + std::to_string(processId) + "-" +
           std::to_string(tick % 1000000) + ".tmp";
}

// The new file, removed by a signal that ends the program before the file
// is put in place: unlink() and sigaction() are async-signal-safe (POSIX,
// System Interfaces 2.4.3), so the handler only removes the name held here,
// then lets the signal end the program as it would have. One new file at a
// time is guarded; the program makes only one.
#ifdef _WIN32
using TPathChar = wchar_t;
#else
using TPathChar = char;
#endif
std::array<TPathChar, 4096> SignalledTemporary{};
volatile std::sig_atomic_t TemporaryGuarded = 0;

#ifdef _WIN32
constexpr std::array<int, 2> EndingSignals = {SIGINT, SIGTERM};
using TPreviousHandler = void (*)(int);
std::array<TPreviousHandler, EndingSignals.size()> PreviousHandlers{};

void RemoveTemporaryAndEnd(int signal)
{
    if (TemporaryGuarded != 0)
        ::_wunlink(SignalledTemporary.data());
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}
#else
constexpr std::array<int, 3> EndingSignals = {SIGINT, SIGTERM, SIGHUP};
std::array<struct sigaction, EndingSignals.size()> PreviousActions{};
std::array<bool, EndingSignals.size()> Handled{};

void RemoveTemporaryAndEnd(int signal)
{
    if (TemporaryGuarded != 0)
        ::unlink(SignalledTemporary.data());
    // The signal stays blocked until the handler returns; it then ends the
    // program with its own status, as the shell and the parent expect.
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    ::sigaction(signal, &byDefault, nullptr);
    ::raise(signal);
}
#endif

bool GuardTemporary(const std::string &temporary)
{
    if (TemporaryGuarded != 0)
        return false;
#ifdef _WIN32
    const std::wstring wide = PathFromUtf8(temporary).wstring();
    if (wide.size() >= SignalledTemporary.size())
        return false;
    std::copy(wide.begin(), wide.end(), SignalledTemporary.begin());
    SignalledTemporary[wide.size()] = L'\0';
    TemporaryGuarded = 1;
    for (std::size_t i = 0; i < EndingSignals.size(); ++i)
        PreviousHandlers[i] = std::signal(EndingSignals[i], RemoveTemporaryAndEnd);
#else
    if (temporary.size() >= SignalledTemporary.size())
        return false;
    std::memcpy(SignalledTemporary.data(), temporary.c_str(), temporary.size() + 1);
    TemporaryGuarded = 1;
    for (std::size_t i = 0; i < EndingSignals.size(); ++i) {
        struct sigaction action {};
        action.sa_handler = RemoveTemporaryAndEnd;
        sigemptyset(&action.sa_mask);
        Handled[i] = ::sigaction(EndingSignals[i], nullptr, &PreviousActions[i]) == 0 &&
                     PreviousActions[i].sa_handler != SIG_IGN && // as nohup left it
                     ::sigaction(EndingSignals[i], &action, nullptr) == 0;
    }
#endif
    return true;
}

void ReleaseTemporary()
{
    TemporaryGuarded = 0;
#ifdef _WIN32
    for (std::size_t i = 0; i < EndingSignals.size(); ++i)
        if (PreviousHandlers[i] != SIG_ERR)
            std::signal(EndingSignals[i], PreviousHandlers[i]);
#else
    for (std::size_t i = 0; i < EndingSignals.size(); ++i)
        if (Handled[i])
            ::sigaction(EndingSignals[i], &PreviousActions[i], nullptr);
    Handled = {};
#endif
}

#ifdef _WIN32
// Names go through their UTF-16 form, as every file the program opens.
int OpenNew(const std::string &path, int /* mode */)
{
    return ::_wopen(PathFromUtf8(path).c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY,
                    _S_IREAD | _S_IWRITE);
}
int OpenExisting(const std::string &path)
{
    return ::_wopen(PathFromUtf8(path).c_str(), _O_WRONLY | _O_BINARY);
}
int Remove(const std::string &path) { return ::_wremove(PathFromUtf8(path).c_str()); }
// MoveFileExW replaces the target in one step, where _wrename() fails on a
// name that exists (learn.microsoft.com, MoveFileExW and rename).
int Rename(const std::string &from, const std::string &to)
{
    if (MoveFileExW(PathFromUtf8(from).c_str(), PathFromUtf8(to).c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return 0;
    const DWORD error = GetLastError();
    errno = error == ERROR_ACCESS_DENIED                                     ? EACCES
            : error == ERROR_PATH_NOT_FOUND || error == ERROR_FILE_NOT_FOUND ? ENOENT
            : error == ERROR_DISK_FULL                                       ? ENOSPC
                                                                             : EIO;
    return -1;
}
int WriteSome(int file, const char *data, std::size_t size)
{
    return ::_write(file, data, static_cast<unsigned>(size > (1u << 30) ? (1u << 30) : size));
}
int Flush(int file) { return ::_commit(file); }
int Close(int file) { return ::_close(file); }
int ProcessId() { return ::_getpid(); }
#else
int OpenNew(const std::string &path, int mode)
{
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
}
// As cp opens its target: for writing, following links; a FIFO waits for its
// reader there.
int OpenExisting(const std::string &path)
{
    return ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
}
long WriteSome(int file, const char *data, std::size_t size) { return ::write(file, data, size); }
int Flush(int file)
{
    // A file system that cannot sync (EINVAL) has nothing more to write.
    return ::fsync(file) == 0 || errno == EINVAL ? 0 : -1;
}
int Close(int file) { return ::close(file); }
int ProcessId() { return static_cast<int>(::getpid()); }
int Remove(const std::string &path) { return ::unlink(path.c_str()); }
int Rename(const std::string &from, const std::string &to)
{
    return std::rename(from.c_str(), to.c_str());
}
#endif

} // namespace

TReplacingFile::TReplacingFile(std::string path, std::span<const std::string> inputs,
                               TReplacingOptions options)
    : FPath(std::move(path)), FTarget(FPath), FOptions(std::move(options))
{
    CheckTarget(inputs);
}

TReplacingFile::~TReplacingFile() { Discard(); }

void TReplacingFile::Refuse(int error) { Refuse(WriteErrorReason(error)); }

void TReplacingFile::Refuse(std::string reason)
{
    Discard();
    throw EWriteFailed(ShownOnOneLine(FPath), reason);
}

#ifdef _WIN32

void TReplacingFile::CheckTarget(std::span<const std::string> inputs)
{
    namespace fs = std::filesystem;
    const fs::path target = PathFromUtf8(FPath);
    std::error_code error;
    const fs::file_status status = fs::status(target, error);
    if (!fs::exists(status)) {
        CreateTemporary(nullptr);
        return;
    }
    for (const std::string &input : inputs)
        if (input != StandardInputPath && fs::equivalent(PathFromUtf8(input), target, error))
            Refuse("c'est l'historique lu " + ShownOnOneLine(input));
    if (fs::is_directory(status))
        Refuse(EISDIR);
    if (!fs::is_regular_file(status)) {
        if (!FOptions.IntoDevices)
            Refuse(std::string(NotIntoDevice));
        // NUL and the other devices take what is written into them.
        FFile = OpenExisting(FPath);
        if (FFile < 0)
            Refuse(errno);
        FIntoDevice = true;
        return;
    }
    // The read-only attribute: no write permission left in the mode.
    if ((status.permissions() & fs::perms::owner_write) == fs::perms::none)
        Refuse(std::string(WriteProtected));
    CreateTemporary(&status);
}

void TReplacingFile::CreateTemporary(const void * /* replaced */) { MakeTemporary(0); }

#else

namespace {

constexpr std::string_view LinkToNothing = "lien symbolique vers un fichier absent";

bool SameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The folder of `path`, for the new file made beside it.
std::string FolderOf(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// Why the attributes chattr sets forbid what the writing does, for
// `path` (a folder when `folder`), even to root: an immutable file cannot be
// replaced, an append-only one only grows; an immutable folder takes no new
// file, an append-only one lets none be renamed or removed, so that the new
// file could neither be put in place nor taken away. Nothing where the file
// system keeps no such attribute, or the file cannot be opened to ask.
std::optional<std::string> AttributesProblem(const std::string &path, bool folder)
{
#ifdef __linux__
    // FS_IOC_GETFLAGS fills an int, whatever its definition says (ioctl_iflags(2)).
    const int file = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC |
                                              (folder ? O_DIRECTORY : 0));
    if (file < 0)
        return std::nullopt;
    int flags = 0;
    const bool known = ::ioctl(file, FS_IOC_GETFLAGS, &flags) == 0;
    ::close(file);
    if (!known)
        return std::nullopt;
    const auto attributes = static_cast<unsigned>(flags);
    if (attributes & FS_IMMUTABLE_FL)
        return folder ? "son dossier est immuable (attribut i de chattr)"
                      : "fichier immuable (attribut i de chattr)";
    if (attributes & FS_APPEND_FL)
        return folder ? "son dossier n'accepte que des ajouts (attribut a de chattr)"
                      : "fichier en ajout seul (attribut a de chattr)";
#else
    (void)path;
    (void)folder;
#endif
    return std::nullopt;
}

} // namespace

void TReplacingFile::CheckTarget(std::span<const std::string> inputs)
{
    struct stat link {
    }, target{};
    if (::lstat(FPath.c_str(), &link) != 0) {
        if (errno != ENOENT)
            Refuse(errno);
        if (const auto problem = AttributesProblem(FolderOf(FPath), true))
            Refuse(*problem);
        CreateTemporary(nullptr);
        return;
    }
    if (::stat(FPath.c_str(), &target) != 0) {
        if (errno == ENOENT && S_ISLNK(link.st_mode))
            Refuse(std::string(LinkToNothing)); // cp: "not writing through dangling symlink"
        Refuse(errno);
    }
    struct stat kept {};
    for (const std::string &input : inputs) {
        const bool standardInput = input == StandardInputPath;
        if ((standardInput ? ::fstat(STDIN_FILENO, &kept) : ::stat(input.c_str(), &kept)) == 0 &&
            SameFile(kept, target))
            Refuse(standardInput ? std::string("c'est l'entrée standard, l'historique lu")
                                 : "c'est l'historique lu " + ShownOnOneLine(input));
    }
    // A device or a FIFO is written into, as the user asked; a regular file
    // would be replaced, losing the report or the messages written there.
    if (S_ISREG(target.st_mode))
        for (const auto &[stream, name] : {std::pair{STDOUT_FILENO, "la sortie standard"},
                                           std::pair{STDERR_FILENO, "la sortie d'erreur"}})
            if (::fstat(stream, &kept) == 0 && SameFile(kept, target))
                Refuse(std::string("c'est ") + name + " du programme");
    if (S_ISDIR(target.st_mode))
        Refuse(EISDIR);
    if (S_ISBLK(target.st_mode))
        Refuse("c'est un périphérique de stockage, que " + FOptions.What + " écraserait");
    if (S_ISSOCK(target.st_mode))
        Refuse("c'est une socket, pas un fichier");
    if (S_ISFIFO(target.st_mode) && !FOptions.IntoDevices)
        Refuse("c'est un tube nommé (FIFO), pas un fichier");
    if (!S_ISREG(target.st_mode) && !FOptions.IntoDevices)
        Refuse(std::string(NotIntoDevice));
    if (!S_ISREG(target.st_mode)) {
        // A terminal, /dev/null, a FIFO (waiting for its reader, as cp does).
        FFile = OpenExisting(FPath);
        struct stat opened {};
        if (FFile < 0 || ::fstat(FFile, &opened) != 0)
            Refuse(errno);
        if (S_ISREG(opened.st_mode) || S_ISDIR(opened.st_mode))
            Refuse(EBUSY); // changed under the program since the check
        FIntoDevice = true;
        return;
    }
    if (const auto problem = AttributesProblem(FPath, false))
        Refuse(*problem);
    // cp refuses a file its user may not write (it opens it for writing);
    // for root, who may write anything, a file without any write permission
    // is still one that was protected on purpose.
    if ((target.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        Refuse(std::string(WriteProtected));
    // Without waiting: a FIFO put there since the check has no reader to wait for.
    const int probe = ::open(FPath.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (probe < 0)
        Refuse(errno == EACCES ? std::string(WriteProtected) : WriteErrorReason(errno));
    Close(probe);
    // Only root can give a file to someone else.
    if (::geteuid() != 0 && target.st_uid != ::geteuid())
        Refuse("le fichier appartient à un autre utilisateur, à qui il n'appartiendrait plus");
    if (S_ISLNK(link.st_mode)) {
        char resolved[PATH_MAX];
        if (::realpath(FPath.c_str(), resolved) == nullptr)
            Refuse(errno);
        FTarget = resolved;
    }
    if (const auto problem = AttributesProblem(FolderOf(FTarget), true))
        Refuse(*problem);
    CreateTemporary(&target);
}

void TReplacingFile::CreateTemporary(const void *replaced)
{
    const auto *old = static_cast<const struct stat *>(replaced);
    // A new file gets the permissions cp gives one (0666 less the umask); a
    // file replaced keeps its own, set below once its owner is.
    MakeTemporary(old != nullptr ? 0600 : 0666);
    if (old == nullptr)
        return;
    struct stat made {};
    if (::fstat(FFile, &made) != 0)
        Refuse(errno);
    // The owner as root can give it; the group as its owner can, when a
    // member of it (chown(2)). fchmod follows, since fchown may clear the
    // set-user-ID and set-group-ID bits.
    const uid_t owner = ::geteuid() == 0 ? old->st_uid : static_cast<uid_t>(-1);
    if ((made.st_uid != old->st_uid || made.st_gid != old->st_gid) &&
        ::fchown(FFile, owner, old->st_gid) != 0)
        Refuse("le fichier ne garderait pas son groupe");
    if (::fchmod(FFile, old->st_mode & 07777) != 0)
        Refuse(errno);
}

#endif

// Made with O_EXCL under a name of its own, so that no file already there
// (or a link planted there) is ever written through.
void TReplacingFile::MakeTemporary(int mode)
{
    const auto tick = std::chrono::steady_clock::now().time_since_epoch().count();
#ifndef _WIN32
    // The signals wait until the file is guarded: one that came between its
    // making and its guard would leave it behind.
    sigset_t ending, before;
    sigemptyset(&ending);
    for (const int signal : EndingSignals)
        sigaddset(&ending, signal);
    ::sigprocmask(SIG_BLOCK, &ending, &before);
#endif
    for (int attempt = 0; attempt < 100 && FFile < 0; ++attempt) {
        FTemporary = TemporaryName(FTarget, ProcessId(), tick + attempt);
        FFile = OpenNew(FTemporary, mode);
        if (FFile < 0 && errno != EEXIST)
            break;
    }
    const int error = errno;
    if (FFile >= 0)
        FGuarded = GuardTemporary(FTemporary);
#ifndef _WIN32
    ::sigprocmask(SIG_SETMASK, &before, nullptr);
#endif
    if (FFile < 0) {
        FTemporary.clear();
        Refuse(error);
    }
}

void TReplacingFile::Discard()
{
    if (FFile >= 0)
        Close(FFile);
    FFile = -1;
    if (!FTemporary.empty()) {
        Remove(FTemporary);
        FTemporary.clear();
    }
    if (FGuarded) {
        ReleaseTemporary();
        FGuarded = false;
    }
}

void TReplacingFile::Commit(std::string_view content)
{
    const auto fail = [&](int error) {
        Discard();
        // A FIFO's reader that went away is no closed standard output: what
        // was written is lost, which must be said.
        if (error == EPIPE)
            throw EWriteFailed(ShownOnOneLine(FPath), "le lecteur du tube l'a fermé avant la fin");
        throw EWriteFailed(ShownOnOneLine(FPath), error);
    };
    while (!content.empty()) {
        const auto written = WriteSome(FFile, content.data(), content.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            fail(written < 0 ? errno : ENOSPC);
        content.remove_prefix(static_cast<std::size_t>(written));
    }
    if (!FIntoDevice && Flush(FFile) != 0)
        fail(errno);
    const int closed = Close(FFile);
    FFile = -1;
    if (closed != 0)
        fail(errno);
    if (FIntoDevice)
        return;
    if (Rename(FTemporary, FTarget) != 0)
        fail(errno);
    FTemporary.clear();
    if (FGuarded)
        ReleaseTemporary();
    FGuarded = false;
}

} // namespace CarluneHistory
