#include <string>

#include <gtest/gtest.h>

#include "classicrules.h"
#include "stringrules.h"

namespace {

TEST(Slashcheck, CollapsesPairsOfBackslashes)
{
    const struct {
        const char *before, *after;
    } cases[] = {
        {"C:\\\\GAME.EXE", "C:\\GAME.EXE"},
        {"C:\\DOS\\*.BAK", "C:\\DOS\\*.BAK"},
        {"\\\\SERVER", "\\SERVER"},
        {"C:\\DOS\\\\", "C:\\DOS\\"},
        {"", ""},
        {"NO SLASHES", "NO SLASHES"},
        {"a\\b", "a\\b"},
        {"a\\\\b", "a\\b"},
        {"a\\\\\\b", "a\\\\b"},
        {"a\\\\\\\\b", "a\\\\b"},
        {"a\\\\\\\\\\b", "a\\\\\\b"},
        {"a\\\\\\\\\\\\b", "a\\\\\\b"},
        {"\\\\x\\\\\\y\\", "\\x\\\\y\\"},
    };
    for (const auto &c : cases) {
        std::string s = c.before;
        // The string's own size stays as it was, so the comparison goes by the zero byte that
        // slashcheck writes.
        slashcheck(s.data());
        EXPECT_STREQ(s.c_str(), c.after) << c.before;
    }
}

} // namespace
