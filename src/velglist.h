// velglist: writes the listing velgarin reads, as a verbose disk check prints it, of the drive the
// host shows: each folder as "Directory C:\PATH", then one indented line per file in it with the
// file's full path, then its folders in turn; each folder's entries sorted by name; CR LF line
// ends. Only names DOS shows as they are are listed, and no folder where a DOS wildcard may match
// an entry DOS shows by another name (an emulator's made-up short name). Its words narrow it: a
// folder (a word with a backslash or a colon) to start from, and a DOS file pattern a folder must
// hold a matching file of to be listed, with only those files.
#ifndef VELGARIN_VELGLIST_H
#define VELGARIN_VELGLIST_H

// The longest path DOS allows after the drive, its first backslash included.
constexpr unsigned maxdospath = 64;

// The whole run. Returns 0 when every folder is in the listing, 1 when some were left out (each
// with a message) or a pattern matched no file (the listing is empty), 2 when the root cannot be
// read, the listing cannot be written or a word is refused (then nothing is listed).
int listdrive(int argc, char **argv);

#endif
