#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "lastletter.h"

namespace {

// Whether the word ends at `at` in `text`.
bool endsat(const std::string &text, const std::string &word, std::size_t at)
{
    return at + 1 >= word.size() && text.compare(at + 1 - word.size(), word.size(), word) == 0;
}

// From every place of texts made of the word's letters and others, often the word or nearly it:
// the place found holds the last letter, or is the end, and no place before it ends the word. The
// words: the listing's keyword, one whose last letter it holds before, one of a single letter.
TEST(LastLetter, StopsBeforeNoEndOfTheWord)
{
    const std::string words[] = {"Directory", "abab", "x"};
    unsigned state = 1;
    for (const std::string &word : words) {
        const Moves moves = wordmoves(word.data(), word.size());
        const std::string pieces[] = {word,
                                      word.substr(1),
                                      word.substr(0, word.size() - 1),
                                      word.substr(word.size() - 1),
                                      "Z",
                                      "D\\",
                                      " "};
        for (int round = 0; round < 300; ++round) {
            std::string text;
            while (text.size() < static_cast<std::size_t>(round % 120)) {
                state = state * 1103515245u + 12345u;
                text += pieces[(state >> 16) % (sizeof pieces / sizeof pieces[0])];
            }
            const char *begin = text.data(), *end = begin + text.size();
            for (std::size_t from = 0; from <= text.size(); ++from) {
                const char *found = lastletter(moves, word.size(), begin + from, end);
                ASSERT_TRUE(found >= begin + from && found <= end)
                    << word << " " << text << " " << from;
                const std::size_t at = static_cast<std::size_t>(found - begin);
                EXPECT_TRUE(found == end || *found == word.back())
                    << word << " " << text << " " << from;
                for (std::size_t k = from; k < at; ++k)
                    EXPECT_FALSE(endsat(text, word, k))
                        << word << " " << text << " " << from << " " << k;
            }
        }
    }
}

// The moves: the whole length for a byte not in the word, the distance to the end from a letter's
// last place before the last letter, and 0 for the last letter.
TEST(LastLetter, MovesAreTheDistancesToTheEnd)
{
    const Moves moves = wordmoves("Directory", 9);
    const struct {
        char byte;
        unsigned move;
    } cases[] = {{'Z', 9}, {'D', 8}, {'i', 7}, {'r', 1}, {'e', 5}, {'o', 2}, {'y', 0}, {'\0', 9}};
    for (const auto &c : cases)
        EXPECT_EQ(moves[static_cast<unsigned char>(c.byte)], c.move) << c.byte;
}

} // namespace
