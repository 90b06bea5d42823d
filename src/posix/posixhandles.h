// What the POSIX host's services share: why a call failed in the words of the messages, a write of
// all of a buffer, and whether standard output was there at the start.
#ifndef VELGARIN_POSIX_HANDLES_H
#define VELGARIN_POSIX_HANDLES_H

#include <cstddef>

// Why an open failed, in the words of the messages.
const char *openerror(int error);

// Writes all of `data` to `handle`, again where a signal cut a write short; false on an error.
bool writeall(int handle, const char *data, std::size_t size);

// Whether standard output was closed when the program started: a listing written to the stand-in
// would be lost.
extern bool outputclosed;

#endif
