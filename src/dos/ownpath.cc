#include "ownpath.h"
#include "doscalls.h"

// DOS 2 puts nothing after the environment.
constexpr unsigned firstdoswithpath = 3;

unsigned ownpathat(unsigned segment)
{
    if (segment == 0 || dosversion() < firstdoswithpath)
        return 0;
    unsigned at = 0;
    while (at < environmentsize && farbyte(segment, at) != 0) {
        while (at < environmentsize && farbyte(segment, at) != 0)
            ++at;
        ++at;
    }
    // Past the empty string that ends them: the count, then the path.
    if (at + 3 >= environmentsize || farword(segment, at + 1) == 0)
        return 0;
    return at + 3;
}
