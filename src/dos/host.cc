// The DOS services, through int 21h, for real-mode DOS 2.0 or later. The drive root is the root
// of the current drive. The console and the error stream are handles 1 and 2, with CR LF line
// ends.
#include <cstring>

#include "dos.h"
#include "host.h"
#include "int21.h"
#include "stringrules.h"

namespace {

// The attributes of a file, or -1 when DOS knows no such file; `error` tells why.
long attributes(const char *path, unsigned &error)
{
    const Registers r = call({fileattributes, getattributes}, 0, 0, address(path));
    error = r.ax;
    return r.carry ? -1 : static_cast<long>(r.cx);
}

const char *openerror(unsigned error)
{
    switch (error) {
    case filenotfound:
        return "no such file";
    case pathnotfound:
        return "no such path";
    case toomanyopenfiles:
        return "too many open files";
    case accessdenied:
        return "access denied";
    default:
        return "refused by DOS";
    }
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

// Writes all of `data` to a handle; false on an error or a full disk (fewer bytes written).
bool writehandle(unsigned handle, const char *data, std::size_t size)
{
    while (size > 0) {
        const std::size_t piece = size < 0x8000 ? size : 0x8000;
        const Registers r = call(writefile, handle, static_cast<unsigned>(piece), address(data));
        if (r.carry || r.ax != piece)
            return false;
        data += piece;
        size -= piece;
    }
    return true;
}

// Writes text to the console or the error stream with each line feed as CR LF, a block at a time.
bool writetext(unsigned handle, const char *data, std::size_t size)
{
    static_assert(consoleblock >= 2 * maxmessage, "a message is one write");
    static char block[consoleblock];
    std::size_t used = 0;
    for (const char *end = data + size; data != end;) {
        const bool feed = *data == '\n';
        if (sizeof block - used < (feed ? 2 : 1)) {
            if (!writehandle(handle, block, used))
                return false;
            used = 0;
        }
        if (feed) {
            block[used++] = '\r';
            block[used++] = '\n';
            ++data;
            continue;
        }
        // The text up to the next line feed, as much of it as the block holds.
        const void *next = std::memchr(data, '\n', static_cast<std::size_t>(end - data));
        std::size_t run =
            static_cast<std::size_t>((next ? static_cast<const char *>(next) : end) - data);
        if (run > sizeof block - used)
            run = sizeof block - used;
        std::memcpy(block + used, data, run);
        used += run;
        data += run;
    }
    return writehandle(handle, block, used);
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

bool hoststart()
{
    return true;
}

const char hostusage[] =
    "Usage: VELGARIN.COM WORD...\n"
    "For every record \"Directory PATH\" of the listing \\VELGARIN.TXT, writes a line\n"
    "of the WORDs to \\VELGARIN.BAT and echoes it: each WORD upper-cased, its first\n"
    "ALLPATHS replaced by PATH, pairs of backslashes made one.\n"
    "VELGARIN has no options: the first WORD is the command that every line runs.\n"
    "Both files are in the root of the current drive. Then run VELGARIN.BAT there.\n"
    "ERRORLEVEL: 2 the batch file is complete; 1 or 0 it is not (see the messages);\n"
    "254 a file cannot be opened. Test IF ERRORLEVEL 254 before IF ERRORLEVEL 2.\n"
    "Shells look in the current folder first: in the root VELGARIN runs the batch\n"
    "file, VELGARIN.COM the program (DOS 3 and later, FreeCOM, DOSBox). DOS 2's\n"
    "COMMAND.COM ignores the .COM typed and runs no batch file named with a path.\n"
    "On every shell: VELGARIN.COM in a folder on the PATH other than the root, and\n"
    "  CD \\TEMP                        any folder but the root\n"
    "  VELGARIN.COM DEL ALLPATHS\\*.BAK\n"
    "  CD \\\n"
    "  VELGARIN.BAT                     the batch file, from the root\n";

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
    faulty = path;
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
    keep = old >= 0 ? static_cast<unsigned>(old) : 0;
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
    faulty = temporary;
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
    if (keep & ~archive)
        call({fileattributes, setattributes}, 0, keep, address(name));
    return true;
}

void Console::write(const char *data, std::size_t size)
{
    if (!broken && !writetext(standardoutput, data, size))
        broken = true;
}

void errorwrite(const char *data, std::size_t size)
{
    writetext(standarderror, data, size);
}

bool outputwrite(const char *data, std::size_t size)
{
    return writehandle(standardoutput, data, size);
}

char hostdriveletter()
{
    return static_cast<char>('A' + (call(getdrive).ax & 0xFF));
}

const char *hostlistingcommand()
{
    return "VELGLIST > \\VELGARIN.TXT";
}

// DOS paths from the root of the current drive: "\GAMES\DOOM", the root itself "".
const char *hostroot()
{
    return "";
}

// Another drive's paths begin with its letter and a colon. Whether DOS has it, its search says.
const char *hostdriveroot(char letter)
{
    static char root[] = "?:";
    if (letter == hostdriveletter())
        return hostroot();
    root[0] = letter;
    return root;
}

const char hostlistusage[] =
    "Usage: VELGLIST.COM [FOLDER] [PATTERN] > \\VELGARIN.TXT\n"
    "Writes the listing VELGARIN reads, as a verbose disk check prints it, of the\n"
    "current drive: every directory, hidden and system ones too, by the names DOS\n"
    "shows, and the files in it. For DOS without CHKDSK, as DOSBox is.\n"
    "From FOLDER (\\GAMES, D:\\GAMES) on; with PATTERN (*.BAK) only directories\n"
    "holding files that match it, and those files.\n"
    "ERRORLEVEL: 0 every directory is listed; 1 some were left out (see the\n"
    "messages); 2 the root cannot be read, the listing cannot be written, a word\n"
    "is refused, or it cannot run here (a CPU before the 386, too little memory).\n";

bool FolderReader::open(const char *hostpath, const char *&reason)
{
    const std::size_t length = std::strlen(hostpath);
    char pattern[maxhostpath + 5];
    if (length + 5 > sizeof pattern) {
        reason = "path too long";
        return false;
    }
    std::memcpy(pattern, hostpath, length);
    std::memcpy(pattern + length, "\\*.*", 5);
    call(settransferarea, 0, 0, address(&state.found));
    const Registers r = call(findfirst, 0, hidden | system | folder, address(pattern));
    // No entry at all is an empty folder (the root can be one); anything else is an error. A
    // folder below the root was found by the search of the one above it, so "no such path" means
    // that DOS will not enter it, as DOSBox does with hidden and system folders on a disk image;
    // at a root, "D:" or the current drive's "", it is a drive DOS does not have (FreeDOS).
    if (r.carry && r.ax != filenotfound && r.ax != nomorefiles) {
        const bool root = !std::strchr(hostpath, '\\');
        reason = r.ax == invaliddrive || (root && r.ax == pathnotfound) ? "no such drive"
                 : r.ax == pathnotfound ? "DOS found the name but would not open the folder"
                                        : openerror(r.ax);
        return false;
    }
    state.step = r.carry ? FolderSearch::searched : FolderSearch::entrywaiting;
    return true;
}

bool FolderReader::next(const char *&name, Kind &kind, const char *&reason)
{
    reason = nullptr;
    if (state.step == FolderSearch::searched)
        return false;
    if (state.step == FolderSearch::searching) {
        call(settransferarea, 0, 0, address(&state.found));
        const Registers r = call(findnext);
        if (r.carry) {
            state.step = FolderSearch::searched;
            if (r.ax != nomorefiles)
                reason = openerror(r.ax);
            return false;
        }
    }
    state.step = FolderSearch::searching;
    name = state.found.name;
    const unsigned attributes = state.found.attributes;
    kind = attributes & volumelabel ? Kind::other : attributes & folder ? Kind::folder : Kind::file;
    return true;
}

void FolderReader::close() {}
