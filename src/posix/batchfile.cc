// The batch file in the drive root on a POSIX host: written beside the old one under a name of its
// own, under the lock on the root's folder, and renamed into its place once it is whole and on the
// disk.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "console.h"
#include "drivefiles.h"
#include "driveroot.h"
#include "foldersearch.h"
#include "message.h"
#include "posixhandles.h"
#include "writeback.h"

DestinationFile::Opened DestinationFile::fail(const char *path, const char *reason)
{
    pathatfault = path;
    why = reason;
    closehandle(handle);
    return Opened::failed;
}

// The new batch file, as the host tells it apart from any other put under its name: its device
// and inode. A run writes one batch file.
static unsigned long long newfile[2];

static void warn(const Message &message)
{
    errorwrite(message.data(), message.size());
}

// Takes the lock on the drive root's folder for the run, which writes the batch file `batchpath`:
// busy while someone else holds it; failed, with the path and the reason, where the lock cannot
// be taken for any other cause than a file system that keeps none. `locked` tells whether the run
// holds it.
static DestinationFile::Opened lockroot(const char *batchpath, const char *&path,
                                        const char *&reason, bool &locked)
{
    // Whoever may read the folder may take its lock: the lock keeps out another run, and anyone
    // else who holds it.
    locked = flock(rootfolder, LOCK_EX | LOCK_NB) == 0;
    if (locked)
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
    const char *temporaryname = rootentry(temporarypath);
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

// Where no lock keeps other runs out, makes the run's file under a name of its own, which no other
// run removes or renames: the temporary name followed by the process's number and a count, the
// first such name that nothing has. Writes its host path to `temporary`; the reason where no file
// can be made.
static const char *createown(const char *temporarypath, char (&temporary)[maxhostpath], int &handle,
                             unsigned long long (&identity)[2])
{
    const char *temporaryname = rootentry(temporarypath);
    for (unsigned count = 0; count < 100; ++count) {
        char own[maxdosname + 48];
        std::snprintf(own, sizeof own, "%s.%ld.%u", temporaryname, static_cast<long>(getpid()),
                      count);
        if (!inroot(own, temporary))
            return pathtoolong;
        // Another host's process of the same number may have taken it.
        const char *why = create(temporary, handle, identity);
        if (!why || handle >= 0 || errno != EEXIST)
            return why;
    }
    return "no name of its own is free";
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
    bool locked = false;
    if (const Opened got = lockroot(name, path, failure, locked); got != Opened::ok) {
        fail(path, failure);
        return got;
    }
    struct stat old {};
    bool hasold = false;
    if ((failure = checkold(name, old, hasold, path)))
        return fail(path, failure);
    // Without the lock another run may be writing under any name but one of this run's own: the
    // temporary name, cleared here, could be its file.
    if (locked && (failure = cleartemporary(temporarypath, temporaryspellings, temporary, path)))
        return fail(path, failure);
    if ((failure = locked ? create(temporary, handle, newfile)
                          : createown(temporarypath, temporary, handle, newfile)))
        return fail(temporary, failure);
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
    if (names(temporary, newfile))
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
    if (!names(temporary, newfile)) {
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
