#include <cstring>

#include "stringrules.h"

// Most texts hold no pair at all: find the first one before rewriting anything.
std::size_t collapsepairs(char *text, std::size_t length)
{
    const char *end = text + length;
    char *pair = text;
    for (;; pair += 2) {
        pair = static_cast<char *>(std::memchr(pair, '\\', static_cast<std::size_t>(end - pair)));
        if (!pair || pair + 1 == end)
            return length;
        if (pair[1] == '\\')
            break;
    }
    char *out = pair;
    for (const char *in = pair; in != end; ++in) {
        *out++ = *in;
        if (in[0] == '\\' && in + 1 != end && in[1] == '\\')
            ++in;
    }
    return static_cast<std::size_t>(out - text);
}

bool haspair(const char *text, std::size_t length)
{
    for (std::size_t i = 1; i < length; ++i)
        if (text[i] == '\\' && text[i - 1] == '\\')
            return true;
    return false;
}
