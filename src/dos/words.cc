/*
 * Splits a command line into words, and decides whether a whole line can stand for a tail that may
 * have been cut. wholewords splits the line with splitwords, then holds its words after the first
 * to the tail's, already split.
 */
#include <cstring>

#include "words.h"

static bool separates(char c)
{
    return c == ' ' || c == '\t';
}

int splitwords(const char *tail, std::size_t length, char *text, char **words, int most)
{
    const char *in = tail, *end = tail + length;
    char *out = text;
    int count = 0;
    for (;;) {
        while (in < end && separates(*in))
            ++in;
        if (in == end || count == most)
            return count;
        // Entered before any character is read, so that "" still gives an empty word.
        words[count++] = out;
        bool quoted = false;
        while (in < end && (quoted || !separates(*in))) {
            if (*in == '"') {
                quoted = !quoted;
                ++in;
                continue;
            }
            if (*in != '\\') {
                *out++ = *in++;
                continue;
            }
            std::size_t slashes = 0;
            for (; in < end && *in == '\\'; ++in)
                ++slashes;
            const bool quote = in < end && *in == '"';
            // Three backslashes and a quote give one backslash and a literal quote; after two, the
            // quote stays unread, for the loop above to switch the mode.
            for (std::size_t i = 0; i < (quote ? slashes / 2 : slashes); ++i)
                *out++ = '\\';
            if (quote && slashes % 2) {
                *out++ = '"';
                ++in;
            }
        }
        *out++ = '\0';
    }
}

// Whether `word` begins with `start`.
static bool beginswith(const char *word, const char *start)
{
    for (; *start; ++word, ++start)
        if (*word != *start)
            return false;
    return true;
}

int wholewords(const char *whole, std::size_t length, char *text, char **words, int most,
               char *const *tail, int tailcount)
{
    // Refused even inside quotes, as quoting is not looked at here.
    for (std::size_t i = 0; i < length; ++i)
        if (whole[i] == '<' || whole[i] == '>' || whole[i] == '|')
            return -1;
    const int count = splitwords(whole, length, text, words, most);
    // An empty line gives -1 here, refused even for an empty tail; past this, words[i + 1] exists.
    if (count - 1 < tailcount)
        return -1;
    for (int i = 0; i < tailcount; ++i) {
        const bool cut = i == tailcount - 1;
        const char *word = words[i + 1], *start = tail[i];
        // The prefix must match first: only then does the index stay within word.
        if (!beginswith(word, start) || (!cut && word[std::strlen(start)] != '\0'))
            return -1;
    }
    return count;
}
