// The start of a program on a POSIX host, and what it tells the user of the host.
#include <cerrno>
#include <csignal>
#include <cstdlib>

#include <fcntl.h>
#include <unistd.h>

#include "hoststart.h"
#include "posixhandles.h"

// Gives each closed standard descriptor /dev/null, so that no file opened later takes number 0, 1
// or 2 and receives what is meant for a standard stream. False when one cannot be filled.
bool hoststart()
{
    // Upward, so that all lower numbers are in use when fd is tried: with 0 and 2 closed, the
    // first open gives 0 and the second 2.
    for (int fd = 0; fd <= 2; ++fd)
        if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
            // Noted before the open, after which descriptor 1 no longer looks closed.
            outputclosed = outputclosed || fd == STDOUT_FILENO;
            if (::open("/dev/null", O_RDWR) != fd) // takes the lowest free number, which is fd
                return false;
        }
    // The console is only a copy; a file-size limit is a full disk, reported as one.
    std::signal(SIGPIPE, SIG_IGN);
    // Ignored, the signal no longer ends the process: the write fails with EFBIG instead, as one
    // to a broken pipe fails with EPIPE.
    std::signal(SIGXFSZ, SIG_IGN);
    return true;
}

const char hostusage[] =
    "Usage: velgarin WORD...\n"
    "For every record \"Directory PATH\" of the listing velgarin.txt in the drive root\n"
    "folder, writes a line of the WORDs to velgarin.bat there and echoes it: each\n"
    "WORD upper-cased, its first ALLPATHS replaced by PATH, each \\\\ made one \\.\n"
    "velgarin has no options: the first WORD is the command that every line runs.\n"
    "The drive root folder is the one VELGARIN_ROOT names, or the working directory.\n"
    "Then run the batch file in DOS from the drive's root: \\VELGARIN.BAT\n"
    "Exit status: 2 the batch file is complete; 1 it is not (the error stream\n"
    "says why); 254 a file cannot be opened. Test for 2: velgarin ...; [ $? -eq 2 ]\n"
    "Quote the template, or the shell takes its backslashes and expands * and ?:\n"
    "  velgarin del 'ALLPATHS\\*.BAK'\n"
    "More in the manual page: man velgarin\n";

const char helpword[] = "--help";
// What the warnings add on this host, where the shell splits the command line: an unquoted
// backslash is taken away, and an unquoted * or ? is replaced by the names it matches.
const char joinedhint[] =
    "The shell takes away a backslash left unquoted: quote the template, as in\n"
    "velgarin del 'ALLPATHS\\*.BAK'.\n";
const char expandedhint[] =
    "The shell may have expanded a * or ? into names: quote the template, as in\n"
    "velgarin del 'ALLPATHS\\*.BAK'.\n";

const char *hostlistingcommand()
{
    // A variable set but empty counts as unset. The text keeps $VELGARIN_ROOT unexpanded for the
    // user's shell, in quotes so that a folder name with spaces stays one word.
    const char *root = std::getenv("VELGARIN_ROOT");
    return root && *root ? "velglist > \"$VELGARIN_ROOT/velgarin.txt\""
                         : "velglist > velgarin.txt, run in the drive's folder";
}

const char hostlistusage[] =
    "Usage: velglist [FOLDER] [PATTERN] > velgarin.txt\n"
    "Writes on standard output the listing velgarin reads, as a verbose disk check\n"
    "prints it, of the folder that stands for drive C: (the folder VELGARIN_ROOT\n"
    "names, or the working directory). Only folders DOS shows by their host names\n"
    "are listed: 8.3 names, upper-cased; any other is left out with all in it, and\n"
    "a note says which and why. So is a folder's own line where a DOS wildcard may\n"
    "match an entry in it that DOS shows by another name (X.BAKK as X~1.BAK).\n"
    "From FOLDER (\\GAMES) on; with PATTERN (*.BAK) only folders with files that\n"
    "match it, and those files.\n"
    "Exit status: 0 every folder is listed; 1 some were left out, or no file\n"
    "matches PATTERN; 2 the root cannot be read, the listing cannot be written, or\n"
    "a word is refused.\n"
    "More in the manual page: man velglist\n";
