// What the whole-program tests of both builds share: files read and written whole, listings of
// many records and their batch files, and the golden table.
#ifndef VELGARIN_PROGRAMCHECK_H
#define VELGARIN_PROGRAMCHECK_H

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>

namespace programcheck {

using namespace std::string_literals;

inline std::string readfile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void writefile(const std::string &path, const std::string &bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

inline bool exists(const std::string &path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

inline std::string withoutcr(std::string text)
{
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text;
}

// The number of characters of the longest line of `text`: an 80-column screen wraps a line of 80
// or more after the last column.
inline std::size_t widestline(const std::string &text)
{
    std::size_t widest = 0;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        widest = std::max(widest, line.size());
    return widest;
}

// The path of directory `i` of a long listing: folders of DOS names, a hundred thousand a folder.
inline std::string manypath(int i)
{
    const std::string dir = "C:\\DIR" + std::to_string(i % 100000);
    return i < 100000 ? dir : "C:\\D" + std::to_string(i / 100000) + dir.substr(2);
}

inline std::string manyrecords(int count)
{
    std::string listing;
    for (int i = 0; i < count; ++i)
        listing += "Directory " + manypath(i) + "\r\n    " + manypath(i) + "\\FILE.BAK\r\n";
    return listing;
}

inline std::string expectedlines(int count)
{
    std::string bat;
    for (int i = 0; i < count; ++i)
        bat += "DEL " + manypath(i) + "\\*.BAK \r\n";
    return bat;
}

// The second line of a left-out record's message: the number of its line in the listing and its
// text, each control byte as \xHH, cut after 64 characters.
inline std::string inlisting(std::size_t line, const std::string &text)
{
    std::string shown;
    for (const char c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        char escaped[5];
        std::snprintf(escaped, sizeof escaped, "\\x%02X", u);
        const std::string piece = u < 0x20 || u == 0x7F ? escaped : std::string(1, c);
        if (shown.size() + piece.size() > 64)
            return "  Line " + std::to_string(line) + ": " + shown + "...\n";
        shown += piece;
    }
    return "  Line " + std::to_string(line) + ": " + shown + "\n";
}

struct Golden {
    std::string name;
    std::string listing;
    std::vector<std::string> args;
    std::string bat, out, err;
    int status;
};

// Listings in the form each real disk check prints them, cut small: each must give the folders
// its program listed, in its order, and nothing else.
inline std::vector<Golden> diskcheckcases()
{
    const std::vector<std::string> cd = {"cd", "ALLPATHS"};
    const auto lines = [](std::vector<std::string> folders) {
        std::string bat;
        for (const std::string &folder : folders)
            bat += "CD " + folder + " \r\n";
        return bat;
    };
    const std::string dos2bat = lines({"A:\\", "A:\\BIN", "A:\\BIN\\OLD"});
    const std::string dos4bat = lines({"B:\\", "B:\\GAMES", "B:\\GAMES\\SAVES", "B:\\WORK"});
    return {
        // The oldest: the root by its drive alone, files six spaces in.
        {"the disk check of DOS 2",
         "Volume DOS2DISK   created Mar 8, 1983 12:00a\r\n\r\n"
         "Directory A:\r\n      A:\\COMMAND.COM\r\n      A:\\AUTOEXEC.BAT\r\n"
         "Directory A:\\BIN\r\n      A:\\BIN\\FORMAT.COM\r\n"
         "Directory A:\\BIN\\OLD\r\n      A:\\BIN\\OLD\\EDLIN.COM\r\n"
         "\r\n   362496 bytes total disk space\r\n    22528 bytes in 3 hidden files\r\n",
         cd, dos2bat, withoutcr(dos2bat), "", 2},
        // Every message ends in its zero byte.
        {"the zero-framed disk check of DOS 3",
         "Volume DOS3DISK   created Jan 1, 1985 12:00a\0\r\n\r\n"
         "Directory A:\\\0\r\n      A:\\COMMAND.COM\0\r\n"
         "Directory A:\\BIN\0\r\n      A:\\BIN\\FORMAT.COM\0\r\n"
         "Directory A:\\BIN\\OLD\0\r\n      A:\\BIN\\OLD\\EDLIN.COM\0\r\n"
         "\r\n   362496 bytes total disk space\0\r\n"s,
         cd, lines({"A:\\", "A:\\BIN", "A:\\BIN\\OLD"}),
         withoutcr(lines({"A:\\", "A:\\BIN", "A:\\BIN\\OLD"})), "", 2},
        // The root with its backslash, files eight spaces in, the volume label listed as a file
        // that may hold a space, a parent's later files after its subfolders, and the entries of
        // long names as lines of junk.
        {"the disk check of DOS 4",
         "Volume MY DISK     created 06-17-1988 4:00p\r\n"
         "Volume Serial Number is 1A2B-3C4D\r\n\r\n"
         "Directory B:\\\r\n        B:\\MY DISK\r\n        B:\\IO.SYS\r\n"
         "Directory B:\\GAMES\r\n        B:\\GAMES\\DOOM.EXE\r\n        "
         "B:\\GAMES\\\x01\xE5\xFF\xFF\r\n"
         "        B:\\GAMES\\\x42o\0o\0k\r\n"
         "Directory B:\\GAMES\\SAVES\r\n        B:\\GAMES\\SAVES\\SLOT1.SAV\r\n"
         "        B:\\GAMES\\README.TXT\r\n"
         "Directory B:\\WORK\r\n        B:\\WORK\\LETTER.DOC\r\n        B:\\CONFIG.SYS\r\n"
         "\r\n    730112 bytes total disk space\r\n"s,
         cd, dos4bat, withoutcr(dos4bat), "", 2},
    };
}

// What several topics of the golden table share: the usual template and the lines it gives, and
// messages.
struct GoldenCommon {
    std::string del = "DEL C:\\*.BAK \r\nDEL C:\\DOS\\*.BAK \r\n";
    std::string delout = "DEL C:\\*.BAK \nDEL C:\\DOS\\*.BAK \n";
    std::vector<std::string> delargs = {"del", "ALLPATHS\\*.BAK"};
    std::string norecords = "Warning: No directory records in \\velgarin.txt!\n";
    // What a run refused for its words shows of the usage.
    std::string usagelines =
        "Usage: velgarin WORD...\n"
        "For every record \"Directory PATH\" of the listing velgarin.txt in the drive root\n"
        "folder, writes a line of the WORDs to velgarin.bat there and echoes it: each\n"
        "WORD upper-cased, its first ALLPATHS replaced by PATH, each \\\\ made one \\.\n";
    // Why a path is left out, in the words of its message.
    std::string quote = "path holds \" or a control character";
};

// Listings without records, and what the warning tells of what each likely is.
inline std::vector<Golden> norecordcases(const GoldenCommon &g)
{
    const std::string makelisting =
        "make the listing with: velglist > \"$VELGARIN_ROOT/velgarin.txt\"\n";
    const std::string fileshint =
        g.norecords + "It lists paths without Directory lines, as a list of files does:\n" +
        makelisting;
    return {
        {"empty listing", "", g.delargs, "", "", g.norecords, 2},
        {"no keyword", "Volume DOS\r\n  C:\\IO.SYS\r\n", g.delargs, "", "", fileshint, 2},
        // What a listing without records likely is, where the warning can tell.
        {"a list of files", "C:\\GAMES\\A.EXE\r\nC:\\GAMES\\B.EXE\r\n", g.delargs, "", "",
         fileshint, 2},
        {"FreeDOS's disk check lists paths without Directory lines",
         "ChkDsk beta 0.9.2\r\n\r\n"
         "\\KITTEST\r\n\\A.TXT\r\n\\DOCS\r\n\\DOCS\\.\r\n\\DOCS\\..\r\n\\DOCS\\README.TXT\r\n"
         "Elapsed time: 1s\r\n",
         g.delargs, "", "",
         g.norecords +
             "It lists paths from \\ without Directory lines, as FreeDOS's CHKDSK /V does:\n" +
             makelisting,
         2},
        {"a listing saved as UTF-16",
         "\xFF\xFE"
         "D\0i\0r\0e\0c\0t\0o\0r\0y\0 \0C\0:\0\\\0\r\0\n\0"s,
         g.delargs, "", "",
         g.norecords +
             "It is UTF-16 text (a zero byte beside each letter): save it as plain text.\n",
         2},
        {"what a DOS without the disk check leaves", "Illegal command: CHKDSK.\r\n", g.delargs, "",
         "", g.norecords, 2},
    };
}

// The words of the command, and records in any layout.
inline std::vector<Golden> wordcases(const GoldenCommon &g)
{
    const std::string quotehint = "quote the template, as in\nvelgarin del 'ALLPATHS\\*.BAK'.\n";
    const std::string noplaceholder =
        "Warning: No ALLPATHS in the command: every line is the same!\n"
        "The shell may have expanded a * or ? into names: " +
        quotehint;
    return {
        {"no arguments",
         "Directory C:\\\r\nDirectory C:\\DOS\r\n",
         {},
         "",
         "",
         "Error: No words: give the command that every line runs!\n" + g.usagelines,
         1},
        {"two arguments, two records", "Directory C:\\\r\nDirectory C:\\DOS\r\n", g.delargs, g.del,
         g.delout, "", 2},
        {"records spread over lines and on one line", "Directory\r\n C:\\ Directory\tC:\\DOS\r\n",
         g.delargs, g.del, g.delout, "", 2},
        {"keyword in the wrong case", "directory C:\\ DIRECTORY C:\\DOS", g.delargs, "", "",
         g.norecords +
             "It has directory 2 times, but only Directory, written so, begins a record.\n",
         2},
        {"no placeholder: the same line for every directory",
         "Directory C:\\ Directory C:\\DOS\r\n",
         {"dir", "/w"},
         "DIR /W \r\nDIR /W \r\n",
         "DIR /W \nDIR /W \n",
         noplaceholder,
         2},
        {"-h, -V and --help after the first word are words",
         "Directory C:\\DOS\r\n",
         {"echo", "-h", "-V", "--help", "ALLPATHS"},
         "ECHO -H -V --HELP C:\\DOS \r\n",
         "ECHO -H -V --HELP C:\\DOS \n",
         "",
         2},
        // A backslash the shell took away, or one not typed: the path runs into a name.
        {"ALLPATHS followed by a name's character is warned about",
         "Directory C:\\GAMES\r\n",
         {"echo", "ALLPATHS*.BAK", "allpathsold", "ALLPATHS1", "ALLPATHS?", "X=ALLPATHS_",
          "ALLPATHS.OLD", "ALLPATHS\\X", "ALLPATHS-", "ALLPATHS"},
         "ECHO C:\\GAMES*.BAK C:\\GAMESOLD C:\\GAMES1 C:\\GAMES? X=C:\\GAMES_ C:\\GAMES.OLD "
         "C:\\GAMES\\X C:\\GAMES- C:\\GAMES \r\n",
         "ECHO C:\\GAMES*.BAK C:\\GAMESOLD C:\\GAMES1 C:\\GAMES? X=C:\\GAMES_ C:\\GAMES.OLD "
         "C:\\GAMES\\X C:\\GAMES- C:\\GAMES \n",
         "Warning: The path runs into what follows ALLPATHS in ALLPATHS*.BAK!\n"
         "Warning: The path runs into what follows ALLPATHS in ALLPATHSOLD!\n"
         "Warning: The path runs into what follows ALLPATHS in ALLPATHS1!\n"
         "Warning: The path runs into what follows ALLPATHS in ALLPATHS?!\n"
         "Warning: The path runs into what follows ALLPATHS in X=ALLPATHS_!\n"
         "The shell takes away a backslash left unquoted: " +
             quotehint,
         2},
    };
}

// What a record is: its keyword, the token after it and what follows on its line, up to the
// Ctrl-Z that ends the listing.
inline std::vector<Golden> recordcases(const GoldenCommon &g)
{
    return {
        {"keyword as path",
         "Directory Directory Directory C:\\A\r\n",
         {"echo", "ALLPATHS"},
         "ECHO C:\\A \r\n",
         "ECHO C:\\A \n",
         "Error: Record 1 left out: not a full DOS path!\n"
         "  Line 1: Directory Directory\n",
         1},
        // The path is the token after the keyword: more text on its line means it was only the
        // start of a name, here one with a space, and would name another folder.
        {"more text after a path on its line leaves the record out",
         "Directory C:\\MY DOCS\r\nDirectory C:\\A Directory C:\\B\r\n"
         "Directory C:\\GAMES\tREAD ME.TXT\r\nDirectory C:\\C \r\n\r\n  DOCS\r\n",
         {"dir", "ALLPATHS"},
         "DIR C:\\A \r\nDIR C:\\B \r\nDIR C:\\C \r\n",
         "DIR C:\\A \nDIR C:\\B \nDIR C:\\C \n",
         "Error: Record 1 left out: more text after the path on its line!\n"
         "  Line 1: Directory C:\\MY DOCS\n"
         "Error: Record 4 left out: more text after the path on its line!\n"
         "  Line 3: Directory C:\\GAMES READ ME.TXT\n",
         1},
        {"more text after a path on the last line leaves the record out",
         "Directory C:\\A\r\nDirectory C:\\MY DOCS",
         {"dir", "ALLPATHS"},
         "DIR C:\\A \r\n",
         "DIR C:\\A \n",
         "Error: Record 2 left out: more text after the path on its line!\n"
         "  Line 2: Directory C:\\MY DOCS\n",
         1},
        {"ctrl-z ends the listing",
         "Directory C:\\\r\n\x1a"
         "Directory C:\\DOS\r\n",
         g.delargs, "DEL C:\\*.BAK \r\n", "DEL C:\\*.BAK \n", "", 2},
        // A keyword token with bytes after its zero byte is damaged: the token after it, here a
        // file's path, is no folder.
        {"a keyword with bytes after its zero byte is damaged",
         "Directory\0C:\\GAMES\r\n      C:\\GAMES\\F.TXT\r\nDirectory\0xyz C:\\DOS\r\n"
         "Directory C:\\\r\n"s,
         {"cd", "ALLPATHS"},
         "CD C:\\ \r\n",
         "CD C:\\ \n",
         "Error: Record 1 left out: bytes after the keyword's zero byte!\n"
         "  Line 1: Directory\\x00C:\\GAMES C:\\GAMES\\F.TXT\n"
         "Error: Record 2 left out: bytes after the keyword's zero byte!\n"
         "  Line 3: Directory\\x00xyz C:\\DOS\n",
         1},
        {"a keyword with zero bytes after it is the keyword",
         "Directory\0\0 C:\\DOS\r\n"s,
         {"cd", "ALLPATHS"},
         "CD C:\\DOS \r\n",
         "CD C:\\DOS \n",
         "",
         2},
    };
}

// Templates: ALLPATHS in any case and only the first in a word, and % kept and doubled.
inline std::vector<Golden> templatecases(const GoldenCommon &g)
{
    return {
        {"placeholder in any case, path keeps its case",
         "Directory c:\\Work\r\n",
         {"copy", "allpaths\\*.txt", "AllPaths.old\\allpaths"},
         "COPY c:\\Work\\*.TXT c:\\Work.OLD\\ALLPATHS \r\n",
         "COPY c:\\Work\\*.TXT c:\\Work.OLD\\ALLPATHS \n",
         "Warning: Only the first ALLPATHS of ALLPATHS.OLD\\ALLPATHS is replaced!\nGive each path "
         "a "
         "word of its own.\n",
         2},
        {"one word with ALLPATHS twice is warned about once",
         "Directory C:\\A Directory C:\\B\r\n",
         {"copy ALLPATHS\\*.BAK ALLPATHS\\OLD", "ALLPATHS ALLPATHS"},
         "COPY C:\\A\\*.BAK ALLPATHS\\OLD C:\\A ALLPATHS \r\n"
         "COPY C:\\B\\*.BAK ALLPATHS\\OLD C:\\B ALLPATHS \r\n",
         "COPY C:\\A\\*.BAK ALLPATHS\\OLD C:\\A ALLPATHS \n"
         "COPY C:\\B\\*.BAK ALLPATHS\\OLD C:\\B ALLPATHS \n",
         "Warning: Only the first ALLPATHS of COPY ALLPATHS\\*.BAK ALLPATHS\\OLD is "
         "replaced!\nGive "
         "each path a word of its own.\n",
         2},
        {"a FOR template keeps its %%",
         "Directory C:\\DOS\r\n",
         {"for %%f in (ALLPATHS\\*.bak) do del %%f"},
         "FOR %%F IN (C:\\DOS\\*.BAK) DO DEL %%F \r\n",
         "FOR %%F IN (C:\\DOS\\*.BAK) DO DEL %%F \n",
         "",
         2},
        {"% in a path is doubled", "Directory C:\\100% Directory C:\\%B%\r\n", g.delargs,
         "DEL C:\\100%%\\*.BAK \r\nDEL C:\\%%B%%\\*.BAK \r\n",
         "DEL C:\\100%%\\*.BAK \nDEL C:\\%%B%%\\*.BAK \n", "", 2},
    };
}

// Long paths and arguments, and bytes a path is left out for.
inline std::vector<Golden> longpathcases(const GoldenCommon &g)
{
    const std::string x1000(1000, 'x');
    return {
        {"long paths: the bytes that matter anywhere in them",
         "Directory C:\\GAMES\\ARCADE\\PINBALL\\TABLES\\100% "
         "Directory C:\\GAMES\\ARCADE\\\\PINBALL\\TABLES "
         "Directory C:\\GAMES\\ARCADE\\PINBALL\\TABLES\\A|B "
         "Directory C:\\GAMES\\ARCADE\\PINBALL\\TABLES\\\r\n",
         g.delargs,
         "DEL C:\\GAMES\\ARCADE\\PINBALL\\TABLES\\100%%\\*.BAK \r\n"
         "DEL C:\\GAMES\\ARCADE\\PINBALL\\TABLES\\*.BAK \r\n",
         "DEL C:\\GAMES\\ARCADE\\PINBALL\\TABLES\\100%%\\*.BAK \n"
         "DEL C:\\GAMES\\ARCADE\\PINBALL\\TABLES\\*.BAK \n",
         "Error: Record 2 left out: path holds two backslashes in a row!\n"
         "  Line 1: Directory C:\\GAMES\\ARCADE\\\\PINBALL\\TABLES\n"
         "Error: Record 3 left out: path holds <, > or |!\n"
         "  Line 1: Directory C:\\GAMES\\ARCADE\\PINBALL\\TABLES\\A|B\n",
         1},
        {"redirection in a path leaves the record out",
         "Directory C:\\A>NUL Directory C:\\B|X Directory C:\\<C Directory C:\\DOS\r\n",
         {"cd", "ALLPATHS"},
         "CD C:\\DOS \r\n",
         "CD C:\\DOS \n",
         "Error: Record 1 left out: path holds <, > or |!\n"
         "  Line 1: Directory C:\\A>NUL\n"
         "Error: Record 2 left out: path holds <, > or |!\n"
         "  Line 1: Directory C:\\B|X\n"
         "Error: Record 3 left out: path holds <, > or |!\n"
         "  Line 1: Directory C:\\<C\n",
         1},
        {"overlong path leaves the record out",
         "Directory C:\\ Directory C:\\" + x1000 + " Directory C:\\DOS\r\n", g.delargs, g.del,
         g.delout,
         "Error: Record 2 left out: path longer than 999 characters!\n"
         "  Line 1: Directory C:\\" +
             std::string(51, 'x') + "...\n",
         1},
        {"overlong argument leaves the record out",
         "Directory C:\\ Directory C:\\DOS\r\n",
         {"del", "ALLPATHS\\" + std::string(995, 'y')},
         "",
         "",
         "Error: Record 1 left out: line longer than 127 characters!\n"
         "  Line 1: Directory C:\\\n"
         "Error: Record 2 left out: argument 2 longer than 999 characters!\n"
         "  Line 1: Directory C:\\DOS\n",
         1},
        {"empty path leaves the record out", "Directory \0\0 Directory C:\\DOS\r\n"s, g.delargs,
         "DEL C:\\DOS\\*.BAK \r\n", "DEL C:\\DOS\\*.BAK \n",
         "Error: Record 1 left out: path is empty!\n  Line 1: Directory \\x00\\x00\n", 1},
    };
}

// A drive alone as a path, and records without a whole path: a keyword with none after it, a
// path the end of the listing cuts.
inline std::vector<Golden> cutendcases(const GoldenCommon &g)
{
    return {
        // The oldest disk check names a drive's root by its letter and colon alone.
        {"a drive alone is its root",
         "Directory A:\r\nDirectory A:\\SUB\r\nDirectory b:\r\n",
         {"cd", "ALLPATHS", "del", "ALLPATHS\\*.BAK"},
         "CD A:\\ DEL A:\\*.BAK \r\nCD A:\\SUB DEL A:\\SUB\\*.BAK \r\nCD b:\\ DEL b:\\*.BAK \r\n",
         "CD A:\\ DEL A:\\*.BAK \nCD A:\\SUB DEL A:\\SUB\\*.BAK \nCD b:\\ DEL b:\\*.BAK \n",
         "",
         2},
        {"keyword without a path", "Directory C:\\DOS Directory\r\n", g.delargs,
         "DEL C:\\DOS\\*.BAK \r\n", "DEL C:\\DOS\\*.BAK \n",
         "Error: Record 2 has no path!\n  Line 1: Directory\n", 1},
        // What an interrupted listing or a full disk leaves: a last path with nothing after it.
        {"a last root path the end of the listing cuts leaves the record out",
         "Directory C:\\GAMES\r\nDirectory C:\\", g.delargs, "DEL C:\\GAMES\\*.BAK \r\n",
         "DEL C:\\GAMES\\*.BAK \n",
         "Error: Record 2 left out: the listing ends inside the path!\n  Line 2: Directory C:\\\n",
         1},
        {"a last path the end of the listing cuts leaves the record out",
         "Directory C:\\\r\nDirectory C:\\GAMES\\SA", g.delargs, "DEL C:\\*.BAK \r\n",
         "DEL C:\\*.BAK \n",
         "Error: Record 2 left out: the listing ends inside the path!\n  Line 2: Directory "
         "C:\\GAMES\\SA\n",
         1},
    };
}

// Bytes with a meaning of their own: a line end in the command, zero bytes around and inside
// paths, a % under a command with % of its own, and control bytes in paths.
inline std::vector<Golden> controlbytecases(const GoldenCommon &g)
{
    // A record for every control byte that can reach a path: not 0x09 to 0x0D, which end a token,
    // nor Ctrl-Z, which ends the listing, nor the zero byte, which ends what a token holds.
    std::string controls, controlerrors;
    std::size_t record = 0;
    for (int c = 1; c <= 0x7f; c = c == 0x1f ? 0x7f : c + 1) {
        if ((c >= '\t' && c <= '\r') || c == 0x1a)
            continue;
        controls += "Directory C:\\A"s + static_cast<char>(c) + "B\r\n";
        ++record;
        controlerrors += "Error: Record " + std::to_string(record) +
                         " left out: path holds \" or a control character!\n" +
                         inlisting(record, "Directory C:\\A"s + static_cast<char>(c) + "B");
    }
    return {
        {"a line end in an argument is a DOS line end",
         "Directory C:\\DOS\r\n",
         {"cd ALLPATHS\ndir"},
         "CD C:\\DOS\r\nDIR \r\n",
         "CD C:\\DOS\nDIR \n",
         "",
         2},
        // A disk check that ends each message with its zero byte, as some do: zero bytes frame
        // every line.
        {"a listing of zero-framed lines",
         "\0Volume DOS created 12-25-1987\0\r\n\0Directory B:\\\0\r\n\0      B:\\DOS\0\r\n"
         "\0Directory B:\\GAMES\0\r\n\0      B:\\GAMES\\OLD.BAK\0\r\n"s,
         g.delargs, "DEL B:\\*.BAK \r\nDEL B:\\GAMES\\*.BAK \r\n",
         "DEL B:\\*.BAK \nDEL B:\\GAMES\\*.BAK \n", "", 2},
        {"a path cut by a zero byte leaves the record out",
         "Directory C:\\GAMES\\SA\0VES Directory C:\\DOS\0\0"s, g.delargs,
         "DEL C:\\DOS\\*.BAK \r\n", "DEL C:\\DOS\\*.BAK \n",
         "Error: Record 1 left out: a zero byte cuts the path!\n  Line 1: Directory "
         "C:\\GAMES\\SA\\x00VES\n",
         1},
        // FreeCOM expands % again in the names FOR finds; COMMAND.COM takes an undoubled % for a
        // variable: with % variables in the command no form of a % path is safe in both.
        {"a path with % under a command with % of its own is left out",
         "Directory C:\\100% Directory C:\\100\r\n",
         {"for %%f in (ALLPATHS\\*.tmp) do del %%f"},
         "FOR %%F IN (C:\\100\\*.TMP) DO DEL %%F \r\n",
         "FOR %%F IN (C:\\100\\*.TMP) DO DEL %%F \n",
         "Error: Record 1 left out: path holds % and so does the command!\n  Line 1: Directory "
         "C:\\100%\n",
         1},
        {"every control byte that can reach a path leaves its record out",
         controls + "Directory C:\\DOS\r\n",
         {"cd", "ALLPATHS"},
         "CD C:\\DOS \r\n",
         "CD C:\\DOS \n",
         controlerrors,
         1},
    };
}

// COMMAND.COM cuts a batch file's line after 127 characters and runs the rest: a line of 127 is
// written, a longer one leaves its record out. What counts is what the batch file gets: the
// path's % doubled, and each line a line feed of the command makes.
inline std::vector<Golden> longlinecases()
{
    std::vector<Golden> cases;
    std::string path121 = "C:\\";
    for (int i = 0; i < 13; ++i)
        path121 += "ABCDEFGH\\";
    path121 += "A";
    const std::string path122 = path121 + "B", percent121 = path121.substr(0, 120) + "%";
    const std::string percent120 = path121.substr(0, 111) + "ABCDEFG%\\";
    const std::string longline = "Error: Record 2 left out: line longer than 127 characters!\n" +
                                 inlisting(2, "Directory " + path122);
    cases.push_back({"a line of 127 characters is written, one of 128 left out",
                     "Directory " + path121 + "\r\nDirectory " + path122 + "\r\n",
                     {"echo", "ALLPATHS"},
                     "ECHO " + path121 + " \r\n",
                     "ECHO " + path121 + " \n",
                     longline,
                     1});
    cases.push_back({"a path's % doubled counts to the line's length",
                     "Directory " + percent120 + "\r\nDirectory " + percent121 + "\r\n",
                     {"echo", "ALLPATHS"},
                     "ECHO " + percent120.substr(0, 118) + "%%\\ \r\n",
                     "ECHO " + percent120.substr(0, 118) + "%%\\ \n",
                     longline,
                     1});
    cases.push_back({"each line a line feed of the command makes is held to 127 characters",
                     "Directory " + path121 + "\r\nDirectory " + path122 + "\r\n",
                     {"echo ALLPATHS\necho", "ALLPATHS"},
                     "ECHO " + path121 + "\r\nECHO " + path121 + " \r\n",
                     "ECHO " + path121 + "\nECHO " + path121 + " \n",
                     longline,
                     1});
    // An argument of 999 characters in lines of up to 127 is written; one of 1000 is not.
    std::string feeds, crlffeeds;
    for (int i = 0; i < 9; ++i) {
        feeds += "\n" + std::string(98, 'Y');
        crlffeeds += "\r\n" + std::string(98, 'Y');
    }
    const std::string path108 = path121.substr(0, 108), path109 = path121.substr(0, 109);
    cases.push_back({"an argument of 999 characters in short lines is written",
                     "Directory " + path108 + "\r\nDirectory " + path109 + "\r\n",
                     {"echo", "ALLPATHS" + feeds},
                     "ECHO " + path108 + crlffeeds + " \r\n",
                     "ECHO " + path108 + feeds + " \n",
                     "Error: Record 2 left out: argument 2 longer than 999 characters!\n" +
                         inlisting(2, "Directory " + path109),
                     1});
    return cases;
}

// DIR /S prints each folder as "Directory of PATH": FreeCOM's form, without a space before it
// (the root's path alone ends in a backslash), and MS-DOS's, with one.
inline std::vector<Golden> dirscases(const GoldenCommon &g)
{
    std::vector<Golden> cases;
    const std::vector<std::string> dirlines = {"DEL C:\\*.BAK ", "DEL C:\\DOCS\\*.BAK ",
                                               "DEL C:\\DOCS\\OLD\\*.BAK "};
    std::string dirbat, dirout;
    for (const std::string &line : dirlines) {
        dirbat += line + "\r\n";
        dirout += line + "\n";
    }
    cases.push_back({"FreeCOM's DIR /S: Directory of PATH",
                     " Volume in drive C is KITTEST\r\n Volume Serial Number is 7522-F3D5\r\n\r\n"
                     "Directory of C:\\\r\n\r\n"
                     "A        TXT             7  01-02-24 10:00a\r\n"
                     "DOCS                 <DIR>  01-02-24 10:00a\r\n"
                     "         1 file(s)              7 bytes\r\n\r\n"
                     "Directory of C:\\DOCS\r\n\r\n"
                     ".                    <DIR>  01-02-24 10:00a\r\n"
                     "..                   <DIR>  01-02-24 10:00a\r\n"
                     "OLD                  <DIR>  01-02-24 10:00a\r\n"
                     "         0 file(s)              0 bytes\r\n\r\n"
                     "Directory of C:\\DOCS\\OLD\r\n\r\n"
                     "NOTES    BAK             5  01-02-24 10:00a\r\n"
                     "         1 file(s)              5 bytes\r\n\r\n"
                     "Total files listed:\r\n         2 file(s)             12 bytes\r\n"
                     "         3 dir(s)      33,402,880 bytes free\r\n",
                     g.delargs, dirbat, dirout, "", 2});
    cases.push_back(
        {"MS-DOS's DIR /S: a space before Directory of PATH",
         "\r\n Volume in drive C is MS-DOS_6\r\n Volume Serial Number is 1A2B-3C4D\r\n"
         " Directory of C:\\\r\n\r\nDOCS         <DIR>     01-02-94  10:00a\r\n"
         "        1 file(s)          0 bytes\r\n\r\n"
         " Directory of C:\\DOCS\r\n\r\n.            <DIR>     01-02-94  10:00a\r\n"
         "OLD          <DIR>     01-02-94  10:00a\r\n\r\n"
         " Directory of C:\\DOCS\\OLD\r\n\r\nNOTES    BAK         5 01-02-94  10:00a\r\n\r\n"
         "Total files listed:\r\n        3 file(s)          5 bytes\r\n",
         g.delargs, dirbat, dirout, "", 2});
    cases.push_back({"anything but a full DOS path after Directory of leaves the record out",
                     "Directory of files\r\nDirectory of C:\\MY DOCS\r\nDirectory of C:\\DOCS\r\n",
                     g.delargs, "DEL C:\\DOCS\\*.BAK \r\n", "DEL C:\\DOCS\\*.BAK \n",
                     "Error: Record 1 left out: not a full DOS path!\n"
                     "  Line 1: Directory of files\n"
                     "Error: Record 2 left out: more text after the path on its line!\n"
                     "  Line 2: Directory of C:\\MY DOCS\n",
                     1});
    return cases;
}

// Where the reading stands: far into the listing, at its start and at its end.
inline std::vector<Golden> readingcases(const GoldenCommon &g)
{
    std::vector<Golden> cases;
    // A record left out far into the listing: its line is counted from bytes the window no longer
    // holds, read again at their offset, and the reading goes on where it stood.
    std::string files;
    for (int i = 0; i < 2000; ++i)
        files += "      C:\\A\\FILE" + std::to_string(i) + ".TXT\r\n";
    cases.push_back(
        {"a record left out far into the listing is found by its line",
         "Directory C:\\A\r\n" + files + "Directory C:\\A>B\r\n" + files + "Directory C:\\B\r\n",
         g.delargs, "DEL C:\\A\\*.BAK \r\nDEL C:\\B\\*.BAK \r\n",
         "DEL C:\\A\\*.BAK \nDEL C:\\B\\*.BAK \n",
         "Error: Record 2 left out: path holds <, > or |!\n"
         "  Line 2002: Directory C:\\A>B\n",
         1});
    // A listing saved by an editor that puts a UTF-8 byte-order mark before its text.
    cases.push_back({"a byte-order mark at the start is skipped",
                     "\xEF\xBB\xBF"
                     "Directory C:\\\r\nDirectory C:\\DOS\r\n",
                     g.delargs, g.del, g.delout, "", 2});
    // A last path that a zero byte, whitespace or a Ctrl-Z ends is whole.
    for (const std::string &ending : {"\0"s, " "s, "\t"s, "\x1a"s})
        cases.push_back({"a last path ended by byte " + std::to_string(ending[0]) + " is whole",
                         "Directory C:\\GAMES\r\nDirectory C:\\" + ending, g.delargs,
                         "DEL C:\\GAMES\\*.BAK \r\nDEL C:\\*.BAK \r\n",
                         "DEL C:\\GAMES\\*.BAK \nDEL C:\\*.BAK \n", "", 2});
    return cases;
}

// No DOS command begins with - or /: a first word that does is an option velgarin does not
// have, refused before any file is touched. Only a sole help word is answered.
inline std::vector<Golden> optioncases(const GoldenCommon &g)
{
    std::vector<Golden> cases;
    const std::vector<std::vector<std::string>> options = {{"-h"},
                                                           {"-v"},
                                                           {"-V"},
                                                           {"--dry-run", "x"},
                                                           {"/H"},
                                                           {"/S", "del", "ALLPATHS"},
                                                           {"--help", "del"},
                                                           {"/?", "x"},
                                                           {"--version", "x"},
                                                           {"-"},
                                                           {"/"}};
    for (const std::vector<std::string> &args : options)
        cases.push_back({"the first word " + args[0] + " is refused as an option",
                         "Directory C:\\DOS\r\n", args, "", "",
                         "Error: " + args[0] + " is not a command, and velgarin has no options!\n" +
                             g.usagelines,
                         1});
    return cases;
}

// Paths of one record each, and why each is left out (empty where it is kept).
using Paths = std::vector<std::pair<std::string, std::string>>;

// Paths DOS takes as they are.
inline Paths keptpaths()
{
    return {
        {"\\", ""}, // the current drive's root
        {"\\DOS", ""},
        {"c:\\dos", ""},
        {"A:\\", ""},
        {"z:\\X", ""},
        {"C:\\CAF\x82\xff", ""},
        {"C:\\100%\\\x82\xff", ""}, // and the exact look
        {"C:\\GAMES\\", ""},        // a backslash after the last name
        {"C:\\README.1ST\\A.B", ""},
        {"C:\\!#$%&'()\\-@^_`{}~", ""},
        {"C:\\ABCDEFGH\\ABCDEFGH.IJK\\ABCDEFGH.IJK", ""},
        // Zero bytes at the end, where the sixteen-byte look ends and beyond.
        {"C:\\ABCDEFGH.IJ\0\0"s, ""},
        {"C:\\ABCDEFGH.IJK\0"s, ""},
    };
}

// Paths a DOS shell or DOS itself reads otherwise, or not at all.
inline Paths leftoutpaths(const GoldenCommon &g)
{
    const char *const notfull = "not a full DOS path";
    const char *const pair = "path holds two backslashes in a row";
    const char *const not83 = "not an 8.3 DOS name";
    const char *const notallowed = "a character DOS does not allow in names";
    const char *const dot = "a name that begins with a dot";
    return {
        // Names that DOS shells read otherwise: they split words at , ; and =, cut a long name to
        // eight characters, and read . and .. as other folders and * and ? as wildcards.
        {"C:\\DOS\\*.EXE,", "folder *.EXE,: "s + notallowed},
        {"C:\\X;Y", "folder X;Y: "s + notallowed},
        {"C:\\Y=Z", "folder Y=Z: "s + notallowed},
        {"C:\\A+B", "folder A+B: "s + notallowed},
        {"C:\\A[1]", "folder A[1]: "s + notallowed},
        {"C:\\*", "folder *: "s + notallowed},
        {"C:\\GAMES\\SAVE?", "folder SAVE?: "s + notallowed},
        {"C:\\A/B", "folder A/B: "s + notallowed},
        {"C:\\A:B", "folder A:B: "s + notallowed},
        {"C:\\VERYLONGNAME", "folder VERYLONGNAME: "s + not83},
        {"C:\\GAMES\\README.TEXT", "folder README.TEXT: "s + not83},
        {"C:\\A.B.C", "folder A.B.C: "s + not83},
        {"C:\\NAME.", "folder NAME.: "s + not83},
        {"C:\\GAMES\\..", "folder ..: "s + dot},
        {"C:\\.", "folder .: "s + dot},
        {"\\.HIDDEN", "folder .HIDDEN: "s + dot},
        {"C:\\GAMES\\CON", "folder CON: the name of a DOS device"},
        {"C:\\LPT1.TXT", "folder LPT1.TXT: the name of a DOS device"},
        {"C:\\\\", pair},
        {"C:\\GAMES\\\\SAVES", pair},
        {"C:\\GAMES\\\\", pair},
        {"\\DOS\\\\", pair},
        {"is", notfull}, // Directory is ... in a disk check's own messages
        {"/S", notfull},
        {"-X", notfull},
        {"\\\\SERVER\\X", notfull},
        {"\\\\", notfull},
        {"C:DOS", notfull},
        {"DOS", notfull},
        {"DOS\\GAMES", notfull},
        {".\\X", notfull},
        {"..\\X", notfull},
        {"C\\X", notfull},
        {"CC:\\X", notfull},
        {":\\X", notfull},
        {"1:\\X", notfull},
        {"@:\\X", notfull},
        {"[:\\X", notfull},
        {"`:\\X", notfull},
        {"{:\\X", notfull},
        {"C:\\A\"B", g.quote},
        {"\"C:\\A\"", g.quote},
        {"\"X", g.quote},
        {"C:\\A>\"B", "path holds <, > or |"},
    };
}

// The bytes a path is left out for, where the sixteen-byte looks meet: at 14 of a path of 15
// (the last lane that counts in a short path), at 15 (the end of the first look), at 16 and
// 17 (in the next look, which in a path of 17 or 18 is the last and overlaps the first); each
// as the path's last byte and inside a path of 40.
inline Paths boundarypaths(const GoldenCommon &g)
{
    Paths paths;
    for (const char c : {'"', '\x1b', '\x7f', '<'})
        for (const std::size_t at : {14, 15, 16, 17})
            for (const std::size_t length : {at + 1, std::size_t{40}}) {
                std::string path = "C:\\" + std::string(length - 3, 'A');
                path[at] = c;
                paths.push_back({path, c == '<' ? "path holds <, > or |" : g.quote});
            }
    return paths;
}

// Paths a command may and may not be given, each the one record of its listing: a path that
// is kept (why it is left out is empty) gives its line, one that is left out its message.
inline std::vector<Golden> pathcases(const GoldenCommon &g)
{
    Paths paths = keptpaths();
    for (const Paths &more : {leftoutpaths(g), boundarypaths(g)})
        paths.insert(paths.end(), more.begin(), more.end());
    std::vector<Golden> cases;
    for (const auto &[token, why] : paths) {
        const std::string path = token.substr(0, token.find('\0'));
        std::string name = "the path ";
        for (const char c : path) {
            const unsigned char u = static_cast<unsigned char>(c);
            name += u >= 0x20 && u < 0x7f ? std::string(1, c) : "<" + std::to_string(u) + ">";
        }
        const bool kept = why.empty();
        std::string bat = kept ? "CD " + path + " \r\n" : "";
        for (std::size_t at = 0; (at = bat.find('%', at)) != std::string::npos; at += 2)
            bat.insert(at, "%");
        cases.push_back(
            {name + (kept ? " is kept" : " is left out"),
             "Directory " + token + "\r\n",
             {"cd", "ALLPATHS"},
             bat,
             withoutcr(bat),
             kept ? ""
                  : "Error: Record 1 left out: " + why + "!\n" + inlisting(1, "Directory " + path),
             kept ? 2 : 1});
    }
    return cases;
}

// Bytes from 0x80 up, as a code page's letters, just before the listing's last keyword and
// before the Ctrl-Z that ends it, 0 to 19 of them: a search that looks at several bytes at once
// takes them for a possible match and must look on from there, to the very end.
inline std::vector<Golden> codepagecases()
{
    std::vector<Golden> cases;
    for (std::size_t count = 0; count < 20; ++count) {
        const std::string letters(count, '\xE9'), number = std::to_string(count);
        cases.push_back({number + " code-page bytes before the last keyword",
                         letters + " Directory C:\\DOS\r\n",
                         {"cd", "ALLPATHS"},
                         "CD C:\\DOS \r\n",
                         "CD C:\\DOS \n",
                         "",
                         2});
        cases.push_back({number + " code-page bytes before the Ctrl-Z",
                         "Directory C:\\DOS\r\n" + letters + "\x1A Directory C:\\GONE",
                         {"cd", "ALLPATHS"},
                         "CD C:\\DOS \r\n",
                         "CD C:\\DOS \n",
                         "",
                         2});
    }
    return cases;
}

// The golden table: listings and templates, and the batch file, console, error stream and status
// each must give. Both builds, the host's and DOS's, are held to it.
inline std::vector<Golden> goldencases()
{
    const GoldenCommon g;
    std::vector<Golden> cases;
    for (const std::vector<Golden> &topic :
         {norecordcases(g), wordcases(g), recordcases(g), templatecases(g), longpathcases(g),
          cutendcases(g), controlbytecases(g), longlinecases(), dirscases(g), readingcases(g),
          optioncases(g), pathcases(g), codepagecases(), diskcheckcases()})
        cases.insert(cases.end(), topic.begin(), topic.end());
    return cases;
}

} // namespace programcheck

#endif
