// How a program starts on its host, and what it tells a user of that host: the usage texts and
// the command that makes the listing. One implementation per host (posix/hoststart.cc,
// dos/hoststart.cc).
#ifndef VELGARIN_HOSTSTART_H
#define VELGARIN_HOSTSTART_H

// Makes the process safe to run: the standard streams exist (so no file of ours takes their
// place) and neither a console whose reader went away nor a file-size limit ends the process.
// False when that cannot be done: then nothing may be opened.
bool hoststart();

// What a sole helpword prints: how the program is used on this host.
extern const char hostusage[];

// What a sole helpword prints for velglist.
extern const char hostlistusage[];

// The word that asks for the usage, as the messages suggest it to users of this host.
extern const char helpword[];
// What the warnings of a command add on this host: where a backslash that runs into ALLPATHS may
// have gone (joinedhint), and what may have become of a * or ? (expandedhint, empty where nothing
// expands them).
extern const char joinedhint[];
extern const char expandedhint[];

// How a user of this host makes the listing, as a command to type.
const char *hostlistingcommand();

#endif
