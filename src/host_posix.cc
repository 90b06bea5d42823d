// The DOS services on a POSIX host. The drive root is the folder named by VELGARIN_ROOT, or the
// working directory; names in it match regardless of case, as on a DOS drive.
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "host.h"

bool hoststart()
{
    for (int fd = 0; fd <= 2; ++fd)
        if (fcntl(fd, F_GETFD) == -1 && errno == EBADF &&
            ::open("/dev/null", O_RDWR) != fd) // takes the lowest free number, which is fd
            return false;
    // The console is only a copy; a file-size limit is a full disk, reported as one.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    return true;
}

int hostexitstatus(int result)
{
    return result & 0xFF;
}

static std::string driveroot()
{
    const char *root = std::getenv("VELGARIN_ROOT");
    return root && *root ? root : ".";
}

static char lowercase(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

static bool samedosname(const std::string &a, const std::string &b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return lowercase(x) == lowercase(y);
           });
}

// The host path of a file in the drive root: the existing entry whose name matches the DOS name
// regardless of case (the one spelt exactly so first, then the first by byte order), or the name
// as given when there is none.
static std::string hostpath(const char *dospath)
{
    const std::string name = dospath[0] == '\\' ? dospath + 1 : dospath;
    const std::string root = driveroot();
    std::vector<std::string> matches;
    if (DIR *dir = opendir(root.c_str())) {
        while (const dirent *entry = readdir(dir))
            if (samedosname(entry->d_name, name))
                matches.emplace_back(entry->d_name);
        closedir(dir);
    }
    std::string chosen = name;
    if (!matches.empty() && std::find(matches.begin(), matches.end(), name) == matches.end())
        chosen = *std::min_element(matches.begin(), matches.end());
    return root + "/" + chosen;
}

static bool closefd(int &fd)
{
    if (fd < 0)
        return true;
    const bool ok = ::close(fd) == 0;
    fd = -1;
    return ok;
}

// Why an open failed, in the words of the messages.
static const char *openerror(int error)
{
    switch (error) {
    case ENOENT:
        return "no such file";
    case EACCES:
    case EPERM:
        return "permission denied";
    case EISDIR:
        return "a folder";
    case EROFS:
        return "read-only file system";
    default:
        return std::strerror(error);
    }
}

SourceFile::~SourceFile()
{
    closefd(fd);
}

bool SourceFile::open(const char *dospath)
{
    name = hostpath(dospath);
    fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st;
    if (fd < 0)
        why = openerror(errno);
    else if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode))
        why = "a folder";
    else
        return true;
    closefd(fd);
    return false;
}

long SourceFile::readsome(char *buffer, std::size_t size)
{
    for (;;) {
        const ssize_t got = ::read(fd, buffer, size);
        if (got >= 0 || errno != EINTR)
            return got;
    }
}

bool SourceFile::close()
{
    return closefd(fd);
}

DestinationFile::~DestinationFile()
{
    closefd(fd);
}

DestinationFile::Opened DestinationFile::fail(const char *reason)
{
    why = reason;
    closefd(fd);
    return Opened::failed;
}

static bool sameentry(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

DestinationFile::Opened DestinationFile::open(const char *dospath, const char *temporarypath)
{
    name = hostpath(dospath);
    // The old file is looked at, never opened: a link in its place is replaced, not followed.
    struct stat old;
    const bool hasold = lstat(name.c_str(), &old) == 0;
    if (!hasold && errno != ENOENT)
        return fail(openerror(errno));
    if (hasold && S_ISDIR(old.st_mode))
        return fail("a folder");
    if (hasold && S_ISREG(old.st_mode) && (old.st_mode & 0222) == 0)
        return fail("read-only");
    temporary = hostpath(temporarypath);
    const Opened opened = opentemporary();
    if (opened != Opened::ok)
        return opened;
    if (ftruncate(fd, 0) != 0 ||
        (hasold && S_ISREG(old.st_mode) && fchmod(fd, old.st_mode & 07777)))
        return fail(openerror(errno));
    return Opened::ok;
}

// The file written is ours alone: a regular file with no other name, which no other run holds and
// no other run has renamed away meanwhile. Anything else under its name is not ours and goes.
DestinationFile::Opened DestinationFile::opentemporary()
{
    for (int tries = 0; tries < 3; ++tries) {
        struct stat named, held;
        if (lstat(temporary.c_str(), &named) == 0 &&
            (!S_ISREG(named.st_mode) || named.st_nlink != 1) && unlink(temporary.c_str()) != 0)
            return fail(openerror(errno));
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                    0666);
        if (fd < 0) {
            if (errno == ELOOP || errno == ENXIO)
                continue; // a link or a pipe slipped in after the look: look again
            return fail(openerror(errno));
        }
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK)
                return fail(openerror(errno));
            fail("another run is writing it");
            return Opened::busy;
        }
        if (fstat(fd, &held) == 0 && lstat(temporary.c_str(), &named) == 0 &&
            sameentry(held, named) && S_ISREG(held.st_mode) && held.st_nlink == 1)
            return Opened::ok;
        closefd(fd);
    }
    return fail("its temporary file keeps changing");
}

static bool writeall(int fd, const char *data, std::size_t size)
{
    while (size > 0) {
        const ssize_t put = ::write(fd, data, size);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        data += put;
        size -= static_cast<std::size_t>(put);
    }
    return true;
}

bool DestinationFile::writeorundo(const char *data, std::size_t size)
{
    if (writeall(fd, data, size)) {
        written += static_cast<long long>(size);
        return true;
    }
    if (ftruncate(fd, written) == 0)
        lseek(fd, written, SEEK_SET);
    return false;
}

bool DestinationFile::close()
{
    if (fd < 0)
        return true;
    // On the disk before it has the name: a power cut leaves the old file or the whole new one.
    if (fsync(fd) != 0) {
        unlink(temporary.c_str());
        closefd(fd);
        return false;
    }
    // Renamed while locked, so that no other run can take the temporary file over in between.
    const bool renamed = rename(temporary.c_str(), name.c_str()) == 0;
    return closefd(fd) && renamed;
}

bool consolewrite(const char *data, std::size_t size)
{
    static bool broken = false;
    if (!broken && !writeall(STDOUT_FILENO, data, size))
        broken = true;
    return !broken;
}

void errorwrite(const char *data, std::size_t size)
{
    writeall(STDERR_FILENO, data, size);
}
