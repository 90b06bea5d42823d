// VELGARIN.COM's word after a run in the drive's root. The shells look in the current folder
// before the PATH, and there a VELGARIN.BAT comes before a VELGARIN.COM on the PATH: typed as
// VELGARIN, the name now runs the batch file, and only VELGARIN.COM the program.
#include "console.h"
#include "doscalls.h"
#include "foldersearch.h"
#include "stringrules.h"

namespace {

// DOS 3 and later put the program's own path after the environment's last string: a count of
// strings, then the path. DOS 2 puts nothing there.
constexpr unsigned firstdoswithpath = 3;

// Whether the program was started from a folder other than the root of the current drive: its
// path, after the environment, is on another drive or has a backslash past the root's.
bool startedelsewhere(char drive)
{
    const unsigned segment = pspword(environmentat);
    if (dosversion() < firstdoswithpath || segment == 0)
        return false;
    unsigned at = 0;
    while (at < environmentsize && farbyte(segment, at) != 0) {
        while (at < environmentsize && farbyte(segment, at) != 0)
            ++at;
        ++at;
    }
    // Past the empty string that ends them: the count, then the path.
    const unsigned count = farbyte(segment, at + 1) | farbyte(segment, at + 2) << 8;
    const unsigned path = at + 3;
    if (count == 0 || farbyte(segment, path) == 0)
        return false;
    if (upcase(static_cast<char>(farbyte(segment, path))) != drive ||
        farbyte(segment, path + 1) != ':')
        return true;
    unsigned last = 0;
    for (unsigned i = path; i < path + maxhostpath && farbyte(segment, i) != 0; ++i)
        if (farbyte(segment, i) == '\\')
            last = i;
    return last > path + 2;
}

} // namespace

extern "C" void dosafterrun()
{
    char folder[64];
    const bool current = doscurrentfolder(folder);
    const Answer batch = dosattributes("\\VELGARIN.BAT");
    if (!current || folder[0] != '\0' || batch.refused || !startedelsewhere(hostdriveletter()))
        return;
    static const char note[] =
        "Note: Here VELGARIN now runs \\VELGARIN.BAT; VELGARIN.COM runs the program.\n";
    errorwrite(note, sizeof note - 1);
}
