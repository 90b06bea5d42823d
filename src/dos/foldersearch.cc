// velglist's drive and its directories in DOS: the current drive, searched by find first and find
// next.
#include <cstring>

#include "dos.h"
#include "foldersearch.h"
#include "handles.h"
#include "int21.h"

char hostdriveletter()
{
    return static_cast<char>('A' + (call(getdrive).ax & 0xFF));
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
