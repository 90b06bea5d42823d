// The start of a file's write-back to the disk while the program goes on writing it: where the host
// has a call for it (linuxwriteback.cc), the flush before the rename finds less left to do;
// elsewhere (nowriteback.cc) that flush does it all.
#ifndef VELGARIN_WRITEBACK_H
#define VELGARIN_WRITEBACK_H

// Starts putting on the disk what was written to the file `handle` and not yet on its way there,
// and returns at once. False when the host reports an error of the writing, which is a failed
// write of the file.
bool startwriteback(int handle);

#endif
