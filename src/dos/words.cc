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
