// Names DOS would not show as they are, and whether an emulator that mounts a host's folder shows
// each by a short name it makes up: every one but a device's, which DOS finds as the device. A DOS
// wildcard in DOSBox matches each, a device's name too (DEL *.* deletes a host file nul), so the
// host's velglist lists no folder that holds one. The unit test of madeshortfor
// (src/dosname_test.cc) and velglist's (tests/velglist_test.cc) share it, and dosbox_test.sh
// reads its names, one entry a line, as C escapes.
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
