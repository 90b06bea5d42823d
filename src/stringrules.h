// The rules of the classic program for a word of the command and a token of the listing: how long
// one may be, how DOS upper-cases it, and how pairs of backslashes collapse. Template (template.h)
// builds whole lines by them; classicrules.h has the classic program's own two steps.
#ifndef VELGARIN_STRINGRULES_H
#define VELGARIN_STRINGRULES_H

#include <cstddef>

// A token, a path and a generated argument hold at most 999 characters and the terminator.
constexpr std::size_t buffersize = 1000;
constexpr std::size_t maxtoken = buffersize - 1;

// A character as DOS upper-cases a name or a command: only a to z change, as the listing's bytes
// 0x80 to 0xFF belong to no code page here.
inline char upcase(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Whether `text`, of two characters at least, begins with a drive: a letter of either case and a
// colon.
inline bool startswithdrive(const char *text)
{
    return static_cast<unsigned char>(upcase(text[0]) - 'A') < 26 && text[1] == ':';
}

// Collapses each pair of adjacent backslashes in the `length` characters of `text` into one, in
// place, and returns how many characters are left. Pairs are taken from the left and never overlap,
// so a run of n backslashes keeps n/2 rounded up.
std::size_t collapsepairs(char *text, std::size_t length);

// True when the `length` characters of `text` hold two adjacent backslashes: then collapsepairs
// has work to do.
bool haspair(const char *text, std::size_t length);

#endif
