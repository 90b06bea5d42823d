// What the DOS services share: why DOS refused a call in the words of the messages, and a write of
// all of a buffer to a handle.
#ifndef VELGARIN_DOS_HANDLES_H
#define VELGARIN_DOS_HANDLES_H

#include <cstddef>

// Why DOS refused an open, a search or another call on a file, in the words of the messages.
const char *openerror(unsigned error);

// Writes all of `data` to a handle; false on an error or a full disk (fewer bytes written).
bool writehandle(unsigned handle, const char *data, std::size_t size);

#endif
