// The files in the drive root: the listing read, and the batch file written beside the old one
// and put in its place. One implementation per host (src/posix: drivefiles.cc for the listing,
// batchfile.cc for the batch file, driveroot.h for the drive root they share; dos/drivefiles.cc).
#ifndef VELGARIN_DRIVEFILES_H
#define VELGARIN_DRIVEFILES_H

#include <cstddef>

#include VELGARIN_HOST_LIMITS // the host's limits: the build names its header
#include "listing.h"

// The files are closed by close(), or by the end of the process. Host paths are at most
// maxhostpath bytes long, the terminator included.

// Closes the file `handle` unless it is -1, and makes it -1; false when the host reports an error.
bool closehandle(int &handle);

// A file for reading, named by a path from the drive root such as "\velgarin.txt".
class SourceFile : public Reader {
  public:
    // Fails when the file is missing, unreadable or not a regular file, or when more than one
    // spelling of its name is found.
    bool open(const char *dospath);
    long readsome(char *buffer, std::size_t size) override;
    long readat(char *buffer, std::size_t size, Offset offset) override;
    bool close() { return closehandle(handle); }
    // After a failed open: the host's path of the file and why it failed, and whether it is
    // because there is no such file.
    const char *hostpath() const { return name; }
    const char *reason() const { return why; }
    bool missing() const { return absent; }
    // Whether the file's size and modification time are still those open() found: false where
    // someone wrote it meanwhile, or where the host cannot tell. May move the file's position.
    bool unchanged();

  private:
    int handle = -1;
    char name[maxhostpath] = "";
    const char *why = "";
    bool absent = false;
    // What open() found of the file that a write changes, in the host's own terms (its size and
    // times).
    unsigned long long stamp[3] = {};
};

// The batch file, named like SourceFile's. The new file is written beside the old one under a
// name of its own and takes the old one's place when it is closed, so that the file of that name
// is at every moment the old one or the whole new one. Only one run at a time writes it.
class DestinationFile {
  public:
    enum class Opened { ok, failed, busy };

    // `temporarypath` names the file written until close(): whatever a stopped run or anyone else
    // left under that name, in any letter case, is removed, and the file is made anew. Fails when
    // the batch file is spelt more than one way, is a folder, is read-only (has no write
    // permission, even for a user who could override that) or one the user may not write, or
    // could not be replaced at the end; or when the temporary name cannot be cleared. Busy while
    // another run, or anyone else, holds the lock.
    Opened open(const char *dospath, const char *temporarypath);
    // Writes all of `data`; false when it could not. Once a write has failed, the new file never
    // takes the old one's place.
    bool write(const char *data, std::size_t size);
    // Puts the new file in the old one's place when every write and the close went through and
    // the temporary name still holds the file written; otherwise removes what was written and
    // leaves the old file as it was.
    bool close();
    // Removes what was written and leaves the old file as it was.
    void discard();
    // After a failed open or close: the host's path of the file at fault and why, or an empty
    // reason where a failed write was the cause.
    const char *hostpath() const { return pathatfault; }
    const char *reason() const { return why; }

  private:
    Opened fail(const char *path, const char *reason);

    int handle = -1;
    char name[maxhostpath] = "", temporary[maxhostpath] = "";
    const char *pathatfault = "";
    const char *why = "";
    bool failed = false; // a write failed: the old file stays
    // What the new file takes over from the old one: its mode or attributes.
    unsigned long inherited = 0;
    // Bytes written: all of them where a host may report more written than it keeps, those since
    // the write-back was last started where a host starts it while the run goes on.
    unsigned long written = 0;
};

#endif
