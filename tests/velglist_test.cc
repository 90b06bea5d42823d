// Runs the real velglist on temporary trees and compares the listing, the error stream and the exit
// status with the bytes expected; then velgarin on what it wrote.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "driveroot.h"
#include "shortenednames.h"

namespace {

using namespace programcheck;

using Words = std::vector<std::string>;

class Velglist : public DriveRoot {
  protected:
    // Makes the entries in the drive root: a folder where the path ends with a slash, else a file.
    void make(const std::vector<std::string> &paths)
    {
        for (const std::string &path : paths) {
            if (path.back() == '/')
                ASSERT_EQ(mkdir(at(path).c_str(), 0755), 0) << path;
            else
                writefile(at(path), "x");
        }
    }

    Result list(std::vector<std::string> faults = {}, Stdout stdoutmode = Stdout::file,
                std::vector<std::string> words = {})
    {
        Options options;
        options.program = VELGLIST_BINARY;
        options.faults = std::move(faults);
        options.stdoutmode = stdoutmode;
        return run(std::move(words), options);
    }
};

TEST_F(Velglist, ListsEveryFolderDepthFirstWithItsFiles)
{
    make({"games/", "games/Doom/", "games/Doom/DOOM.EXE", "games/Doom/doom1.wad", "games/keen/",
          "games/readme.txt", "games/a.b", "DOS/", "DOS/EDIT.COM", "DOS/empty/", "autoexec.bat",
          "CONFIG.SYS", "Z/", "Z/Y/", "Z/Y/X/", "Z/Y/X/W/", "Z/Y/X/W/DEEP.TXT"});
    const Result r = list();
    EXPECT_EQ(r.out, "Directory C:\\\r\n"
                     "      C:\\AUTOEXEC.BAT\r\n"
                     "      C:\\CONFIG.SYS\r\n"
                     "Directory C:\\DOS\r\n"
                     "      C:\\DOS\\EDIT.COM\r\n"
                     "Directory C:\\DOS\\EMPTY\r\n"
                     "Directory C:\\GAMES\r\n"
                     "      C:\\GAMES\\A.B\r\n"
                     "      C:\\GAMES\\README.TXT\r\n"
                     "Directory C:\\GAMES\\DOOM\r\n"
                     "      C:\\GAMES\\DOOM\\DOOM.EXE\r\n"
                     "      C:\\GAMES\\DOOM\\DOOM1.WAD\r\n"
                     "Directory C:\\GAMES\\KEEN\r\n"
                     "Directory C:\\Z\r\n"
                     "Directory C:\\Z\\Y\r\n"
                     "Directory C:\\Z\\Y\\X\r\n"
                     "Directory C:\\Z\\Y\\X\\W\r\n"
                     "      C:\\Z\\Y\\X\\W\\DEEP.TXT\r\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
}

TEST_F(Velglist, TheRootAlone)
{
    const Result r = list();
    EXPECT_EQ(r.out, "Directory C:\\\r\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
}

// The lines of `text`, sorted: messages about one folder's entries come in the host's order.
std::vector<std::string> sortedlines(const std::string &text)
{
    std::vector<std::string> lines;
    for (std::size_t at = 0, end; at < text.size(); at = end + 1) {
        end = text.find('\n', at);
        lines.push_back(text.substr(at, end - at));
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

// What velglist says at the end when it left out `count` folders for their names.
std::string passedsummary(std::size_t count)
{
    return "Note: Folders left out for their names: " + std::to_string(count) +
           "; in DOSBox VELGLIST.COM lists them.\n";
}

// What velglist says of the host folder `folder` it leaves out for the entry `name` in it, which a
// DOS wildcard, `pattern` or any, may match by a name the listing cannot give.
std::string unnamednote(const std::string &folder, const std::string &name,
                        const std::string &pattern = "a wildcard")
{
    return "Note: Left out " + folder + ": in DOS " + pattern + " may match " + name +
           " in it, which the listing cannot name.\n";
}

// What velglist says at the end when it left out `count` folders for such entries.
std::string hidingsummary(std::size_t count)
{
    return "Note: Folders left out for entries the listing cannot name: " + std::to_string(count) +
           "; in DOSBox VELGLIST.COM lists them.\n";
}

// Each folder DOS would not show by its host name goes, with everything below it, with a note and
// one line at the end that counts them; so does the folder D that holds it, as a wildcard in DOS
// may match it there, but not the folder beside D.
TEST_F(Velglist, LeavesOutFoldersDosWouldNotShowAsTheyAre)
{
    const struct {
        std::vector<std::string> names;
        std::string why;
    } cases[] = {
        {{"LongDirectoryName"}, "not an 8.3 DOS name"},
        {{"ABC.DEFG"}, "not an 8.3 DOS name"},
        {{"A.B.C"}, "not an 8.3 DOS name"},
        {{"My Docs"}, "a space in the name"},
        {{".hidden"}, "a name that begins with a dot"},
        {{"A+B"}, "a character DOS does not allow in names"},
        {{"x[1]"}, "a character DOS does not allow in names"},
        {{"nul"}, "the name of a DOS device"},
        {{"Caf\xc3\xa9"}, "a character beyond ASCII"},
        {{"Abc", "ABC"}, "another name differs from it only in case"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.names.front());
        make({"D/", "D/FILE.TXT", "My/", "My/FILE.TXT"});
        std::string err;
        for (const std::string &name : c.names) {
            const std::string folder = "D/" + name + "/";
            make({folder, folder + "SUB/", folder + "SUB/FILE.TXT", folder + "FILE.TXT"});
            err += "Note: Left out " + at("D/" + name) + ": " + c.why + ".\n" +
                   unnamednote(at("D"), name);
        }
        err += passedsummary(c.names.size()) + hidingsummary(1);
        const Result r = list();
        EXPECT_EQ(r.out, "Directory C:\\\r\nDirectory C:\\MY\r\n      C:\\MY\\FILE.TXT\r\n");
        EXPECT_EQ(sortedlines(r.err), sortedlines(err));
        EXPECT_EQ(r.status, 1);
        ASSERT_EQ(std::system(("find '" + root + "' -mindepth 1 -delete").c_str()), 0);
    }
}

// Entries of WORK a DOS wildcard may match by names the listing cannot give, or not.
struct UnnamedEntries {
    // In WORK: a folder where the name ends with a slash, a link to `keep` with @, a pipe with |.
    std::vector<std::string> entries;
    std::string pattern;            // "" for none
    std::string keep;               // a file of WORK and of WORK/SUB that it matches
    std::vector<std::string> named; // the entries the notes name; none where WORK is listed
};

const UnnamedEntries unnamedentrycases[] = {
    {{"X.BAKK"}, "*.BAK", "KEEP.BAK", {"X.BAKK"}},
    {{".hidden.bak"}, "*.BAK", "KEEP.BAK", {".hidden.bak"}},
    {{"long name.bak"}, "*.BAK", "KEEP.BAK", {"long name.bak"}},
    {{"q.b ak"}, "*.BAK", "KEEP.BAK", {"q.b ak"}},
    {{".bak"}, "*.BAK", "KEEP.BAK", {".bak"}},
    {{"nul.bak"}, "*.BAK", "KEEP.BAK", {"nul.bak"}},
    {{"A+B.BAK"}, "*.BAK", "KEEP.BAK", {"A+B.BAK"}},
    {{"Caf\xc3\xa9.bak"}, "*.BAK", "KEEP.BAK", {"Caf\xc3\xa9.bak"}},
    {{"Old Backups.bak/"}, "*.BAK", "KEEP.BAK", {"Old Backups.bak"}},
    {{"x.bak", "X.BAK"}, "*.BAK", "KEEP.BAK", {"x.bak", "X.BAK"}},
    {{"long name.txt", "LONGFILENAME", ".hidden", "nul.txt"}, "*.BAK", "KEEP.BAK", {}},
    {{"A.B+K"}, "*.BAK", "KEEP.BAK", {"A.B+K"}},
    {{"long name.txt"}, "*.T?T", "KEEP.TXT", {"long name.txt"}},
    {{"ABCDEFGHIJ.GAM"}, "SAVE?.*", "SAVE1.GAM", {"ABCDEFGHIJ.GAM"}},
    {{"LONGFILENAME", "long name.txt"}, "*", "KEEP", {"LONGFILENAME"}},
    {{".hidden"}, "*.", "KEEP", {".hidden"}},
    {{"A.B+K"}, "*.B_K", "KEEP.B_K", {"A.B+K"}},
    // DOSBox's DEL *.BAK deletes a link to a file and a pipe; the listing names neither.
    {{"LINK.BAK@", "PIPE.BAK|"}, "*.BAK", "KEEP.BAK", {"LINK.BAK", "PIPE.BAK"}},
    {{"LINK.TXT@", "PIPE.TXT|"}, "*.BAK", "KEEP.BAK", {}},
    {{"long name.txt", "nul"}, "", "KEEP.BAK", {"long name.txt", "nul"}},
};

// DOSBox shows every entry, by a short name it makes up where DOS cannot hold the host's (X.BAKK as
// X~1.BAK, long name.bak as LONGNA~1.BAK), and a DOS wildcard matches those names: a batch line
// for WORK would reach an entry the listing does not name. So WORK goes, with a note naming each
// such entry its words' pattern may match, as DOS would show it: any base name, the extension the
// first three characters after the last dot, spaces taken out. The folder in it is listed still.
TEST_F(Velglist, LeavesOutFoldersAWildcardMayReachUnnamedEntriesOf)
{
    for (const UnnamedEntries &c : unnamedentrycases) {
        SCOPED_TRACE(c.entries.front() + " " + c.pattern);
        make({"WORK/", "WORK/" + c.keep, "WORK/SUB/", "WORK/SUB/" + c.keep});
        for (const std::string &entry : c.entries) {
            const std::string name = at("WORK/" + entry.substr(0, entry.size() - 1));
            if (entry.back() == '@')
                ASSERT_EQ(symlink(c.keep.c_str(), name.c_str()), 0) << entry;
            else if (entry.back() == '|')
                ASSERT_EQ(mkfifo(name.c_str(), 0644), 0) << entry;
            else
                make({"WORK/" + entry});
        }
        const std::string pattern = c.pattern.empty() ? "a wildcard" : c.pattern;
        std::string err;
        for (const std::string &name : c.named)
            err += unnamednote(at("WORK"), name, pattern);
        if (!c.named.empty())
            err += hidingsummary(1);
        for (const std::string &entry : c.entries)
            if (entry.back() == '/')
                err += "Note: Left out " + at("WORK/" + entry.substr(0, entry.size() - 1)) +
                       ": a space in the name.\n" + passedsummary(1);
        std::string out = c.pattern.empty() ? "Directory C:\\\r\n" : "";
        if (c.named.empty())
            out += "Directory C:\\WORK\r\n      C:\\WORK\\" + c.keep + "\r\n";
        out += "Directory C:\\WORK\\SUB\r\n      C:\\WORK\\SUB\\" + c.keep + "\r\n";
        const Result r = list({}, Stdout::file, c.pattern.empty() ? Words{} : Words{c.pattern});
        EXPECT_EQ(r.out, out);
        EXPECT_EQ(sortedlines(r.err), sortedlines(err));
        EXPECT_EQ(r.status, err.empty() ? 0 : 1);
        ASSERT_EQ(std::system(("find '" + root + "' -mindepth 1 -delete").c_str()), 0);
    }
}

// A host name reaches the error stream with its control bytes escaped: an ESC would reach the
// terminal, and a line feed would start a line of its own, in `velglist > velgarin.txt 2>&1` a
// record of the listing.
TEST_F(Velglist, ControlBytesInNamesAreEscaped)
{
    make({"F/", "F/A\x1b[31mB/", "F/X\nDirectory C:\\DOS\n/", "F/X\nDirectory C:\\DOS\n/SUB/",
          "F/DEL\x7f"});
    const Result r = list();
    std::string err = passedsummary(2) + hidingsummary(1);
    for (const char *name : {"A\\x1B[31mB", "X\\x0ADirectory C:\\DOS\\x0A", "DEL\\x7F"})
        err += unnamednote(at("F"), name);
    for (const char *name : {"A\\x1B[31mB", "X\\x0ADirectory C:\\DOS\\x0A"})
        err += "Note: Left out " + at("F/") + name + ": a character DOS does not allow in names.\n";
    EXPECT_EQ(sortedlines(r.err), sortedlines(err));
    EXPECT_EQ(r.status, 1);
    writefile(at("velgarin.txt"), r.out + r.err);
    run({"cd", "ALLPATHS"});
    EXPECT_EQ(batch(), "CD C:\\ \r\n") << "no record but the root's";
}

// A folder swapped for a link after its entry was read is not followed: each folder is opened by
// its name in the folder above. The run stops on a full console pipe after the root's entries
// were read, before it goes into the folders.
TEST_F(Velglist, AFolderSwappedForALinkIsNotFollowed)
{
    make({"SUB/", "SUB/INNER/"});
    for (int i = 0; i < 20000; ++i)
        writefile(at("F" + std::to_string(i) + ".TXT"), "");
    const std::string outside = files + "/outside";
    ASSERT_EQ(mkdir(outside.c_str(), 0700), 0);
    ASSERT_EQ(mkdir((outside + "/SECRET").c_str(), 0700), 0);
    Options options;
    options.program = VELGLIST_BINARY;
    options.stdoutmode = Stdout::pipe;
    Child child = start({}, options);
    pollfd echo{child.out, POLLIN, 0};
    ASSERT_EQ(poll(&echo, 1, 10000), 1) << "velglist wrote nothing";
    ASSERT_EQ(rename(at("SUB").c_str(), (files + "/moved").c_str()), 0);
    ASSERT_EQ(symlink(outside.c_str(), at("SUB").c_str()), 0);
    const Result r = finish(child);
    EXPECT_EQ(r.out.find("SECRET"), std::string::npos);
    EXPECT_EQ(r.out.find("INNER"), std::string::npos);
    EXPECT_EQ(r.err, "Error: Left out " + at("SUB") + ": a symbolic link, not followed!\n");
    EXPECT_EQ(r.status, 1);
}

// Trees with names of the form an emulator makes up, beside names it shortens or not.
struct ShortNames {
    const char *name;
    std::vector<std::string> tree;
    std::string out;
    std::vector<std::pair<std::string, std::string>> left;    // host path, why
    std::vector<std::pair<std::string, std::string>> unnamed; // host folder, entry in it
};

const std::string givenname = "a name DOSBox may give to another entry";

const ShortNames shortnamecases[] = {
    {"a real PROGRA~1 beside Program Files",
     {"PROGRA~1/", "PROGRA~1/B.BAK", "Program Files/", "Program Files/A.BAK", "DOS/"},
     "Directory C:\\DOS\r\n",
     {{"Program Files", "a space in the name"}, {"PROGRA~1", givenname}},
     {{"", "Program Files"}, {"", "PROGRA~1"}}},
    {"MYDOCS~1 made before my docs",
     {"MYDOCS~1/", "my docs/"},
     "",
     {{"my docs", "a space in the name"}, {"MYDOCS~1", givenname}},
     {{"", "my docs"}, {"", "MYDOCS~1"}}},
    {"my docs made before MYDOCS~1",
     {"my docs/", "MYDOCS~1/"},
     "",
     {{"my docs", "a space in the name"}, {"MYDOCS~1", givenname}},
     {{"", "my docs"}, {"", "MYDOCS~1"}}},
    {"GAME~1 with no long name beside it",
     {"GAME~1/", "GAME~1/X.TXT", "Z~1.TXT"},
     "Directory C:\\\r\n      C:\\Z~1.TXT\r\nDirectory C:\\GAME~1\r\n"
     "      C:\\GAME~1\\X.TXT\r\n",
     {},
     {}},
    {"a file X~1.TXT beside a long file name",
     {"X~1.TXT", "long file name.txt", "A.TXT", "SUB/"},
     "Directory C:\\SUB\r\n",
     {},
     {{"", "X~1.TXT"}, {"", "long file name.txt"}}},
    {"only in the folder that holds the long name",
     {"GAMES/", "GAMES/GAME~1/", "GAMES/Long Game/", "GAME~1/"},
     "Directory C:\\\r\nDirectory C:\\GAME~1\r\n",
     {{"GAMES/Long Game", "a space in the name"}, {"GAMES/GAME~1", givenname}},
     {{"GAMES", "Long Game"}, {"GAMES", "GAME~1"}}},
    {"the forms of made-up names, and names of other forms",
     {"Long Name/", "~1/", "QQ~1~2/", "AB~12.X/", "ABCDE~99/", "A~B/", "X~/", "X~0/", "X~01/",
      "X~1A/", "X.~1/"},
     "Directory C:\\A~B\r\nDirectory C:\\X.~1\r\n"
     "Directory C:\\X~\r\nDirectory C:\\X~0\r\nDirectory C:\\X~01\r\n"
     "Directory C:\\X~1A\r\n",
     {{"Long Name", "a space in the name"},
      {"~1", givenname},
      {"QQ~1~2", givenname},
      {"AB~12.X", givenname},
      {"ABCDE~99", givenname}},
     {{"", "Long Name"}, {"", "~1"}, {"", "QQ~1~2"}, {"", "AB~12.X"}, {"", "ABCDE~99"}}},
    // DOSBox shows one of the twins by a made-up name.
    {"beside names that differ only in case",
     {"x.txt", "X.TXT", "ABC~1/"},
     "",
     {{"ABC~1", givenname}},
     {{"", "x.txt"}, {"", "X.TXT"}, {"", "ABC~1"}}},
};

// An emulator shows a name DOS cannot hold by a short name it makes up, NAME~1, numbered in the
// order it reads the host's folder: a real PROGRA~1 beside Program Files may be shown as PROGRA~2
// while Program Files is PROGRA~1, so a batch file would clean the folder that was left out. Such
// a name goes wherever its folder holds a name an emulator would shorten, and so does that folder,
// where a wildcard may match them.
TEST_F(Velglist, LeavesOutShortNamesAnEmulatorMayGiveAway)
{
    for (const ShortNames &c : shortnamecases) {
        SCOPED_TRACE(c.name);
        make(c.tree);
        std::string err;
        for (const auto &[path, why] : c.left)
            err += "Note: Left out " + at(path) + ": " + why + ".\n";
        if (!c.left.empty())
            err += passedsummary(c.left.size());
        for (const auto &[folder, name] : c.unnamed)
            err += unnamednote(folder.empty() ? root : at(folder), name);
        if (!c.unnamed.empty())
            err += hidingsummary(1);
        const Result r = list();
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(sortedlines(r.err), sortedlines(err));
        EXPECT_EQ(r.status, err.empty() ? 0 : 1);
        ASSERT_EQ(std::system(("find '" + root + "' -mindepth 1 -delete").c_str()), 0);
    }
}

// The names an emulator shortens, each a file in F beside ABC~1: every name DOS would not show as
// it is, but for a device's name, which DOS finds as the device. DOSBox's wildcards reach each
// (a device's name too: DEL *.* deletes a host file nul), so F goes, for the name.
TEST_F(Velglist, NamesAnEmulatorShortens)
{
    for (const ShortenedName &c : shortenednames) {
        SCOPED_TRACE(c.name);
        make({"F/", "F/" + std::string(c.name), "F/ABC~1/"});
        const Result r = list();
        EXPECT_EQ(r.out, c.shortened ? "Directory C:\\\r\n"
                                     : "Directory C:\\\r\nDirectory C:\\F\\ABC~1\r\n");
        std::string err = unnamednote(at("F"), c.name);
        if (c.shortened)
            err += unnamednote(at("F"), "ABC~1") + "Note: Left out " + at("F/ABC~1") +
                   ": a name DOSBox may give to another entry.\n" + passedsummary(1);
        err += hidingsummary(1);
        EXPECT_EQ(sortedlines(r.err), sortedlines(err));
        EXPECT_EQ(r.status, 1);
        ASSERT_EQ(std::system(("find '" + root + "' -mindepth 1 -delete").c_str()), 0);
    }
    // A link is shown too, by a name the emulator makes up for it.
    make({"F/", "F/ABC~1/"});
    ASSERT_EQ(symlink("ABC~1", at("F/Long Link").c_str()), 0);
    const Result r = list();
    EXPECT_EQ(r.out, "Directory C:\\\r\n");
    EXPECT_EQ(sortedlines(r.err),
              sortedlines("Error: Left out " + at("F/Long Link") +
                          ": a symbolic link, not followed!\n" + unnamednote(at("F"), "Long Link") +
                          unnamednote(at("F"), "ABC~1") + "Note: Left out " + at("F/ABC~1") +
                          ": a name DOSBox may give to another entry.\n" + passedsummary(1) +
                          hidingsummary(1)));
}

TEST_F(Velglist, FollowsNoSymbolicLink)
{
    make({"GAMES/", "GAMES/DOOM.EXE", "AUTOEXEC.BAT"});
    ASSERT_EQ(symlink("GAMES", at("LINK").c_str()), 0);
    ASSERT_EQ(symlink("AUTOEXEC.BAT", at("FILE.LNK").c_str()), 0);
    ASSERT_EQ(symlink("/nowhere", at("BROKEN").c_str()), 0);
    const Result r = list();
    // DOSBox shows the links that lead somewhere, and a wildcard there matches them: the root goes.
    EXPECT_EQ(r.out, "Directory C:\\GAMES\r\n"
                     "      C:\\GAMES\\DOOM.EXE\r\n");
    EXPECT_EQ(sortedlines(r.err),
              sortedlines("Error: Left out " + at("LINK") + ": a symbolic link, not followed!\n" +
                          unnamednote(root, "LINK") + unnamednote(root, "FILE.LNK") +
                          unnamednote(root, "BROKEN") + hidingsummary(1)));
    EXPECT_EQ(r.status, 1);
}

// DOS paths have at most 64 characters after the drive: C:\ and seven folders of eight fill 65.
TEST_F(Velglist, LeavesOutFoldersDeeperThanDosReaches)
{
    std::string path;
    for (int level = 0; level < 9; ++level) {
        path += "ABCDEFGH/";
        make({path});
    }
    const std::string deepest = root + "/" + path.substr(0, 8 * 9 - 1);
    const Result r = list();
    std::string expected = "Directory C:\\\r\n", dos = "C:";
    for (int level = 0; level < 7; ++level) {
        dos += "\\ABCDEFGH";
        expected += "Directory " + dos + "\r\n";
    }
    EXPECT_EQ(r.out, expected);
    EXPECT_EQ(r.err, "Error: Left out " + deepest + ": a path longer than DOS allows!\n");
    EXPECT_EQ(r.status, 1);
}

TEST_F(Velglist, FoldersThatCannotBeRead)
{
    make({"GAMES/", "GAMES/DOOM/", "GAMES/KEEN/", "GAMES/FILE.TXT", "DOS/", "DOS/EDIT.COM"});
    Result r = list({"VELGARIN_FAULT_OPENDIR=GAMES"});
    EXPECT_EQ(r.out, "Directory C:\\\r\nDirectory C:\\DOS\r\n      C:\\DOS\\EDIT.COM\r\n");
    EXPECT_EQ(r.err, "Error: Left out " + at("GAMES") + ": permission denied!\n");
    EXPECT_EQ(r.status, 1);

    // A folder whose reading fails part way is listed with what was read, and said to be short.
    r = list({"VELGARIN_FAULT_READDIR=GAMES"});
    EXPECT_EQ(r.out.rfind("Directory C:\\\r\nDirectory C:\\DOS\r\n      C:\\DOS\\EDIT.COM\r\n"
                          "Directory C:\\GAMES\r\n",
                          0),
              0u)
        << r.out;
    EXPECT_EQ(r.err, "Error: Left out " + at("GAMES") + ": Input/output error!\n");
    EXPECT_EQ(r.status, 1);
}

TEST_F(Velglist, ARootThatCannotBeRead)
{
    Result r = list({"VELGARIN_FAULT_OPENDIR=" + root.substr(root.rfind('/') + 1)});
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "Error: Cannot read the drive root " + root + ": permission denied!\n");
    EXPECT_EQ(r.status, 2);

    ASSERT_EQ(rmdir(root.c_str()), 0);
    r = list();
    ASSERT_EQ(mkdir(root.c_str(), 0700), 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "Error: Cannot read the drive root " + root + ": no such file!\n");
    EXPECT_EQ(r.status, 2);
}

TEST_F(Velglist, AListingThatCannotBeWrittenFails)
{
    make({"DOS/"});
    for (const Stdout mode : {Stdout::closed, Stdout::brokenpipe}) {
        const Result r = list({}, mode);
        EXPECT_EQ(r.err, "Error: Cannot write the listing!\n");
        EXPECT_EQ(r.status, 2);
    }
}

TEST_F(Velglist, HelpVersionAndStrayWords)
{
    Options options;
    options.program = VELGLIST_BINARY;
    Result r;
    for (const char *word : {"--help", "/?"}) {
        r = run({word}, options);
        EXPECT_EQ(r.out.rfind("Usage: velglist [FOLDER] [PATTERN] > velgarin.txt\n", 0), 0u)
            << word << r.out;
        EXPECT_LE(widestline(r.out), 79u) << word << r.out;
        EXPECT_EQ(r.status, 0) << word;
    }
    r = run({"--version"}, options);
    EXPECT_EQ(r.out, "velglist " VELGARIN_VERSION "\n");
    EXPECT_EQ(r.status, 0);
}

// The listing of GAMES in the tree the test makes, and of its .BAK files.
const std::string gameslisting = "Directory C:\\GAMES\r\n"
                                 "      C:\\GAMES\\A.BAK\r\n"
                                 "      C:\\GAMES\\KEEP.TXT\r\n"
                                 "Directory C:\\GAMES\\DOOM\r\n"
                                 "      C:\\GAMES\\DOOM\\B.BAK\r\n"
                                 "Directory C:\\GAMES\\KEEN\r\n"
                                 "Directory C:\\GAMES\\KEEN\\OLD\r\n"
                                 "      C:\\GAMES\\KEEN\\OLD\\C.BAK\r\n";
const std::string gamesbaklisting = "Directory C:\\GAMES\r\n"
                                    "      C:\\GAMES\\A.BAK\r\n"
                                    "Directory C:\\GAMES\\DOOM\r\n"
                                    "      C:\\GAMES\\DOOM\\B.BAK\r\n"
                                    "Directory C:\\GAMES\\KEEN\\OLD\r\n"
                                    "      C:\\GAMES\\KEEN\\OLD\\C.BAK\r\n";

// A folder to start from, a pattern a folder must hold a matching file of, or both, in either
// order: the listing of the start folder and the folders below it that hold a match, each with its
// matching files. Above the start folder nothing is said of what DOS would not show.
TEST_F(Velglist, ListsFromAFolderTheFoldersWithFilesThatMatch)
{
    make({"ROOT.BAK", "README.TXT", "GAMES/", "GAMES/A.BAK", "GAMES/KEEP.TXT", "GAMES/Doom/",
          "GAMES/Doom/b.bak", "GAMES/KEEN/", "GAMES/KEEN/OLD/", "GAMES/KEEN/OLD/C.BAK", "WORK/",
          "WORK/SAVE.GAM", "WORK/SAVE1.GAM", "WORK/SAVE12.GAM", "My Docs/", "My Docs/D.BAK"});
    const std::string mydocs =
        "Note: Left out " + at("My Docs") + ": a space in the name.\n" + passedsummary(1);
    // A pattern that may match My Docs as DOS shows it (MYDOCS~1) leaves out the root too.
    const auto rootmydocs = [&](const std::string &pattern) {
        return unnamednote(root, "My Docs", pattern) + mydocs + hidingsummary(1);
    };
    const struct {
        std::vector<std::string> words;
        std::string out, err;
    } cases[] = {
        {{"\\GAMES"}, gameslisting, ""},
        {{"C:\\games\\"}, gameslisting, ""},
        {{"c:\\GAMES"}, gameslisting, ""},
        {{"\\GAMES\\KEEN\\OLD"},
         "Directory C:\\GAMES\\KEEN\\OLD\r\n      C:\\GAMES\\KEEN\\OLD\\C.BAK\r\n",
         ""},
        {{"*.BAK"}, "Directory C:\\\r\n      C:\\ROOT.BAK\r\n" + gamesbaklisting, mydocs},
        {{"\\GAMES", "*.bak"}, gamesbaklisting, ""},
        {{"*.BAK", "\\GAMES"}, gamesbaklisting, ""},
        {{"C:\\", "SAVE?.*"},
         "Directory C:\\WORK\r\n      C:\\WORK\\SAVE.GAM\r\n      C:\\WORK\\SAVE1.GAM\r\n",
         rootmydocs("SAVE?.*")},
        // A pattern that matches no file says so, as the batch file would have no line.
        {{"\\", "*."},
         "",
         rootmydocs("*.") +
             "Note: No file from C:\\ on matches *. outside the folders left out: nothing "
             "listed.\n"},
        {{"\\GAMES", "*.ZIP"},
         "",
         "Note: No file from C:\\GAMES on matches *.ZIP: nothing listed.\n"},
        {{"\\GAMES\\KEEN", "K*.*"},
         "",
         "Note: No file from C:\\GAMES\\KEEN on matches K*.*: nothing listed.\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.words.front());
        const Result r = list({}, Stdout::file, c.words);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.status, c.err.empty() ? 0 : 1);
    }
    // The root as the folder is the whole drive, as no words are.
    const Result whole = list();
    for (const char *root : {"\\", "C:\\"}) {
        const Result r = list({}, Stdout::file, {root});
        EXPECT_EQ(r.out, whole.out) << root;
        EXPECT_EQ(r.err, whole.err) << root;
        EXPECT_EQ(r.status, whole.status) << root;
    }
}

// Words velglist refuses, and what it says of each after "Error: ".
struct RefusedWords {
    std::vector<std::string> words;
    std::string err;
};

const RefusedWords refusedwordcases[] = {
    {{"\\GAMES", "C:\\"}, "Two folders given, \\GAMES and C:\\; see velglist --help"},
    {{"*.BAK", "*.TXT"}, "Two patterns given, *.BAK and *.TXT; see velglist --help"},
    {{"\\NOPE"}, "Cannot list the folder \\NOPE: no such folder"},
    {{"\\GAMES\\NOPE", "*.BAK"}, "Cannot list the folder \\GAMES\\NOPE: no such folder"},
    {{"\\GAMES\\KEEP.TXT"}, "Cannot list the folder \\GAMES\\KEEP.TXT: no such folder"},
    {{"\\LINK"}, "Cannot list the folder \\LINK: a symbolic link, not followed"},
    {{"\\TWIN"}, "Cannot list the folder \\TWIN: another name differs from it only in case"},
    {{"D:\\GAMES"}, "Cannot list the folder D:\\GAMES: no such drive"},
    {{"GAMES\\"}, "Cannot list the folder GAMES\\: not a path from the root, as \\GAMES"},
    {{"C:GAMES"}, "Cannot list the folder C:GAMES: not a path from the root, as \\GAMES"},
    {{"\\\\GAMES"}, "Cannot list the folder \\\\GAMES: two backslashes in a row"},
    {{"\\MY DOCS"}, "Cannot list the folder \\MY DOCS: a space in the name"},
    {{"\\A:B"}, "Cannot list the folder \\A:B: a character DOS does not allow in names"},
    {{"*.BAKX"}, "DOS takes no pattern *.BAKX: not an 8.3 DOS name"},
    {{"A.B.C", "\\GAMES"}, "DOS takes no pattern A.B.C: not an 8.3 DOS name"},
    {{"A/B"}, "DOS takes no pattern A/B: a character DOS does not allow in names"},
    // A folder written with slashes gets DOS's way of writing it.
    {{"/GAMES"},
     "DOS takes no pattern /GAMES: a character DOS does not allow in names; DOS writes the "
     "folder \\GAMES"},
    {{"/GAMES/DOOM", "*.BAK"},
     "Two patterns given, /GAMES/DOOM and *.BAK; DOS writes the folder \\GAMES\\DOOM; see "
     "velglist --help"},
    {{"/GAMES/DOOM"},
     "DOS takes no pattern /GAMES/DOOM: a character DOS does not allow in names; DOS writes "
     "the folder \\GAMES\\DOOM"},
    {{"/"},
     "DOS takes no pattern /: a character DOS does not allow in names; DOS writes the "
     "folder \\"},
    {{"C:/GAMES"},
     "Cannot list the folder C:/GAMES: not a path from the root, as \\GAMES; "
     "DOS writes the folder C:\\GAMES"},
    {{"\\GAMES/DOOM"},
     "Cannot list the folder \\GAMES/DOOM: a character DOS does not allow "
     "in names; DOS writes the folder \\GAMES\\DOOM"},
    {{"/MY DOCS"}, "DOS takes no pattern /MY DOCS: a character DOS does not allow in names"},
    {{"NUL.*"}, "DOS takes no pattern NUL.*: the name of a DOS device"},
    {{""}, "DOS takes no pattern : an empty name"},
};

// Words DOS would not take, or a folder velglist cannot start from, write no listing.
TEST_F(Velglist, RefusesTheWordsItCannotTake)
{
    make({"GAMES/", "GAMES/A.BAK", "GAMES/KEEP.TXT", "Twin/", "TWIN/"});
    ASSERT_EQ(symlink("GAMES", at("LINK").c_str()), 0);
    for (const RefusedWords &c : refusedwordcases) {
        SCOPED_TRACE(c.words.front());
        const Result r = list({}, Stdout::file, c.words);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "Error: " + c.err + "!\n");
        EXPECT_EQ(r.status, 2);
    }
    // A start folder that cannot be read, and one missing from a folder read only in part.
    Result r = list({"VELGARIN_FAULT_OPENDIR=GAMES"}, Stdout::file, {"\\GAMES", "*.BAK"});
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "Error: Cannot list the folder \\GAMES: permission denied!\n");
    EXPECT_EQ(r.status, 2);
    r = list({"VELGARIN_FAULT_READDIR=" + root.substr(root.rfind('/') + 1)}, Stdout::file,
             {"\\NOPE"});
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "Error: Cannot list the folder \\NOPE: Input/output error!\n");
    EXPECT_EQ(r.status, 2);
}

// The whole way on the host: the listing velglist writes is one velgarin reads.
TEST_F(Velglist, VelgarinReadsTheListing)
{
    make({"GAMES/", "GAMES/OLD.BAK", "GAMES/Doom/", "My Docs/", "DOS/", "DOS/X.BAK"});
    const Result listed = list();
    EXPECT_EQ(listed.status, 1);
    writefile(at("velgarin.txt"), listed.out);
    const Result r = run({"del", "ALLPATHS\\*.BAK"});
    // Not the root: in DOS a wildcard there may match My Docs, shown as MYDOCS~1.
    EXPECT_EQ(batch(), "DEL C:\\DOS\\*.BAK \r\n"
                       "DEL C:\\GAMES\\*.BAK \r\n"
                       "DEL C:\\GAMES\\DOOM\\*.BAK \r\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 2);
}

} // namespace
