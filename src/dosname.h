// The rules of a DOS name: which names DOS shows as they are, how DOS shows and orders them
// (regardless of case), and which names an emulator that mounts a host's folder makes up.
// velglist keeps to them when it walks the drive, and the POSIX host when it finds a file.
#ifndef VELGARIN_DOSNAME_H
#define VELGARIN_DOSNAME_H

#include <cstddef>
#include <cstring>

#include "stringrules.h"

// The longest DOS name: eight characters, a dot and three more.
constexpr std::size_t maxdosname = 12;

// Why the `length` characters of `name` are not a name DOS shows as it is (one to eight
// characters, optionally a dot and one to three more, each a letter, a digit, one of
// ! # $ % & ' ( ) - @ ^ _ ` { } ~ or, where the name is in DOS's `codepage`, a byte from 0x80 up;
// and not a device's name: DOS's own such as CON or NUL, or one the host names, hostdevices.h), or
// nullptr when it is one. Letters may be of either case. velglist holds the host's names to it,
// velgarin each folder of a record's path.
const char *whynotdosname(const char *name, std::size_t length, bool codepage);
inline const char *whynotdosname(const char *name, bool codepage)
{
    return whynotdosname(name, std::strlen(name), codepage);
}

// Whether every device of the DOS the batch file runs in is known, so that no folder of a
// device's name passes whynotdosname and whynotdosfolders: false where the host could not tell
// them all, and nothing may then be done.
bool alldevicesknown();

// What whynotdosfolders says of an empty name between two backslashes.
extern const char twobackslashes[];

// Why the `length` characters of `path`, names separated by backslashes (a path after its root),
// are not all names DOS could hold in its code page, or nullptr when they are. A backslash may
// end the path; two in a row are refused (twobackslashes). Where one name is refused, `folder`
// and `folderlength` say which.
const char *whynotdosfolders(const char *path, std::size_t length, const char *&folder,
                             std::size_t &folderlength);

// Whether an emulator shows a name that whynotdosname refused for `why` (its very answer) by a
// short name it makes up: every such name but a device's, which DOS never shortens (it finds the
// device), and an empty one, which no host gives.
bool madeshortfor(const char *why);

// Whether the DOS name `name` has the form of the short names DOSBox makes up for names DOS cannot
// hold: the base name ends in a tilde and a number from 1 without a leading zero (PROGRA~1,
// MYDOCS~12), before any extension. What stands before the tilde is the start of the long name,
// so it may be short, empty or hold a tilde itself (QQ~1~2).
bool shortnameform(const char *name);

// How the names `a` and `b` compare as DOS shows them, upper-cased: below, at or above 0. At 0
// they are one name to DOS.
int dosnameorder(const char *a, const char *b);

// A DOS name as DOS shows it: upper-cased.
struct DosName {
    explicit DosName(const char *name)
    {
        std::size_t i = 0;
        for (; name[i]; ++i)
            text[i] = upcase(name[i]);
        text[i] = '\0';
    }
    char text[maxdosname + 1];
};

#endif
