// Loaded into the program under test (LD_PRELOAD) to make the system fail where a real disk
// rarely does, as the variables below ask:
//   VELGARIN_FAULT_READ=N     reads of velgarin.txt fail with an I/O error after N bytes
//   VELGARIN_FAULT_CLOSE=1    closing velgarin.txt fails with an I/O error
//   VELGARIN_FAULT_DEVNULL=1  /dev/null cannot be opened
//   VELGARIN_FAULT_OPENDIR=N  folders named N cannot be opened: permission denied, as for anyone
//                             but root when a folder's mode is 0
//   VELGARIN_FAULT_READDIR=N  reading folders named N fails with an I/O error after one entry
//   VELGARIN_FAULT_WRITEBACK=E  starting a file's write-back (sync_file_range) fails with the
//                             error E: EIO or ENOSPC as the disk gives them, ENOSYS or EINVAL where
//                             the kernel or the file system cannot start one
#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <string>

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

bool endswith(const std::string &path, const std::string &name)
{
    return path.size() >= name.size() + 1 &&
           path.compare(path.size() - name.size(), name.size(), name) == 0 &&
           path[path.size() - name.size() - 1] == '/';
}

bool fdnamed(int fd, const std::string &name)
{
    char link[4096];
    const std::string proc = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = readlink(proc.c_str(), link, sizeof link - 1);
    return n > 0 && endswith(std::string(link, static_cast<std::size_t>(n)), name);
}

bool islisting(int fd)
{
    return fdnamed(fd, "velgarin.txt");
}

// The folder name a fault variable names, or "" when it is not set.
std::string faultfolder(const char *variable)
{
    const char *name = std::getenv(variable);
    return name ? name : "";
}

long long readlimit()
{
    const char *n = std::getenv("VELGARIN_FAULT_READ");
    return n ? std::atoll(n) : -1;
}

int openfile(const char *path, int flags, va_list modes)
{
    const mode_t mode = (flags & (O_CREAT | O_TMPFILE)) ? va_arg(modes, mode_t) : 0;
    if (std::getenv("VELGARIN_FAULT_DEVNULL") && std::strcmp(path, "/dev/null") == 0) {
        errno = ENOENT;
        return -1;
    }
    return static_cast<int>(syscall(SYS_openat, AT_FDCWD, path, flags, mode));
}

} // namespace

extern "C" {

ssize_t read(int fd, void *buffer, size_t size)
{
    static long long delivered = 0;
    const long long limit = readlimit();
    if (limit >= 0 && islisting(fd)) {
        if (delivered >= limit) {
            errno = EIO;
            return -1;
        }
        if (static_cast<long long>(size) > limit - delivered)
            size = static_cast<size_t>(limit - delivered);
        const ssize_t got = syscall(SYS_read, fd, buffer, size);
        if (got > 0)
            delivered += got;
        return got;
    }
    return syscall(SYS_read, fd, buffer, size);
}

int close(int fd)
{
    const bool fail = std::getenv("VELGARIN_FAULT_CLOSE") && islisting(fd);
    const int result = static_cast<int>(syscall(SYS_close, fd));
    if (fail && result == 0) {
        errno = EIO;
        return -1;
    }
    return result;
}

int open(const char *path, int flags, ...)
{
    va_list modes;
    va_start(modes, flags);
    const int fd = openfile(path, flags, modes);
    va_end(modes);
    return fd;
}

int open64(const char *path, int flags, ...)
{
    va_list modes;
    va_start(modes, flags);
    const int fd = openfile(path, flags, modes);
    va_end(modes);
    return fd;
}

DIR *opendir(const char *path)
{
    const std::string name = faultfolder("VELGARIN_FAULT_OPENDIR");
    if (!name.empty() && endswith(path, name)) {
        errno = EACCES;
        return nullptr;
    }
    using Opendir = DIR *(*)(const char *);
    static const Opendir real = reinterpret_cast<Opendir>(dlsym(RTLD_NEXT, "opendir"));
    return real(path);
}

int sync_file_range(int fd, off64_t offset, off64_t length, unsigned int flags)
{
    static const struct {
        const char *name;
        int error;
    } errors[] = {{"EIO", EIO}, {"ENOSPC", ENOSPC}, {"ENOSYS", ENOSYS}, {"EINVAL", EINVAL}};
    if (const char *fault = std::getenv("VELGARIN_FAULT_WRITEBACK"))
        for (const auto &e : errors)
            if (std::strcmp(fault, e.name) == 0) {
                errno = e.error;
                return -1;
            }
    return static_cast<int>(syscall(SYS_sync_file_range, fd, offset, length, flags));
}

struct dirent *readdir(DIR *dir)
{
    using Readdir = struct dirent *(*)(DIR *);
    static const Readdir real = reinterpret_cast<Readdir>(dlsym(RTLD_NEXT, "readdir"));
    static DIR *failing = nullptr;
    const std::string name = faultfolder("VELGARIN_FAULT_READDIR");
    if (!name.empty() && fdnamed(dirfd(dir), name)) {
        if (failing == dir) {
            errno = EIO;
            return nullptr;
        }
        failing = dir;
    }
    return real(dir);
}
}
