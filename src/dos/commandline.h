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

#endif
