// The start of a program in DOS, real-mode DOS 2.0 or later, and what it tells the DOS user.
#include "hoststart.h"

// Holds what the programs tell a DOS user as fixed text, with a start step that reports success
// unconditionally. The constants share no state but must agree on file names: the listing command
// writes the same root file that the first usage text says is read.
bool hoststart()
{
    // dosinit in start.cc makes the start-up checks and refusals, so nothing is left here that
    // could fail.
    return true;
}

// IF ERRORLEVEL n holds for n and every higher status, so 254 would also pass a test for 2; hence
// the order the text asks for.
const char hostusage[] =
    "Usage: VELGARIN.COM WORD...\n"
    "For every record \"Directory PATH\" of the listing \\VELGARIN.TXT, writes a line\n"
    "of the WORDs to \\VELGARIN.BAT and echoes it: each WORD upper-cased, its first\n"
    "ALLPATHS replaced by PATH, pairs of backslashes made one.\n"
    "VELGARIN has no options: the first WORD is the command that every line runs.\n"
    "Both files are in the root of the current drive. Then run VELGARIN.BAT there.\n"
    "ERRORLEVEL: 2 the batch file is complete; 1 it is not (see the messages);\n"
    "254 a file cannot be opened. Test IF ERRORLEVEL 254 before IF ERRORLEVEL 2.\n"
    "Shells look in the current folder first: in the root VELGARIN runs the batch\n"
    "file, VELGARIN.COM the program (DOS 3 and later, FreeCOM, DOSBox). DOS 2's\n"
    "COMMAND.COM ignores the .COM typed and runs no batch file named with a path.\n"
    "On every shell: VELGARIN.COM in a folder on the PATH other than the root, and\n"
    "  CD \\TEMP                        any folder but the root\n"
    "  VELGARIN.COM DEL ALLPATHS\\*.BAK\n"
    "  CD \\\n"
    "  VELGARIN.BAT                     the batch file, from the root\n";

const char helpword[] = "/?";
// What the warnings add in DOS, which hands the program its command line as typed.
const char joinedhint[] = "If a backslash was meant, type it: ALLPATHS\\*.BAK\n";
const char expandedhint[] = "";

const char *hostlistingcommand()
{
    // The shell carries out the redirection, so the line works only when a shell runs it.
    return "VELGLIST > \\VELGARIN.TXT";
}

// Here 0 is full success and 2 the worst, whereas in hostusage 2 means complete and 1 not.
const char hostlistusage[] =
    "Usage: VELGLIST.COM [FOLDER] [PATTERN] > \\VELGARIN.TXT\n"
    "Writes the listing VELGARIN reads, as a verbose disk check prints it, of the\n"
    "current drive: every directory, hidden and system ones too, by the names DOS\n"
    "shows, and the files in it. For DOS without CHKDSK, as DOSBox is.\n"
    "From FOLDER (\\GAMES, D:\\GAMES) on; with PATTERN (*.BAK) only directories\n"
    "holding files that match it, and those files.\n"
    "ERRORLEVEL: 0 every directory is listed; 1 some were left out, or no file\n"
    "matches PATTERN (see the messages); 2 the root cannot be read, the listing\n"
    "cannot be written, a word is refused, or it cannot run here (a CPU before the\n"
    "386, too little memory).\n";
