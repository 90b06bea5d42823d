// The program's own path, which DOS 3 and later put after a program's environment.
#ifndef VELGARIN_DOS_OWNPATH_H
#define VELGARIN_DOS_OWNPATH_H

// Where the path DOS gave the program whose environment is at `segment` begins in that segment,
// after the environment's last string and a count of strings; 0 where DOS gave none (DOS 2, no
// environment, a count of 0, or no room for it).
unsigned ownpathat(unsigned segment);

#endif
