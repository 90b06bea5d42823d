// velglist's drive and its folders on a POSIX host: drive C: is the folder named by VELGARIN_ROOT,
// or the working directory.
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "foldersearch.h"
#include "posixhandles.h"

// The one search velglist makes at a time: the folder being read, and the folders on its path
// from the drive root, held open with the length of each one's host path: each folder is opened by
// its name in the one above. A DOS path of 64 characters passes through at most 33 folders, the
// root included.
constexpr std::size_t maxfolderdepth = 33;
static struct {
    DIR *folder;
    int path[maxfolderdepth];
    std::size_t pathlength[maxfolderdepth];
    std::size_t depth;
} state;

const char *hostroot()
{
    const char *root = std::getenv("VELGARIN_ROOT");
    return root && *root ? root : ".";
}

char hostdriveletter()
{
    return 'C';
}

const char *hostdriveroot(char letter)
{
    return letter == hostdriveletter() ? hostroot() : nullptr;
}

// Each folder below the root is opened by its name in the folder above, held open since: a folder
// swapped for a link after its entry was read is not followed, and no path is resolved twice.
bool FolderReader::open(const char *hostpath, const char *&reason)
{
    // The folder above is the held one whose path ends where this one's last name begins; those
    // held below it are done with.
    const char *name = std::strrchr(hostpath, hostseparator);
    const std::size_t above = name ? static_cast<std::size_t>(name - hostpath) : 0;
    while (state.depth > 0 && state.pathlength[state.depth - 1] > above)
        if (::close(state.path[--state.depth]) != 0) {
            reason = openerror(errno);
            return false;
        }
    if (state.depth == maxfolderdepth) {
        reason = "a path deeper than velglist can hold";
        return false;
    }
    const int fd = state.depth == 0 ? ::open(hostpath, O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                                    : openat(state.path[state.depth - 1], name + 1,
                                             O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    // A link in the folder's place fails the open as not a folder (or as a link, ELOOP).
    if (fd < 0) {
        const int error = errno;
        struct stat st;
        const bool linked =
            state.depth > 0 && (error == ENOTDIR || error == ELOOP) &&
            fstatat(state.path[state.depth - 1], name + 1, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISLNK(st.st_mode);
        reason = linked ? "a symbolic link, not followed" : openerror(error);
        return false;
    }
    // The entries are read through a handle of its own: the one held stays for the folders in it.
    const int own = fcntl(fd, F_DUPFD_CLOEXEC, 0);
    state.folder = own < 0 ? nullptr : fdopendir(own);
    if (!state.folder) {
        reason = openerror(errno);
        const bool ownclosed = own < 0 || ::close(own) == 0;
        if (::close(fd) != 0 || !ownclosed)
            reason = openerror(errno);
        return false;
    }
    state.path[state.depth] = fd;
    state.pathlength[state.depth++] = std::strlen(hostpath);
    return true;
}

// Links are looked at, never followed: a link to a folder is told apart so that it can be named.
bool FolderReader::next(const char *&name, Kind &kind, const char *&reason)
{
    DIR *dir = state.folder;
    errno = 0;
    const dirent *entry = readdir(dir);
    if (!entry) {
        reason = errno ? openerror(errno) : nullptr;
        return false;
    }
    name = entry->d_name;
    unsigned char type = entry->d_type;
    struct stat st;
    if (type == DT_UNKNOWN && fstatat(dirfd(dir), name, &st, AT_SYMLINK_NOFOLLOW) == 0)
        type = S_ISDIR(st.st_mode)   ? DT_DIR
               : S_ISREG(st.st_mode) ? DT_REG
               : S_ISLNK(st.st_mode) ? DT_LNK
                                     : DT_UNKNOWN;
    if (type == DT_LNK)
        kind = fstatat(dirfd(dir), name, &st, 0) == 0 && S_ISDIR(st.st_mode) ? Kind::linkedfolder
                                                                             : Kind::other;
    else
        kind = type == DT_DIR ? Kind::folder : type == DT_REG ? Kind::file : Kind::other;
    return true;
}

void FolderReader::close()
{
    closedir(state.folder);
    state.folder = nullptr;
}
