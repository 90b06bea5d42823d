// The files of the drive root in DOS, through int 21h: the drive root is the root of the current
// drive.
#include <cstring>

#include "doscalls.h"
#include "doshandles.h"
#include "drivefiles.h"
#include "foldersearch.h"
#include "stringrules.h"

namespace {

// The host path of a file in the root: the current drive, a colon and the path, upper-cased.
bool findhostpath(const char *dospath, char (&path)[maxhostpath])
{
    const std::size_t length = std::strlen(dospath);
    if (length + 3 > maxhostpath)
        return false;
    path[0] = hostdriveletter();
    path[1] = ':';
    for (std::size_t i = 0; i <= length; ++i)
        path[2 + i] = upcase(dospath[i]);
    return true;
}

} // namespace

bool closehandle(int &handle)
{
    if (handle < 0)
        return true;
    const bool ok = dosclose(static_cast<unsigned>(handle));
    handle = -1;
    return ok;
}

// What DOS tells of an open file that a write changes: its size, found by a seek to its end, and
// the date and time of its last write. False where DOS refused; the file is then at its end.
static bool stampof(unsigned handle, unsigned long long (&stamp)[3])
{
    const Answer size = dosseek(handle, fromend, 0);
    const Answer time = dosfiletime(handle);
    stamp[0] = size.value;
    stamp[1] = time.value;
    return !size.refused && !time.refused;
}

bool SourceFile::unchanged()
{
    unsigned long long now[3] = {};
    return stampof(static_cast<unsigned>(handle), now) && now[0] == stamp[0] && now[1] == stamp[1];
}

bool SourceFile::open(const char *dospath)
{
    if (!findhostpath(dospath, name)) {
        why = "path too long";
        return false;
    }
    const Answer found = dosattributes(dospath);
    if (found.refused) {
        absent = found.value == filenotfound;
        why = openerror(found.value);
        return false;
    }
    if (found.value & folder) {
        why = "a folder";
        return false;
    }
    const Answer opened = dosopen(dospath, readaccess);
    if (opened.refused) {
        why = openerror(opened.value);
        return false;
    }
    handle = static_cast<int>(opened.value);
    if (!stampof(static_cast<unsigned>(handle), stamp) ||
        dosseek(static_cast<unsigned>(handle), fromstart, 0).refused) {
        why = "its size and time cannot be read";
        closehandle(handle);
        return false;
    }
    return true;
}

long SourceFile::readsome(char *buffer, std::size_t size)
{
    const Answer got = dosread(static_cast<unsigned>(handle), buffer, static_cast<unsigned>(size));
    return got.refused ? -1 : static_cast<long>(got.value);
}

// DOS reads at the handle's place only: it is moved to `offset` and back.
long SourceFile::readat(char *buffer, std::size_t size, Offset offset)
{
    const unsigned file = static_cast<unsigned>(handle);
    const Answer place = dosseek(file, fromcurrent, 0);
    if (place.refused || dosseek(file, fromstart, offset).refused)
        return -1;
    const long got = readsome(buffer, size);
    return dosseek(file, fromstart, place.value).refused ? -1 : got;
}

DestinationFile::Opened DestinationFile::fail(const char *path, const char *reason)
{
    pathatfault = path;
    why = reason;
    closehandle(handle);
    return Opened::failed;
}

// DOS runs one program at a time, so no other run can be writing the file. Whatever a stopped run
// left under the temporary name is deleted, never written over: a file created over an old one
// may keep what DOS keeps of it (DOSBox's FAT driver keeps its attributes and loses its clusters).
DestinationFile::Opened DestinationFile::open(const char *dospath, const char *temporarypath)
{
    if (!findhostpath(dospath, name) || !findhostpath(temporarypath, temporary))
        return fail(dospath, "path too long");
    const Answer old = dosattributes(name);
    if (old.refused && old.value != filenotfound)
        return fail(name, openerror(old.value));
    if (!old.refused && (old.value & folder))
        return fail(name, "a folder");
    if (!old.refused && (old.value & readonly))
        return fail(name, "read-only");
    // A file DOS shows as writable may still refuse writing, as a host's read-only file does on
    // an emulator's folder drive: deleting it and renaming over it would need only the folder.
    if (!old.refused) {
        const Answer trial = dosopen(name, writeaccess);
        if (trial.refused)
            return fail(name, trial.value == accessdenied ? "read-only" : openerror(trial.value));
        int opened = static_cast<int>(trial.value);
        if (!closehandle(opened))
            return fail(name, "cannot be closed");
    }
    inherited = old.refused ? 0 : old.value;
    const Answer stale = dosattributes(temporary);
    if (!stale.refused && (stale.value & folder))
        return fail(temporary, "a folder");
    if (!stale.refused && !removefile(temporary))
        return fail(temporary, "cannot be removed");
    const Answer made = doscreate(temporary);
    if (made.refused)
        return fail(temporary, openerror(made.value));
    handle = static_cast<int>(made.value);
    failed = false;
    written = 0;
    return Opened::ok;
}

bool DestinationFile::write(const char *data, std::size_t size)
{
    if (!failed && !writehandle(static_cast<unsigned>(handle), data, size))
        failed = true;
    written += size;
    return !failed;
}

// An emulator may take a folder drive's writes into a buffer of its host's, report them done, and
// lose them when the buffer goes out at the close, which reports nothing (DOSBox on a full host
// disk). A seek to the end sends the buffer out first, and the end it finds is where the file
// really ends.
static bool kepteverything(unsigned handle, unsigned long written)
{
    const Answer end = dosseek(handle, fromend, 0);
    return !end.refused && end.value == written;
}

void DestinationFile::discard()
{
    closehandle(handle);
    removefile(temporary);
}

// DOS cannot rename over an existing file: the old one is deleted first. Only between the two
// steps does the batch file not exist.
bool DestinationFile::close()
{
    if (handle < 0)
        return true;
    pathatfault = temporary;
    why = "";
    if (!failed && !kepteverything(static_cast<unsigned>(handle), written))
        failed = true;
    if (!closehandle(handle) || failed) {
        discard();
        return false;
    }
    if (!removefile(name)) {
        why = "the old batch file cannot be deleted";
        discard();
        return false;
    }
    if (!dosrename(temporary, name)) {
        // The old file is gone: the whole new one stays under the temporary name.
        why = "cannot be renamed; the new batch file has this name";
        return false;
    }
    // The new file has the archive bit, which DOS gives every file it writes (one changed since
    // the last backup): the old file's attributes are set on it only where they hold more.
    if (inherited & ~archive)
        dossetattributes(name, static_cast<unsigned>(inherited));
    return true;
}
