#include <cerrno>

#include <fcntl.h>

#include "writeback.h"

bool startwriteback(int handle)
{
    // Offset and length 0: the whole file, of which only the pages not yet on their way are
    // started.
    if (sync_file_range(handle, 0, 0, SYNC_FILE_RANGE_WRITE) == 0)
        return true;
    // A kernel or file system that cannot start it early leaves all of it to the flush before the
    // rename, which reports what fails; any other error is one of the writing itself.
    return errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP || errno == ESPIPE;
}
