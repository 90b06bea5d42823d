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

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "driveroot.h"

namespace {

using namespace programcheck;

class Program : public DriveRoot {
  protected:
    // What a run says that finds the lock taken, by another run or anyone else.
    std::string busy() const
    {
        return "Error: Cannot open " + at("velgarin.bat") +
               ": another process holds the lock on the drive root's folder!\n";
    }

    void writelisting() const { writefile(at("velgarin.txt"), "Directory C:\\\r\n"); }
    // Gives the file `name` the time of its last write `seconds` after 1 January 1970; 0 when done.
    int writtenat(const char *name, time_t seconds) const
    {
        const timespec times[2] = {{seconds, 0}, {seconds, 0}};
        return utimensat(AT_FDCWD, at(name).c_str(), times, 0);
    }

    // A file a run cannot open, and what the run says of it.
    struct Unopenable {
        const char *name;
        std::function<int()> prepare; // 0 when done
        std::string out, file, why;
        const char *bat; // what velgarin.bat holds afterwards; nullptr: there is none
    };
    // Prepares the case, runs the program and clears the drive root again.
    void expectunopenable(const Unopenable &c)
    {
        ASSERT_EQ(c.prepare(), 0) << c.name;
        const Result r = run({"cd", "ALLPATHS"});
        EXPECT_EQ(r.out, c.out) << c.name;
        EXPECT_EQ(r.err, "Error: Cannot open " + at(c.file) + ": " + c.why + "!\n") << c.name;
        EXPECT_EQ(r.status, 254) << c.name;
        if (c.bat) {
            EXPECT_EQ(batch(), c.bat) << c.name;
        } else {
            EXPECT_FALSE(exists(at("velgarin.bat"))) << c.name;
        }
        EXPECT_FALSE(exists(at("velgarin.tmp"))) << c.name;
        ASSERT_EQ(std::system(("find '" + root + "' -mindepth 1 -delete").c_str()), 0);
    }

    // A file found under the temporary name, and the run that meets it.
    struct Stale {
        const char *name;
        mode_t rootmode;
        int runner;         // who runs: -1 the test's own user
        int owner;          // who owns the stale file
        mode_t mode;        // its mode
        bool hadold;        // an old batch file, mode 0644, is there
        bool listinglinked; // the listing is a link to the stale file
        int status;         // 2, or 254 when the stale file cannot be removed
        std::string err;    // beyond the classic line on standard output
    };
    // Removes what the case before left and makes the drive root as `c` has it: its mode and
    // owner, the stale file, the listing and the old batch file.
    void placestale(const Stale &c, const std::string &listing)
    {
        const std::string tmp = at("velgarin.tmp");
        unlink(at("velgarin.bat").c_str());
        unlink(tmp.c_str());
        unlink(at("velgarin.txt").c_str());
        ASSERT_EQ(chmod(root.c_str(), c.rootmode), 0) << c.name;
        const int rootowner = c.runner < 0 || (c.rootmode & 01000) ? 0 : c.runner;
        ASSERT_EQ(chown(root.c_str(), rootowner, c.runner < 0 ? 0 : c.runner), 0) << c.name;
        writefile(tmp, c.listinglinked ? listing : "STALE\r\n");
        ASSERT_EQ(chmod(tmp.c_str(), c.mode), 0);
        if (c.owner >= 0) {
            ASSERT_EQ(chown(tmp.c_str(), c.owner, c.runner >= 0 ? c.runner : c.owner), 0);
        }
        if (c.listinglinked) {
            ASSERT_EQ(symlink("velgarin.tmp", at("velgarin.txt").c_str()), 0);
        } else {
            writefile(at("velgarin.txt"), listing);
        }
        if (c.hadold) {
            writefile(at("velgarin.bat"), "OLD\r\n");
            ASSERT_EQ(chmod(at("velgarin.bat").c_str(), 0644), 0);
            if (c.runner >= 0) {
                ASSERT_EQ(chown(at("velgarin.bat").c_str(), c.runner, c.runner), 0);
            }
        }
    }
};

TEST_F(Program, WritesTheBatchFileAndEchoesIt)
{
    for (const Golden &c : goldencases()) {
        std::remove(at("velgarin.bat").c_str());
        writefile(at("velgarin.txt"), c.listing);
        const Result r = run(c.args);
        EXPECT_EQ(batch(), c.bat) << c.name;
        EXPECT_EQ(r.out, c.out) << c.name;
        EXPECT_EQ(r.err, c.err) << c.name;
        EXPECT_EQ(r.status, c.status) << c.name;
    }
}

// No words, as a bare name typed to run the batch file gives them where it runs the program, would
// replace the batch file with empty lines; a first word of an option with lines no shell runs.
TEST_F(Program, NoWordsOrAFirstWordOfAnOptionIsRefusedAndTouchesNoFile)
{
    writefile(at("velgarin.txt"), "Directory C:\\DOS\r\n");
    for (const std::vector<std::string> &args :
         {std::vector<std::string>{}, {"-h"}, {"--dry-run", "del", "ALLPATHS"}, {"/S", "x"}}) {
        const std::string name = args.empty() ? "no words" : args[0];
        writefile(at("velgarin.bat"), "OLD\r\n");
        const Result r = run(args);
        EXPECT_EQ(r.status, 1) << name;
        EXPECT_EQ(r.out, "") << name;
        EXPECT_NE(r.err.find("\nUsage: velgarin WORD...\n"), std::string::npos) << name;
        EXPECT_EQ(batch(), "OLD\r\n") << name;
        EXPECT_FALSE(exists(at("velgarin.tmp"))) << name;
    }
}

// Only a complete run exits 2 and only a sole help word 0: a run with two faults, which the
// classic count of files closed made 0, is no success to a POSIX shell nor to IF NOT ERRORLEVEL 1.
TEST_F(Program, EveryIncompleteRunExitsOne)
{
    const std::string leftout = "Directory C:\\A|B\r\n";
    const std::string longer = manyrecords(300);
    const struct {
        const char *name;
        std::string listing;
        std::vector<std::string> faults;
        long long filesizelimit;
        const char *bat; // what velgarin.bat holds afterwards
    } cases[] = {
        {"a left-out record and a keyword without a path",
         leftout + "Directory C:\\DOS Directory",
         {},
         -1,
         "CD C:\\DOS \r\n"},
        {"a left-out record and a read error",
         leftout + "Directory C:\\DOS\r\nDirectory C:\\X",
         {"VELGARIN_FAULT_READ=" + std::to_string(leftout.size() + 22)},
         -1,
         "CD C:\\DOS \r\n"},
        {"a left-out record and a listing that does not close",
         leftout + "Directory C:\\DOS\r\n",
         {"VELGARIN_FAULT_CLOSE=1"},
         -1,
         "CD C:\\DOS \r\n"},
        {"a failed write and a keyword without a path", longer + "Directory", {}, 4096, "OLD\r\n"},
    };
    for (const auto &c : cases) {
        writefile(at("velgarin.bat"), "OLD\r\n");
        writefile(at("velgarin.txt"), c.listing);
        const Result r =
            run({"cd", "ALLPATHS"}, {Stdout::pipe, c.filesizelimit, Root::variable, c.faults});
        EXPECT_EQ(r.status, 1) << c.name << "\n" << r.err;
        EXPECT_EQ(batch(), c.bat) << c.name;
        EXPECT_FALSE(exists(at("velgarin.tmp"))) << c.name;
    }
}

TEST_F(Program, ASoleHelpOrVersionAnswersAndTouchesNoFile)
{
    const struct {
        const char *word;
        std::string out;
    } cases[] = {
        {"--help", "Usage: velgarin WORD...\n"},
        {"/?", "Usage: velgarin WORD...\n"},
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
    const std::string help = run({"--help"}).out;
    EXPECT_NE(help.find("man velgarin"), std::string::npos);
    EXPECT_LE(widestline(help), 79u) << help;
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

TEST_F(Program, MissingListingLeavesTheBatchFileAloneAndTellsHowToMakeOne)
{
    writefile(at("velgarin.bat"), "OLD\r\n");
    const struct {
        Root root;
        std::string where, make;
    } cases[] = {
        {Root::variable, at("velgarin.txt"), "velglist > \"$VELGARIN_ROOT/velgarin.txt\""},
        {Root::unset, "./velgarin.txt", "velglist > velgarin.txt, run in the drive's folder"},
    };
    for (const auto &c : cases) {
        const Result r = run({"del", "ALLPATHS"}, {Stdout::file, -1, c.root});
        EXPECT_EQ(r.out, "Error: Cannot open source \\velgarin.txt!\n");
        EXPECT_EQ(r.err, "Error: Cannot open " + c.where +
                             ": no such file!\nMake the listing with: " + c.make + "\n");
        EXPECT_EQ(r.status, 254);
        EXPECT_EQ(batch(), "OLD\r\n");
    }
}

// Each file that cannot be opened is named with why; nothing is written and an old batch file
// stays. First the listing:
TEST_F(Program, AListingThatCannotBeOpened)
{
    const std::string source = "Error: Cannot open source \\velgarin.txt!\n";
    const Unopenable cases[] = {
        {"a folder is never the listing", [&] { return mkdir(at("velgarin.txt").c_str(), 0700); },
         source, "velgarin.txt", "a folder", nullptr},
        // Only a regular file: a FIFO would block the open, a device might never end.
        {"a FIFO is never the listing", [&] { return mkfifo(at("velgarin.txt").c_str(), 0600); },
         source, "velgarin.txt", "a FIFO", nullptr},
        {"a link to an endless device",
         [&] { return symlink("/dev/zero", at("velgarin.txt").c_str()); }, source, "velgarin.txt",
         "a device", nullptr},
        {"a link to an empty device",
         [&] { return symlink("/dev/null", at("velgarin.txt").c_str()); }, source, "velgarin.txt",
         "a device", nullptr},
        // Which of two spellings DOS takes depends on the folder's order: neither is taken. The
        // one written last, as DOSBox and the host in turn write their own, is most likely meant.
        {"two spellings of the listing",
         [&] {
             writelisting();
             writefile(at("VELGARIN.TXT"), "Directory C:\\DOS\r\n");
             return writtenat("velgarin.txt", 1000) | writtenat("VELGARIN.TXT", 2000);
         },
         source, "velgarin.txt",
         "spelt more than one way: VELGARIN.TXT velgarin.txt; VELGARIN.TXT was written last: "
         "remove or rename the other",
         nullptr},
    };
    for (const Unopenable &c : cases)
        ASSERT_NO_FATAL_FAILURE(expectunopenable(c));
}

// Then the batch file.
TEST_F(Program, ABatchFileThatCannotBeOpened)
{
    const std::string destination = "Error: Cannot open destination \\velgarin.bat!\n";
    const Unopenable cases[] = {
        {"three spellings of the batch file",
         [&] {
             writelisting();
             writefile(at("velgarin.bat"), "KEEP\r\n");
             writefile(at("VELGARIN.BAT"), "KEEP TOO\r\n");
             writefile(at("Velgarin.bat"), "KEEP TOO\r\n");
             return writtenat("velgarin.bat", 3000) | writtenat("VELGARIN.BAT", 2000) |
                    writtenat("Velgarin.bat", 2000);
         },
         destination, "velgarin.bat",
         "spelt more than one way: VELGARIN.BAT Velgarin.bat velgarin.bat; velgarin.bat was "
         "written last: remove or rename the others",
         "KEEP\r\n"},
        {"two spellings written at the same time",
         [&] {
             writelisting();
             writefile(at("velgarin.bat"), "KEEP\r\n");
             writefile(at("VELGARIN.BAT"), "KEEP TOO\r\n");
             return writtenat("velgarin.bat", 2000) | writtenat("VELGARIN.BAT", 2000);
         },
         destination, "velgarin.bat",
         "spelt more than one way: VELGARIN.BAT velgarin.bat: remove or rename all but one",
         "KEEP\r\n"},
        {"a folder of that name is the batch file",
         [&] {
             writelisting();
             return mkdir(at("VELGARIN.BAT").c_str(), 0700);
         },
         destination, "VELGARIN.BAT", "a folder", nullptr},
        {"read-only, even for root",
         [&] {
             writelisting();
             writefile(at("velgarin.bat"), "KEEP\r\n");
             return chmod(at("velgarin.bat").c_str(), 0444);
         },
         destination, "velgarin.bat", "read-only", "KEEP\r\n"},
    };
    for (const Unopenable &c : cases)
        ASSERT_NO_FATAL_FAILURE(expectunopenable(c));
}

TEST_F(Program, NamesMatchRegardlessOfCase)
{
    writefile(at("VELGARIN.TXT"), "Directory C:\\DOS\r\n");
    writefile(at("Velgarin.Bat"), "OLD CONTENT THAT IS LONGER\r\n");
    const Result r = run({"cd", "ALLPATHS"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(readfile(at("Velgarin.Bat")), "CD C:\\DOS \r\n");
    EXPECT_FALSE(exists(at("velgarin.bat")));

    ASSERT_EQ(unlink(at("Velgarin.Bat").c_str()), 0);
    for (Root root : {Root::unset, Root::empty}) {
        EXPECT_EQ(run({"cd", "ALLPATHS"}, {Stdout::file, -1, root}).status, 2)
            << "the working directory is the drive root";
        EXPECT_EQ(batch(), "CD C:\\DOS \r\n") << "a new batch file is created in lower case";
        ASSERT_EQ(unlink(at("velgarin.bat").c_str()), 0);
    }
}

// A stopped run of the DOS build in an emulator leaves VELGARIN.TMP: every spelling of the
// temporary name goes, and each one not spelt as the host's own is named.
TEST_F(Program, EverySpellingOfTheTemporaryNameGoesWithAWord)
{
    writefile(at("velgarin.txt"), "Directory C:\\DOS\r\n");
    for (const char *name : {"velgarin.tmp", "VELGARIN.TMP", "Velgarin.Tmp"})
        writefile(at(name), "a stopped run's file");
    const Result r = run({"cd", "ALLPATHS"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "Warning: Removed " + at("VELGARIN.TMP") +
                         ", which DOS knows as \\velgarin.tmp!\nWarning: Removed " +
                         at("Velgarin.Tmp") + ", which DOS knows as \\velgarin.tmp!\n");
    EXPECT_EQ(batch(), "CD C:\\DOS \r\n");
    for (const char *name : {"velgarin.tmp", "VELGARIN.TMP", "Velgarin.Tmp"})
        EXPECT_FALSE(exists(at(name))) << name;
}

// In a drive root of more names than the host keeps from one read of the folder, each file is
// still found by its spelling, whichever part of the folder holds it.
TEST_F(Program, NamesMatchRegardlessOfCaseInAFolderOfManyEntries)
{
    for (int i = 0; i < 3000; ++i)
        writefile(at("FILLER" + std::to_string(i) + std::string(100, 'X')), "");
    writefile(at("VELGARIN.TXT"), "Directory C:\\DOS\r\n");
    writefile(at("Velgarin.Bat"), "OLD\r\n");
    writefile(at("VELGARIN.TMP"), "a stopped run's file");
    const Result r = run({"cd", "ALLPATHS"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(readfile(at("Velgarin.Bat")), "CD C:\\DOS \r\n");
    EXPECT_FALSE(exists(at("velgarin.bat")));
    EXPECT_FALSE(exists(at("VELGARIN.TMP")));
    EXPECT_FALSE(exists(at("velgarin.tmp")));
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

TEST_F(Program, AFailedWriteLeavesTheOldBatchFile)
{
    // Some 1.2 MB of batch file: several of the program's writes.
    const int records = 50000;
    writefile(at("velgarin.txt"), manyrecords(records));
    const std::string message = "Error: Cannot write destination \\velgarin.bat!\n";
    // A file-size limit is what fills the disk here, and it must not end the run: with room for
    // the message on the error stream and not for the first write of the batch file, and in the
    // middle of a later write. The console is a pipe, which no file-size limit reaches.
    for (const long long limit : {4096LL, 700000LL}) {
        for (const bool hadold : {true, false}) {
            unlink(at("velgarin.bat").c_str());
            if (hadold)
                writefile(at("velgarin.bat"), "OLD\r\n");
            const Result r = run({"del", "ALLPATHS\\*.BAK"}, {Stdout::pipe, limit});
            const std::string what = "limit " + std::to_string(limit) + (hadold ? ", old" : "");
            EXPECT_EQ(r.err, message) << what;
            EXPECT_EQ(r.status, 1) << what;
            EXPECT_EQ(r.out, withoutcr(expectedlines(records)))
                << what << ": the console still shows every line";
            EXPECT_EQ(exists(at("velgarin.bat")), hadold) << what;
            if (hadold) {
                EXPECT_EQ(batch(), "OLD\r\n") << what;
            }
            EXPECT_FALSE(exists(at("velgarin.tmp"))) << what;
        }
    }
}

// The batch file is put on its way to the disk every few MB while the run goes on: an error the
// host reports then is a failed write, and a host that cannot do it leaves it to the flush.
TEST_F(Program, AFailedWriteBackIsAFailedWrite)
{
    // Some 4.8 MB of batch file: past the first start of its write-back.
    const int records = 210000;
    writefile(at("velgarin.txt"), manyrecords(records));
    const std::string lines = expectedlines(records);
    const struct {
        const char *error;
        bool written;
    } cases[] = {{"EIO", false}, {"ENOSPC", false}, {"ENOSYS", true}, {"EINVAL", true}};
    for (const auto &c : cases) {
        writefile(at("velgarin.bat"), "OLD\r\n");
        const Result r =
            run({"del", "ALLPATHS\\*.BAK"}, {Stdout::file,
                                             -1,
                                             Root::variable,
                                             {std::string("VELGARIN_FAULT_WRITEBACK=") + c.error}});
        EXPECT_EQ(r.err, c.written ? "" : "Error: Cannot write destination \\velgarin.bat!\n")
            << c.error;
        EXPECT_EQ(r.status, c.written ? 2 : 1) << c.error;
        EXPECT_EQ(r.out, withoutcr(lines)) << c.error << ": the console shows every line";
        EXPECT_TRUE(batch() == (c.written ? lines : "OLD\r\n")) << c.error;
        EXPECT_FALSE(exists(at("velgarin.tmp"))) << c.error;
    }
}

// A listing of many megabytes whose records, all at its start, would give lines of a megabyte
// each: every record is left out, each with its message, however the long lines meet the run's
// buffers, and no line, cut or whole, reaches the batch file.
TEST_F(Program, RecordsBeforeMegabytesOfFileLinesWithLinesOfAMegabyteAreLeftOut)
{
    std::string listing;
    for (int i = 0; i < 12; ++i)
        listing += "Directory C:\\D" + std::to_string(i) + "\r\n";
    for (int f = 0; f < 9 * 1024 * 1024 / 24; ++f)
        listing += "      C:\\D0\\FILE.TXT\r\n";
    writefile(at("velgarin.txt"), listing);
    std::vector<std::string> words = {"echo", "ALLPATHS"};
    words.insert(words.end(), 1001, std::string(998, 'X'));
    const Result r = run(words);
    EXPECT_EQ(r.status, 1);
    std::string expected;
    for (int i = 0; i < 12; ++i)
        expected += "Error: Record " + std::to_string(i + 1) +
                    " left out: line longer than 127 characters!\n  Line " + std::to_string(i + 1) +
                    ": Directory C:\\D" + std::to_string(i) + "\n";
    EXPECT_EQ(r.err, expected);
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(batch().empty()) << "the batch file holds " << batch().size() << " bytes";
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
    const std::string listing = "Directory C:\\DOS\r\nDirectory C:\\GAMES\\SAVES\r\n";
    const std::string readerror = "Error: Cannot read source \\velgarin.txt!\n";
    struct Case {
        const char *name;
        std::string fault;
        std::string bat, err;
    } cases[] = {
        {"read error right after the root's path", "VELGARIN_FAULT_READ=32", "CD C:\\DOS \r\n",
         "Error: Record 2 has no path!\n  Line 2: Directory\n" + readerror},
        {"read error inside a path", "VELGARIN_FAULT_READ=38", "CD C:\\DOS \r\n",
         "Error: Record 2 has no path!\n  Line 2: Directory\n" + readerror},
        {"read error inside the keyword", "VELGARIN_FAULT_READ=23", "CD C:\\DOS \r\n", readerror},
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

// A listing rewritten while it is read, in place and to the same size, would give lines of its old
// text and of its new one: the batch file stays as it was, and the run says why.
TEST_F(Program, AListingRewrittenWhileItIsReadLeavesTheBatchFile)
{
    // Some 700 KB, many reads; the new text names other folders in the same number of bytes.
    const int records = 20000;
    std::string rewritten = manyrecords(records);
    for (std::size_t at = 0; (at = rewritten.find("DIR", at)) != std::string::npos; at += 3)
        rewritten.replace(at, 3, "NEW");
    const std::string newer = files + "/newer.txt";
    writefile(newer, rewritten);
    for (const bool hadold : {true, false}) {
        unlink(at("velgarin.bat").c_str());
        if (hadold)
            writefile(at("velgarin.bat"), "OLD\r\n");
        writefile(at("velgarin.txt"), manyrecords(records));
        // Written long ago: the rewrite's time differs from it on any file system's clock.
        const timespec past[2] = {{1000000000, 0}, {1000000000, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, at("velgarin.txt").c_str(), past, 0), 0);
        const Result r =
            run({"del", "ALLPATHS\\*.BAK"},
                {Stdout::file, -1, Root::variable, {"VELGARIN_FAULT_REWRITE=" + newer}});
        EXPECT_EQ(r.status, 1) << hadold;
        EXPECT_EQ(r.err, "Error: Source \\velgarin.txt changed while it was read!\nThe batch "
                         "file is left as it was; run velgarin again.\n")
            << hadold;
        EXPECT_EQ(exists(at("velgarin.bat")), hadold);
        EXPECT_TRUE(batch() == (hadold ? "OLD\r\n" : ""))
            << hadold << ": the batch file holds " << batch().size() << " bytes";
        EXPECT_FALSE(exists(at("velgarin.tmp"))) << hadold;
        EXPECT_EQ(readfile(at("velgarin.txt")), rewritten) << "the fault rewrote the listing";
    }
}

TEST_F(Program, WithoutStandardStreamsNothingIsTouched)
{
    writefile(at("velgarin.txt"), "Directory C:\\DOS\r\n");
    const Result r = run({"cd", "ALLPATHS"},
                         {Stdout::allclosed, -1, Root::variable, {"VELGARIN_FAULT_DEVNULL=1"}});
    EXPECT_EQ(r.status, 1);
    EXPECT_FALSE(exists(at("velgarin.bat")));
    EXPECT_FALSE(exists(at("velgarin.tmp")));
    EXPECT_EQ(readfile(at("velgarin.txt")), "Directory C:\\DOS\r\n");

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

// A refusal touches nothing and is no success to a POSIX shell: velgarin ... && run the batch
// file would run the old one.
TEST_F(Program, ACommandOfTooManyWordsIsRefused)
{
    writefile(at("velgarin.txt"), "Directory C:\\DOS\r\n");
    writefile(at("velgarin.bat"), "OLD\r\n");
    const Result r = run(std::vector<std::string>(4097, "ALLPATHS"));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Error: The command has more than 4096 words!\n");
    EXPECT_EQ(readfile(at("velgarin.bat")), "OLD\r\n");
    EXPECT_FALSE(exists(at("velgarin.tmp")));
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

        // The next run removes the stale file and writes a file of its own.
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
    EXPECT_EQ(second.status, 1);
    EXPECT_EQ(second.out, "");
    EXPECT_EQ(second.err, busy());
    const Result r = finish(first);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(batch(), expectedlines(records));

    // Anyone who may read the folder may hold its lock.
    const int folder = open(root.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(folder, 0);
    ASSERT_EQ(flock(folder, LOCK_EX), 0);
    const Result held = run({"rd", "ALLPATHS"});
    ASSERT_EQ(close(folder), 0);
    EXPECT_EQ(held.status, 1);
    EXPECT_EQ(held.err, busy());
    EXPECT_EQ(batch(), expectedlines(records));
}

// The names in the drive root, in byte order.
std::vector<std::string> entries(const std::string &folder)
{
    std::vector<std::string> names;
    if (DIR *dir = opendir(folder.c_str())) {
        while (const dirent *entry = readdir(dir))
            if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..")
                names.push_back(entry->d_name);
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Where the file system keeps no lock (NFS), a second run overlaps the first: each writes a file
// of its own, removes or renames only that one, and the batch file is at every moment the old one
// or one run's whole batch file; the run that ends last, complete, gives the batch file.
TEST_F(Program, RunsWithoutALockEachWriteAFileOfTheirOwn)
{
    const int records = 50000;
    writefile(at("velgarin.txt"), manyrecords(records));
    const std::string nolock = "Warning: Cannot lock " + root +
                               ": its file system keeps no lock; a second run at the same time is "
                               "not kept out!\n";
    const std::vector<std::string> faults = {"VELGARIN_FAULT_FLOCK=EBADF"};
    std::string second;
    for (int i = 0; i < records; ++i)
        second += "RD " + manypath(i) + " \r\n";
    const struct {
        const char *name;
        long long limit; // the second run's file-size limit, -1 for none
        int status;      // the second run's
    } cases[] = {
        {"the second run ends first, complete", -1, 2},
        {"the second run fails on a write", 4096, 1},
    };
    for (const auto &c : cases) {
        writefile(at("velgarin.bat"), "OLD\r\n");
        // The first run stops midway at its console, a pipe read only when it is to end.
        Child first = start({"del", "ALLPATHS\\*.BAK"}, {Stdout::pipe, -1, Root::variable, faults});
        waitformidway(first);
        const Result other =
            run({"rd", "ALLPATHS"}, {Stdout::pipe, c.limit, Root::variable, faults});
        EXPECT_EQ(other.status, c.status) << c.name << "\n" << other.err;
        EXPECT_TRUE(batch() == (c.status == 2 ? second : "OLD\r\n"))
            << c.name << ": after the second run the batch file holds " << batch().size()
            << " bytes";
        // Both runs' error streams are the one file: the second run's messages are there.
        EXPECT_EQ(other.err.substr(0, nolock.size()), nolock) << c.name;
        const Result r = finish(first);
        EXPECT_EQ(r.status, 2) << c.name;
        EXPECT_TRUE(batch() == expectedlines(records))
            << c.name << ": the batch file holds " << batch().size() << " bytes";
        EXPECT_EQ(entries(root), (std::vector<std::string>{"velgarin.bat", "velgarin.txt"}))
            << c.name;
    }
}

// A user with no rights to the batch file: the owner of the tests' other files.
constexpr int stranger = 65534;

mode_t currentumask()
{
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
}

// Sets fs.protected_regular to 0 for as long as it lives, and back to what it was however the test
// ends.
class Unprotected {
  public:
    Unprotected() : was(readfile(setting)) { writefile(setting, "0\n"); }
    ~Unprotected() { writefile(setting, was); }
    Unprotected(const Unprotected &) = delete;
    Unprotected &operator=(const Unprotected &) = delete;

  private:
    static constexpr const char *setting = "/proc/sys/fs/protected_regular";
    const std::string was;
};

// Whatever is found under the temporary name is nobody's batch file: it goes, or the run refuses
// to start. Other users' files need root to be made, and a run as another user.
TEST_F(Program, NothingLeftUnderTheTemporaryNameIsTakenOver)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root, to make other users' files and to run as another user";
    // With fs.protected_regular at 1 or 2 the kernel itself refuses to open another user's file
    // in a sticky folder; at 0 nothing but the program keeps it from being taken over.
    const Unprotected unprotected;

    const std::string listing = "Directory C:\\DOS Directory C:\\GAMES\r\n";
    const std::string lines = "CD C:\\DOS \r\nCD C:\\GAMES \r\n";
    const std::string tmp = at("velgarin.tmp");
    const mode_t created = 0666 & ~currentumask();
    const Stale cases[] = {
        {"another user's file in a shared sticky folder, held open", 01777, -1, stranger, 0666,
         false, false, 2, ""},
        {"a stale read-only file", 0755, -1, -1, 0444, false, false, 2, ""},
        {"a group member's file, its group the runner's", 0775, stranger, 1, 0664, true, false, 2,
         ""},
        {"another user's file where the runner may not remove it", 01777, stranger, 1, 0666, true,
         false, 254, "Error: Cannot open " + tmp + ": cannot be removed: permission denied!\n"},
        {"the listing a link to the stale file", 0755, -1, -1, 0644, true, true, 2, ""},
    };
    for (const Stale &c : cases) {
        ASSERT_NO_FATAL_FAILURE(placestale(c, listing));
        // The stale file's owner keeps a way in, as it would to write through it afterwards.
        const int held = open(tmp.c_str(), O_WRONLY | O_APPEND);
        ASSERT_GE(held, 0) << c.name;

        Options options;
        options.user = c.runner;
        const Result r = run({"cd", "ALLPATHS"}, options);
        EXPECT_EQ(r.status, c.status) << c.name;
        EXPECT_EQ(r.err, c.err) << c.name;
        const std::string planted = "ECHO Y| FORMAT C:\r\n";
        ASSERT_EQ(write(held, planted.data(), planted.size()),
                  static_cast<ssize_t>(planted.size()));
        ASSERT_EQ(close(held), 0);
        if (c.status == 254) {
            EXPECT_EQ(r.out, "Error: Cannot open destination \\velgarin.bat!\n") << c.name;
            EXPECT_EQ(batch(), "OLD\r\n") << c.name;
            continue;
        }
        EXPECT_EQ(batch(), lines) << c.name << ": the listing is read whole, nothing planted";
        struct stat st;
        ASSERT_EQ(lstat(at("velgarin.bat").c_str(), &st), 0) << c.name;
        EXPECT_EQ(st.st_uid, static_cast<uid_t>(c.runner >= 0 ? c.runner : 0)) << c.name;
        EXPECT_EQ(st.st_mode & 07777, c.hadold ? 0644 : created) << c.name;
        EXPECT_FALSE(exists(tmp)) << c.name;
        // And the next run is not hindered by what this one made.
        EXPECT_EQ(run({"cd", "ALLPATHS"}, options).status, c.listinglinked ? 254 : 2) << c.name;
    }
}

TEST_F(Program, ATemporaryNameThatCannotBeClearedIsNamed)
{
    writefile(at("velgarin.txt"), "Directory C:\\DOS\r\n");
    writefile(at("velgarin.bat"), "OLD\r\n");
    ASSERT_EQ(mkdir(at("velgarin.tmp").c_str(), 0700), 0);
    const Result r = run({"cd", "ALLPATHS"});
    EXPECT_EQ(r.out, "Error: Cannot open destination \\velgarin.bat!\n");
    EXPECT_EQ(r.err, "Error: Cannot open " + at("velgarin.tmp") + ": a folder!\n");
    EXPECT_EQ(r.status, 254);
    EXPECT_EQ(batch(), "OLD\r\n");
}

// A run whose file is taken from under it, or replaced by a link, while it writes: the batch file
// stays the old one, and no second run can start meanwhile.
TEST_F(Program, OnlyTheFileWrittenTakesTheBatchFilesName)
{
    const int records = 50000;
    writefile(at("velgarin.txt"), manyrecords(records));
    const std::string outside = files + "/profile";
    const std::string tmp = at("velgarin.tmp");
    const std::string message = "Error: Cannot write destination \\velgarin.bat!\nError: Cannot "
                                "write " +
                                tmp +
                                ": no longer the file written; the batch file is left as it "
                                "was!\n";
    for (const bool link : {false, true}) {
        writefile(outside, "KEEP\n");
        writefile(at("velgarin.bat"), "OLD\r\n");
        Child first = start({"del", "ALLPATHS\\*.BAK"}, {Stdout::pipe});
        waitformidway(first);
        ASSERT_EQ(unlink(tmp.c_str()), 0) << "the run's file is there while it writes";
        if (link) {
            ASSERT_EQ(symlink(outside.c_str(), tmp.c_str()), 0);
        }
        const Result second = run({"rd", "ALLPATHS"});
        EXPECT_EQ(second.status, 1) << link;
        EXPECT_EQ(second.err, busy());
        const Result r = finish(first);
        EXPECT_EQ(r.status, 1) << link;
        EXPECT_EQ(r.err, message) << link;
        EXPECT_EQ(batch(), "OLD\r\n") << link;
        EXPECT_EQ(readfile(outside), "KEEP\n") << link;
        EXPECT_EQ(exists(tmp), link) << "what another put there is left alone";
        unlink(tmp.c_str());
    }
}

// A disk that really fills: a small file system of its own, where root can make one.
TEST_F(Program, AFullDiskLeavesTheOldBatchFile)
{
    const std::string disk = files + "/disk";
    ASSERT_EQ(mkdir(disk.c_str(), 0700), 0);
    if (std::system(
            ("mount -t tmpfs -o size=64k velgarintest '" + disk + "' 2>/dev/null").c_str()) != 0)
        GTEST_SKIP() << "no small file system can be mounted here (needs root)";
    // Some 20 KB of listing, some 170 KB of batch file in lines a batch file may hold.
    std::string listing, long100 = std::string(100, 'X');
    for (int i = 0; i < 1500; ++i)
        listing += "Directory C:\\D" + std::to_string(i) + "\r\n";
    writefile(disk + "/velgarin.txt", listing);
    writefile(disk + "/velgarin.bat", "OLD\r\n");
    Options options;
    options.stdoutmode = Stdout::pipe;
    Child child;
    {
        // The drive root is the small disk.
        const std::string saved = root;
        root = disk;
        child = start({"del", "ALLPATHS\\" + long100}, options);
        root = saved;
    }
    const Result r = finish(child);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Error: Cannot write destination \\velgarin.bat!\n");
    EXPECT_EQ(readfile(disk + "/velgarin.bat"), "OLD\r\n");
    EXPECT_FALSE(exists(disk + "/velgarin.tmp"));
    EXPECT_EQ(std::system(("umount '" + disk + "'").c_str()), 0);
}

TEST_F(Program, TheBatchFileIsAlwaysARegularFileInTheRoot)
{
    const std::string listing = "Directory C:\\DOS Directory C:\\$(touch)\r\n";
    const std::string lines = "CD C:\\DOS \r\nCD C:\\$(touch) \r\n";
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
    writefile(at("velgarin.txt"), "Directory C:\\DOS\r\n");
    writefile(at("velgarin.bat"), "OLD\r\n");
    ASSERT_EQ(chmod(at("velgarin.bat").c_str(), 0604), 0);
    EXPECT_EQ(run({"cd", "ALLPATHS"}).status, 2);
    struct stat st;
    ASSERT_EQ(stat(at("velgarin.bat").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0604u);
    EXPECT_EQ(batch(), "CD C:\\DOS \r\n");
}

// What a file system refuses around the batch file: a mode where it keeps none, a lock, the close
// of the new file, the flush of the folder after the rename.
TEST_F(Program, FileSystemRefusalsAroundTheBatchFile)
{
    writefile(at("velgarin.txt"), "Directory C:\\DOS\r\n");
    const std::string failed =
        "Error: Cannot write destination \\velgarin.bat!\nError: Cannot write " +
        at("velgarin.tmp") + ": Input/output error!\n";
    const std::string nolock = "Warning: Cannot lock " + root +
                               ": its file system keeps no lock; a second run at the same time is "
                               "not kept out!\n";
    const struct {
        std::string fault, err;
        int status; // 2: the new batch file is in place; 1: the old one stays
    } cases[] = {
        {"VELGARIN_FAULT_FCHMOD=ENOSYS", "", 2},
        {"VELGARIN_FAULT_FCHMOD=EPERM", "", 2},
        {"VELGARIN_FAULT_FCHMOD=EOPNOTSUPP", "", 2},
        {"VELGARIN_FAULT_FCHMOD=EIO", failed, 1},
        {"VELGARIN_FAULT_FLOCK=EBADF", nolock, 2},
        {"VELGARIN_FAULT_FLOCK=ENOLCK", nolock, 2},
        {"VELGARIN_FAULT_FLOCK=EOPNOTSUPP", nolock, 2},
        {"VELGARIN_FAULT_CLOSEBATCH=1", failed, 1},
        {"VELGARIN_FAULT_FSYNCDIR=1",
         "Warning: " + at("velgarin.bat") +
             " is in place but may not be on the disk yet: Input/output error!\n",
         2},
    };
    for (const auto &c : cases) {
        writefile(at("velgarin.bat"), "OLD\r\n");
        const Result r = run({"cd", "ALLPATHS"}, {Stdout::file, -1, Root::variable, {c.fault}});
        EXPECT_EQ(r.err, c.err) << c.fault;
        EXPECT_EQ(r.status, c.status) << c.fault;
        EXPECT_EQ(r.out, "CD C:\\DOS \n") << c.fault;
        EXPECT_EQ(batch(), c.status == 2 ? "CD C:\\DOS \r\n" : "OLD\r\n") << c.fault;
        EXPECT_FALSE(exists(at("velgarin.tmp"))) << c.fault;
    }
}

// Whether `command`, run by the shell, succeeds without a word.
bool quietly(const std::string &command)
{
    return std::system(("{ " + command + "; } >/dev/null 2>&1").c_str()) == 0;
}

// A FAT image mounted by fusefat while it lives. The mount's process, left by fusefat to run on
// its own, is made this process's child so that the unmount can wait until it has written the
// image and ended.
class FatMount {
  public:
    FatMount(const std::string &image, const std::string &folder) : folder(folder)
    {
        prctl(PR_SET_CHILD_SUBREAPER, 1);
        mounted = quietly("fusefat -o rw+ '" + image + "' '" + folder + "'");
    }
    ~FatMount() { unmount(); }
    FatMount(const FatMount &) = delete;
    FatMount &operator=(const FatMount &) = delete;

    bool unmount()
    {
        const bool done =
            !mounted || (quietly("fusermount -u '" + folder + "'") && waitpid(-1, nullptr, 0) > 0);
        mounted = false;
        prctl(PR_SET_CHILD_SUBREAPER, 0);
        return done;
    }
    bool mounted;

  private:
    const std::string folder;
};

// A FAT image mounted on the host keeps no modes: the whole way there, read back with mtools.
TEST_F(Program, TheWholeWayOnAMountedFatImage)
{
    if (access("/dev/fuse", R_OK | W_OK) != 0 || !quietly("command -v fusefat fusermount") ||
        !quietly("command -v mkfs.fat mmd mtype mdir"))
        GTEST_SKIP() << "needs /dev/fuse, fusefat and fusermount (fuse), mkfs.fat and mtools";
    const std::string image = files + "/drive.img", mount = files + "/drive";
    ASSERT_EQ(mkdir(mount.c_str(), 0700), 0);
    ASSERT_TRUE(quietly("truncate -s 2M '" + image + "' && mkfs.fat '" + image + "' && mmd -i '" +
                        image + "' ::/GAMES ::/GAMES/DOOM ::/DOS"));
    FatMount fat(image, mount);
    if (!fat.mounted)
        GTEST_SKIP() << "fusefat cannot mount here";
    const std::string saved = root;
    root = mount;
    Options lister;
    lister.program = VELGLIST_BINARY;
    const Result listed = run({}, lister);
    writefile(at("velgarin.txt"), listed.out);
    const Result r = run({"del", "ALLPATHS\\*.BAK"});
    root = saved;
    EXPECT_EQ(listed.status, 0) << listed.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 2);
    ASSERT_TRUE(fat.unmount());
    const std::string lines = "DEL C:\\*.BAK \r\nDEL C:\\DOS\\*.BAK \r\nDEL C:\\GAMES\\*.BAK \r\n"
                              "DEL C:\\GAMES\\DOOM\\*.BAK \r\n";
    const std::string readback = files + "/readback";
    ASSERT_TRUE(quietly("mtype -i '" + image + "' ::/velgarin.bat > '" + readback + "'"));
    EXPECT_EQ(readfile(readback), lines);
    EXPECT_FALSE(quietly("mdir -i '" + image + "' ::/velgarin.tmp"));
}

// Only the runner's own batch file hands on its mode, and only its permission bits.
TEST_F(Program, OnlyTheRunnersOwnBatchFileHandsOnItsPermissionBits)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root, to give the old batch file to another user";
    const mode_t created = 0666 & ~currentumask();
    const struct {
        const char *name;
        int owner; // -1 the runner
        mode_t mode, kept;
    } cases[] = {
        {"the runner's setuid file", -1, 04777, 0777},
        {"the runner's setgid and sticky file", -1, 03750, 0750},
        {"another user's world-writable setuid file", stranger, 04777, created},
        {"another user's file", stranger, 0664, created},
    };
    writefile(at("velgarin.txt"), "Directory C:\\DOS\r\n");
    for (const auto &c : cases) {
        writefile(at("velgarin.bat"), "OLD\r\n");
        if (c.owner >= 0) {
            ASSERT_EQ(chown(at("velgarin.bat").c_str(), c.owner, c.owner), 0) << c.name;
        }
        ASSERT_EQ(chmod(at("velgarin.bat").c_str(), c.mode), 0) << c.name;
        EXPECT_EQ(run({"cd", "ALLPATHS"}).status, 2) << c.name;
        struct stat st;
        ASSERT_EQ(lstat(at("velgarin.bat").c_str(), &st), 0) << c.name;
        EXPECT_EQ(st.st_mode & 07777, c.kept) << c.name;
        EXPECT_EQ(st.st_uid, 0u) << c.name;
        ASSERT_EQ(unlink(at("velgarin.bat").c_str()), 0);
    }
}

// A batch file the runner could not write, or could not rename over at the end, is refused
// before anything is touched.
TEST_F(Program, ABatchFileTheRunnerMayNotReplaceIsRefusedAtTheStart)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root, to make other users' files and to run as another user";
    const struct {
        const char *name;
        mode_t rootmode;
        int owner;
        mode_t mode;
        std::string why;
    } cases[] = {
        {"root's file, readable by all, in a folder all may write", 0777, 0, 0644,
         "permission denied"},
        {"another user's file, writable by all, in a sticky folder", 01777, 1, 0666,
         "another user's file in a sticky folder"},
    };
    writefile(at("velgarin.txt"), manyrecords(100));
    for (const auto &c : cases) {
        ASSERT_EQ(chmod(root.c_str(), c.rootmode), 0) << c.name;
        writefile(at("velgarin.bat"), "OLD\r\n");
        ASSERT_EQ(chown(at("velgarin.bat").c_str(), c.owner, c.owner), 0) << c.name;
        ASSERT_EQ(chmod(at("velgarin.bat").c_str(), c.mode), 0) << c.name;
        Options options;
        options.user = stranger;
        const Result r = run({"del", "ALLPATHS\\*.BAK"}, options);
        EXPECT_EQ(r.status, 254) << c.name;
        EXPECT_EQ(r.out, "Error: Cannot open destination \\velgarin.bat!\n") << c.name;
        EXPECT_EQ(r.err, "Error: Cannot open " + at("velgarin.bat") + ": " + c.why + "!\n")
            << c.name;
        EXPECT_EQ(batch(), "OLD\r\n") << c.name;
        EXPECT_FALSE(exists(at("velgarin.tmp"))) << c.name;
    }
}

// The drive root is resolved once: a link to it swapped for another midway, with the run's file
// linked into the other folder under the temporary name, moves nothing there.
TEST_F(Program, TheDriveRootIsResolvedOnce)
{
    const int records = 50000;
    const std::string first = at("FIRST"), second = at("SECOND"), link = files + "/drive";
    ASSERT_EQ(mkdir(first.c_str(), 0700), 0);
    ASSERT_EQ(mkdir(second.c_str(), 0700), 0);
    writefile(first + "/velgarin.txt", manyrecords(records));
    writefile(second + "/velgarin.bat", "SECOND\r\n");
    ASSERT_EQ(symlink(first.c_str(), link.c_str()), 0);
    const std::string saved = root;
    root = link;
    Child child = start({"del", "ALLPATHS\\*.BAK"}, {Stdout::pipe});
    root = saved;
    waitformidway(child);
    ASSERT_EQ(::link((first + "/velgarin.tmp").c_str(), (second + "/velgarin.tmp").c_str()), 0);
    ASSERT_EQ(symlink(second.c_str(), (link + ".new").c_str()), 0);
    ASSERT_EQ(rename((link + ".new").c_str(), link.c_str()), 0);
    const Result r = finish(child);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(readfile(first + "/velgarin.bat"), expectedlines(records));
    EXPECT_EQ(readfile(second + "/velgarin.bat"), "SECOND\r\n");
}

// A host path with control bytes reaches the error stream escaped: an ESC would reach the
// terminal, a line feed would start a line of its own.
TEST_F(Program, ControlBytesInHostPathsAreEscaped)
{
    const std::string drive = at("a\x1b[2Jb\nc");
    ASSERT_EQ(mkdir(drive.c_str(), 0700), 0);
    const std::string saved = root;
    root = drive;
    const Result r = run({"cd", "ALLPATHS"});
    root = saved;
    EXPECT_EQ(r.status, 254);
    EXPECT_EQ(r.err, "Error: Cannot open " + at("a\\x1B[2Jb\\x0Ac") +
                         "/velgarin.txt: no such file!\nMake the listing with: velglist > "
                         "\"$VELGARIN_ROOT/velgarin.txt\"\n");
}

} // namespace
