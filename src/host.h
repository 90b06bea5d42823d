// What stands in for the DOS services: the drive root, the files, the console and the error
// stream. One implementation per host (posix/host.cc, dos/host.cc).
#ifndef VELGARIN_HOST_H
#define VELGARIN_HOST_H

#include <cstddef>

#include "hostconfig.h"
#include "listing.h"

// Makes the process safe to run: the standard streams exist (so no file of ours takes their
// place) and neither a console whose reader went away nor a file-size limit ends the process.
// False when that cannot be done: then nothing may be opened.
bool hoststart();

// What a sole helpword prints: how the program is used on this host.
extern const char hostusage[];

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
    bool close() { return closehandle(handle); }
    // After a failed open: the host's path of the file and why it failed, and whether it is
    // because there is no such file.
    const char *hostpath() const { return name; }
    const char *reason() const { return why; }
    bool missing() const { return absent; }

  private:
    int handle = -1;
    char name[maxhostpath] = "";
    const char *why = "";
    bool absent = false;
};

// How a user of this host makes the listing, as a command to type.
const char *hostlistingcommand();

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
    // After a failed open or close: the host's path of the file at fault and why, or an empty
    // reason where a failed write was the cause.
    const char *hostpath() const { return faulty; }
    const char *reason() const { return why; }

  private:
    Opened fail(const char *path, const char *reason);
    void discard();

    int handle = -1;
    char name[maxhostpath] = "", temporary[maxhostpath] = "";
    const char *faulty = "";
    const char *why = "";
    bool failed = false;    // a write failed: the old file stays
    unsigned long keep = 0; // what the new file takes over from the old one: its mode or attributes
    unsigned long long identity[2] = {0, 0}; // the file written, as the host tells it apart
    // Bytes written: all of them where a host may report more written than it keeps, those since
    // the write-back was last started where a host starts it while the run goes on.
    unsigned long written = 0;
};

// Standard output. The console is only a copy: once a write fails, nothing more is written.
class Console {
  public:
    void write(const char *data, std::size_t size);

  private:
    bool broken = false;
};

// Writes a message to the error stream.
void errorwrite(const char *data, std::size_t size);

// Writes all of `data` to standard output as it is, line ends included; false on an error.
bool outputwrite(const char *data, std::size_t size);

// The drive for velglist: its letter, and the host path of its root folder, to which the host
// paths of the folders below are joined with hostseparator.
char hostdriveletter();
const char *hostroot();
// The host path of the root of the drive `letter` (upper case), joined to as hostroot() is;
// nullptr where the host shows no such drive.
const char *hostdriveroot(char letter);

// What a sole helpword prints for velglist.
extern const char hostlistusage[];

// The entries of one folder, in the host's order. Only one folder is read at a time.
class FolderReader {
  public:
    enum class Kind {
        file,
        folder,
        linkedfolder, // a symbolic link to a folder
        other,        // anything else: a device, a pipe, a link to a file, a volume label
    };

    // Starts on the folder `hostpath`: the drive root, or a folder in the folder started on last
    // or in one on its path, each joined to the one above with hostseparator. A host may open it
    // by its name in the folder above, never following a link in its place. False, with the
    // reason, when it cannot be read.
    bool open(const char *hostpath, const char *&reason);
    // The next entry, "." and ".." included; false at the end, and then `reason` says why the
    // reading stopped short, or is nullptr when every entry was read. `name` stays valid until
    // the next call.
    bool next(const char *&name, Kind &kind, const char *&reason);
    void close();

  private:
    FolderSearch state; // the host's own state of the search (hostconfig.h)
};

#endif
