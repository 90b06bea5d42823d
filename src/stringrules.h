// The rules of the classic program for a word of the command and a token of the listing: how long
// one may be, how DOS upper-cases it, and the argument each word makes for a path (changestr, then
// slashcheck). Template (template.h) builds whole lines by the same rules, faster.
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

// The rule of one argument, under the classic program's name: upper-cases,
// replaces and bounds. Copies `subject` into `newsubject` (capacity `newsize`), upper-cased, with
// its first `target` replaced by `newtarget`. `subject` and `target` are upper-cased in place;
// `newtarget` is copied unchanged. Returns false, leaving `newsubject` untouched, when the result
// would not fit. Template (template.h) makes the same arguments faster; the benchmark's plain
// version and the differential test call changestr itself.
bool changestr(char *subject, char *target, const char *newtarget, char *newsubject,
               std::size_t newsize);

// Collapses each pair of adjacent backslashes in the `length` characters of `text` into one, in
// place, and returns how many characters are left. Pairs are taken from the left and never overlap,
// so a run of n backslashes keeps n/2 rounded up.
std::size_t collapsepairs(char *text, std::size_t length);

// collapsepairs over a whole string, under the classic program's name: it
// collapses each pair of adjacent backslashes in `string` into one, in place, and checks nothing.
// The benchmark's plain version and the differential test call it after changestr.
void slashcheck(char *string);

// True when the `length` characters of `text` hold two adjacent backslashes: then collapsepairs
// has work to do.
bool haspair(const char *text, std::size_t length);

#endif
