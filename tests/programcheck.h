// What the whole-program tests of both builds share: files read and written whole, listings of
// many records and their batch files, and the golden table.
#ifndef VELGARIN_PROGRAMCHECK_H
#define VELGARIN_PROGRAMCHECK_H

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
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

inline std::string manyrecords(int count)
{
    std::string listing;
    for (int i = 0; i < count; ++i)
        listing += "Directory C:\\DIR" + std::to_string(i) + "\r\n    C:\\DIR" + std::to_string(i) +
                   "\\FILE.BAK\r\n";
    return listing;
}

inline std::string expectedlines(int count)
{
    std::string bat;
    for (int i = 0; i < count; ++i)
        bat += "DEL C:\\DIR" + std::to_string(i) + "\\*.BAK \r\n";
    return bat;
}

struct Golden {
    const char *name;
    std::string listing;
    std::vector<std::string> args;
    std::string bat, out, err;
    int status;
};

// The golden table: listings and templates, and the batch file, console, error stream and status
// each must give. Both builds, the host's and DOS's, are held to it.
inline std::vector<Golden> goldencases()
{
    const std::string del = "DEL C:\\*.BAK \r\nDEL C:\\DOS\\*.BAK \r\n";
    const std::string delout = "DEL C:\\*.BAK \nDEL C:\\DOS\\*.BAK \n";
    const std::vector<std::string> delargs = {"del", "ALLPATHS\\*.BAK"};
    const std::string x1000(1000, 'x');
    const std::string norecords = "Warning: No directory records in \\velgarin.txt!\n";
    const std::string noplaceholder =
        "Warning: No ALLPATHS in the command: every line is the same!\n";
    return {
        {"empty listing", "", delargs, "", "", norecords, 2},
        {"no keyword", "Volume DOS\r\n  C:\\IO.SYS\r\n", delargs, "", "", norecords, 2},
        {"what a DOS without the disk check leaves", "Illegal command: CHKDSK.\r\n", delargs, "",
         "", norecords, 2},
        {"no arguments",
         "Directory C:\\\r\nDirectory C:\\DOS\r\n",
         {},
         "\r\n\r\n",
         "\n\n",
         "Warning: No words given, so every line is empty: see velgarin --help!\n",
         2},
        {"two arguments, two records", "Directory C:\\\r\nDirectory C:\\DOS\r\n", delargs, del,
         delout, "", 2},
        {"records spread over lines and on one line", "Directory\r\n C:\\ Directory\tC:\\DOS",
         delargs, del, delout, "", 2},
        {"keyword in the wrong case", "directory C:\\ DIRECTORY C:\\DOS", delargs, "", "",
         norecords, 2},
        {"no placeholder: the same line for every directory",
         "Directory C:\\ Directory C:\\DOS",
         {"dir", "/w"},
         "DIR /W \r\nDIR /W \r\n",
         "DIR /W \nDIR /W \n",
         noplaceholder,
         2},
        {"-h, -V and --help among other words are words",
         "Directory C:\\DOS",
         {"-h", "-V", "--help", "ALLPATHS"},
         "-H -V --HELP C:\\DOS \r\n",
         "-H -V --HELP C:\\DOS \n",
         "",
         2},
        {"a sole -h is a word", "Directory C:\\DOS", {"-h"}, "-H \r\n", "-H \n", noplaceholder, 2},
        {"keyword as path",
         "Directory Directory Directory C:\\A",
         {"echo", "ALLPATHS"},
         "ECHO Directory \r\nECHO C:\\A \r\n",
         "ECHO Directory \nECHO C:\\A \n",
         "",
         2},
        {"path with a space",
         "Directory C:\\MY DIR\r\n",
         {"dir", "ALLPATHS"},
         "DIR C:\\MY \r\n",
         "DIR C:\\MY \n",
         "",
         2},
        {"ctrl-z ends the listing",
         "Directory C:\\\r\n\x1a"
         "Directory C:\\DOS\r\n",
         delargs, "DEL C:\\*.BAK \r\n", "DEL C:\\*.BAK \n", "", 2},
        {"keyword with a zero byte",
         "Directory\0xyz C:\\DOS"s,
         {"cd", "ALLPATHS"},
         "CD C:\\DOS \r\n",
         "CD C:\\DOS \n",
         "",
         2},
        {"placeholder in any case, path keeps its case",
         "Directory c:\\Work",
         {"copy", "allpaths\\*.txt", "AllPaths.old\\allpaths"},
         "COPY c:\\Work\\*.TXT c:\\Work.OLD\\ALLPATHS \r\n",
         "COPY c:\\Work\\*.TXT c:\\Work.OLD\\ALLPATHS \n",
         "Warning: Only the first ALLPATHS of ALLPATHS.OLD\\ALLPATHS is replaced: give each path a "
         "word of its own!\n",
         2},
        {"one word with ALLPATHS twice is warned about once",
         "Directory C:\\A Directory C:\\B",
         {"copy ALLPATHS\\*.BAK ALLPATHS\\OLD", "ALLPATHS ALLPATHS"},
         "COPY C:\\A\\*.BAK ALLPATHS\\OLD C:\\A ALLPATHS \r\n"
         "COPY C:\\B\\*.BAK ALLPATHS\\OLD C:\\B ALLPATHS \r\n",
         "COPY C:\\A\\*.BAK ALLPATHS\\OLD C:\\A ALLPATHS \n"
         "COPY C:\\B\\*.BAK ALLPATHS\\OLD C:\\B ALLPATHS \n",
         "Warning: Only the first ALLPATHS of COPY ALLPATHS\\*.BAK ALLPATHS\\OLD is replaced: give "
         "each path a word of its own!\n",
         2},
        {"a FOR template keeps its %%",
         "Directory C:\\DOS",
         {"for %%f in (ALLPATHS\\*.bak) do del %%f"},
         "FOR %%F IN (C:\\DOS\\*.BAK) DO DEL %%F \r\n",
         "FOR %%F IN (C:\\DOS\\*.BAK) DO DEL %%F \n",
         "",
         2},
        {"% in a path is doubled", "Directory C:\\100% Directory C:\\%B%", delargs,
         "DEL C:\\100%%\\*.BAK \r\nDEL C:\\%%B%%\\*.BAK \r\n",
         "DEL C:\\100%%\\*.BAK \nDEL C:\\%%B%%\\*.BAK \n", "", 2},
        {"long paths: the bytes that matter anywhere in them",
         "Directory C:\\GAMES\\ARCADE\\PINBALL\\TABLES\\100% "
         "Directory C:\\GAMES\\ARCADE\\\\PINBALL\\TABLES "
         "Directory C:\\GAMES\\ARCADE\\PINBALL\\TABLES\\A|B "
         "Directory C:\\GAMES\\ARCADE\\PINBALL\\TABLES\\",
         delargs,
         "DEL C:\\GAMES\\ARCADE\\PINBALL\\TABLES\\100%%\\*.BAK \r\n"
         "DEL C:\\GAMES\\ARCADE\\PINBALL\\TABLES\\*.BAK \r\n"
         "DEL C:\\GAMES\\ARCADE\\PINBALL\\TABLES\\*.BAK \r\n",
         "DEL C:\\GAMES\\ARCADE\\PINBALL\\TABLES\\100%%\\*.BAK \n"
         "DEL C:\\GAMES\\ARCADE\\PINBALL\\TABLES\\*.BAK \n"
         "DEL C:\\GAMES\\ARCADE\\PINBALL\\TABLES\\*.BAK \n",
         "Error: Record 3 left out: path holds <, > or |!\n", 1},
        {"redirection in a path leaves the record out",
         "Directory C:\\A>NUL Directory C:\\B|X Directory C:\\<C Directory C:\\DOS",
         {"cd", "ALLPATHS"},
         "CD C:\\DOS \r\n",
         "CD C:\\DOS \n",
         "Error: Record 1 left out: path holds <, > or |!\n"
         "Error: Record 2 left out: path holds <, > or |!\n"
         "Error: Record 3 left out: path holds <, > or |!\n",
         1},
        {"overlong path leaves the record out",
         "Directory C:\\ Directory C:\\" + x1000 + " Directory C:\\DOS", delargs, del, delout,
         "Error: Record 2 left out: path longer than 999 characters!\n", 1},
        {"overlong argument leaves the record out",
         "Directory C:\\ Directory C:\\DOS",
         {"del", "ALLPATHS\\" + std::string(995, 'y')},
         "DEL C:\\" + std::string(995, 'Y') + " \r\n",
         "DEL C:\\" + std::string(995, 'Y') + " \n",
         "Error: Record 2 left out: argument 2 longer than 999 characters!\n",
         1},
        {"empty path leaves the record out", "Directory \0junk Directory C:\\DOS"s, delargs,
         "DEL C:\\DOS\\*.BAK \r\n", "DEL C:\\DOS\\*.BAK \n",
         "Error: Record 1 left out: path is empty!\n", 1},
        {"keyword without a path", "Directory C:\\DOS Directory\r\n", delargs,
         "DEL C:\\DOS\\*.BAK \r\n", "DEL C:\\DOS\\*.BAK \n", "Error: Record 2 has no path!\n", 1},
        {"a line end in an argument is a DOS line end",
         "Directory C:\\DOS",
         {"cd ALLPATHS\ndir"},
         "CD C:\\DOS\r\nDIR \r\n",
         "CD C:\\DOS\nDIR \n",
         "",
         2},
    };
}

} // namespace programcheck

#endif
