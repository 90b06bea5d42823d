// VELGARIN.COM's word after a run in the drive's root that wrote the batch file. The shells look
// in the current folder before the PATH, and in one folder take a .COM, then an .EXE, before a
// .BAT: typed as VELGARIN, the name runs the root's own VELGARIN.COM or VELGARIN.EXE where there
// is one, and otherwise now the batch file, and no longer a VELGARIN.COM on the PATH.
#include <cstring>

#include "console.h"
#include "doscalls.h"
#include "foldersearch.h"
#include "makebatch.h"
#include "message.h"
#include "ownpath.h"
#include "stringrules.h"

namespace {

// The program's own path, as DOS gave it after the environment; false where it gave none.
bool ownpath(char (&path)[maxhostpath])
{
    const unsigned segment = pspword(environmentat);
    const unsigned at = ownpathat(segment);
    if (at == 0)
        return false;
    std::size_t length = 0;
    for (; length + 1 < maxhostpath && at + length < environmentsize &&
           farbyte(segment, at + length) != 0;
         ++length)
        path[length] = static_cast<char>(farbyte(segment, at + length));
    path[length] = '\0';
    return length > 0;
}

// Whether `path` names a folder other than the root of the current drive `drive`: another drive,
// or a backslash past the root's.
bool elsewhere(const char *path, char drive)
{
    if (upcase(path[0]) != drive || path[1] != ':')
        return true;
    for (const char *c = path + 3; *c; ++c)
        if (*c == '\\')
            return true;
    return false;
}

// Whether the root holds a file of that name that a shell would run: any entry but a folder.
bool inroot(const char *path)
{
    const Answer found = dosattributes(path);
    return !found.refused && !(found.value & folder);
}

} // namespace

extern "C" void dosafterrun()
{
    char current[64], path[maxhostpath];
    if (!newbatchfile() || !doscurrentfolder(current) || current[0] != '\0' || !ownpath(path) ||
        !elsewhere(path, hostdriveletter()))
        return;
    // The program is named by its own path: VELGARIN.COM alone runs it only from the PATH.
    Message note;
    if (inroot("\\VELGARIN.COM"))
        note << "Note: Here VELGARIN runs \\VELGARIN.COM; VELGARIN.BAT runs the batch file.\n";
    else if (inroot("\\VELGARIN.EXE"))
        note << "Note: Here VELGARIN runs \\VELGARIN.EXE; VELGARIN.BAT runs the batch file.\n";
    else
        note << "Note: Here VELGARIN now runs \\VELGARIN.BAT; " << Escaped{path}
             << " runs the program.\n";
    errorwrite(note.data(), note.size());
}
