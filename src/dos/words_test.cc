#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dos/words.h"

namespace {

TEST(Words, SplitTheCommandTailAsADosStartUpDoes)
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

TEST(Words, KeepToTheMostAsked)
{
    char text[32];
    char *words[2];
    EXPECT_EQ(splitwords("a b c d", 7, text, words, 2), 2);
    EXPECT_STREQ(words[1], "b");
}

// The text of the words never needs more than the characters and a terminator: on random tails
// of the characters that matter, a buffer of exactly that size (which AddressSanitizer guards)
// holds all the words, each one ended inside it.
TEST(Words, TextFitsTheTailAndATerminator)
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

// A whole line from CMDLINE stands for a command tail that DOS may have cut only when its words
// after the program's name begin with the tail's words.
TEST(Words, TheWholeLineStandsForTheTailItContinues)
{
    const struct {
        std::string tail, whole;
        std::vector<std::string> words; // the whole line's words; none when it is refused
    } cases[] = {
        {" DEL ALLPA", "VELGARIN DEL ALLPATHS\\*.BAK", {"VELGARIN", "DEL", "ALLPATHS\\*.BAK"}},
        {" DEL ALLPATHS\\*",
         "C:\\VELGARIN.COM DEL ALLPATHS\\*.BAK",
         {"C:\\VELGARIN.COM", "DEL", "ALLPATHS\\*.BAK"}},
        // The cut between words, and a whole line that is the tail itself.
        {" DEL ", "VELGARIN DEL ALLPATHS", {"VELGARIN", "DEL", "ALLPATHS"}},
        {" DEL X", "VELGARIN DEL X", {"VELGARIN", "DEL", "X"}},
        // Spaces and tabs may differ; the words are what counts.
        {"  DEL\tA", "VELGARIN\tDEL   AB  ", {"VELGARIN", "DEL", "AB"}},
        // A tail of nothing but spaces: any whole line continues it.
        {"      ", "VELGARIN MD ALLPATHS\\OLD", {"VELGARIN", "MD", "ALLPATHS\\OLD"}},
        // Cut inside quotes: the open quote holds the rest of the tail in its word.
        {" \"FOR %F IN (ALL",
         "VELGARIN \"FOR %F IN (ALLPATHS\\*.BAK) DO DEL %F\"",
         {"VELGARIN", "FOR %F IN (ALLPATHS\\*.BAK) DO DEL %F"}},
        // Only the last word may have been cut: one before it must be whole.
        {" DEL ALL X", "VELGARIN DEL ALLPATHS X", {}},
        {" DEL ALLPATHS", "VELGARIN DIR ALLPATHS", {}},
        {" DELTREE X", "VELGARIN DEL X", {}},
        // Another command, or fewer words than the tail.
        {" DEL ALLPATHS\\*.BAK", "VELGARIN MD ALLPATHS\\OLD", {}},
        {" DEL ALLPATHS\\*.BAK", "VELGARIN DEL", {}},
        {" DEL ALLPATHS\\*.BAK", "VELGARIN", {}},
        {" DEL", "", {}},
        // The name is not one of the words after it.
        {" VELGARIN DEL", "VELGARIN DEL X", {}},
        // The same characters, letter case too: the shell made both of one line.
        {" del x", "VELGARIN DEL X", {}},
        // Cut in a run of backslashes before a quote, the tail's word reads otherwise: refused,
        // which is safe.
        {" A\\\\", "VELGARIN A\\\\\"B C\"", {}},
        // A redirection or a pipe the shell may have acted on is never taken into the command.
        {" DEL ALLPATHS\\*.BAK", "VELGARIN DEL ALLPATHS\\*.BAK > NUL", {}},
        {" DEL ALLPATHS\\*.BAK", "VELGARIN DEL ALLPATHS\\*.BAK|MORE", {}},
        {" DEL ALLPATHS\\*.BAK", "VELGARIN DEL ALLPATHS\\*.BAK <IN", {}},
    };
    for (const auto &c : cases) {
        std::vector<char> tailtext(c.tail.size() + 1), wholetext(c.whole.size() + 1);
        char *tail[64], *words[64];
        const int tailcount = splitwords(c.tail.data(), c.tail.size(), tailtext.data(), tail, 64);
        const int count = wholewords(c.whole.data(), c.whole.size(), wholetext.data(), words, 64,
                                     tail, tailcount);
        if (c.words.empty())
            EXPECT_EQ(count, -1) << c.tail << " | " << c.whole;
        else
            EXPECT_EQ(std::vector<std::string>(words, words + std::max(count, 0)), c.words)
                << c.tail << " | " << c.whole;
    }
}

} // namespace
