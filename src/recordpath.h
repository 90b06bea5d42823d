// A record's path made ready for its line: the checks that leave the record out, and the path as
// the batch file gets it.
#ifndef VELGARIN_RECORDPATH_H
#define VELGARIN_RECORDPATH_H

#include <cstddef>

// What preparepath() made of a record's path.
struct RecordPath {
    // Why the record is left out, as its message says it; nullptr when the path is kept. A path
    // that is left out has no text.
    const char *leftout;
    // The path with every % doubled, so that the batch file names the directory and no variable,
    // followed by a zero byte; `length` characters without it.
    const char *text;
    std::size_t length;
    // Two adjacent backslashes: slashcheck has work to do.
    bool pair;
};

// Prepares the path of `length` characters (at most maxtoken) that the listing found, where the
// pathslack bytes after it can be read too. The text lies in this unit's buffer and stays valid
// until the next call.
RecordPath preparepath(const char *path, std::size_t length);

#endif
