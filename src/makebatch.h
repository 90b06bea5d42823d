// The whole run, on top of the host layer: reads \velgarin.txt, writes \velgarin.bat and echoes
// it on the console.
#ifndef VELGARIN_MAKEBATCH_H
#define VELGARIN_MAKEBATCH_H

// The status of every run that is not complete: one refused before it touched any file (no
// words, another run holds the lock, a command that may be cut, a processor the program cannot
// run on) or one that left something out. Below 2, so that a calling batch file's IF ERRORLEVEL 2
// still means a complete batch file, and not 0, which a POSIX shell and IF NOT ERRORLEVEL 1 take
// for success and would go on to run the old batch file.
constexpr int refused = 1;

// The status of a run that read the whole listing and put the whole batch file in place.
constexpr int complete = 2;

// Returns -2 when either file cannot be opened, 0 after a sole help word, `complete` after a
// complete run, and `refused` after any other: a run refused before it touched a file, or one
// that left something out.
int makebatchfile(int argc, char **argv);

// Whether the run put a new batch file in place (a word after the run may speak of it).
bool newbatchfile();

#endif
