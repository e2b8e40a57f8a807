#include "check/ReplacingFile.h"

#include "check/CommandSupport.h"
#include "check/Console.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#ifdef _WIN32
#include <io.h>
#include <process.h>
#include <sys/stat.h>
#else
#include <unistd.h>
#endif

namespace CarluneCheck {

namespace {

#ifdef _WIN32
// Names go through their UTF-16 form, as every file the program opens.
int OpenNew(const std::string &path)
{
    return ::_wopen(PathFromUtf8(path).c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY,
                    _S_IREAD | _S_IWRITE);
}
int Remove(const std::string &path) { return ::_wremove(PathFromUtf8(path).c_str()); }
int Rename(const std::string &from, const std::string &to)
{
    return ::_wrename(PathFromUtf8(from).c_str(), PathFromUtf8(to).c_str());
}
int WriteSome(int file, const char *data, std::size_t size)
{
    return ::_write(file, data, static_cast<unsigned>(size));
}
int Close(int file) { return ::_close(file); }
int ProcessId() { return ::_getpid(); }
#else
int OpenNew(const std::string &path)
{
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}
long WriteSome(int file, const char *data, std::size_t size) { return ::write(file, data, size); }
int Close(int file) { return ::close(file); }
int ProcessId() { return static_cast<int>(::getpid()); }
int Remove(const std::string &path) { return std::remove(path.c_str()); }
int Rename(const std::string &from, const std::string &to)
{
    return std::rename(from.c_str(), to.c_str());
}
#endif

} // namespace

TReplacingFile::TReplacingFile(std::string path) : FPath(std::move(path))
{
    // A name of its own beside the target, made with O_EXCL so that no file
    // already there (or a link planted there) is ever written through.
    const auto tick = std::chrono::steady_clock::now().time_since_epoch().count();
    for (int attempt = 0; attempt < 100 && FFile < 0; ++attempt) {
        FTemporary = FPath + "." + std::to_string(ProcessId()) + "-" +
                     std::to_string((tick + attempt) % 1000000) + ".tmp";
        FFile = OpenNew(FTemporary);
        if (FFile < 0 && errno != EEXIST)
            break;
    }
    if (FFile < 0)
        throw EWriteFailed(FPath, errno);
}

TReplacingFile::~TReplacingFile() { Discard(); }

void TReplacingFile::Discard()
{
    if (FFile < 0 && FTemporary.empty())
        return;
    if (FFile >= 0)
        Close(FFile);
    FFile = -1;
    Remove(FTemporary);
    FTemporary.clear();
}

void TReplacingFile::Commit(std::string_view content)
{
    while (!content.empty()) {
        const auto written = WriteSome(FFile, content.data(), content.size());
        if (written <= 0) {
            const int error = written < 0 ? errno : ENOSPC;
            Discard();
            throw EWriteFailed(FPath, error);
        }
        content.remove_prefix(static_cast<std::size_t>(written));
    }
    const int closed = Close(FFile);
    FFile = -1;
    if (closed != 0) {
        const int error = errno;
        Discard();
        throw EWriteFailed(FPath, error);
    }
#ifdef _WIN32
    // On Windows _wrename() fails when the new name exists (Microsoft's
    // documentation of rename and _wrename: "The new name must not be the name
    // of an existing file or directory").
    Remove(FPath);
#endif
    if (Rename(FTemporary, FPath) != 0) {
        const int error = errno;
        Discard();
        throw EWriteFailed(FPath, error);
    }
    FTemporary.clear();
}

} // namespace CarluneCheck
