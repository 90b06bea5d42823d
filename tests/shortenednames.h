// Names DOS would not show as they are, and whether an emulator that mounts a host's folder shows
// each by a short name it makes up: every one but a device's, which DOS finds as the device. The
// unit test of madeshortfor (src/dosname_test.cc) and velglist's (tests/velglist_test.cc) share it.
#ifndef VELGARIN_SHORTENEDNAMES_H
#define VELGARIN_SHORTENEDNAMES_H

struct ShortenedName {
    const char *name;
    bool shortened;
};

inline constexpr ShortenedName shortenednames[] = {
    {"long file name.txt", true},
    {"LONGFILENAME", true},
    {"A.LONG", true},
    {"A.B.C", true},
    {"ABC.", true},
    {".hidden", true},
    {"A+B", true},
    {"Caf\xc3\xa9", true},
    {"nul", false},
    {"Aux.txt", false},
    {"CLOCK$", false},
};

#endif
