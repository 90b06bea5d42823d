/*
 * Splits a command line into terminated words in the caller's buffers, in one pass that allocates
 * nothing. A longer line offered in place of the tail is first checked against the program's name
 * and the tail, then split by the same code. When it is refused, the buffers are untouched.
 */
#include <cstring>

#include "commandline.h"
#include "stringrules.h"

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
        // Tested before a word is stored, so `words` gets at most `most` entries; the rest of the
        // line is dropped without a sign.
        if (in == end || count == most)
            return count;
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
            // Three backslashes and a quote give 3 / 2 = 1 backslash, then a literal quote; four
            // give two, and the quote stays unread for the next round, which switches the mode.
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

// Whether the `size` characters at `given` are `upper`'s in either case.
static bool sameletters(const char *given, const char *upper, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i)
        if (upcase(given[i]) != upper[i])
            return false;
    return true;
}

// Whether the `length` characters of `word` name the program `name`: its name, or the name and
// .COM, in either case, after the last backslash or colon.
static bool namesprogram(const char *word, std::size_t length, const char *name)
{
    std::size_t start = length;
    while (start > 0 && word[start - 1] != '\\' && word[start - 1] != ':')
        --start;
    const std::size_t namesize = std::strlen(name);
    static const char extension[] = ".COM";
    constexpr std::size_t extensionsize = sizeof extension - 1;
    // For VELGARIN this takes 8 + 4 = 12 characters, so only one .COM comes off.
    if (length - start == namesize + extensionsize &&
        sameletters(word + length - extensionsize, extension, extensionsize))
        length -= extensionsize;
    return length - start == namesize && sameletters(word + start, name, namesize);
}

int wholewords(const char *whole, std::size_t length, char *text, char **words, int most,
               const char *name, const char *tail, std::size_t taillength)
{
    // Refused inside quotes too.
    for (std::size_t i = 0; i < length; ++i)
        if (whole[i] == '<' || whole[i] == '>' || whole[i] == '|')
            return -1;
    std::size_t first = 0;
    while (first < length && !separates(whole[first]))
        ++first;
    // The length is tested before memcmp, which would otherwise read past a line shorter than the
    // tail.
    if (!namesprogram(whole, first, name) || length - first < taillength ||
        std::memcmp(whole + first, tail, taillength) != 0)
        return -1;
    return splitwords(whole, length, text, words, most);
}
