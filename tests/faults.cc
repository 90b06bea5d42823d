// Loaded into the program under test (LD_PRELOAD) to make the system fail where a real disk
// rarely does, as the variables below ask:
//   VELGARIN_FAULT_READ=N     reads of velgarin.txt fail with an I/O error after N bytes, and
//                             reads at an offset from byte N on
//   VELGARIN_FAULT_REWRITE=P  after the first read of velgarin.txt, the file P is written over it
//                             in place, as another program rewriting it (dd conv=notrunc) would
//   VELGARIN_FAULT_CLOSE=1    closing velgarin.txt fails with an I/O error
//   VELGARIN_FAULT_DEVNULL=1  /dev/null cannot be opened
//   VELGARIN_FAULT_OPENDIR=N  folders named N cannot be opened: permission denied, as for anyone
//                             but root when a folder's mode is 0
//   VELGARIN_FAULT_CLOSEBATCH=1  closing the batch file being written, under the temporary name or
//                             the batch file's, fails with an I/O error
//   VELGARIN_FAULT_FCHMOD=E   setting a file's mode fails with the error E: EPERM, ENOSYS or
//                             EOPNOTSUPP as file systems without modes give them, or EIO
//   VELGARIN_FAULT_FLOCK=E    locking fails with the error E: EBADF as NFS gives it on a folder,
//                             ENOLCK or EOPNOTSUPP
//   VELGARIN_FAULT_FSYNCDIR=1  flushing a folder to the disk fails with an I/O error
//   VELGARIN_FAULT_READDIR=N  reading folders named N fails with an I/O error after one entry
//   VELGARIN_FAULT_WRITEBACK=E  starting a file's write-back (sync_file_range) fails with the
//                             error E: EIO or ENOSPC as the disk gives them, ENOSYS or EINVAL where
//                             the kernel or the file system cannot start one
// It defines pread itself, which the fortified headers make an inline wrapper.
#undef _FORTIFY_SOURCE
#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <string>

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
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

// The error a fault variable names, or 0 when it is not set or names none of these.
int faulterror(const char *variable)
{
    static const struct {
        const char *name;
        int error;
    } errors[] = {{"EIO", EIO},       {"ENOSPC", ENOSPC}, {"ENOSYS", ENOSYS},
                  {"EINVAL", EINVAL}, {"EPERM", EPERM},   {"EOPNOTSUPP", EOPNOTSUPP},
                  {"EBADF", EBADF},   {"ENOLCK", ENOLCK}};
    if (const char *fault = std::getenv(variable))
        for (const auto &e : errors)
            if (std::strcmp(fault, e.name) == 0)
                return e.error;
    return 0;
}

int fail(int error)
{
    errno = error;
    return -1;
}

int openfile(int folder, const char *path, int flags, va_list modes)
{
    const mode_t mode = (flags & (O_CREAT | O_TMPFILE)) ? va_arg(modes, mode_t) : 0;
    if (std::getenv("VELGARIN_FAULT_DEVNULL") && std::strcmp(path, "/dev/null") == 0)
        return fail(ENOENT);
    const std::string unopened = faultfolder("VELGARIN_FAULT_OPENDIR");
    if ((flags & O_DIRECTORY) && !unopened.empty() &&
        (unopened == path || endswith(path, unopened)))
        return fail(EACCES);
    return static_cast<int>(syscall(SYS_openat, folder, path, flags, mode));
}

// Under VELGARIN_FAULT_REWRITE, once a read of the listing `fd` went through: writes the file it
// names over the listing from its start, once a run.
void rewriteafterread(int fd)
{
    static bool rewritten = false;
    const char *with = std::getenv("VELGARIN_FAULT_REWRITE");
    if (!with || rewritten || !islisting(fd))
        return;
    rewritten = true;
    const std::string proc = "/proc/self/fd/" + std::to_string(fd);
    const int from = static_cast<int>(syscall(SYS_openat, AT_FDCWD, with, O_RDONLY, 0));
    const int to = static_cast<int>(syscall(SYS_openat, AT_FDCWD, proc.c_str(), O_WRONLY, 0));
    char buffer[65536];
    for (long got;
         from >= 0 && to >= 0 && (got = syscall(SYS_read, from, buffer, sizeof buffer)) > 0;)
        syscall(SYS_write, to, buffer, got);
    syscall(SYS_close, from);
    syscall(SYS_close, to);
}

} // namespace

extern "C" {

// Whether a read of the listing from byte `at` of `size` bytes may go on under VELGARIN_FAULT_READ:
// false, with EIO, from byte N on; before it, `size` is cut to end there.
static bool withinlimit(int fd, long long at, size_t &size)
{
    const long long limit = readlimit();
    if (limit < 0 || !islisting(fd))
        return true;
    if (at >= limit) {
        errno = EIO;
        return false;
    }
    if (static_cast<long long>(size) > limit - at)
        size = static_cast<size_t>(limit - at);
    return true;
}

ssize_t read(int fd, void *buffer, size_t size)
{
    static long long delivered = 0;
    if (!withinlimit(fd, delivered, size))
        return -1;
    const ssize_t got = syscall(SYS_read, fd, buffer, size);
    if (got > 0 && readlimit() >= 0 && islisting(fd))
        delivered += got;
    if (got > 0)
        rewriteafterread(fd);
    return got;
}

// A read at an offset fails as a read from the start does once it reaches byte N.
static ssize_t readat(int fd, void *buffer, size_t size, off_t offset)
{
    if (!withinlimit(fd, offset, size))
        return -1;
    const ssize_t got = syscall(SYS_pread64, fd, buffer, size, offset);
    if (got > 0)
        rewriteafterread(fd);
    return got;
}

ssize_t pread(int fd, void *buffer, size_t size, off_t offset)
{
    return readat(fd, buffer, size, offset);
}

ssize_t pread64(int fd, void *buffer, size_t size, off_t offset)
{
    return readat(fd, buffer, size, offset);
}

int close(int fd)
{
    const bool fail = (std::getenv("VELGARIN_FAULT_CLOSE") && islisting(fd)) ||
                      (std::getenv("VELGARIN_FAULT_CLOSEBATCH") &&
                       (fdnamed(fd, "velgarin.tmp") || fdnamed(fd, "velgarin.bat")));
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
    const int fd = openfile(AT_FDCWD, path, flags, modes);
    va_end(modes);
    return fd;
}

int open64(const char *path, int flags, ...)
{
    va_list modes;
    va_start(modes, flags);
    const int fd = openfile(AT_FDCWD, path, flags, modes);
    va_end(modes);
    return fd;
}

int openat(int folder, const char *path, int flags, ...)
{
    va_list modes;
    va_start(modes, flags);
    const int fd = openfile(folder, path, flags, modes);
    va_end(modes);
    return fd;
}

int openat64(int folder, const char *path, int flags, ...)
{
    va_list modes;
    va_start(modes, flags);
    const int fd = openfile(folder, path, flags, modes);
    va_end(modes);
    return fd;
}

int fchmod(int fd, mode_t mode)
{
    if (const int error = faulterror("VELGARIN_FAULT_FCHMOD"))
        return fail(error);
    return static_cast<int>(syscall(SYS_fchmod, fd, mode));
}

int flock(int fd, int operation)
{
    if (const int error = faulterror("VELGARIN_FAULT_FLOCK"))
        return fail(error);
    return static_cast<int>(syscall(SYS_flock, fd, operation));
}

int fsync(int fd)
{
    struct stat st;
    if (std::getenv("VELGARIN_FAULT_FSYNCDIR") && fstat(fd, &st) == 0 && S_ISDIR(st.st_mode))
        return fail(EIO);
    return static_cast<int>(syscall(SYS_fsync, fd));
}

int sync_file_range(int fd, off64_t offset, off64_t length, unsigned int flags)
{
    if (const int error = faulterror("VELGARIN_FAULT_WRITEBACK"))
        return fail(error);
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
