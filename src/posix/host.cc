// The DOS services on a POSIX host. The drive root is the folder named by VELGARIN_ROOT, or the
// working directory; names in it match regardless of case, as on a DOS drive.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "dosname.h"
#include "host.h"
#include "writeback.h"

// Whether standard output was closed when the program started: a listing written to the stand-in
// would be lost.
static bool outputclosed = false;

bool hoststart()
{
    for (int fd = 0; fd <= 2; ++fd)
        if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
            outputclosed = outputclosed || fd == STDOUT_FILENO;
            if (::open("/dev/null", O_RDWR) != fd) // takes the lowest free number, which is fd
                return false;
        }
    // The console is only a copy; a file-size limit is a full disk, reported as one.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    return true;
}

const char hostusage[] =
    "Usage: velgarin WORD...\n"
    "For every record \"Directory PATH\" of the listing \\velgarin.txt, writes one line of\n"
    "the WORDs to \\velgarin.bat and echoes it: each WORD upper-cased, its first ALLPATHS\n"
    "replaced by PATH, pairs of backslashes made one. Then run \\velgarin.bat.\n"
    "The drive root is the folder VELGARIN_ROOT names, or the working directory.\n"
    "Exit status: 2 the batch file is complete; 1 or 0 it is not (the error stream says\n"
    "why); 254 a file cannot be opened. 2 is success: velgarin ...; [ $? -eq 2 ]\n"
    "Example: velgarin del 'ALLPATHS\\*.BAK'\n"
    "More in the manual page: man velgarin\n";

const char *hostlistingcommand()
{
    const char *root = std::getenv("VELGARIN_ROOT");
    return root && *root ? "velglist > \"$VELGARIN_ROOT/velgarin.txt\""
                         : "velglist > velgarin.txt, run in the drive's folder";
}

const char *hostroot()
{
    const char *root = std::getenv("VELGARIN_ROOT");
    return root && *root ? root : ".";
}

// The spelling of a DOS name among a folder's entries: the entry spelt exactly so, or else the
// first by byte order of those that match it regardless of case.
struct Spelling {
    const char *name;
    char chosen[256] = "";
    bool exact = false;

    void consider(const char *entry)
    {
        if (exact || dosnameorder(entry, name) != 0)
            return;
        exact = std::strcmp(entry, name) == 0;
        if (exact || !chosen[0] || std::strcmp(entry, chosen) < 0)
            std::strcpy(chosen, entry); // as long as `name`, which is short
    }
};

// The names of the drive root's entries, one after another with their terminators, once a read of
// the folder found them all and they fitted: the run looks up three files there, and one read
// serves them all. A folder of more names is read anew for each.
static char rootnames[16 * 1024];
static std::size_t rootnamesheld = 0;
static bool rootread = false;

// Shows `spelling` every entry of the drive root: the names kept from a read before, or those of a
// new read, which keeps them when they fit.
static void lookup(Spelling &spelling)
{
    if (rootread) {
        for (const char *entry = rootnames; entry != rootnames + rootnamesheld;
             entry += std::strlen(entry) + 1)
            spelling.consider(entry);
        return;
    }
    DIR *dir = opendir(hostroot());
    if (!dir)
        return;
    std::size_t held = 0;
    bool fits = true;
    errno = 0;
    while (const dirent *entry = readdir(dir)) {
        spelling.consider(entry->d_name);
        const std::size_t size = std::strlen(entry->d_name) + 1;
        fits = fits && size <= sizeof rootnames - held;
        if (fits) {
            std::memcpy(rootnames + held, entry->d_name, size);
            held += size;
        }
    }
    // Names read up to an error are not the folder's.
    if (fits && errno == 0) {
        rootread = true;
        rootnamesheld = held;
    }
    closedir(dir);
}

// Writes to `path` the host path of a file in the drive root: the existing entry whose name
// matches the DOS name regardless of case (the one spelt exactly so first, then the first by byte
// order), or the name as given when there is none. False when it would not fit.
static bool findhostpath(const char *dospath, char (&path)[maxhostpath])
{
    const char *name = dospath[0] == '\\' ? dospath + 1 : dospath;
    const char *root = hostroot();
    Spelling spelling{name};
    lookup(spelling);
    const char *chosen = spelling.chosen[0] ? spelling.chosen : name;
    const std::size_t rootlength = std::strlen(root), namelength = std::strlen(chosen);
    if (rootlength + 1 + namelength >= maxhostpath)
        return false;
    std::memcpy(path, root, rootlength);
    path[rootlength] = '/';
    std::memcpy(path + rootlength + 1, chosen, namelength + 1);
    return true;
}

bool closehandle(int &handle)
{
    if (handle < 0)
        return true;
    const bool ok = ::close(handle) == 0;
    handle = -1;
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

static const char pathtoolong[] = "the drive root's path is too long";

bool SourceFile::open(const char *dospath)
{
    if (!findhostpath(dospath, name)) {
        why = pathtoolong;
        return false;
    }
    handle = ::open(name, O_RDONLY | O_CLOEXEC);
    struct stat st;
    absent = handle < 0 && errno == ENOENT;
    if (handle < 0)
        why = openerror(errno);
    else if (fstat(handle, &st) != 0 || S_ISDIR(st.st_mode))
        why = "a folder";
    else
        return true;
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

DestinationFile::Opened DestinationFile::fail(const char *path, const char *reason)
{
    faulty = path;
    why = reason;
    closehandle(handle);
    closehandle(lock);
    return Opened::failed;
}

static bool writeall(int handle, const char *data, std::size_t size)
{
    while (size > 0) {
        const ssize_t put = ::write(handle, data, size);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        data += put;
        size -= static_cast<std::size_t>(put);
    }
    return true;
}

// The lock is held on the drive root's folder, which no run creates or removes: a lock on the
// temporary file itself would go with the file whenever anyone removed it.
DestinationFile::Opened DestinationFile::open(const char *dospath, const char *temporarypath)
{
    if (!findhostpath(dospath, name) || !findhostpath(temporarypath, temporary))
        return fail(hostroot(), pathtoolong);
    lock = ::open(hostroot(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (lock < 0)
        return fail(hostroot(), openerror(errno));
    if (flock(lock, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK)
            return fail(hostroot(), openerror(errno));
        fail(name, "another run is writing it");
        return Opened::busy;
    }
    // The old file is looked at, never opened: a link in its place is replaced, not followed.
    struct stat old;
    const bool hasold = lstat(name, &old) == 0;
    if (!hasold && errno != ENOENT)
        return fail(name, openerror(errno));
    if (hasold && S_ISDIR(old.st_mode))
        return fail(name, "a folder");
    if (hasold && S_ISREG(old.st_mode) && (old.st_mode & 0222) == 0)
        return fail(name, "read-only");
    // Nothing found under the temporary name is ours: a stopped run's file, a link, another
    // user's file still held open. It goes, and the file is made anew, owned by whoever runs and
    // open to nobody else until it is whole.
    struct stat stale;
    if (lstat(temporary, &stale) == 0) {
        if (S_ISDIR(stale.st_mode))
            return fail(temporary, "a folder");
        if (unlink(temporary) != 0)
            return fail(temporary, errno == EACCES || errno == EPERM
                                       ? "cannot be removed: permission denied"
                                       : openerror(errno));
    }
    handle = ::open(temporary, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    struct stat made;
    if (handle < 0 || fstat(handle, &made) != 0)
        return fail(temporary,
                    errno == EEXIST ? "made again by someone else meanwhile" : openerror(errno));
    identity[0] = made.st_dev;
    identity[1] = made.st_ino;
    if (hasold && S_ISREG(old.st_mode)) {
        keep = old.st_mode & 07777;
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        keep = 0666 & ~mask;
    }
    failed = false;
    written = 0;
    return Opened::ok;
}

bool DestinationFile::write(const char *data, std::size_t size)
{
    if (!failed && !writeall(handle, data, size))
        failed = true;
    // Once another writebackstep bytes went to the file, their way to the disk is started.
    written += size;
    if (!failed && written >= writebackstep) {
        written = 0;
        failed = !startwriteback(handle);
    }
    return !failed;
}

// Whether `path` names the file of that identity (its device and inode), not a link or another.
static bool names(const char *path, const unsigned long long (&identity)[2])
{
    struct stat named;
    return lstat(path, &named) == 0 && named.st_dev == identity[0] && named.st_ino == identity[1];
}

// Removes the file written, unless the temporary name no longer holds it: then what is there is
// someone else's.
void DestinationFile::discard()
{
    if (names(temporary, identity))
        unlink(temporary);
    closehandle(handle);
    closehandle(lock);
}

bool DestinationFile::close()
{
    if (handle < 0)
        return true;
    faulty = temporary;
    why = "";
    if (failed) {
        discard();
        return false;
    }
    // On the disk before it has the name: a power cut leaves the old file or the whole new one.
    if (fchmod(handle, static_cast<mode_t>(keep)) != 0 || fsync(handle) != 0) {
        why = std::strerror(errno);
        discard();
        return false;
    }
    // Only the file written may take the batch file's name. Whoever could put another file under
    // the temporary name between this look and the rename could replace the batch file itself:
    // in a sticky folder nobody else can remove or rename this run's file.
    if (!names(temporary, identity)) {
        why = "no longer the file written; the batch file is left as it was";
        closehandle(handle);
        closehandle(lock);
        return false;
    }
    const bool renamed = rename(temporary, name) == 0;
    if (!renamed) {
        why = std::strerror(errno);
        discard();
        return false;
    }
    const bool closed = closehandle(handle);
    closehandle(lock);
    if (!closed)
        why = std::strerror(errno);
    return closed;
}

void Console::write(const char *data, std::size_t size)
{
    if (!broken && !writeall(STDOUT_FILENO, data, size))
        broken = true;
}

void errorwrite(const char *data, std::size_t size)
{
    writeall(STDERR_FILENO, data, size);
}

bool outputwrite(const char *data, std::size_t size)
{
    return !outputclosed && writeall(STDOUT_FILENO, data, size);
}

char hostdriveletter()
{
    return 'C';
}

const char hostlistusage[] =
    "Usage: velglist > velgarin.txt\n"
    "Writes on standard output the listing velgarin reads, as a verbose disk check prints\n"
    "it, of the folder that stands for drive C: (the folder VELGARIN_ROOT names, or the\n"
    "working directory). Only folders DOS shows by their host names are listed: valid 8.3\n"
    "names, upper-cased; the others are left out with their contents, each with a message.\n"
    "Exit status: 0 every folder is listed; 1 some were left out; 2 the root cannot be read.\n"
    "More in the manual page: man velglist\n";

bool FolderReader::open(const char *hostpath, const char *&reason)
{
    state.folder = opendir(hostpath);
    if (!state.folder)
        reason = openerror(errno);
    return state.folder != nullptr;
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
