#include "velgarin.h"

// Pairs are taken from the left and never overlap, so a run of n backslashes keeps n/2 rounded
// up: one pass, writing behind the reading position.
void slashcheck(char *string)
{
    char *out = string;
    for (const char *in = string; *in; ++in) {
        *out++ = *in;
        if (in[0] == '\\' && in[1] == '\\')
            ++in;
    }
    *out = '\0';
}
