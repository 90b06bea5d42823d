// Runs the real program in a temporary drive root and compares the batch file, the console, the
// error stream and the exit status with the bytes expected.
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "driveroot.h"

namespace {

using namespace programcheck;

class Program : public DriveRoot {};

TEST_F(Program, WritesTheBatchFileAndEchoesIt)
{
    for (const Golden &c : goldencases()) {
        writefile(at("velgarin.txt"), c.listing);
        const Result r = run(c.args);
        EXPECT_EQ(batch(), c.bat) << c.name;
        EXPECT_EQ(r.out, c.out) << c.name;
        EXPECT_EQ(r.err, c.err) << c.name;
        EXPECT_EQ(r.status, c.status) << c.name;
    }
}

TEST_F(Program, ASoleHelpOrVersionAnswersAndTouchesNoFile)
{
    const struct {
        const char *word;
        std::string out;
    } cases[] = {
        {"--help", "Usage: velgarin WORD...\n"},
        {"--version", "velgarin " VELGARIN_VERSION "\n"},
    };
    for (const auto &c : cases) {
        const Result r = run({c.word});
        EXPECT_EQ(r.out.substr(0, c.out.size()), c.out) << c.word;
        EXPECT_EQ(r.err, "") << c.word;
        EXPECT_EQ(r.status, 0) << c.word;
        EXPECT_FALSE(exists(at("velgarin.bat"))) << c.word;
        EXPECT_FALSE(exists(at("velgarin.tmp"))) << c.word;
    }
    EXPECT_NE(run({"--help"}).out.find("man velgarin"), std::string::npos);
}

TEST_F(Program, SampleListing)
{
    writefile(at("velgarin.txt"), readfile(VELGARIN_SOURCE "/samples/velgarin.txt"));
    const Result r = run({"del", "ALLPATHS\\*.BAK"});
    const std::string expected = readfile(VELGARIN_SOURCE "/tests/golden/sample-del.bat");
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(batch(), expected);
    EXPECT_EQ(r.out, withoutcr(expected));
    EXPECT_EQ(r.status, 2);
}

TEST_F(Program, MissingListingLeavesTheBatchFileAlone)
{
    writefile(at("velgarin.bat"), "OLD\r\n");
    const Result r = run({"del", "ALLPATHS"});
    EXPECT_EQ(r.out, "Error: Cannot open source \\velgarin.txt!\n");
    EXPECT_EQ(r.err, "Error: Cannot open " + at("velgarin.txt") + ": no such file!\n");
    EXPECT_EQ(r.status, 254);
    EXPECT_EQ(batch(), "OLD\r\n");
}

TEST_F(Program, FilesThatCannotBeOpened)
{
    // A folder is never the listing.
    ASSERT_EQ(mkdir(at("velgarin.txt").c_str(), 0700), 0);
    Result r = run({});
    EXPECT_EQ(r.out, "Error: Cannot open source \\velgarin.txt!\n");
    EXPECT_EQ(r.err, "Error: Cannot open " + at("velgarin.txt") + ": a folder!\n");
    EXPECT_EQ(r.status, 254);
    ASSERT_EQ(rmdir(at("velgarin.txt").c_str()), 0);

    const std::string destinationerror = "Error: Cannot open destination \\velgarin.bat!\n";
    writefile(at("velgarin.txt"), "Directory C:\\");
    ASSERT_EQ(mkdir(at("VELGARIN.BAT").c_str(), 0700), 0);
    r = run({});
    EXPECT_EQ(r.out, destinationerror);
    EXPECT_EQ(r.err, "Error: Cannot open " + at("VELGARIN.BAT") + ": a folder!\n");
    EXPECT_EQ(r.status, 254);
    EXPECT_FALSE(exists(at("velgarin.bat"))) << "a folder of that name is the batch file";
    EXPECT_FALSE(exists(at("velgarin.tmp")));
    ASSERT_EQ(rmdir(at("VELGARIN.BAT").c_str()), 0);

    // Read-only, even for root.
    writefile(at("velgarin.bat"), "KEEP\r\n");
    ASSERT_EQ(chmod(at("velgarin.bat").c_str(), 0444), 0);
    r = run({});
    EXPECT_EQ(r.out, destinationerror);
    EXPECT_EQ(r.err, "Error: Cannot open " + at("velgarin.bat") + ": read-only!\n");
    EXPECT_EQ(r.status, 254);
    EXPECT_EQ(batch(), "KEEP\r\n");
    EXPECT_FALSE(exists(at("velgarin.tmp")));
}

TEST_F(Program, NamesMatchRegardlessOfCase)
{
    writefile(at("VELGARIN.TXT"), "Directory C:\\DOS");
    writefile(at("Velgarin.Bat"), "OLD CONTENT THAT IS LONGER\r\n");
    const Result r = run({"cd", "ALLPATHS"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(readfile(at("Velgarin.Bat")), "CD C:\\DOS \r\n");
    EXPECT_FALSE(exists(at("velgarin.bat")));

    // Of several spellings, the exact one is the file.
    writefile(at("velgarin.txt"), "Directory C:\\GAMES");
    writefile(at("velgarin.bat"), "OLD\r\n");
    EXPECT_EQ(run({"cd", "ALLPATHS"}).status, 2);
    EXPECT_EQ(batch(), "CD C:\\GAMES \r\n");
    EXPECT_EQ(readfile(at("Velgarin.Bat")), "CD C:\\DOS \r\n");
    ASSERT_EQ(unlink(at("velgarin.txt").c_str()), 0);
    ASSERT_EQ(unlink(at("velgarin.bat").c_str()), 0);

    ASSERT_EQ(unlink(at("Velgarin.Bat").c_str()), 0);
    for (Root root : {Root::unset, Root::empty}) {
        EXPECT_EQ(run({"cd", "ALLPATHS"}, {Stdout::file, -1, root}).status, 2)
            << "the working directory is the drive root";
        EXPECT_EQ(batch(), "CD C:\\DOS \r\n") << "a new batch file is created in lower case";
        ASSERT_EQ(unlink(at("velgarin.bat").c_str()), 0);
    }
}

TEST_F(Program, TheConsoleNeverCostsTheBatchFileALine)
{
    writefile(at("velgarin.txt"), manyrecords(20000));
    for (Stdout mode : {Stdout::closed, Stdout::brokenpipe}) {
        const Result r = run({"del", "ALLPATHS\\*.BAK"}, {mode});
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(batch(), expectedlines(20000));
    }
}

TEST_F(Program, WriteErrorsAreNoticedAndLeaveWholeLines)
{
    // Some 1.2 MB of batch file: several of the program's writes.
    const int records = 50000;
    writefile(at("velgarin.txt"), manyrecords(records));
    const std::string message = "Error: Cannot write destination \\velgarin.bat!\n";

    // Room for the message on the error stream, and not for the first write of the batch file.
    // The console is a pipe, which no file-size limit reaches.
    Result r = run({"del", "ALLPATHS\\*.BAK"}, {Stdout::pipe, 4096});
    EXPECT_EQ(r.err, message);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, withoutcr(expectedlines(records))) << "the console still shows every line";
    EXPECT_EQ(batch(), "");

    // The disk fills up in the middle of a write; a file-size limit is what fills it, and it
    // must not end the run.
    const long long limit = 700000;
    r = run({"del", "ALLPATHS\\*.BAK"}, {Stdout::file, limit});
    EXPECT_EQ(r.err, message);
    EXPECT_EQ(r.status, 1);
    const std::string written = batch();
    const std::string all = expectedlines(records);
    EXPECT_LE(written.size(), static_cast<std::size_t>(limit));
    EXPECT_EQ(written, all.substr(0, written.size()));
    ASSERT_GE(written.size(), 2u);
    EXPECT_EQ(written.substr(written.size() - 2), "\r\n") << "no cut line at the end";
    EXPECT_FALSE(exists(at("velgarin.tmp")));
}

TEST_F(Program, ReadErrorEndsTheListing)
{
    // Reading the start of a process's own memory fails with an I/O error.
    ASSERT_EQ(symlink("/proc/self/mem", at("velgarin.txt").c_str()), 0);
    const Result r = run({"del", "ALLPATHS"});
    EXPECT_EQ(r.err, "Error: Cannot read source \\velgarin.txt!\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(batch(), "");
}

TEST_F(Program, FailuresOfTheListingAreReported)
{
    const std::string listing = "Directory C:\\DOS Directory C:\\GAMES\\SAVES\r\n";
    const std::string readerror = "Error: Cannot read source \\velgarin.txt!\n";
    struct Case {
        const char *name;
        std::string fault;
        std::string bat, err;
    } cases[] = {
        {"read error right after the root's path", "VELGARIN_FAULT_READ=31", "CD C:\\DOS \r\n",
         "Error: Record 2 has no path!\n" + readerror},
        {"read error inside a path", "VELGARIN_FAULT_READ=37", "CD C:\\DOS \r\n",
         "Error: Record 2 has no path!\n" + readerror},
        {"read error inside the keyword", "VELGARIN_FAULT_READ=22", "CD C:\\DOS \r\n", readerror},
        {"the listing does not close", "VELGARIN_FAULT_CLOSE=1",
         "CD C:\\DOS \r\nCD C:\\GAMES\\SAVES \r\n", "Error: Cannot close source \\velgarin.txt!\n"},
    };
    writefile(at("velgarin.txt"), listing);
    for (const Case &c : cases) {
        const Result r = run({"cd", "ALLPATHS"}, {Stdout::file, -1, Root::variable, {c.fault}});
        EXPECT_EQ(batch(), c.bat) << c.name;
        EXPECT_EQ(r.out, withoutcr(c.bat)) << c.name;
        EXPECT_EQ(r.err, c.err) << c.name;
        EXPECT_EQ(r.status, 1) << c.name;
    }
}

TEST_F(Program, WithoutStandardStreamsNothingIsTouched)
{
    writefile(at("velgarin.txt"), "Directory C:\\DOS");
    const Result r = run({"cd", "ALLPATHS"},
                         {Stdout::allclosed, -1, Root::variable, {"VELGARIN_FAULT_DEVNULL=1"}});
    EXPECT_EQ(r.status, 0);
    EXPECT_FALSE(exists(at("velgarin.bat")));
    EXPECT_FALSE(exists(at("velgarin.tmp")));
    EXPECT_EQ(readfile(at("velgarin.txt")), "Directory C:\\DOS");

    // With /dev/null at hand the closed streams are replaced and the run goes on.
    EXPECT_EQ(run({"cd", "ALLPATHS"}, {Stdout::allclosed}).status, 2);
    EXPECT_EQ(batch(), "CD C:\\DOS \r\n");
}

// Waits until a run whose console is a pipe has echoed its first lines: by then it has written
// its first block of the batch file, and it goes no further until the pipe is read.
void waitformidway(const Child &child)
{
    pollfd echo{child.out, POLLIN, 0};
    ASSERT_EQ(poll(&echo, 1, 10000), 1) << "the run echoed nothing";
}

TEST_F(Program, AStoppedRunLeavesTheOldBatchFile)
{
    const int records = 50000;
    writefile(at("velgarin.txt"), manyrecords(records));
    for (int sig : {SIGKILL, SIGTERM, SIGINT}) {
        writefile(at("velgarin.bat"), "OLD\r\n");
        // The console is a pipe nobody reads yet: the run stops there, midway, until it is killed.
        Child child = start({"del", "ALLPATHS\\*.BAK"}, {Stdout::pipe});
        waitformidway(child);
        kill(child.pid, sig);
        const Result r = finish(child);
        EXPECT_EQ(r.status, 1000 + sig);
        EXPECT_EQ(batch(), "OLD\r\n") << "signal " << sig;

        // The next run takes the stale file over.
        EXPECT_EQ(run({"del", "ALLPATHS\\*.BAK"}).status, 2);
        EXPECT_EQ(batch(), expectedlines(records));
        EXPECT_FALSE(exists(at("velgarin.tmp")));
    }
}

TEST_F(Program, ASecondRunRefusesWhileOneWrites)
{
    const int records = 50000;
    writefile(at("velgarin.txt"), manyrecords(records));
    Child first = start({"del", "ALLPATHS\\*.BAK"}, {Stdout::pipe});
    waitformidway(first);
    const Result second = run({"rd", "ALLPATHS"});
    EXPECT_EQ(second.status, 0);
    EXPECT_EQ(second.out, "");
    EXPECT_EQ(second.err,
              "Error: Cannot open " + at("velgarin.bat") + ": another run is writing it!\n");
    const Result r = finish(first);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(batch(), expectedlines(records));
}

TEST_F(Program, TheBatchFileIsAlwaysARegularFileInTheRoot)
{
    const std::string listing = "Directory C:\\DOS Directory C:\\$(touch${IFS}PWNED)\r\n";
    const std::string lines = "CD C:\\DOS \r\nCD C:\\$(touch${IFS}PWNED) \r\n";
    const std::string outside = files + "/profile";
    struct Case {
        const char *name;
        std::function<int()> prepare; // 0 when done
        Stdout stdoutmode;
    } cases[] = {
        {"a link out of the root",
         [&] { return symlink(outside.c_str(), at("velgarin.bat").c_str()); }, Stdout::file},
        {"a link to a device", [&] { return symlink("/dev/null", at("velgarin.bat").c_str()); },
         Stdout::file},
        {"a dangling link", [&] { return symlink("nowhere/x", at("velgarin.bat").c_str()); },
         Stdout::file},
        {"a link in the temporary file's place",
         [&] { return symlink(outside.c_str(), at("velgarin.tmp").c_str()); }, Stdout::file},
        {"a hard link in the temporary file's place",
         [&] { return link(outside.c_str(), at("velgarin.tmp").c_str()); }, Stdout::file},
        {"the listing hard-linked as the batch file",
         [&] { return link(at("velgarin.txt").c_str(), at("velgarin.bat").c_str()); },
         Stdout::file},
        {"the console is the batch file", [] { return 0; }, Stdout::batch},
        {"the console is appended to the batch file",
         [&] {
             writefile(at("velgarin.bat"), "OLD\r\n");
             return 0;
         },
         Stdout::batchappend},
    };
    for (const Case &c : cases) {
        writefile(outside, "KEEP\n");
        writefile(at("velgarin.txt"), listing);
        unlink(at("velgarin.bat").c_str());
        unlink(at("velgarin.tmp").c_str());
        ASSERT_EQ(c.prepare(), 0) << c.name;
        const Result r = run({"cd", "ALLPATHS"}, {c.stdoutmode});
        EXPECT_EQ(r.status, 2) << c.name;
        EXPECT_EQ(r.err, "") << c.name;
        EXPECT_EQ(batch(), lines) << c.name;
        struct stat st;
        ASSERT_EQ(lstat(at("velgarin.bat").c_str(), &st), 0) << c.name;
        EXPECT_TRUE(S_ISREG(st.st_mode) && st.st_nlink == 1) << c.name;
        EXPECT_EQ(readfile(outside), "KEEP\n") << c.name;
        EXPECT_EQ(readfile(at("velgarin.txt")), listing) << c.name;
        EXPECT_FALSE(exists(at("velgarin.tmp"))) << c.name;
    }
}

TEST_F(Program, TheNewBatchFileKeepsTheOldOnesPermissions)
{
    writefile(at("velgarin.txt"), "Directory C:\\DOS");
    writefile(at("velgarin.bat"), "OLD\r\n");
    ASSERT_EQ(chmod(at("velgarin.bat").c_str(), 0604), 0);
    EXPECT_EQ(run({"cd", "ALLPATHS"}).status, 2);
    struct stat st;
    ASSERT_EQ(stat(at("velgarin.bat").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0604u);
    EXPECT_EQ(batch(), "CD C:\\DOS \r\n");
}

} // namespace
