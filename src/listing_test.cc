#include <cstdint>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "listing.h"
#include "message.h"
#include "test.h"

namespace {

using Records = std::vector<std::string>;
using namespace std::string_literals;

// Small blocks and short reads put every boundary inside keywords, paths and whitespace runs.
const std::size_t blocksizes[] = {1, 2, 3, 8, 9, 10, 17, 1000, readblock};

// The expected records are written in the order found: "P:" and the path for Found::path, "O" for
// an overlong path, "B" for a broken one, "N" for a keyword without a path. Found::end is not
// written, so an empty list means no record at all.
struct Case {
    const char *name;
    std::string listing;
    Records records;
};

// Whitespace between tokens, the keyword and its near misses, a byte-order mark at the start.
std::vector<Case> tokencases()
{
    return {
        {"empty", "", {}},
        {"no keyword", "Volume DOS\r\n  C:\\IO.SYS\r\n", {}},
        {"one per line", "Directory C:\\\r\nDirectory C:\\DOS\r\n", {"P:C:\\", "P:C:\\DOS"}},
        {"spread over lines",
         "Directory\r\n\r\n  C:\\A\tDirectory\fC:\\B\r\n",
         {"P:C:\\A", "P:C:\\B"}},
        {"every whitespace byte", "\t\n\v\f\r Directory\t\n\v\f\r P\t", {"P:P"}},
        {"near misses", "directory a DIRECTORY b Directoryx c xDirectory d Director e", {}},
        {"keyword as path", "Directory Directory Directory C:\\X\r\n", {"P:Directory", "P:C:\\X"}},
        // More text after a path on its line: the path is only the start of a name.
        {"path with a space", "Directory C:\\MY DIR Directory C:\\B\r\n", {"T", "P:C:\\B"}},
        {"records side by side", "Directory C:\\A\tDirectory C:\\B \r\n", {"P:C:\\A", "P:C:\\B"}},
        {"text after a path at the end", "Directory C:\\A X", {"T"}},
        // A byte-order mark at the very start, as an editor saves it, is no part of the keyword.
        {"byte-order mark",
         "\xEF\xBB\xBF"
         "Directory C:\\\r\n",
         {"P:C:\\"}},
        {"byte-order mark and zero bytes", "\xEF\xBB\xBF\0Directory C:\\\r\n"s, {"P:C:\\"}},
        {"byte-order mark, then the keyword cut",
         "\xEF\xBB\xBF"
         "Director",
         {}},
        {"byte-order mark not at the start",
         " \xEF\xBB\xBF"
         "Directory C:\\\r\n",
         {}},
        {"two byte-order marks",
         "\xEF\xBB\xBF\xEF\xBB\xBF"
         "Directory C:\\\r\n",
         {}},
        {"a part of the byte-order mark",
         "\xBB\xBF"
         "Directory C:\\\r\n",
         {}},
    };
}

// DIR /S's "Directory of PATH", and what else a path's line may hold after it.
std::vector<Case> pathlinecases()
{
    const std::string long1000(1000, 'x');
    return {
        // DIR /S prints "Directory of PATH".
        {"the token of before the path",
         " Directory of C:\\A\r\nDirectory of\tC:\\B\r\n",
         {"P:C:\\A", "P:C:\\B"}},
        {"of only once", "Directory of of C:\\A\r\n", {"T"}},
        {"of and the end", "Directory C:\\A\r\nDirectory of\r\n", {"P:C:\\A", "N"}},
        {"of cut by the end", "Directory C:\\A\r\nDirectory of", {"P:C:\\A", "E"}},
        {"of with zero bytes", "\0Directory\0 \0of\0 \0C:\\A\0\r\n"s, {"P:C:\\A"}},
        {"of cut by a zero byte", "Directory of\0x C:\\A\r\n"s, {"B"}},
        {"of in another case", "Directory OF C:\\A\r\n", {"T"}},
        {"the keyword as the path after of",
         "Directory of Directory\r\nDirectory C:\\A\r\n",
         {"P:Directory", "P:C:\\A"}},
        {"text after a path, past blocks of spaces",
         "Directory C:\\A" + std::string(70000, ' ') + "X\r\n",
         {"T"}},
        {"a line end after a path, past blocks of spaces",
         "Directory C:\\A" + std::string(70000, ' ') + "\r\nX",
         {"P:C:\\A"}},
        {"text after a path, before a line end", "Directory C:\\A \t\v\fX\r\n", {"T"}},
        {"text on the next line",
         "Directory C:\\A \r X\nDirectory C:\\B\n\n X",
         {"P:C:\\A", "P:C:\\B"}},
        {"zero bytes after a path hold nothing", "Directory C:\\A\0 \0\0 \r\n"s, {"P:C:\\A"}},
        {"a zero-framed token after a path", "Directory C:\\A \0X\0\r\n"s, {"T"}},
        {"near miss of the keyword after a path", "Directory C:\\A Directoryx C:\\B\r\n", {"T"}},
        {"damaged keyword after a path",
         "Directory C:\\A Directory\0x C:\\B\r\n"s,
         {"P:C:\\A", "D"}},
        {"overlong token after a path", "Directory C:\\A " + long1000 + "\r\n", {"T"}},
        {"keyword after a path, then overlong",
         "Directory C:\\A Directory " + long1000,
         {"P:C:\\A", "O"}},
    };
}

// A Ctrl-Z that ends the listing, and zero bytes in and around tokens.
std::vector<Case> zerobytecases()
{
    return {
        {"ctrl-z ends the input", "Directory C:\\A\x1a Directory C:\\B", {"P:C:\\A"}},
        {"ctrl-z inside a path",
         "Directory C:\\A\x1a"
         "B",
         {"P:C:\\A"}},
        {"keyword with zero bytes after it", "Directory\0\0 C:\\Z\r\n"s, {"P:C:\\Z"}},
        // A keyword token with more after its zero byte is damaged: the token after it is no path.
        {"damaged keyword", "Directory\0junk C:\\Z\r\n"s, {"D"}},
        {"damaged keyword holding a path", "Directory\0C:\\GAMES\r\nC:\\GAMES\\F.TXT\r\n"s, {"D"}},
        {"damaged keyword at the end", "Directory C:\\A\r\nDirectory\0\0X"s, {"P:C:\\A", "D"}},
        {"damaged keyword before a keyword", "Directory\0X Directory C:\\A\r\n"s, {"D"}},
        // "of" after a damaged keyword is the one token it takes, and the keyword after it counts.
        {"damaged keyword before of and a keyword",
         "Directory\0y of Directory C:\\A\r\n"s,
         {"D", "P:C:\\A"}},
        {"zero byte inside a token before the keyword", "x\0Directory C:\\Z"s, {}},
        // A disk check that ends every message with its zero byte.
        {"zero bytes framing every token",
         "\0Directory B:\\GAMES\0\r\n\0      B:\\GAMES\\OLD.BAK\0\r\n\0\0Directory\0 \0B:\\\0\0"s,
         {"P:B:\\GAMES", "P:B:\\"}},
        {"zero bytes before a path", "Directory \0\0C:\\A\r\n"s, {"P:C:\\A"}},
        {"path cut by a zero byte", "Directory C:\\A\0B Directory C:\\C\r\n"s, {"B", "P:C:\\C"}},
        {"path cut by a zero byte after zero bytes", "Directory C:\\A\0\0\0B"s, {"B"}},
        {"path of a zero byte", "Directory \0"s, {"P:"}},
        {"path of a zero byte, then a token", "Directory \0 C:\\A"s, {"T"}},
        {"high bytes",
         "Directory C:\\\x81\xe9\xff\r\n\xa0"
         "Directory b",
         {"P:C:\\\x81\xe9\xff"}},
    };
}

// Records at the end of the listing, and tokens about as long as a record's path may be.
std::vector<Case> endandlengthcases()
{
    const std::string long999(999, 'x'), long1000(1000, 'x');
    return {
        {"last token is the keyword", "Directory A Directory", {"P:A", "N"}},
        {"keyword and whitespace at the end", "Directory  \r\n", {"N"}},
        {"path of 999", "Directory " + long999 + " Directory B\r\n", {"P:" + long999, "P:B"}},
        {"path of 1000", "Directory " + long1000 + " Directory B\r\n", {"O", "P:B"}},
        {"overlong path at the end", "Directory " + long1000, {"O"}},
        {"overlong token holds the keyword",
         long1000 + "Directory B Directory" + long1000 + " x Directory C\r\n",
         {"P:C"}},
        {"overlong keyword with a zero byte",
         "Directory\0"s + std::string(990, 'y') + " A Directory B\r\n",
         {"P:B"}},
        {"damaged keyword of 999", "Directory\0"s + std::string(989, 'y') + " A\r\n", {"D"}},
        {"keyword after zero bytes, 999 in all",
         std::string(990, '\0') + "Directory A\r\n",
         {"P:A"}},
        {"keyword after zero bytes, 1000 in all", std::string(991, '\0') + "Directory A", {}},
        // A listing written to its end ends its last line: one that stops in a path was cut.
        {"last path cut by the end",
         "Directory C:\\A\r\nDirectory C:\\GAMES\\SA",
         {"P:C:\\A", "E"}},
        {"last root path cut by the end", "Directory C:\\A\r\nDirectory C:\\", {"P:C:\\A", "E"}},
        {"last path ended by a space", "Directory C:\\A ", {"P:C:\\A"}},
        {"last path ended by a zero byte", "Directory C:\\A\0"s, {"P:C:\\A"}},
        {"last path ended by a Ctrl-Z", "Directory C:\\A\x1a", {"P:C:\\A"}},
        {"last path cut inside a zero byte's cut", "Directory C:\\A\0B"s, {"B"}},
        {"last token after a path cut by the end", "Directory C:\\A\r\nC:\\A\\F.TXT", {"P:C:\\A"}},
    };
}

TEST(Listing, FindsRecordsAsTokens)
{
    for (const std::vector<Case> &cases :
         {tokencases(), pathlinecases(), zerobytecases(), endandlengthcases()})
        for (const Case &c : cases) {
            ASSERT_EQ(referencerecords(c.listing), c.records) << c.name << " (reference)";
            for (std::size_t blocksize : blocksizes)
                for (std::size_t most : {std::size_t{1}, std::size_t{5}, c.listing.size() + 1})
                    EXPECT_EQ(scannedrecords(c.listing, blocksize, most), c.records)
                        << c.name << ", blocks of " << blocksize << ", reads of " << most;
        }
}

TEST(Listing, ReadErrorEndsTheInputAndDropsTheCutToken)
{
    struct ErrorCase {
        const char *name;
        std::string before; // what is read before the error
        Records records;
    };
    const ErrorCase cases[] = {
        {"error after a line end", "Directory C:\\A Directory C:\\B\r\n", {"P:C:\\A", "P:C:\\B"}},
        // The rest of the line is not known: it may hold more of the name.
        {"error between tokens", "Directory C:\\A Directory C:\\B ", {"P:C:\\A", "T"}},
        {"error inside a path", "Directory C:\\A Directory C:\\GAMES\\SA", {"P:C:\\A", "N"}},
        {"error right after a root path", "Directory C:\\", {"N"}},
        {"error inside the keyword", "Directory C:\\A Direct", {"T"}},
        {"error right after the keyword", "Directory C:\\A Directory", {"T"}},
        {"error after the keyword's space", "Directory\t", {"N"}},
        {"error inside an overlong path", "Directory " + std::string(1200, 'x'), {"O"}},
    };
    for (const ErrorCase &c : cases)
        for (std::size_t blocksize : blocksizes)
            for (std::size_t most : {std::size_t{1}, std::size_t{4}, c.before.size() + 1}) {
                MemoryReader reader(c.before, most, true);
                Listing listing;
                listing.start(reader, blocksize);
                EXPECT_EQ(scannedrecords(listing), c.records)
                    << c.name << ", blocks of " << blocksize << ", reads of " << most;
                EXPECT_EQ(listing.next(), Found::end) << c.name;
                EXPECT_TRUE(listing.readfailed()) << c.name;
            }
}

// Each record's line and text, as a message shows them, found wherever the blocks cut the listing:
// in the window, or read again at its offset once the window no longer holds them. The line's
// number counts the line feeds before the keyword.
TEST(Listing, DescribesEachRecordByItsLineAndText)
{
    // A token longer than the window is dropped as it is read, and the count goes on past it.
    const std::string listing = "Volume " + std::string(70000, 'X') +
                                "\r\n\r\nDirectory C:\\A>NUL\r\n  C:\\A\\F\r\n"
                                "Directory\r\n\r\n  C:\\SPREAD Directory C:\\MY DOCS\r\n"s +
                                "\0Directory B:\\GAMES\0\r\n\0Directory\0x\0 B:\\Z\x01\r\n"s +
                                std::string(3000, ' ') + "\nDirectory C:\\" +
                                std::string(100, 'L') + "\r\nDirectory \0\0\r\nDirectory"s;
    const std::vector<std::pair<bool, std::string>> expected = {
        {false, "  Line 3: Directory C:\\A>NUL\n"},
        {false, "  Line 5: Directory C:\\SPREAD\n"},
        {true, "  Line 7: Directory C:\\MY DOCS\n"},
        {false, "  Line 8: Directory B:\\GAMES\n"},
        {false, "  Line 9: Directory\\x00x B:\\Z\\x01\n"},
        {false, "  Line 11: Directory C:\\" + std::string(51, 'L') + "...\n"},
        {false, "  Line 12: Directory \\x00\\x00\n"},
        {false, "  Line 13: Directory\n"},
    };
    for (std::size_t blocksize : blocksizes)
        for (std::size_t most : {std::size_t{1}, std::size_t{7}, listing.size() + 1})
            for (std::size_t scratchsize : {std::size_t{1}, std::size_t{64}, std::size_t{2000}}) {
                MemoryReader reader(listing, most);
                Listing scanner;
                scanner.start(reader, blocksize);
                std::vector<std::pair<bool, std::string>> described;
                std::vector<char> scratch(scratchsize);
                for (Found found; (found = scanner.next()) != Found::end;) {
                    const bool wholeline = found == Found::path && !scanner.lineends();
                    Message message;
                    scanner.describe(message, scratch.data(), scratch.size(), wholeline);
                    described.push_back({wholeline, std::string(message.data(), message.size())});
                }
                // A scratch smaller than the text shows what it holds, cut.
                if (scratchsize < 64)
                    continue;
                EXPECT_EQ(described, expected) << "blocks of " << blocksize << ", reads of " << most
                                               << ", scratch of " << scratchsize;
            }
}

// Where the listing cannot be read again, the message gives the record's offset instead, and what
// the window holds of it.
TEST(Listing, DescribesARecordItCannotReadAgainByItsOffset)
{
    class UnreadableAgain : public MemoryReader {
      public:
        using MemoryReader::MemoryReader;
        long readat(char *, std::size_t, Offset) override { return -1; }
    };
    const std::string listing =
        "Directory C:\\A\r\n" + std::string(112, '\n') + "Directory C:\\<\r\n";
    // The second record fills a block of its own.
    UnreadableAgain reader(listing, 16);
    Listing scanner;
    scanner.start(reader, 16);
    char scratch[100];
    ASSERT_EQ(scanner.next(), Found::path);
    ASSERT_EQ(scanner.next(), Found::path);
    Message message;
    scanner.describe(message, scratch, sizeof scratch, false);
    EXPECT_EQ(std::string(message.data(), message.size()), "  At byte 128: Directory C:\\<\n");
}

// The keyword's last letter and the Ctrl-Z that ends the input at every position of a block, each
// found in its own search: the listing is shifted through a whole block, and Ctrl-Z put before
// each of its bytes and after the last, with reads cut at every size.
TEST(Listing, CtrlZAndTheKeywordAtEveryPositionOfABlock)
{
    // Many of the y's here do not end a keyword, so the search must reject them and go on. As the
    // text is used twice in a row, the first copy's last token joins the second's first into
    // "ydirectoryDirectory", which is not a keyword either.
    const std::string records =
        "Directory C:\\my\r\n  C:\\my\\y.sys\r\nDirectory\tC:\\DOS Directory\0y C:\\Y ydirectory"s;
    for (std::size_t blocksize : {std::size_t{16}, std::size_t{17}, std::size_t{64}})
        for (std::size_t shift = 0; shift < blocksize; ++shift) {
            const std::string listing = std::string(shift, ' ') + records + records;
            // `at` equal to the size puts the Ctrl-Z after the last byte, where it cuts nothing
            // off.
            for (std::size_t at = 0; at <= listing.size(); ++at) {
                std::string cut = listing;
                cut.insert(at, 1, '\x1a');
                const Records expected = referencerecords(cut);
                for (std::size_t most : {std::size_t{1}, std::size_t{7}, blocksize, cut.size() + 1})
                    ASSERT_EQ(scannedrecords(cut, blocksize, most), expected)
                        << "blocks of " << blocksize << ", shifted by " << shift << ", Ctrl-Z at "
                        << at << ", reads of " << most;
            }
        }
}

// Each block is read to an address the host reads to fastest, whatever the unfinished token
// carried over before it: here tokens of every length from 1 to 99 are cut by the blocks.
TEST(Listing, ReadsGoWhereTheHostReadsFastest)
{
    // Counts the reads whose buffer is not at a multiple of readalign, and otherwise reads as its
    // base does. carryunfinished() keeps the count at 0 by leaving a gap before the carried token:
    // were readalign 16, a tail of 5 bytes would go to offset 11 and the block to 16.
    class CheckedReader : public MemoryReader {
      public:
        using MemoryReader::MemoryReader;
        long readsome(char *buffer, std::size_t size) override
        {
            misplaced += reinterpret_cast<std::uintptr_t>(buffer) % readalign != 0;
            return MemoryReader::readsome(buffer, size);
        }
        int misplaced = 0;
    };
    std::string listing;
    for (std::size_t length = 1; length < 100; ++length)
        listing += "Directory C:\\" + std::string(length, 'A') + "\r\n";
    for (std::size_t blocksize : {std::size_t{64}, std::size_t{1000}, readblock}) {
        CheckedReader reader(listing, blocksize);
        Listing scanner;
        scanner.start(reader, blocksize);
        EXPECT_EQ(scannedrecords(scanner), referencerecords(listing)) << "blocks of " << blocksize;
        EXPECT_EQ(reader.misplaced, 0) << "blocks of " << blocksize;
    }
}

// The scanner against the plain tokenizer on random listings: whitespace, zero bytes, Ctrl-Z, high
// bytes, the keyword and its near misses, and tokens either side of the longest, cut by every
// block size and read size.
std::string randomlisting(std::mt19937 &random)
{
    static const std::vector<std::string> pieces = {
        " ",
        "\n\n",
        "\t",
        "\n",
        "\v",
        "\f",
        "\r",
        "\r\n",
        "  ",
        "\0"s,
        "\x1a",
        "\x80",
        "\xff\xe9",
        "Directory",
        "Directory",
        "Directory",
        "directory",
        "DIRECTORY",
        "Directoryx",
        "xDirectory",
        "Director",
        "irectory",
        "Directory\0"s,
        "C:\\",
        "C:\\DOS",
        "\\",
        "%",
        "y",
        std::string(998, 'a'),
        std::string(999, 'b'),
        std::string(1000, 'c'),
        "Directory\0"s + std::string(989, 'd'),
        "Directory\0"s + std::string(990, 'e'),
        "\0Directory"s,
        "of",
        "of\0"s,
        "\0\0"s,
        std::string(990, '\0'),
    };
    std::string listing;
    const int count = std::uniform_int_distribution<int>(0, 40)(random);
    for (int i = 0; i < count; ++i)
        listing += pick(random, pieces);
    // A byte-order mark at the start, now and then.
    if (std::uniform_int_distribution<int>(0, 4)(random) == 0)
        listing = "\xEF\xBB\xBF" + listing;
    // The Ctrl-Z that ends the input is rare enough to leave most listings whole.
    if (std::uniform_int_distribution<int>(0, 9)(random) > 0) {
        std::string cleaned;
        for (char c : listing)
            if (c != '\x1a')
                cleaned += c;
        listing = cleaned;
    }
    return listing;
}

// Each record's line, as its message gives it, against the line feeds counted before it: through
// windows of every size and a scratch of every size for what is read again.
TEST(Differential, MessagesGiveEachRecordsLine)
{
    std::mt19937 random(20261231);
    const std::size_t blocksizes[] = {1, 3, 16, 17, 999, 1001, 4096, readblock};
    for (int round = 0; round < 1500; ++round) {
        const std::string listing = randomlisting(random);
        std::vector<std::size_t> expected;
        referencerecords(listing, &expected);
        const std::size_t blocksize = blocksizes[round % std::size(blocksizes)];
        const std::size_t most =
            std::uniform_int_distribution<std::size_t>(1, 2 * blocksize)(random);
        std::vector<char> scratch(std::uniform_int_distribution<std::size_t>(1, 100)(random));
        MemoryReader reader(listing, most);
        Listing scanner;
        scanner.start(reader, blocksize);
        std::vector<std::size_t> described;
        for (Found found; (found = scanner.next()) != Found::end;) {
            if (found == Found::path)
                scanner.lineends();
            Message message;
            scanner.describe(message, scratch.data(), scratch.size(), false);
            const std::string text(message.data(), message.size());
            ASSERT_EQ(text.compare(0, 7, "  Line "), 0) << text;
            described.push_back(std::stoul(text.substr(7)));
        }
        ASSERT_EQ(described, expected)
            << "round " << round << ", blocks of " << blocksize << ", reads of " << most;
    }
}

TEST(Differential, ScannerFindsWhatTheTokenizerFinds)
{
    // A fixed seed, so that a failing round comes back when the test is run again with the same
    // library.
    std::mt19937 random(20261222);
    // These hide the sizes at the top within this test. They lie around the keyword's 9 letters,
    // the 16 bytes looked at in one step and the longest token of 999.
    const std::size_t blocksizes[] = {1, 2, 3, 7, 9, 10, 16, 17, 64, 999, 1000, 1001, 4096};
    for (int round = 0; round < 3000; ++round) {
        const std::string listing = randomlisting(random);
        const std::vector<std::string> expected = referencerecords(listing);
        // Sizes take turns: round 14 uses the second of the 13, blocks of 2.
        const std::size_t blocksize = blocksizes[round % std::size(blocksizes)];
        // Draws above the block size give full blocks, as a read returns no more than was asked
        // for; those below give short reads.
        const std::size_t most =
            std::uniform_int_distribution<std::size_t>(1, 2 * blocksize)(random);
        ASSERT_EQ(scannedrecords(listing, blocksize, most), expected)
            << "round " << round << ", blocks of " << blocksize << ", reads of " << most;
        // The same listing again in the largest blocks, with reads cut by nothing but the block
        // size.
        ASSERT_EQ(scannedrecords(listing, readblock, listing.size() + 1), expected)
            << "round " << round;
    }
}

} // namespace
