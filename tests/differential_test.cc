// The fast paths against the plain ones on many random inputs: the listing scanner against a
// tokenizer that reads one token at a time, and the prepared template against changestr and
// slashcheck called per argument.
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "listingcheck.h"
#include "velgarin.h"

namespace {

using namespace std::string_literals;

// The distribution includes both its ends, hence size() - 1. The list must not be empty, or that
// subtraction wraps round and the index falls outside it. Repeating a piece raises its odds.
std::string pick(std::mt19937 &random, const std::vector<std::string> &pieces)
{
    return pieces[std::uniform_int_distribution<std::size_t>(0, pieces.size() - 1)(random)];
}

std::string randomlisting(std::mt19937 &random)
{
    // Pieces are joined with nothing between them, so "Director" followed by "y" makes a whole
    // "Directory". The s suffix keeps the NUL bytes, which a plain literal would lose on
    // conversion. With their first ten bytes, the last two pieces are 999 and 1000 long.
    static const std::vector<std::string> pieces = {
        " ",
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
    };
    std::string listing;
    const int count = std::uniform_int_distribution<int>(0, 40)(random);
    for (int i = 0; i < count; ++i)
        listing += pick(random, pieces);
    // The Ctrl-Z that ends the input is rare enough to leave most listings whole.
    if (std::uniform_int_distribution<int>(0, 9)(random) > 0) {
        // Nine listings in ten are stripped. Otherwise 40 picks from these 32 pieces would include
        // a Ctrl-Z about 72% of the time, and what follows it would seldom be tested.
        std::string cleaned;
        for (char c : listing)
            if (c != '\x1a')
                cleaned += c;
        listing = cleaned;
    }
    return listing;
}

TEST(Differential, ScannerFindsWhatTheTokenizerFinds)
{
    // The fixed seed lets a failing round be repeated with the same standard library. An added or
    // removed draw changes the inputs of later rounds.
    std::mt19937 random(20261222);
    // Sizes 9 and 10 lie at the end of the nine-letter "Directory" and just past it, and 999 to
    // 1001 lie around the lengths of the long pieces. Taken in turn, each of the 13 sizes gets at
    // least 230 rounds.
    const std::size_t blocksizes[] = {1, 2, 3, 7, 9, 10, 16, 17, 64, 999, 1000, 1001, 4096};
    for (int round = 0; round < 3000; ++round) {
        const std::string listing = randomlisting(random);
        const std::vector<std::string> expected = referencerecords(listing);
        const std::size_t blocksize = blocksizes[round % std::size(blocksizes)];
        const std::size_t most =
            std::uniform_int_distribution<std::size_t>(1, 2 * blocksize)(random);
        ASSERT_EQ(scannedrecords(listing, blocksize, most), expected)
            << "round " << round << ", blocks of " << blocksize << ", reads of " << most;
        // The same listing again with a read limit it cannot reach; the + 1 also keeps that limit
        // above zero for an empty listing.
        ASSERT_EQ(scannedrecords(listing, Listing::defaultblock, listing.size() + 1), expected)
            << "round " << round;
    }
}

// The expected line, built one argument at a time. On failure the text so far is dropped and
// failed gets the argument's number counted from 1, as in argv, which leaves 0 to mean success.
std::string plainline(const std::vector<std::string> &args, const std::string &path, int &failed)
{
    std::string line;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // changestr takes a writable subject, so it gets a copy and args stays the same for the
        // next path.
        std::string subject = args[i];
        char target[] = "ALLPATHS";
        char out[buffersize];
        if (!changestr(subject.data(), target, path.c_str(), out, sizeof out)) {
            failed = static_cast<int>(i + 1);
            return "";
        }
        slashcheck(out);
        line += out;
        line += ' ';
    }
    failed = 0;
    return line;
}

std::string randomtext(std::mt19937 &random, const std::vector<std::string> &pieces, int most)
{
    std::string text;
    const int count = std::uniform_int_distribution<int>(0, most)(random);
    for (int i = 0; i < count; ++i)
        text += pick(random, pieces);
    return text;
}

TEST(Differential, TemplateBuildsWhatChangestrAndSlashcheckBuild)
{
    std::mt19937 random(1222);
    const std::vector<std::string> argpieces = {
        "ALLPATHS", "allpaths", "AllPaths", "\\", "\\\\", "\\*.BAK",
        "del",      "%%f",      "x",        "\n", ":",    std::string(400, 'q'),
    };
    // A path may itself contain ALLPATHS, so a builder that searched its own inserted text again
    // would give a different line.
    const std::vector<std::string> pathpieces = {
        "C:", "\\", "\\\\", "DOS", "a", "%", "Directory", "ALLPATHS", std::string(300, 'p'),
    };
    for (int round = 0; round < 20000; ++round) {
        std::vector<std::string> args(std::uniform_int_distribution<int>(0, 4)(random));
        for (std::string &a : args)
            a = randomtext(random, argpieces, 5);
        std::vector<std::string> argv = {"velgarin"};
        argv.insert(argv.end(), args.begin(), args.end());
        // Pointers are taken only once argv is complete, since a later insertion could move the
        // strings. Unlike a real argv, the list has no closing null pointer.
        std::vector<char *> pointers;
        for (std::string &a : argv)
            pointers.push_back(a.data());
        const Template command(static_cast<int>(pointers.size()), pointers.data());
        // Four paths go through one Template, so anything a build left behind would show in the
        // next.
        for (int p = 0; p < 4; ++p) {
            const std::string path = randomtext(random, pathpieces, 6).substr(0, maxtoken);
            int expectedfailed = 0;
            const std::string expected = plainline(args, path, expectedfailed);
            bool pair = false;
            for (std::size_t i = 1; i < path.size(); ++i)
                pair = pair || (path[i] == '\\' && path[i - 1] == '\\');
            std::vector<char> line(command.room(path.size()) + 1);
            int failed = 0;
            const long length = command.build(path.c_str(), path.size(), pair, line.data(), failed);
            if (expectedfailed) {
                ASSERT_EQ(length, -1) << "round " << round;
                ASSERT_EQ(failed, expectedfailed) << "round " << round;
            } else {
                // Checked before the casts below, where -1 would turn into a huge size.
                ASSERT_GE(length, 0) << "round " << round;
                ASSERT_LE(static_cast<std::size_t>(length), command.room(path.size()));
                ASSERT_EQ(std::string(line.data(), static_cast<std::size_t>(length)), expected)
                    << "round " << round << ", path " << path;
            }
        }
    }
}

} // namespace
