#include <cstring>

#include "velgarin.h"

// Pairs are taken from the left and never overlap, so a run of n backslashes keeps n/2 rounded
// up. Most strings hold no pair at all: find the first one before rewriting anything.
void slashcheck(char *string)
{
    char *slashptr = string;
    while ((slashptr = std::strchr(slashptr, '\\')) && slashptr[1] != '\\')
        ++slashptr;
    if (!slashptr)
        return;
    char *out = slashptr;
    for (const char *in = slashptr; *in; ++in) {
        *out++ = *in;
        if (in[0] == '\\' && in[1] == '\\')
            ++in;
    }
    *out = '\0';
}

bool haspair(const char *text, std::size_t length)
{
    for (std::size_t i = 1; i < length; ++i)
        if (text[i] == '\\' && text[i - 1] == '\\')
            return true;
    return false;
}
