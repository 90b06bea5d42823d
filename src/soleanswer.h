// The words that only ask a program about itself, alike for both programs on every host.
#ifndef VELGARIN_SOLEANSWER_H
#define VELGARIN_SOLEANSWER_H

#include <cstring>

// What a sole /?, --help or --version asks a program to print, on every host: its `usage` or its
// `version`; nullptr for any other words, which are the program's own. None of them is a DOS
// command on its own.
inline const char *soleanswer(int argc, char **argv, const char *usage, const char *version)
{
    if (argc != 2)
        return nullptr;
    if (std::strcmp(argv[1], "/?") == 0 || std::strcmp(argv[1], "--help") == 0)
        return usage;
    if (std::strcmp(argv[1], "--version") == 0)
        return version;
    return nullptr;
}

#endif
