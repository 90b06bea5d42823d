// The files of the drive root in DOS, through int 21h: the drive root is the root of the current
// drive.
#include <cstring>

#include "dos.h"
#include "drivefiles.h"
#include "foldersearch.h"
#include "handles.h"
#include "int21.h"

namespace {

// The attributes of a file, or -1 when DOS knows no such file; `error` tells why.
long attributes(const char *path, unsigned &error)
{
    const Registers r = call({fileattributes, getattributes}, 0, 0, address(path));
    error = r.ax;
    return r.carry ? -1 : static_cast<long>(r.cx);
}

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
    const bool ok = !call(closefile, static_cast<unsigned>(handle)).carry;
    handle = -1;
    return ok;
}

bool SourceFile::open(const char *dospath)
{
    if (!findhostpath(dospath, name)) {
        why = "path too long";
        return false;
    }
    unsigned error;
    const long found = attributes(dospath, error);
    if (found < 0) {
        absent = error == filenotfound;
        why = openerror(error);
        return false;
    }
    if (found & folder) {
        why = "a folder";
        return false;
    }
    const Registers r = call({openfile, readaccess}, 0, 0, address(dospath));
    if (r.carry) {
        why = openerror(r.ax);
        return false;
    }
    handle = static_cast<int>(r.ax);
    return true;
}

long SourceFile::readsome(char *buffer, std::size_t size)
{
    const Registers r =
        call(readfile, static_cast<unsigned>(handle), static_cast<unsigned>(size), address(buffer));
    return r.carry ? -1 : static_cast<long>(r.ax);
}

DestinationFile::Opened DestinationFile::fail(const char *path, const char *reason)
{
    pathatfault = path;
    why = reason;
    closehandle(handle);
    return Opened::failed;
}

// Deletes a file, read-only or not; false when it is still there.
bool removefile(const char *path)
{
    unsigned error;
    const long found = attributes(path, error);
    if (found < 0)
        return error == filenotfound;
    if (found & readonly)
        call({fileattributes, setattributes}, 0, 0, address(path));
    return !call(deletefile, 0, 0, address(path)).carry;
}

// DOS runs one program at a time, so no other run can be writing the file. Whatever a stopped run
// left under the temporary name is deleted, never written over: a file created over an old one
// may keep what DOS keeps of it (DOSBox's FAT driver keeps its attributes and loses its clusters).
DestinationFile::Opened DestinationFile::open(const char *dospath, const char *temporarypath)
{
    if (!findhostpath(dospath, name) || !findhostpath(temporarypath, temporary))
        return fail(dospath, "path too long");
    unsigned error;
    const long old = attributes(name, error);
    if (old < 0 && error != filenotfound)
        return fail(name, openerror(error));
    if (old >= 0 && (old & folder))
        return fail(name, "a folder");
    if (old >= 0 && (old & readonly))
        return fail(name, "read-only");
    // A file DOS shows as writable may still refuse writing, as a host's read-only file does on
    // an emulator's folder drive: deleting it and renaming over it would need only the folder.
    if (old >= 0) {
        const Registers trial = call({openfile, writeaccess}, 0, 0, address(name));
        if (trial.carry)
            return fail(name, trial.ax == accessdenied ? "read-only" : openerror(trial.ax));
        int opened = static_cast<int>(trial.ax);
        if (!closehandle(opened))
            return fail(name, "cannot be closed");
    }
    inherited = old >= 0 ? static_cast<unsigned>(old) : 0;
    const long stale = attributes(temporary, error);
    if (stale >= 0 && (stale & folder))
        return fail(temporary, "a folder");
    if (stale >= 0 && !removefile(temporary))
        return fail(temporary, "cannot be removed");
    const Registers r = call(createfile, 0, 0, address(temporary));
    if (r.carry)
        return fail(temporary, openerror(r.ax));
    handle = static_cast<int>(r.ax);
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
    const Registers r = call({seekfile, fromend}, handle);
    return !r.carry && (static_cast<unsigned long>(r.dx) << 16 | r.ax) == written;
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
    const Registers r = call(renamefile, 0, 0, address(temporary), address(name));
    if (r.carry) {
        // The old file is gone: the whole new one stays under the temporary name.
        why = "cannot be renamed; the new batch file has this name";
        return false;
    }
    if (inherited & ~archive)
        call({fileattributes, setattributes}, 0, inherited, address(name));
    return true;
}
