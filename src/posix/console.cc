// The console and the error stream on a POSIX host: the standard streams.
#include <unistd.h>

#include "console.h"
#include "posixhandles.h"

void Console::write(const char *data, std::size_t size)
{
    if (!broken && !writeall(STDOUT_FILENO, data, size))
        broken = true;
}

void errorwrite(const char *data, std::size_t size)
{
    writeall(STDERR_FILENO, data, size);
}

bool outputwrite(const char *data, std::size_t size)
{
    return !outputclosed && writeall(STDOUT_FILENO, data, size);
}
