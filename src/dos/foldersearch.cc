// velglist's drive and its directories in DOS: the current drive, searched by find first and find
// next.
#include <cstddef>
#include <cstring>

#include "doscalls.h"
#include "doshandles.h"
#include "foldersearch.h"

// The disk transfer area as find first and find next fill it: DOS's own state of the
// search, then the entry found.
struct TransferArea {
    unsigned char search[21];
    unsigned char attributes;
    unsigned char time[2], date[2], size[4];
    char name[13]; // 8.3 and a terminator
};
static_assert(offsetof(TransferArea, attributes) == 0x15 && offsetof(TransferArea, name) == 0x1E &&
                  sizeof(TransferArea) == 43,
              "the transfer area is laid out as DOS fills it");

// The one directory search velglist makes at a time: what DOS keeps of it, and whether the entry
// there is yet to be read.
static struct FolderSearch {
    TransferArea found;
    enum : unsigned char { searching, entrywaiting, searched } step;
} state;

char hostdriveletter()
{
    return static_cast<char>('A' + dosdrive());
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
    dossettransferarea(&state.found);
    const Answer first = dosfindfirst(pattern, hidden | system | folder);
    // No entry at all is an empty folder (the root can be one); anything else is an error. A
    // folder below the root was found by the search of the one above it, so "no such path" means
    // that DOS will not enter it, as DOSBox does with hidden and system folders on a disk image;
    // at a root, "D:" or the current drive's "", it is a drive DOS does not have (FreeDOS).
    if (first.refused && first.value != filenotfound && first.value != nomorefiles) {
        const bool root = !std::strchr(hostpath, '\\');
        reason = first.value == invaliddrive || (root && first.value == pathnotfound)
                     ? "no such drive"
                 : first.value == pathnotfound ? "DOS found the name but would not open the folder"
                                               : openerror(first.value);
        return false;
    }
    state.step = first.refused ? FolderSearch::searched : FolderSearch::entrywaiting;
    return true;
}

bool FolderReader::next(const char *&name, Kind &kind, const char *&reason)
{
    reason = nullptr;
    if (state.step == FolderSearch::searched)
        return false;
    if (state.step == FolderSearch::searching) {
        dossettransferarea(&state.found);
        const Answer found = dosfindnext();
        if (found.refused) {
            state.step = FolderSearch::searched;
            if (found.value != nomorefiles)
                reason = openerror(found.value);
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
