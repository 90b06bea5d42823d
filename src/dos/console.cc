// The console and the error stream in DOS: handles 1 and 2, with CR LF line ends.
#include <cstring>

#include "console.h"
#include "doshandles.h"
#include "doslimits.h"
#include "int21.h"

namespace {

// Writes text to the console or the error stream with each line feed as CR LF, a block at a time.
bool writetext(unsigned handle, const char *data, std::size_t size)
{
    static_assert(consoleblock >= 2 * maxmessage, "a message is one write");
    static char block[consoleblock];
    std::size_t used = 0;
    for (const char *end = data + size; data != end;) {
        const bool feed = *data == '\n';
        if (sizeof block - used < (feed ? 2 : 1)) {
            if (!writehandle(handle, block, used))
                return false;
            used = 0;
        }
        if (feed) {
            block[used++] = '\r';
            block[used++] = '\n';
            ++data;
            continue;
        }
        // The text up to the next line feed, as much of it as the block holds.
        const void *next = std::memchr(data, '\n', static_cast<std::size_t>(end - data));
        std::size_t run =
            static_cast<std::size_t>((next ? static_cast<const char *>(next) : end) - data);
        if (run > sizeof block - used)
            run = sizeof block - used;
        std::memcpy(block + used, data, run);
        used += run;
        data += run;
    }
    return writehandle(handle, block, used);
}

} // namespace

void Console::write(const char *data, std::size_t size)
{
    if (!broken && !writetext(standardoutput, data, size))
        broken = true;
}

void errorwrite(const char *data, std::size_t size)
{
    writetext(standarderror, data, size);
}

bool outputwrite(const char *data, std::size_t size)
{
    return writehandle(standardoutput, data, size);
}
