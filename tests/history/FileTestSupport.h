// The files and folders the writers' tests set up: a folder of the test's
// own, a tmpfs of its own in a private mount namespace (for device nodes and
// a full disk), and the attributes chattr sets. Standard library and POSIX
// only: the history engine's, carlune-check's and the window's tests share it.
#pragma once

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>
#ifndef _WIN32
#include <cerrno>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>
#endif
#ifdef __linux__
#include <linux/fs.h>
#include <sys/ioctl.h>
#endif

namespace FileTest {

namespace fs = std::filesystem;

inline std::string FileContent(const fs::path &path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

inline void Write(const fs::path &path, const std::string &content)
{
    std::ofstream(path, std::ios::binary) << content;
}

// The names under `folder`, sorted, links not followed (a loop of them is
// two names): a new file left behind shows there.
inline void CollectEntries(const fs::path &folder, const std::string &prefix,
                           std::vector<std::string> &names)
{
    for (const auto &entry : fs::directory_iterator(folder)) {
        const std::string name = prefix + entry.path().filename().string();
        names.push_back(name);
        std::error_code error;
        if (entry.is_directory(error) && !entry.is_symlink(error))
            CollectEntries(entry.path(), name + "/", names);
    }
}

inline std::vector<std::string> Entries(const fs::path &folder)
{
    std::vector<std::string> names;
    CollectEntries(folder, "", names);
    std::sort(names.begin(), names.end());
    return names;
}

// Each name under `folder` with its kind, and the content of each regular
// file: what a refusal may not change.
inline std::map<std::string, std::string> State(const fs::path &folder)
{
    std::map<std::string, std::string> state;
    for (const std::string &name : Entries(folder)) {
        const fs::file_status status = fs::symlink_status(folder / name);
        std::string &shown = state[name];
        shown = std::to_string(static_cast<int>(status.type()));
        if (fs::is_regular_file(status))
            shown += " " + FileContent(folder / name);
    }
    return state;
}

// A folder of the test's own, removed with all it holds.
class PrivateFolder {
  public:
    explicit PrivateFolder(const fs::path &in = fs::temp_directory_path())
    {
        std::string pattern = (in / "carlune-replacing-XXXXXX").string();
#ifdef _WIN32
        // No mkdtemp: a name of this thread's, and a new folder only, never
        // one a run before left behind (create_directory is false for it).
        static int count = 0;
        std::random_device random;
        std::error_code error;
        do
            FPath = in / ("carlune-replacing-" + std::to_string(count++) + "-" +
                          std::to_string(std::hash<std::thread::id>{}(std::this_thread::get_id())) +
                          "-" + std::to_string(random()));
        while (!fs::create_directory(FPath, error) && !error);
        if (error)
            FPath.clear();
#else
        FPath = ::mkdtemp(pattern.data()) != nullptr ? fs::path(pattern) : fs::path();
#endif
    }
    ~PrivateFolder()
    {
        if (FPath.empty())
            return;
        std::error_code error, ignored;
        fs::permissions(FPath, fs::perms::owner_all, fs::perm_options::add, ignored);
        // Windows removes no read-only file: each made writable first.
        for (fs::recursive_directory_iterator entry(FPath, error), end; !error && entry != end;
             entry.increment(error))
            if (!entry->is_symlink(ignored))
                fs::permissions(entry->path(), fs::perms::owner_write, fs::perm_options::add,
                                ignored);
        fs::remove_all(FPath, error);
    }
    PrivateFolder(const PrivateFolder &) = delete;
    PrivateFolder &operator=(const PrivateFolder &) = delete;
    const fs::path &Path() const { return FPath; }

    std::vector<std::string> Entries() const { return FileTest::Entries(FPath); }

  private:
    fs::path FPath;
};

#ifdef __linux__

// A tmpfs of `size` in a mount namespace of the calling thread (unshare(2)
// with CLONE_NEWNS unshares the file system attributes of that thread
// alone): device nodes made there are the test's own, never the machine's
// /dev, and a small one fills up. Why() says why there is none (not root,
// no namespaces).
class PrivateMount {
  public:
    explicit PrivateMount(const fs::path &where, const std::string &size = "1m") : FWhere(where)
    {
        if (::unshare(CLONE_NEWNS) != 0) {
            FWhy = std::string("unshare(CLONE_NEWNS): ") + std::strerror(errno);
            return;
        }
        // Mounts made here stay here.
        const std::string options = "size=" + size + ",mode=0755";
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("carlune-test", where.c_str(), "tmpfs", 0, options.c_str()) != 0) {
            FWhy = std::string("mount: ") + std::strerror(errno);
            return;
        }
        FMounted = true;
    }
    ~PrivateMount()
    {
        if (FMounted)
            ::umount2(FWhere.c_str(), MNT_DETACH);
    }
    PrivateMount(const PrivateMount &) = delete;
    PrivateMount &operator=(const PrivateMount &) = delete;
    const std::string &Why() const { return FWhy; }

  private:
    fs::path FWhere;
    std::string FWhy;
    bool FMounted = false;
};

// Fills the file system of `folder` to its last byte with a file named
// `name`; false if it did not fill up.
inline bool FillUp(const fs::path &folder, const std::string &name = "filler")
{
    const int file = ::open((folder / name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (file < 0)
        return false;
    const std::string block(4096, 'x');
    bool full = false;
    for (std::size_t size = block.size(); !full;) {
        const ssize_t written = ::write(file, block.data(), size);
        if (written < 0 && errno == ENOSPC && size == 1)
            full = true;
        else if (written < 0 && errno == ENOSPC)
            size = 1; // the last bytes of a block
        else if (written < 0)
            break;
    }
    ::close(file);
    return full;
}

// The attributes chattr sets (FS_IOC_SETFLAGS, ioctl_iflags(2)), added to
// those `path` has for the life of the object, then taken off again; Set() is
// false where the file system keeps none or the user may not set them (only
// root may set i and a).
class Attributes {
  public:
    Attributes(fs::path path, int added) : FPath(std::move(path))
    {
        if (!Flags(FS_IOC_GETFLAGS, FBefore))
            return;
        int flags = FBefore | added;
        FSet = Flags(FS_IOC_SETFLAGS, flags);
    }
    ~Attributes()
    {
        if (FSet)
            Flags(FS_IOC_SETFLAGS, FBefore);
    }
    Attributes(const Attributes &) = delete;
    Attributes &operator=(const Attributes &) = delete;
    bool Set() const { return FSet; }

  private:
    bool Flags(unsigned long request, int &flags) const
    {
        const int file = ::open(FPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (file < 0)
            return false;
        const bool done = ::ioctl(file, request, &flags) == 0;
        ::close(file);
        return done;
    }

    fs::path FPath;
    int FBefore = 0;
    bool FSet = false;
};

// Where the tests' folders can hold attributes: the temporary folder, else
// `fallback` (tmpfs keeps none before Linux 6.0).
inline std::optional<fs::path> FolderWithAttributes(const fs::path &fallback)
{
    for (const fs::path &place : {fs::temp_directory_path(), fallback}) {
        const PrivateFolder folder(place);
        Write(folder.Path() / "probe", "");
        if (Attributes(folder.Path() / "probe", FS_APPEND_FL).Set())
            return place;
    }
    return std::nullopt;
}

#endif

} // namespace FileTest
