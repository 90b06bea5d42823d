// What the DOS services share.
#include "doshandles.h"
#include "doscalls.h"

const char *openerror(unsigned error)
{
    switch (error) {
    case filenotfound:
        return "no such file";
    case pathnotfound:
        return "no such path";
    case toomanyopenfiles:
        return "too many open files";
    case accessdenied:
        return "access denied";
    default:
        return "refused by DOS";
    }
}

bool writehandle(unsigned handle, const char *data, std::size_t size)
{
    while (size > 0) {
        // A write's count is CX, 16 bits: more goes in pieces, each the largest power of two it
        // holds.
        const std::size_t piece = size < 0x8000 ? size : 0x8000;
        const Answer put = doswrite(handle, data, static_cast<unsigned>(piece));
        if (put.refused || put.value != piece)
            return false;
        data += piece;
        size -= piece;
    }
    return true;
}
