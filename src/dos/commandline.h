// The command line as a DOS program's start-up splits it.
#ifndef VELGARIN_COMMANDLINE_H
#define VELGARIN_COMMANDLINE_H

#include <cstddef>

// Splits the `length` characters of `tail` into words: runs of spaces and tabs separate words; a
// double quote switches a quoted mode, in which spaces and tabs belong to the word, and is dropped;
// backslashes are taken literally except in a run directly before a double quote, where 2n of
// them give n and the quote switches the mode, and 2n+1 give n and a literal double quote.
// Nothing else changes: no wildcard expansion, no change of case. The words are written to
// `text`, which holds length + 1 bytes (a word gives at most its characters and a terminator, and
// each word but the first follows a separator, which gives nothing), each with its terminator,
// and `words` receives pointers to them, at most `most`. Returns their number.
int splitwords(const char *tail, std::size_t length, char *text, char **words, int most);

// Splits `whole`, the whole command line that a shell gave beside a command tail DOS may have cut
// (the program's name first), into `text` and `words` as splitwords does, and returns the number
// of its words, or -1 when it cannot stand for the `length` characters of `tail`: its first word
// must name the program `name` (upper case; in either case, with .COM or without, after a drive
// or a path or not), the text after that word must begin with the tail character for character
// (a stale or another program's line would add words nobody typed), and it must hold no <, > or
// |, which the shell may have taken as a redirection or a pipe of its own.
int wholewords(const char *whole, std::size_t length, char *text, char **words, int most,
               const char *name, const char *tail, std::size_t taillength);

// Whether the `parentlength` characters of `parent`, the tail of the program that started this one,
// hand on a command other than the `length` characters of `tail`: where one of its words names
// the program `name` (as wholewords takes it), the words after the first such must be the tail's
// own, as splitwords makes them. A shell run with /C, LOADFIX or another starter hands on the rest
// of its own tail, and one that changed it (DOSBox's LOADFIX doubles the last word) gives another
// command than the one typed. A tail that names no program of ours (a shell's /P, a batch file
// it runs) tells nothing. Tails longer than DOS's 127 bytes are taken for other commands.
bool handedotherwise(const char *parent, std::size_t parentlength, const char *tail,
                     std::size_t length, const char *name);

// The most characters of a command line a shell may keep, the program's name included: MS-DOS 4's
// COMMAND.COM keeps 127 of a typed or batch line and runs what is left without a word, so that a
// tail arrives cut well below the 126 characters DOS gives it room for.
constexpr std::size_t keptline = 127;
// The longest path a program may be run by where DOS does not say which it was: a drive and a
// colon, a folder's path of at most 64 characters (what DOS keeps of a current folder), a
// backslash and an 8.3 name.
constexpr std::size_t longestrunpath = 2 + 64 + 1 + 12;

// Whether a command tail of `taillength` characters may have been cut: where the tail, the
// longest name the program may have been typed by and a space reach keptline. That name is its
// full path, `pathlength` characters (what DOS 3 and later give after the environment; 0 where
// DOS gave none, and then longestrunpath), and at least `namelength` (the program's name with
// .COM, typed without a path). A tail that fills DOS's 126 characters is always one.
bool maybecut(std::size_t taillength, std::size_t pathlength, std::size_t namelength);

#endif
