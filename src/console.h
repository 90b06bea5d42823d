// The console, the error stream and standard output. One implementation per host
// (posix/console.cc, dos/console.cc).
#ifndef VELGARIN_CONSOLE_H
#define VELGARIN_CONSOLE_H

#include <cstddef>

// Standard output. The console is only a copy: once a write fails, nothing more is written.
class Console {
  public:
    void write(const char *data, std::size_t size);

  private:
    bool broken = false;
};

// Writes a message to the error stream.
void errorwrite(const char *data, std::size_t size);

// Writes all of `data` to standard output as it is, line ends included; false on an error.
bool outputwrite(const char *data, std::size_t size);

#endif
