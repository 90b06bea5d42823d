// The command line as a DOS program's start-up splits it.
#ifndef VELGARIN_WORDS_H
#define VELGARIN_WORDS_H

#include <cstddef>

// Splits the `length` characters of `tail` into words: runs of spaces and tabs separate words; a
// double quote switches a quoted mode, in which spaces and tabs belong to the word, and is dropped;
// backslashes are taken literally except in a run directly before a double quote, where 2n of
// them give n and the quote switches the mode, and 2n+1 give n and a literal double quote.
// Nothing else changes: no wildcard expansion, no change of case. The words are written to
// `text`, which holds 2 * length + 2 bytes, each with its terminator, and `words` receives
// pointers to them, at most `most`. Returns their number.
int splitwords(const char *tail, std::size_t length, char *text, char **words, int most);

#endif
