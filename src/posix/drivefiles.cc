// The files of the drive root on a POSIX host. The drive root is the folder named by
// VELGARIN_ROOT, or the working directory; names in it match regardless of case, as on a DOS
// drive.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "console.h"
#include "dosname.h"
#include "drivefiles.h"
#include "foldersearch.h"
#include "handles.h"
#include "message.h"
#include "writeback.h"

bool closehandle(int &handle)
{
    if (handle < 0)
        return true;
    const bool ok = ::close(handle) == 0;
    handle = -1;
    return ok;
}

// The drive root's folder, opened once: every name of the run is looked up, opened, removed and
// renamed in this handle, so that a link swapped for another meanwhile cannot move the run to
// another folder. The lock is held on it too, and it lives as long as the process.
static int rootfolder = -1;

// Opens the drive root's folder unless it is open; the reason where it cannot be opened.
static const char *openroot()
{
    if (rootfolder < 0)
        rootfolder = ::open(hostroot(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return rootfolder < 0 ? openerror(errno) : nullptr;
}

// The entries of the drive root whose names match one DOS name regardless of case, in byte order:
// each as long as the name, so that the first of them fit.
struct Spellings {
    const char *name;
    char spelt[8][maxdosname + 1] = {};
    std::size_t count = 0;

    void consider(const char *entry)
    {
        if (dosnameorder(entry, name) != 0)
            return;
        std::size_t at = count < std::size(spelt) ? count : std::size(spelt);
        ++count;
        for (; at > 0 && std::strcmp(entry, spelt[at - 1]) < 0; --at)
            if (at < std::size(spelt))
                std::strcpy(spelt[at], spelt[at - 1]);
        if (at < std::size(spelt))
            std::strcpy(spelt[at], entry);
    }
    std::size_t held() const { return count < std::size(spelt) ? count : std::size(spelt); }
};

// The names of the drive root's entries, one after another with their terminators, once a read of
// the folder found them all and they fitted: the run looks up three files there, and one read
// serves them all. A folder of more names is read anew for each.
static char rootnames[16 * 1024];
static std::size_t rootnamesheld = 0;
static bool rootread = false;

// Shows `spellings` every entry of the drive root: the names kept from a read before, or those of
// a new read, which keeps them when they fit. The reason where the folder cannot be read.
static const char *lookup(Spellings &spellings)
{
    if (rootread) {
        for (const char *entry = rootnames; entry != rootnames + rootnamesheld;
             entry += std::strlen(entry) + 1)
            spellings.consider(entry);
        return nullptr;
    }
    if (const char *why = openroot())
        return why;
    // A handle of its own, so that every read starts at the folder's first entry.
    const int own = openat(rootfolder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR *dir = own < 0 ? nullptr : fdopendir(own);
    if (!dir) {
        const int error = errno;
        if (own >= 0 && ::close(own) != 0)
            return openerror(errno);
        return openerror(error);
    }
    std::size_t held = 0;
    bool fits = true;
    errno = 0;
    while (const dirent *entry = readdir(dir)) {
        spellings.consider(entry->d_name);
        const std::size_t size = std::strlen(entry->d_name) + 1;
        fits = fits && size <= sizeof rootnames - held;
        if (fits) {
            std::memcpy(rootnames + held, entry->d_name, size);
            held += size;
        }
    }
    // Names read up to an error are not all the folder's: another spelling may be among the rest.
    const int error = errno;
    if (closedir(dir) != 0 || error != 0)
        return openerror(error ? error : errno);
    if (fits) {
        rootread = true;
        rootnamesheld = held;
    }
    return nullptr;
}

// Writes to `path` the host path of `entry` in the drive root; false when it would not fit.
static bool inroot(const char *entry, char (&path)[maxhostpath])
{
    const char *root = hostroot();
    const std::size_t rootlength = std::strlen(root), namelength = std::strlen(entry);
    if (rootlength + 1 + namelength >= maxhostpath)
        return false;
    std::memcpy(path, root, rootlength);
    path[rootlength] = '/';
    std::memcpy(path + rootlength + 1, entry, namelength + 1);
    return true;
}

// The name in the drive root of a host path that inroot() made.
static const char *entryof(const char *path)
{
    return path + std::strlen(hostroot()) + 1;
}

static const char pathtoolong[] = "the drive root's path is too long";

// Why a name is refused that more than one entry of the drive root matches: DOS has one file of
// each name, and which of them an emulator takes depends on the folder's order.
static char spellingsreason[128 + sizeof Spellings::spelt];

static const char *severalspellings(const Spellings &spellings)
{
    std::strcpy(spellingsreason, "spelt more than one way:");
    for (std::size_t i = 0; i < spellings.held(); ++i) {
        std::strcat(spellingsreason, " ");
        std::strcat(spellingsreason, spellings.spelt[i]);
    }
    if (spellings.count > spellings.held())
        std::strcat(spellingsreason, " ...");
    return spellingsreason;
}

// Finds the DOS name `dospath` among the drive root's entries regardless of case and writes to
// `path` the host path of the one entry that matches it, or of the name as given where none does.
// The reason where the root cannot be read, where more than one entry matches or where the path
// would not fit.
static const char *findhostpath(const char *dospath, Spellings &spellings,
                                char (&path)[maxhostpath])
{
    const char *name = dospath[0] == '\\' ? dospath + 1 : dospath;
    spellings.name = name;
    if (!inroot(name, path))
        return pathtoolong;
    if (const char *why = lookup(spellings)) {
        std::strcpy(path, hostroot()); // shorter than the path made of it
        return why;
    }
    if (spellings.count > 1)
        return severalspellings(spellings);
    if (spellings.count == 1 && !inroot(spellings.spelt[0], path))
        return pathtoolong;
    return nullptr;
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

long SourceFile::readat(char *buffer, std::size_t size, Offset offset)
{
    for (;;) {
        const ssize_t got = ::pread(handle, buffer, size, static_cast<off_t>(offset));
        if (got >= 0 || errno != EINTR)
            return got;
    }
}

DestinationFile::Opened DestinationFile::fail(const char *path, const char *reason)
{
    pathatfault = path;
    why = reason;
    closehandle(handle);
    return Opened::failed;
}

static void warn(const Message &message)
{
    errorwrite(message.data(), message.size());
}

// Takes the lock on the drive root's folder for the run, which writes the batch file `batchpath`:
// busy while someone else holds it; failed, with the path and the reason, where the lock cannot
// be taken for any other cause than a file system that keeps none.
static DestinationFile::Opened lockroot(const char *batchpath, const char *&path,
                                        const char *&reason)
{
    // Whoever may read the folder may take its lock: the lock keeps out another run, and anyone
    // else who holds it.
    if (flock(rootfolder, LOCK_EX | LOCK_NB) == 0)
        return DestinationFile::Opened::ok;
    if (errno == EWOULDBLOCK) {
        path = batchpath;
        reason = "another process holds the lock on the drive root's folder";
        return DestinationFile::Opened::busy;
    }
    // A network file system may keep no locks on a folder (NFS gives EBADF): the run goes on.
    if (errno != EBADF && errno != ENOLCK && errno != EOPNOTSUPP) {
        path = hostroot();
        reason = openerror(errno);
        return DestinationFile::Opened::failed;
    }
    warn(Message() << "Warning: Cannot lock " << Escaped{hostroot()}
                   << ": its file system keeps no lock; a second run at the same time is not "
                      "kept out!\n");
    return DestinationFile::Opened::ok;
}

// Whether the old batch file `name` may be replaced: `old` and `hasold` say what it is and whether
// there is one; the reason where it may not, with the path at fault.
static const char *checkold(const char *name, struct stat &old, bool &hasold, const char *&path)
{
    // The old file is looked at, never opened: a link in its place is replaced, not followed.
    path = name;
    const char *batchname = entryof(name);
    hasold = fstatat(rootfolder, batchname, &old, AT_SYMLINK_NOFOLLOW) == 0;
    if (!hasold && errno != ENOENT)
        return openerror(errno);
    if (hasold && S_ISDIR(old.st_mode))
        return "a folder";
    if (hasold && S_ISREG(old.st_mode) && (old.st_mode & 0222) == 0)
        return "read-only";
    // A file this user may not write is not replaced by a user who may replace files in the
    // folder: DOS would not open it for writing.
    if (hasold && S_ISREG(old.st_mode) && faccessat(rootfolder, batchname, W_OK, AT_EACCESS) != 0)
        return openerror(errno);
    // In a sticky folder only its owner, the file's and root may rename over a file: found only
    // at the rename, the whole run would be lost.
    struct stat folder;
    if (fstat(rootfolder, &folder) != 0) {
        path = hostroot();
        return openerror(errno);
    }
    const uid_t user = geteuid();
    if (hasold && (folder.st_mode & S_ISVTX) && user != 0 && old.st_uid != user &&
        folder.st_uid != user)
        return "another user's file in a sticky folder";
    return nullptr;
}

// Removes every entry of the drive root that `spellings` found for the temporary name
// `temporarypath` and leaves in `temporary` the host path of the name as given; the reason where
// that cannot be done, with the path at fault.
static const char *cleartemporary(const char *temporarypath, const Spellings &spellings,
                                  char (&temporary)[maxhostpath], const char *&path)
{
    // Nothing found under the temporary name is ours: a stopped run's file, a link, another
    // user's file still held open. It goes, and the file is made anew, owned by whoever runs and
    // open to nobody else until it is whole. A spelling of it in other letter cases is what a
    // stopped run of the DOS build in an emulator leaves, and goes too, with a word.
    path = temporary;
    const char *temporaryname = temporarypath[0] == '\\' ? temporarypath + 1 : temporarypath;
    for (std::size_t i = 0; i < spellings.held(); ++i) {
        const char *spelt = spellings.spelt[i];
        if (!inroot(spelt, temporary)) {
            path = hostroot();
            return pathtoolong;
        }
        struct stat stale;
        if (fstatat(rootfolder, spelt, &stale, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISDIR(stale.st_mode))
            return "a folder";
        if (unlinkat(rootfolder, spelt, 0) != 0)
            return errno == EACCES || errno == EPERM ? "cannot be removed: permission denied"
                                                     : openerror(errno);
        if (std::strcmp(spelt, temporaryname) != 0)
            warn(Message() << "Warning: Removed " << Escaped{temporary} << ", which DOS knows as "
                           << temporarypath << "!\n");
    }
    if (spellings.count > spellings.held() || !inroot(temporaryname, temporary))
        return "more spellings than can be removed";
    return nullptr;
}

// Makes the file `temporary` anew, open to this user only, and tells its identity; the reason
// where it cannot be made. `handle` is the file's, or -1.
static const char *create(const char *temporary, int &handle, unsigned long long (&identity)[2])
{
    handle = openat(rootfolder, entryof(temporary),
                    O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    struct stat made;
    if (handle < 0 || fstat(handle, &made) != 0)
        return errno == EEXIST ? "made again by someone else meanwhile" : openerror(errno);
    identity[0] = made.st_dev;
    identity[1] = made.st_ino;
    return nullptr;
}

// The mode the new batch file takes: only this user's own file hands on its mode, and only its
// permission bits: another user's world-writable file or a setuid bit would make a batch file
// anyone could change or run as someone else.
static unsigned long inheritedmode(const struct stat &old, bool hasold)
{
    if (hasold && S_ISREG(old.st_mode) && old.st_uid == geteuid())
        return old.st_mode & 0777;
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// The lock is held on the drive root's folder, which no run creates or removes: a lock on the
// temporary file itself would go with the file whenever anyone removed it.
DestinationFile::Opened DestinationFile::open(const char *dospath, const char *temporarypath)
{
    Spellings batchspellings{}, temporaryspellings{};
    if (const char *failure = findhostpath(dospath, batchspellings, name))
        return fail(name, failure);
    // Every spelling of the temporary name goes below: only a failure of the lookup itself counts.
    if (const char *failure = findhostpath(temporarypath, temporaryspellings, temporary);
        failure && temporaryspellings.count <= 1)
        return fail(temporary, failure);
    const char *path = name, *failure = nullptr;
    if (const Opened locked = lockroot(name, path, failure); locked != Opened::ok) {
        fail(path, failure);
        return locked;
    }
    struct stat old {};
    bool hasold = false;
    if ((failure = checkold(name, old, hasold, path)) ||
        (failure = cleartemporary(temporarypath, temporaryspellings, temporary, path)) ||
        (failure = create(temporary, handle, state.identity)))
        return fail(path, failure);
    inherited = inheritedmode(old, hasold);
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

// Whether the entry of the drive root that `path` names is the file of that identity (its device
// and inode), not a link or another.
static bool names(const char *path, const unsigned long long (&identity)[2])
{
    struct stat named;
    return fstatat(rootfolder, entryof(path), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           named.st_dev == identity[0] && named.st_ino == identity[1];
}

// Removes the file written, unless the temporary name no longer holds it: then what is there is
// someone else's.
void DestinationFile::discard()
{
    if (names(temporary, state.identity))
        unlinkat(rootfolder, entryof(temporary), 0);
    closehandle(handle);
}

// Where a file system has no modes to set (FAT: ENOSYS through FUSE, EPERM from the kernel's
// driver), the new file has the one mode the mount gives all files, as the old one had.
static bool nomodes(int error)
{
    return error == EPERM || error == ENOSYS || error == EOPNOTSUPP;
}

bool DestinationFile::close()
{
    if (handle < 0)
        return true;
    pathatfault = temporary;
    why = "";
    if (failed) {
        discard();
        return false;
    }
    // On the disk and closed before it has the name: a power cut leaves the old file or the whole
    // new one, and an error of the close is a failed write, found while the old file stays.
    if ((fchmod(handle, static_cast<mode_t>(inherited)) != 0 && !nomodes(errno)) ||
        fsync(handle) != 0 || !closehandle(handle)) {
        why = std::strerror(errno);
        discard();
        return false;
    }
    // Only the file written may take the batch file's name. Whoever could put another file under
    // the temporary name between this look and the rename could replace the batch file itself:
    // in a sticky folder nobody else can remove or rename this run's file.
    if (!names(temporary, state.identity)) {
        why = "no longer the file written; the batch file is left as it was";
        return false;
    }
    if (renameat(rootfolder, entryof(temporary), rootfolder, entryof(name)) != 0) {
        why = std::strerror(errno);
        discard();
        return false;
    }
    // The rename is on the disk once the folder is. If that fails, a power cut may bring back the
    // old batch file, which is whole as well: the batch file in place is the new one, complete.
    if (fsync(rootfolder) != 0)
        warn(Message() << "Warning: " << Escaped{name}
                       << " is in place but may not be on the disk yet: " << std::strerror(errno)
                       << "!\n");
    return true;
}
