// The classic program's two steps for one argument, written plainly, under its names: the
// reference that the unit tests and the benchmark's plain version hold Template (template.h) to.
// The programs do not link them.
#ifndef VELGARIN_CLASSICRULES_H
#define VELGARIN_CLASSICRULES_H

#include <cstddef>

// The rule of one argument, under the classic program's name: upper-cases,
// replaces and bounds. Copies `subject` into `newsubject` (capacity `newsize`), upper-cased, with
// its first `target` replaced by `newtarget`. `subject` and `target` are upper-cased in place;
// `newtarget` is copied unchanged. Returns false, leaving `newsubject` untouched, when the result
// would not fit. Template (template.h) makes the same arguments faster; the benchmark's plain
// version and the differential test call changestr itself.
bool changestr(char *subject, char *target, const char *newtarget, char *newsubject,
               std::size_t newsize);

// collapsepairs (stringrules.h) over a whole string, under the classic program's name: it
// collapses each pair of adjacent backslashes in `string` into one, in place, and checks nothing.
// The benchmark's plain version and the differential test call it after changestr.
void slashcheck(char *string);

#endif
