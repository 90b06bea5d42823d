// velglist's drive and the search of its folders. One implementation per host
// (posix/foldersearch.cc, dos/foldersearch.cc).
#ifndef VELGARIN_FOLDERSEARCH_H
#define VELGARIN_FOLDERSEARCH_H

#include VELGARIN_HOST_LIMITS // the host's limits: the build names its header

// The drive for velglist: its letter, and the host path of its root folder, to which the host
// paths of the folders below are joined with hostseparator.
char hostdriveletter();
const char *hostroot();
// The host path of the root of the drive `letter` (upper case), joined to as hostroot() is;
// nullptr where the host shows no such drive.
const char *hostdriveroot(char letter);

// The entries of one folder, in the host's order. Only one folder is read at a time: the host
// keeps the state of that one search.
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
};

#endif
