// What the POSIX host's services share.
#include <cerrno>
#include <cstring>

#include <unistd.h>

#include "posixhandles.h"

// Turns errno values into message text and repeats write() until a whole buffer is out, keeping no
// state between calls.
bool outputclosed = false;

const char *openerror(int error)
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
    case ENOTDIR:
        return "not a folder";
    // This text may lie in a buffer that a later strerror() call overwrites, so it is used or
    // copied before then.
    default:
        return std::strerror(error);
    }
}

bool writeall(int handle, const char *data, std::size_t size)
{
    while (size > 0) {
        const ssize_t put = ::write(handle, data, size);
        if (put < 0 && errno == EINTR)
            continue;
        // Zero counts as failure too: with no progress made, the loop might never end.
        if (put <= 0)
            return false;
        // After 100 of 240 bytes, the next write starts at byte 100 with 140 left.
        data += put;
        size -= static_cast<std::size_t>(put);
    }
    return true;
}
