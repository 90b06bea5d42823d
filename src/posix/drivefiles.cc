// The files of the drive root on a POSIX host: the listing read, and the closing of a handle both
// files use. The drive root and the look-up of the names in it: driveroot.h; the batch file:
// batchfile.cc.
#include <algorithm>
#include <cerrno>
#include <iterator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "drivefiles.h"
#include "driveroot.h"
#include "posixhandles.h"

bool closehandle(int &handle)
{
    if (handle < 0)
        return true;
    const bool ok = ::close(handle) == 0;
    handle = -1;
    return ok;
}

// What a file that is not a regular one is, in the words of the messages.
static const char *kindof(mode_t mode)
{
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "not a regular file";
}

// What a write to a file changes of what fstat tells: its size and the time its contents last
// changed, to the nanosecond where the file system keeps it. Not the inode's time, which a link
// removed or a mode set changes too: the run itself removes the temporary name the listing may be
// a link to.
static void stampof(const struct stat &st, unsigned long long (&stamp)[3])
{
    stamp[0] = static_cast<unsigned long long>(st.st_size);
    stamp[1] = static_cast<unsigned long long>(st.st_mtim.tv_sec);
    stamp[2] = static_cast<unsigned long long>(st.st_mtim.tv_nsec);
}

bool SourceFile::unchanged()
{
    struct stat st;
    unsigned long long now[3];
    if (fstat(handle, &st) != 0)
        return false;
    stampof(st, now);
    return std::equal(std::begin(now), std::end(now), std::begin(stamp));
}

// Only a regular file is the listing: a FIFO would block the open, a device such as /dev/zero
// would never end. The open does not wait for a FIFO's writer; the reads then wait as usual.
bool SourceFile::open(const char *dospath)
{
    Spellings spellings{};
    if (const char *failure = findhostpath(dospath, spellings, name)) {
        why = failure;
        return false;
    }
    handle = openat(rootfolder, entryof(name), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    absent = handle < 0 && errno == ENOENT;
    struct stat st;
    if (handle < 0) {
        // A socket or a device without its driver cannot be opened at all.
        why = errno == ENXIO && fstatat(rootfolder, entryof(name), &st, 0) == 0 ? kindof(st.st_mode)
                                                                                : openerror(errno);
        return false;
    }
    const int flags = fcntl(handle, F_GETFL);
    if (fstat(handle, &st) != 0 || flags == -1)
        why = openerror(errno);
    else if (!S_ISREG(st.st_mode))
        why = kindof(st.st_mode);
    else if (fcntl(handle, F_SETFL, flags & ~O_NONBLOCK) != 0)
        why = openerror(errno);
    else {
        stampof(st, stamp);
        return true;
    }
    closehandle(handle);
    return false;
}

long SourceFile::readsome(char *buffer, std::size_t size)
{
    for (;;) {
        const ssize_t got = ::read(handle, buffer, size);
        if (got >= 0 || errno != EINTR)
            return got;
    }
}

long SourceFile::readat(char *buffer, std::size_t size, Offset offset)
{
    for (;;) {
        const ssize_t got = ::pread(handle, buffer, size, static_cast<off_t>(offset));
        if (got >= 0 || errno != EINTR)
            return got;
    }
}
