// A DOS file pattern such as *.BAK or SAVE?.*, matched as DOS's own directory search matches it:
// the pattern and the name are each laid out as eight characters and three, padded with blanks;
// a ? stands for any character there, the blank included, and a * fills the rest of its part with
// ?, whatever follows it in that part. A pattern without a dot matches only names without an
// extension. Letters match in either case. velglist holds the files it lists to one.
#ifndef VELGARIN_DOSPATTERN_H
#define VELGARIN_DOSPATTERN_H

// Why `pattern` is not one DOS takes (its parts, with each ? and * taken as a letter, must be a
// name DOS shows, whynotdosname's rule in DOS's `codepage`, but that a dot may end it: *. is the
// names without an extension), or nullptr when it is one.
const char *whynotdospattern(const char *pattern, bool codepage);

// Whether the DOS name `name` matches `pattern`, one whynotdospattern takes.
bool dospatternmatches(const char *pattern, const char *name);

// Whether `pattern` may match a name DOS shows with the extension `extension` (at most three
// characters, "" for none), whatever its base name: all velglist knows of a name an emulator
// makes up. A character DOS does not allow in names may be shown as any other.
bool dospatternmayreach(const char *pattern, const char *extension);

#endif
