// Runs the real velglist on temporary trees and compares the listing, the error stream and the exit
// status with the bytes expected; then velgarin on what it wrote.
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "driveroot.h"

namespace {

using namespace programcheck;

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

    Result list(std::vector<std::string> faults = {}, Stdout stdoutmode = Stdout::file)
    {
        Options options;
        options.program = VELGLIST_BINARY;
        options.faults = std::move(faults);
        options.stdoutmode = stdoutmode;
        return run({}, options);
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

// Each folder DOS would not show by its host name goes, with everything below it; a file goes
// quietly, as it leaves no folder out.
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
        std::string err;
        for (const std::string &name : c.names) {
            make({name + "/", name + "/SUB/", name + "/SUB/FILE.TXT", name + "/FILE.TXT"});
            err += "Error: Left out " + at(name) + ": " + c.why + "!\n";
        }
        make({"My/", "My/FILE.TXT", "long file name.txt", "file.html", "Same.txt", "SAME.TXT"});
        const Result r = list();
        EXPECT_EQ(r.out, "Directory C:\\\r\nDirectory C:\\MY\r\n      C:\\MY\\FILE.TXT\r\n");
        EXPECT_EQ(r.err, err);
        EXPECT_EQ(r.status, 1);
        ASSERT_EQ(std::system(("find '" + root + "' -mindepth 1 -delete").c_str()), 0);
    }
}

TEST_F(Velglist, FollowsNoSymbolicLink)
{
    make({"GAMES/", "GAMES/DOOM.EXE", "AUTOEXEC.BAT"});
    ASSERT_EQ(symlink("GAMES", at("LINK").c_str()), 0);
    ASSERT_EQ(symlink("AUTOEXEC.BAT", at("FILE.LNK").c_str()), 0);
    ASSERT_EQ(symlink("/nowhere", at("BROKEN").c_str()), 0);
    const Result r = list();
    EXPECT_EQ(r.out, "Directory C:\\\r\n"
                     "      C:\\AUTOEXEC.BAT\r\n"
                     "Directory C:\\GAMES\r\n"
                     "      C:\\GAMES\\DOOM.EXE\r\n");
    EXPECT_EQ(r.err, "Error: Left out " + at("LINK") + ": a symbolic link, not followed!\n");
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
        EXPECT_EQ(r.out.rfind("Usage: velglist > velgarin.txt\n", 0), 0u) << word << r.out;
        EXPECT_EQ(r.status, 0) << word;
    }
    r = run({"--version"}, options);
    EXPECT_EQ(r.out, "velglist " VELGARIN_VERSION "\n");
    EXPECT_EQ(r.status, 0);
    r = run({"C:\\"}, options);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "Error: velglist takes no words; see velglist --help!\n");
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
    EXPECT_EQ(batch(), "DEL C:\\*.BAK \r\n"
                       "DEL C:\\DOS\\*.BAK \r\n"
                       "DEL C:\\GAMES\\*.BAK \r\n"
                       "DEL C:\\GAMES\\DOOM\\*.BAK \r\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 2);
}

} // namespace
