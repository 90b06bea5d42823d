/*
 * Splits a command tail into words and, on top of that, judges whether another line can replace
 * the tail or contradicts it. wholewords and handedotherwise both find the program's name with
 * namesprogram and split with splitwords, into storage that must be big enough beforehand.
 * maybecut works on lengths alone.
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
        // Checked before a word is begun, so words beyond `most` are dropped without touching
        // `words` or `text`.
        if (in == end || count == most)
            return count;
        // The word is counted before its characters are read, which is how a bare pair of quotes
        // gives an empty word.
        words[count++] = out;
        bool quoted = false;
        // An unclosed quote simply runs to the end of the tail.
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
            for (std::size_t i = 0; i < (quote ? slashes / 2 : slashes); ++i)
                *out++ = '\\';
            // Three backslashes and a quote give one backslash and a literal quote. After an even
            // run the quote is left unread, so the next pass switches the mode.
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
    // The exact length is compared first, which keeps the suffix inside the name and lets only one
    // .COM be taken off: VELGARIN.COM is 8 + 4, VELGARIN.COM.COM is too long.
    if (length - start == namesize + extensionsize &&
        sameletters(word + length - extensionsize, extension, extensionsize))
        length -= extensionsize;
    return length - start == namesize && sameletters(word + start, name, namesize);
}

int wholewords(const char *whole, std::size_t length, char *text, char **words, int most,
               const char *name, const char *tail, std::size_t taillength)
{
    // Quotes are not considered here: one of these characters inside a quoted word refuses the
    // line as well.
    for (std::size_t i = 0; i < length; ++i)
        if (whole[i] == '<' || whole[i] == '>' || whole[i] == '|')
            return -1;
    std::size_t first = 0;
    while (first < length && !separates(whole[first]))
        ++first;
    // The length test must precede memcmp, which would otherwise read past the end of `whole`.
    if (!namesprogram(whole, first, name) || length - first < taillength ||
        std::memcmp(whole + first, tail, taillength) != 0)
        return -1;
    return splitwords(whole, length, text, words, most);
}

bool handedotherwise(const char *parent, std::size_t parentlength, const char *tail,
                     std::size_t length, const char *name)
{
    // A tail in the program segment prefix, and the most words it holds.
    constexpr std::size_t most = 127;
    // Each word after the first needs a separator, so 64 one-character words fill 63 + 64 = 127
    // characters, and the limit never drops a word.
    constexpr int mostwords = most / 2 + 1;
    if (parentlength > most || length > most)
        return true;
    char parenttext[most + 1], tailtext[most + 1];
    char *parentwords[mostwords], *tailwords[mostwords];
    const int parentcount = splitwords(parent, parentlength, parenttext, parentwords, mostwords);
    int first = 0;
    // Stops at the first match, so a later word equal to the name counts as an argument.
    while (first < parentcount &&
           !namesprogram(parentwords[first], std::strlen(parentwords[first]), name))
        ++first;
    if (first == parentcount)
        return false;
    const int count = splitwords(tail, length, tailtext, tailwords, mostwords);
    // With /C VELGARIN.COM DEL X the parent has 4 words and `first` is 1, so the tail must have 2.
    if (count != parentcount - first - 1)
        return true;
    for (int i = 0; i < count; ++i)
        if (std::strcmp(tailwords[i], parentwords[first + 1 + i]) != 0)
            return true;
    return false;
}

bool maybecut(std::size_t taillength, std::size_t pathlength, std::size_t namelength)
{
    const std::size_t typed = pathlength == 0           ? longestrunpath
                              : pathlength > namelength ? pathlength
                                                        : namelength;
    // The 1 is the space: a tail of 113 with a 12-character name makes 126 and is whole, while 114
    // makes 127 and may be cut.
    return taillength + typed + 1 >= keptline;
}
