// The whole run, on top of the host layer: reads \velgarin.txt, writes \velgarin.bat and echoes
// it on the console.
#ifndef VELGARIN_MAKEBATCH_H
#define VELGARIN_MAKEBATCH_H

// The status of a run refused before it touched any file (another run holds the lock, a command
// that may be cut, a processor the program cannot run on): below 2, so that a calling batch
// file's IF ERRORLEVEL 2 still means a complete batch file, and not 0, which a POSIX shell takes
// for success and would go on to run the old batch file.
constexpr int refused = 1;

// Returns -2 when either file cannot be opened, 0 after a sole help word, `refused` when the run
// was refused, otherwise the number of files handled cleanly.
int makebatch(int argc, char **argv);

#endif
