// What stands in for the DOS services: the drive root, the files, the console, the error stream
// and the exit status. One implementation per host (posix/host.cc, dos/host.cc).
#ifndef VELGARIN_HOST_H
#define VELGARIN_HOST_H

#include <cstddef>

#include "velgarin.h"

// Makes the process safe to run: the standard streams exist (so no file of ours takes their
// place) and neither a console whose reader went away nor a file-size limit ends the process.
// False when that cannot be done: then nothing may be opened.
bool hoststart();

// What DOS keeps of main's result: its low 8 bits (ERRORLEVEL).
int hostexitstatus(int result);

// What a sole helpword prints: how the program is used on this host.
extern const char hostusage[];

// The files are closed by close(), or by the end of the process. Host paths are at most
// maxhostpath bytes long, the terminator included.

// Closes the file `handle` unless it is -1, and makes it -1; false when the host reports an error.
bool closehandle(int &handle);

// A file for reading, named by a path from the drive root such as "\velgarin.txt".
class SourceFile : public Reader {
  public:
    // Fails when the file is missing, unreadable or a folder.
    bool open(const char *dospath);
    long readsome(char *buffer, std::size_t size) override;
    bool close() { return closehandle(handle); }
    // After a failed open: the host's path of the file and why it failed.
    const char *hostname() const { return name; }
    const char *reason() const { return why; }

  private:
    int handle = -1;
    char name[maxhostpath] = "";
    const char *why = "";
};

// The batch file, named like SourceFile's. The new file is written beside the old one under a
// name of its own and takes the old one's place when it is closed, so that the file of that name
// is at every moment the old one or the whole new one. Only one run at a time writes it.
class DestinationFile {
  public:
    enum class Opened { ok, failed, busy };

    // `temporarypath` names the file written until close(); a run that was stopped leaves it
    // behind and the next run takes it over. Fails when the file is a folder or is read-only (has
    // no write permission), even for a user who could override that; busy while another run
    // writes it.
    Opened open(const char *dospath, const char *temporarypath);
    // Writes all of `data` or, failing that, cuts the file back to what it held before.
    bool writeorundo(const char *data, std::size_t size);
    // Puts what was written in the old file's place.
    bool close();
    // After a failed open: the host's path of the file and why it failed.
    const char *hostname() const { return name; }
    const char *reason() const { return why; }

  private:
    Opened opentemporary();
    Opened fail(const char *reason)
    {
        why = reason;
        closehandle(handle);
        return Opened::failed;
    }

    int handle = -1;
    char name[maxhostpath] = "", temporary[maxhostpath] = "";
    const char *why = "";
    long long written = 0;  // bytes of whole lines written
    unsigned long keep = 0; // what the new file takes over from the old one: its mode or attributes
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

    // Starts on the folder `hostpath`; false, with the reason, when it cannot be read.
    bool open(const char *hostpath, const char *&reason);
    // The next entry, "." and ".." included; false at the end, and then `reason` says why the
    // reading stopped short, or is nullptr when every entry was read. `name` stays valid until
    // the next call.
    bool next(const char *&name, Kind &kind, const char *&reason);
    void close();

  private:
    // The host's own state of the search.
    alignas(void *) unsigned char state[folderstate];
};

#endif
