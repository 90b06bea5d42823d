// The drive root on a POSIX host, as the parts of its files' host layer (drivefiles.h) share it:
// the root's folder, opened once (driveroot.cc), and the look-up of a DOS name among its entries
// regardless of case (rootlookup.cc), for the listing (drivefiles.cc) and the batch file
// (batchfile.cc).
#ifndef VELGARIN_POSIX_DRIVEROOT_H
#define VELGARIN_POSIX_DRIVEROOT_H

#include <cstddef>
#include <cstring>
#include <iterator>

#include "dosname.h"
#include "posixlimits.h"

// The drive root's folder, opened once: every name of the run is looked up, opened, removed and
// renamed in this handle, so that a link swapped for another meanwhile cannot move the run to
// another folder. The lock is held on it too, and it lives as long as the process. -1 until
// openroot().
extern int rootfolder;

// Opens the drive root's folder unless it is open; the reason where it cannot be opened.
const char *openroot();

// Writes to `path` the host path of `entry` in the drive root; false when it would not fit.
bool inroot(const char *entry, char (&path)[maxhostpath]);

// The name in the drive root of a host path that inroot() made.
const char *entryof(const char *path);

// The name in the drive root of a DOS path from the root (\velgarin.txt), or of a name alone.
inline const char *rootentry(const char *dospath)
{
    return dospath[0] == '\\' ? dospath + 1 : dospath;
}

// Why a host path in the drive root cannot be made.
extern const char pathtoolong[];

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

// Finds the DOS name `dospath` among the drive root's entries regardless of case and writes to
// `path` the host path of the one entry that matches it, or of the name as given where none does.
// The reason where the root cannot be read, where more than one entry matches or where the path
// would not fit; `spellings` holds the entries that match.
const char *findhostpath(const char *dospath, Spellings &spellings, char (&path)[maxhostpath]);

#endif
