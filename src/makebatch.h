// The whole run, on top of the host layer: reads \velgarin.txt, writes \velgarin.bat and echoes
// it on the console.
#ifndef VELGARIN_MAKEBATCH_H
#define VELGARIN_MAKEBATCH_H

// Returns -2 when either file cannot be opened, 0 when the run touched no file, otherwise the
// number of files handled cleanly.
int makebatch(int argc, char **argv);

#endif
