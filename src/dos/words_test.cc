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
        std::vector<char> text(2 * c.tail.size() + 2);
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

} // namespace
