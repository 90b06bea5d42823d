/*
 * Checks that a listing scanned in parts gives the same echo, messages, batch file and totals as
 * one scan of it. scan() puts the listing into a temporary file, tries makeinparts when it has a
 * plan, falls back to scanlisting when that declines, and returns an Outcome to compare. Recorder
 * takes output by both routes, line by line through reserve and commit or in blocks through
 * echobytes and batchbytes, and puts messages into the echo where they arrive, so a change of
 * order shows. Random listings look for differences; fixed ones pin down when parts are declined
 * or given up.
 */
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "partscan.h"
#include "test.h"

namespace {

using namespace std::string_literals;

// The run's two outputs as a terminal with both streams shows them, each message in brackets,
// and the batch file.
class Recorder final : public LineOutputs {
  public:
    // The two bytes past maxline are room for batchline, which rewrites the line in this same
    // buffer and may lengthen it.
    explicit Recorder(bool linefeeds) : widen(linefeeds), line(maxline + 2) {}

    char *reserve() override { return line.data(); }
    void commit(std::size_t size) override
    {
        // The echo is taken first: batchline then changes the buffer into the batch file's form.
        console.append(line.data(), size);
        console += '\n';
        batch.append(line.data(), batchline(line.data(), size, widen));
    }
    // In parts, the echo before a message is handed over first and the record number is raised by
    // the records of earlier parts: record 2 of a part after 5 records arrives as 7, as in one
    // scan.
    void fault(std::size_t record, const Message &why) override
    {
        const Message message = recordfault(record, why);
        console += "[" + std::string(message.data(), message.size()) + "]";
    }
    // These bytes went through batchline when the part was scanned, so they are appended as they
    // are.
    void batchbytes(const char *data, std::size_t size) override { batch.append(data, size); }
    void echobytes(const char *data, std::size_t size) override { console.append(data, size); }

    std::string console, batch;

  private:
    bool widen;
    std::vector<char> line;
};

class FileReader final : public Reader {
  public:
    explicit FileReader(int handle) : handle(handle) {}
    long readsome(char *buffer, std::size_t size) override { return ::read(handle, buffer, size); }

  private:
    int handle;
};

// What a test compares; inparts only tells which way the listing was scanned and is expected to
// differ between the two.
struct Outcome {
    std::string console, batch;
    std::size_t count;
    bool complete, pathless, readfailed, inparts;
};

// The listing in a file of its own, scanned whole, or in parts after `plan`.
Outcome scan(const std::string &listing, Template &command, const PartPlan *plan)
{
    // An array, not a pointer to a literal, as mkstemp writes the name it chose over the X's.
    char name[] = "/tmp/velgarin-parts-XXXXXX";
    const int handle = mkstemp(name);
    EXPECT_GE(handle, 0);
    // The open handle keeps the file until close, so nothing stays behind when a check fails.
    unlink(name);
    EXPECT_EQ(write(handle, listing.data(), listing.size()), static_cast<ssize_t>(listing.size()));
    // The write left the offset at the end, where FileReader would find nothing to read.
    lseek(handle, 0, SEEK_SET);
    Recorder recorder(command.haslinefeed());
    Records records;
    bool inparts = false;
    if (plan)
        inparts = makeinparts(handle, command, recorder, *plan, records);
    // A declined makeinparts has put nothing into recorder or records, and its pread calls leave
    // the offset at 0, so the whole scan can start here without a reset.
    if (!inparts) {
        FileReader reader(handle);
        scanlisting(reader, command, recorder, records);
    }
    close(handle);
    return {recorder.console, recorder.batch,     records.count, records.complete,
            records.pathless, records.readfailed, inparts};
}

// Every way a part's edge can fall: inside keywords, paths, zero bytes and overlong tokens, after
// a keyword whose path follows on the next line, between chains of keywords; with faults of every
// kind, Ctrl-Z, and commands whose lines outgrow a part's buffers or hold line feeds.
TEST(Partscan, PartsMakeWhatOneScanMakes)
{
    // The fixed seed repeats the same rounds, so one named in a failure can be run again.
    std::mt19937 random(20261225);
    // One token is over the limit by itself; the other passes it only when joined to more text:
    // with "Dir" after it, it is maxtoken + 1 long.
    const std::string overlong(maxtoken + 3, 'L'), nearlong(maxtoken - 2, 'N');
    // The s suffix keeps the zero bytes: taken from a plain literal, "\0Directory " would be an
    // empty string.
    const std::vector<std::string> pieces = {"Directory ",
                                             "Directory\r\n",
                                             "Directory",
                                             "C:\\DOS",
                                             "C:\\GAMES\\SAVES",
                                             "\\A\\",
                                             " ",
                                             "\r\n",
                                             "\t",
                                             "   ",
                                             "      C:\\DOS\\FILE.TXT\r\n",
                                             "C:\\VERYLONGNAME ",
                                             "C:\\A<B ",
                                             "C:\\100%\\X ",
                                             "\0Directory "s,
                                             "Directory\0 "s,
                                             "C:\\X\0Y "s,
                                             "\0\0"s,
                                             "y",
                                             "Dir",
                                             "ectory",
                                             "C:\\\\TWO ",
                                             "C:\\CON ",
                                             overlong,
                                             nearlong,
                                             "\x1a"};
    // The third command makes lines of over 900 bytes: where the largest part has 100, its limit
    // of 8 times 100 is passed by the first line.
    std::vector<std::string> words[] = {
        {"prog", "CD", "ALLPATHS"},
        {"prog", "ECHO", "ALLPATHS\n%%X"},
        {"prog", std::string(400, 'W') + "ALLPATHS", std::string(500, 'V')},
    };
    // The command goes by round % 3 and Ctrl-Z by round % 4, so each pairing comes up within 12
    // rounds.
    for (int round = 0; round < 400; ++round) {
        std::string listing = randomtext(random, pieces, 300);
        // Ctrl-Z only now and then, or most listings would end early.
        if (round % 4 != 0)
            for (char &c : listing)
                if (c == '\x1a')
                    c = 'Z';
        // The template upper-cases its words in place: each round has copies of its own.
        std::vector<std::string> copy = words[round % std::size(words)];
        std::vector<char *> copied;
        for (std::string &word : copy)
            copied.push_back(word.data());
        Template command;
        ASSERT_TRUE(command.prepare(static_cast<int>(copied.size()), copied.data()));
        // A smallest of 0 lets even short listings be cut. Where fewer than two parts result,
        // makeinparts declines and scan() does it whole, so inparts is not checked here.
        const PartPlan plan{0, std::uniform_int_distribution<std::size_t>(1, 700)(random),
                            std::uniform_int_distribution<std::size_t>(1, 300)(random),
                            std::uniform_int_distribution<unsigned>(1, 4)(random)};
        const Outcome whole = scan(listing, command, nullptr);
        const Outcome parts = scan(listing, command, &plan);
        const std::string where = "round " + std::to_string(round) + ", parts of " +
                                  std::to_string(plan.partsize) + " bytes";
        EXPECT_EQ(parts.console, whole.console) << where;
        EXPECT_EQ(parts.batch, whole.batch) << where;
        EXPECT_EQ(parts.count, whole.count) << where;
        EXPECT_EQ(parts.complete, whole.complete) << where;
        EXPECT_EQ(parts.pathless, whole.pathless) << where;
        EXPECT_EQ(parts.readfailed, whole.readfailed) << where;
    }
}

// The listing has 48 bytes: small asks for 49 and none has no scanner. The third plan, which does
// run in parts, shows that the same listing can be cut.
TEST(Partscan, ASmallListingOrNoScannerLeavesTheScanWhole)
{
    char prog[] = "prog", cd[] = "CD", placeholder[] = "ALLPATHS";
    char *argv[] = {prog, cd, placeholder};
    Template command;
    ASSERT_TRUE(command.prepare(3, argv));
    const std::string listing = "Directory C:\\A\r\nDirectory C:\\B\r\nDirectory C:\\C\r\n";
    const PartPlan small{listing.size() + 1, 4, 16, 2}, none{0, 4, 16, 0}, fits{0, 4, 16, 2};
    EXPECT_FALSE(scan(listing, command, &small).inparts);
    EXPECT_FALSE(scan(listing, command, &none).inparts);
    const Outcome parts = scan(listing, command, &fits);
    EXPECT_TRUE(parts.inparts);
    // Compared with the text itself, not with another scan, so a mistake common to both ways would
    // show.
    EXPECT_EQ(parts.batch, "CD C:\\A \r\nCD C:\\B \r\nCD C:\\C \r\n");
}

// Some eleven records fall into 200 bytes, each making a line of over 900, while the limit is
// about 1600: the second line fills the part. It is then scanned whole with all after it, and
// makeinparts still returns true.
TEST(Partscan, APartWhoseLinesOutgrowItsBuffersIsScannedAgain)
{
    std::string prog = "prog", word = std::string(900, 'W') + "ALLPATHS";
    char *argv[] = {prog.data(), word.data()};
    Template command;
    ASSERT_TRUE(command.prepare(2, argv));
    std::string listing;
    // Every seventh path holds a doubled backslash, the first being C:\D0\\X.
    for (int i = 0; i < 2000; ++i)
        listing += "Directory C:\\D" + std::to_string(i % 1000) + (i % 7 ? "" : "\\\\X") + "\r\n";
    const PartPlan plan{0, 200, 64, 3};
    const Outcome whole = scan(listing, command, nullptr), parts = scan(listing, command, &plan);
    EXPECT_TRUE(parts.inparts);
    EXPECT_EQ(parts.console, whole.console);
    EXPECT_EQ(parts.batch, whole.batch);
    // Names repeat after 1000 records, and each repeat counts as a record of its own.
    EXPECT_EQ(parts.count, 2000u);
}

} // namespace
