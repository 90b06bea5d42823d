// The drive root's folder on a POSIX host: the folder named by VELGARIN_ROOT, or the working
// directory, and the host paths of its entries.
#include <cerrno>
#include <cstring>

#include <fcntl.h>

#include "driveroot.h"
#include "foldersearch.h"
#include "posixhandles.h"

int rootfolder = -1;

const char *openroot()
{
    if (rootfolder < 0)
        rootfolder = ::open(hostroot(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return rootfolder < 0 ? openerror(errno) : nullptr;
}

bool inroot(const char *entry, char (&path)[maxhostpath])
{
    const char *root = hostroot();
    const std::size_t rootlength = std::strlen(root), namelength = std::strlen(entry);
    if (rootlength + 1 + namelength >= maxhostpath)
        return false;
    std::memcpy(path, root, rootlength);
    path[rootlength] = '/';
    std::memcpy(path + rootlength + 1, entry, namelength + 1);
    return true;
}

const char *entryof(const char *path)
{
    return path + std::strlen(hostroot()) + 1;
}

const char pathtoolong[] = "the drive root's path is too long";
