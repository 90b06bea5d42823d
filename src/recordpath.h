// A record's path made ready for its line: the checks that leave the record out, and the path as
// the batch file gets it.
#ifndef VELGARIN_RECORDPATH_H
#define VELGARIN_RECORDPATH_H

#include <cstddef>

#include "stringrules.h"

// Where a kept path's text is made: a copy with every % doubled, and a terminator, which the
// listing's window cannot give, as the byte after the path is the scanner's own. Each scan that
// prepares paths holds one.
struct PathText {
    char bytes[2 * maxtoken + 1];
};

// What preparepath() made of a record's path.
struct RecordPath {
    // Why the record is left out, as its message says it; nullptr when the path is kept. A path
    // that is left out has no text.
    const char *leftout;
    // Where the path is left out for one of its folders' names: that name, followed by a zero
    // byte; otherwise nullptr.
    const char *folder;
    // The path with every % doubled, so that the batch file names the directory and no variable,
    // followed by a zero byte; `length` characters without it. It never holds two backslashes in
    // a row.
    const char *text;
    std::size_t length;
};

// Prepares the path of `length` characters (at most maxtoken) that the listing found, where the
// pathslack bytes after it can be read too, for a command that holds a % of its own or not
// (`commandpercent`). The text, and a folder's name, lie in `text` until the next call with it.
//
// A path is kept only where every DOS shell reads it as the folder it names: from a drive's root
// (C:\ or \), each folder's name one DOS could hold (a trailing backslash after the last is
// allowed), no two backslashes in a row, no byte that redirects, quotes or controls the console,
// and no % when the command has % variables of its own. A drive letter and a colon alone (C:)
// stand for that drive's root, and their text is C:\.
RecordPath preparepath(const char *path, std::size_t length, bool commandpercent, PathText &text);

#endif
