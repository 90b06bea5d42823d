// What stands in for the DOS services on this host: the drive root, text files, the console,
// the error stream and the exit status.
#ifndef VELGARIN_HOST_H
#define VELGARIN_HOST_H

#include <cstddef>

#include "velgarin.h"

// Makes the process safe to run: the standard streams exist (so no file of ours takes their
// place) and a console whose reader went away does not end the process.
void hoststart();

// What DOS keeps of main's result: its low 8 bits (ERRORLEVEL).
int hostexitstatus(int result);

// A file for reading, named by a path from the drive root such as "\velgarin.txt".
class SourceFile : public Reader {
  public:
    SourceFile() = default;
    SourceFile(const SourceFile &) = delete;
    SourceFile &operator=(const SourceFile &) = delete;
    ~SourceFile() override;

    // Fails when the file is missing, unreadable or a folder.
    bool open(const char *dospath);
    long readsome(char *buffer, std::size_t size) override;
    bool close();

  private:
    int fd = -1;
};

// A file created or truncated for writing, named like SourceFile's.
class DestinationFile {
  public:
    DestinationFile() = default;
    DestinationFile(const DestinationFile &) = delete;
    DestinationFile &operator=(const DestinationFile &) = delete;
    ~DestinationFile();

    // Fails when the file cannot be created, is a folder or is read-only (has no write
    // permission), even for a user who could override that.
    bool open(const char *dospath);
    // Writes all of `data` or, failing that, cuts the file back to what it held before.
    bool writeorundo(const char *data, std::size_t size);
    bool close();

  private:
    int fd = -1;
    bool regular = false;
    long long written = 0;
};

// Writes to standard output; false when it failed, and then nothing more is written.
bool consolewrite(const char *data, std::size_t size);

// Writes a message to the error stream.
void errorwrite(const char *data, std::size_t size);

#endif
