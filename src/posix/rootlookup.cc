// The look-up of a DOS name among the drive root's entries on a POSIX host, where names in it
// match regardless of case, as on a DOS drive: more than one entry that matches is refused.
#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "driveroot.h"
#include "foldersearch.h"
#include "posixhandles.h"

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

// Why a name is refused that more than one entry of the drive root matches: DOS has one file of
// each name, and which of them an emulator takes depends on the folder's order. The two ways of
// making a file (in DOS and on the host) each make their own spelling: the one written last is
// most likely the one meant.
static char spellingsreason[128 + sizeof Spellings::spelt + maxdosname];

// The one spelling of those held that was written last, or nullptr where none can be told apart:
// two written at the same time, or one that cannot be looked at.
static const char *writtenlast(const Spellings &spellings)
{
    const char *last = nullptr;
    timespec latest{};
    bool tie = false;
    for (std::size_t i = 0; i < spellings.held(); ++i) {
        struct stat st;
        if (fstatat(rootfolder, spellings.spelt[i], &st, AT_SYMLINK_NOFOLLOW) != 0)
            return nullptr;
        const timespec &time = st.st_mtim;
        const bool later = !last || time.tv_sec > latest.tv_sec ||
                           (time.tv_sec == latest.tv_sec && time.tv_nsec > latest.tv_nsec);
        if (later) {
            last = spellings.spelt[i];
            latest = time;
            tie = false;
        } else if (time.tv_sec == latest.tv_sec && time.tv_nsec == latest.tv_nsec) {
            tie = true;
        }
    }
    return tie ? nullptr : last;
}

static const char *severalspellings(const Spellings &spellings)
{
    std::strcpy(spellingsreason, "spelt more than one way:");
    for (std::size_t i = 0; i < spellings.held(); ++i) {
        std::strcat(spellingsreason, " ");
        std::strcat(spellingsreason, spellings.spelt[i]);
    }
    if (spellings.count > spellings.held())
        std::strcat(spellingsreason, " ...");
    const char *last = spellings.count == spellings.held() ? writtenlast(spellings) : nullptr;
    if (last) {
        std::strcat(spellingsreason, "; ");
        std::strcat(spellingsreason, last);
        std::strcat(spellingsreason, " was written last: remove or rename the other");
        if (spellings.count > 2)
            std::strcat(spellingsreason, "s");
    } else {
        std::strcat(spellingsreason, ": remove or rename all but one");
    }
    return spellingsreason;
}

const char *findhostpath(const char *dospath, Spellings &spellings, char (&path)[maxhostpath])
{
    const char *name = rootentry(dospath);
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
