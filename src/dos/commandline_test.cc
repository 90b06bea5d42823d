#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dos/commandline.h"

namespace {

TEST(CommandLine, SplitTheCommandTailAsADosStartUpDoes)
{
    const struct {
        std::string tail;
        std::vector<std::string> words;
    } cases[] = {
        {"", {}},
        {"   \t ", {}},
        {" DEL ALLPATHS\\*.BAK", {"DEL", "ALLPATHS\\*.BAK"}},
        {"a\tb  c ", {"a", "b", "c"}},
        {"\"for %f in (*.*) do del %f\"", {"for %f in (*.*) do del %f"}},
        {"ab\"c d\"e f", {"abc de", "f"}},
        {"\"\"", {""}},
        {"x \"\" y", {"x", "", "y"}},
        {"\"open", {"open"}},
        {"\"open  space", {"open  space"}},
        {"a\\b \\\\c\\", {"a\\b", "\\\\c\\"}},
        {"a\\\"b", {"a\"b"}},
        {"a\\\\\"b c\"", {"a\\b c"}},
        {"a\\\\\\\"b", {"a\\\"b"}},
        {"\\\\\\\\\" x\"", {"\\\\ x"}},
        {"*.BAK allpaths", {"*.BAK", "allpaths"}},
        {"\x81\xe9 \xff", {"\x81\xe9", "\xff"}},
    };
    for (const auto &c : cases) {
        std::vector<char> text(c.tail.size() + 1);
        char *words[64];
        const int count = splitwords(c.tail.data(), c.tail.size(), text.data(), words, 64);
        EXPECT_EQ(std::vector<std::string>(words, words + count), c.words) << c.tail;
    }
}

TEST(CommandLine, KeepToTheMostAsked)
{
    char text[32];
    char *words[2];
    EXPECT_EQ(splitwords("a b c d", 7, text, words, 2), 2);
    EXPECT_STREQ(words[1], "b");
}

// The text of the words never needs more than the characters and a terminator: on random tails
// of the characters that matter, a buffer of exactly that size (which AddressSanitizer guards)
// holds all the words, each one ended inside it.
TEST(CommandLine, TextFitsTheTailAndATerminator)
{
    std::mt19937 random(20261222);
    const char pieces[] = {'a', ' ', '\t', '"', '\\'};
    for (int round = 0; round < 20000; ++round) {
        std::string tail(std::uniform_int_distribution<std::size_t>(0, 16)(random), ' ');
        for (char &c : tail)
            c = pieces[std::uniform_int_distribution<std::size_t>(0, sizeof pieces - 1)(random)];
        std::vector<char> text(tail.size() + 1);
        char *words[17];
        const int count = splitwords(tail.data(), tail.size(), text.data(), words, 17);
        for (int i = 0; i < count; ++i) {
            const char *end = words[i] + std::strlen(words[i]);
            EXPECT_LT(end, text.data() + text.size()) << tail;
        }
    }
}

// What wholewords makes of the whole line `whole` for the tail `tail`: the count it gives, -1
// when it refuses the line, and the words it finds.
struct WholeWords {
    int count;
    std::vector<std::string> words;
};

WholeWords wholelinewords(const std::string &tail, const std::string &whole)
{
    std::vector<char> wholetext(whole.size() + 1);
    char *words[64];
    const int count = wholewords(whole.data(), whole.size(), wholetext.data(), words, 64,
                                 "VELGARIN", tail.data(), tail.size());
    return {count, std::vector<std::string>(words, words + std::max(count, 0))};
}

// A whole line from CMDLINE stands for a command tail that DOS may have cut only when its first
// word names the program and the text after that word begins with the tail, character for
// character.
TEST(CommandLine, TheWholeLineStandsForTheTailItContinues)
{
    const struct {
        std::string tail, whole;
        std::vector<std::string> words; // the whole line's words
    } cases[] = {
        {" DEL ALLPA", "VELGARIN DEL ALLPATHS\\*.BAK", {"VELGARIN", "DEL", "ALLPATHS\\*.BAK"}},
        {" DEL ALLPATHS\\*",
         "C:\\VELGARIN.COM DEL ALLPATHS\\*.BAK",
         {"C:\\VELGARIN.COM", "DEL", "ALLPATHS\\*.BAK"}},
        // The cut between words, and a whole line that is the tail itself.
        {" DEL ", "VELGARIN DEL ALLPATHS", {"VELGARIN", "DEL", "ALLPATHS"}},
        {" DEL X", "VELGARIN DEL X", {"VELGARIN", "DEL", "X"}},
        // The program's name in either case, with .COM or without, after a drive or a path.
        {" X", "velgarin.com X Y", {"velgarin.com", "X", "Y"}},
        {" X", "VelGarin X Y", {"VelGarin", "X", "Y"}},
        {" X", "D:VELGARIN.COM X Y", {"D:VELGARIN.COM", "X", "Y"}},
        {" X", "\\BIN\\VELGARIN X Y", {"\\BIN\\VELGARIN", "X", "Y"}},
        // Cut inside quotes: the open quote holds the rest of the tail in its word.
        {" \"FOR %F IN (ALL",
         "VELGARIN \"FOR %F IN (ALLPATHS\\*.BAK) DO DEL %F\"",
         {"VELGARIN", "FOR %F IN (ALLPATHS\\*.BAK) DO DEL %F"}},
        // Cut in a run of backslashes before a quote, the tail's words read otherwise than the
        // line's: the line is what was typed.
        {" A\\\\", "VELGARIN A\\\\\"B C\"", {"VELGARIN", "A\\B C"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(wholelinewords(c.tail, c.whole).words, c.words) << c.tail << " | " << c.whole;
}

// Any other whole line is refused: it stands for no tail.
TEST(CommandLine, AWholeLineThatDoesNotContinueTheTailIsRefused)
{
    const struct {
        std::string tail, whole;
    } cases[] = {
        // Another program's line, or a stale one set by hand, names no program of ours.
        {" DEL ALLPATHS\\*", "OTHER DEL ALLPATHS\\*.BAK"},
        {" DEL ALLPATHS\\*", "SET DEL ALLPATHS\\*.BAK"},
        {" DEL ALLPATHS\\*", "VELGARIN.EXE DEL ALLPATHS\\*.BAK"},
        {" DEL ALLPATHS\\*", "VELGARINS DEL ALLPATHS\\*.BAK"},
        {" DEL ALLPATHS\\*", "C:\\NOTVELGARIN DEL ALLPATHS\\*.BAK"},
        {" DEL ALLPATHS\\*", "VELGARIN.COM.COM DEL ALLPATHS\\*.BAK"},
        {" DEL ALLPATHS\\*", " VELGARIN DEL ALLPATHS\\*.BAK"},
        // Spaces and tabs count too: the shell made both of one line.
        {"  DEL\tA", "VELGARIN\tDEL   AB  "},
        {"      ", "VELGARIN MD ALLPATHS\\OLD"},
        {" DEL ALLPATHS", "VELGARIN  DEL ALLPATHS\\*.BAK"},
        // Only the last word may have been cut: one before it must be whole.
        {" DEL ALL X", "VELGARIN DEL ALLPATHS X"},
        {" DEL ALLPATHS", "VELGARIN DIR ALLPATHS"},
        {" DELTREE X", "VELGARIN DEL X"},
        // Another command, or less than the tail.
        {" DEL ALLPATHS\\*.BAK", "VELGARIN MD ALLPATHS\\OLD"},
        {" DEL ALLPATHS\\*.BAK", "VELGARIN DEL"},
        {" DEL ALLPATHS\\*.BAK", "VELGARIN"},
        {" DEL", ""},
        // The name is not one of the words after it.
        {" VELGARIN DEL", "VELGARIN DEL X"},
        // The same characters, letter case too.
        {" del x", "VELGARIN DEL X"},
        // A redirection or a pipe the shell may have acted on is never taken into the command.
        {" DEL ALLPATHS\\*.BAK", "VELGARIN DEL ALLPATHS\\*.BAK > NUL"},
        {" DEL ALLPATHS\\*.BAK", "VELGARIN DEL ALLPATHS\\*.BAK|MORE"},
        {" DEL ALLPATHS\\*.BAK", "VELGARIN DEL ALLPATHS\\*.BAK <IN"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(wholelinewords(c.tail, c.whole).count, -1) << c.tail << " | " << c.whole;
}

// A starter hands on the words after the program's name in its own tail: COMMAND /C and the like
// as they are, respaced or not; DOSBox's LOADFIX doubles the last one. A tail naming no program of
// ours (a shell's own switches, a batch file it runs) tells nothing.
TEST(CommandLine, TheWordsAStarterHandsOn)
{
    const struct {
        std::string parent, tail;
        bool otherwise;
    } cases[] = {
        {" /C VELGARIN.COM DEL ALLPATHS\\*.BAK", " DEL ALLPATHS\\*.BAK", false},
        {" /C  velgarin   DEL  ALLPATHS", "  DEL ALLPATHS ", false},
        {" /C C:\\BIN\\VELGARIN.COM ECHO \"A  B\" X", " ECHO \"A  B\" X", false},
        {" C:\\VELGARIN.COM ECHO ONE ALLPATHS", " ECHO ONE ALLPATHS", false},
        {" /C VELGARIN.COM", "", false},
        {" /C VELGARIN.COM ECHO VELGARIN X", " ECHO VELGARIN X", false},
        // DOSBox's LOADFIX, and other changes.
        {" C:\\VELGARIN.COM ECHO ONE ALLPATHS", " ECHO ONE ALLPATHS ALLPATHS", true},
        {" /C VELGARIN.COM DEL ALLPATHS\\*.BAK", " DEL ALLPATHS\\*", true},
        {" /C VELGARIN.COM DEL ALLPATHS\\*.BAK", " DEL", true},
        {" /C VELGARIN.COM ECHO \"A  B\" X", " ECHO A B X", true},
        {" /C VELGARIN.COM ECHO %PATH% X", " ECHO C:\\DOS X", true},
        {" /C VELGARIN.COM del x", " DEL X", true},
        // Tails that name no program of ours.
        {" /C RUN.BAT", " DEL ALLPATHS\\*.BAK", false},
        {"", " DEL ALLPATHS\\*.BAK", false},
        {" /P /E:1024", " DEL X", false},
        {" /C VELGARINS.COM DEL X", " DEL Y", false},
        {" /C VELGARIN.EXE DEL X", " DEL Y", false},
        // More than a tail holds.
        {" /C VELGARIN.COM " + std::string(120, 'X'), " " + std::string(120, 'X'), true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(handedotherwise(c.parent.data(), c.parent.size(), c.tail.data(), c.tail.size(),
                                  "VELGARIN"),
                  c.otherwise)
            << c.parent << " | " << c.tail;
}

// A shell may keep only 127 characters of the whole line, the program's name included: a tail may
// have been cut where it, the longest name the program could have been typed by and a space reach
// 127. That name is its full path, at least VELGARIN.COM typed without one; where DOS gives no
// path (DOS 2), any path DOS runs a program by, of up to 79 characters. For each path's length,
// the longest tail that cannot have been cut, over the tails of 100 to 126 characters.
TEST(CommandLine, ATailThatMayHaveBeenCut)
{
    const std::size_t name = 12; // VELGARIN.COM
    const struct {
        std::size_t path, longestwhole; // longestwhole is 99 where every tail of 100 up is cut
    } cases[] = {
        {12, 113}, // C:VELGARIN.C, as short as the name: the name counts
        {8, 113},  // a shorter path, of a program renamed: the name counts still
        {15, 110}, // C:\VELGARIN.COM
        {19, 106}, // B:\BIN\VELGARIN.COM
        {28, 99},  // C:\VELGARIN\BIN\VELGARIN.COM
        {79, 99},  // the longest path DOS runs a program by
        {120, 99}, // a path no DOS gives, held to its length all the same
        {0, 99},   // no path given
    };
    for (const auto &c : cases)
        for (std::size_t tail = 100; tail <= 126; ++tail)
            EXPECT_EQ(maybecut(tail, c.path, name), tail > c.longestwhole)
                << "path " << c.path << ", tail " << tail;
    // The longest tail a path of 79 leaves, and the shortest that fills DOS's 126 characters
    // however short the name.
    EXPECT_FALSE(maybecut(46, 0, name));
    EXPECT_TRUE(maybecut(47, 0, name));
    EXPECT_FALSE(maybecut(46, 79, name));
    EXPECT_TRUE(maybecut(47, 79, name));
    EXPECT_TRUE(maybecut(126, 1, 0));
    EXPECT_FALSE(maybecut(124, 1, 0));
}

} // namespace
