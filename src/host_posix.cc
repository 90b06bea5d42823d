// The DOS services on a POSIX host. The drive root is the folder named by VELGARIN_ROOT, or the
// working directory; names in it match regardless of case, as on a DOS drive.
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "host.h"

void hoststart()
{
    for (int fd = 0; fd <= 2; ++fd)
        if (fcntl(fd, F_GETFD) == -1 && errno == EBADF)
            ::open("/dev/null", O_RDWR); // takes the lowest free number, which is fd
    std::signal(SIGPIPE, SIG_IGN);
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

SourceFile::~SourceFile()
{
    closefd(fd);
}

bool SourceFile::open(const char *dospath)
{
    fd = ::open(hostpath(dospath).c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st;
    if (fd >= 0 && (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)))
        closefd(fd);
    return fd >= 0;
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

bool DestinationFile::open(const char *dospath)
{
    const std::string path = hostpath(dospath);
    fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) {
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        regular = fd >= 0;
        return fd >= 0;
    }
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0 || (st.st_mode & 0222) == 0) {
        closefd(fd);
        return false;
    }
    regular = S_ISREG(st.st_mode);
    if (regular && ftruncate(fd, 0) != 0) {
        closefd(fd);
        return false;
    }
    return true;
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
    if (regular && ftruncate(fd, written) == 0)
        lseek(fd, written, SEEK_SET);
    return false;
}

bool DestinationFile::close()
{
    return closefd(fd);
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
