/*
 * Runs tables of cases through three pattern functions with GoogleTest: one matches a whole name,
 * one looks at an extension alone, and one gives the reason a pattern is refused. Each test loops
 * over its own array, so a new case is one more row. The EXPECT checks let the loop go on after a
 * failing row, and the streamed pattern tells which row it was. The tests share no state and need
 * no order.
 */
#include <gtest/gtest.h>

#include "dospattern.h"

namespace {

// DOS's own rules: the ? that stands for a blank as well, the * that ends its part, no dot for no
// extension.
TEST(Dospatternmatches, MatchesAsDosDirectorySearchDoes)
{
    // SAVE?.* is laid out as SAVE? and three blanks, so SAVE.GAM matches with a blank in the fifth
    // place, while SAVE12.GAM has a 2 where the pattern has a blank. A*B.TXT becomes A and seven
    // ?, which drops the B: AXYZ.TXT matches, and B.TXT fails on its first letter. A hex escape
    // such as \x82 takes in every hex digit after it, so the character that follows must not be
    // 0-9 or A-F.
    const struct {
        const char *pattern, *name;
        bool matches;
    } cases[] = {
        {"*.*", "README.TXT", true},
        {"*.*", "README", true},
        {"*.BAK", "OLD.BAK", true},
        {"*.BAK", "old.bak", true},
        {"*.bak", "OLD.BAK", true},
        {"*.BAK", "OLD.BA", false},
        {"*.BAK", "BAK", false},
        {"*.BA", "OLD.BAK", false},
        {"*.B*", "OLD.BAK", true},
        {"*.B*", "OLD.B", true},
        {"*.B*", "OLD", false},
        {"SAVE?.*", "SAVE1.GAM", true},
        {"SAVE?.*", "SAVE.GAM", true},
        {"SAVE?.*", "SAVE12.GAM", false},
        {"?", "A", true},
        {"?", "AB", false},
        {"???", "A", true},
        {"A?C", "AC", false},
        {"A?C", "ABC", true},
        {"*", "README", true},
        {"*", "README.TXT", false},
        {"*.", "README", true},
        {"*.", "README.TXT", false},
        {"README", "README", true},
        {"README", "README.TXT", false},
        {"README.", "README", true},
        {"A*B.TXT", "AXYZ.TXT", true},
        {"A*B.TXT", "B.TXT", false},
        {"*B.TXT", "A.TXT", true},
        {"*.T*X", "A.TQQ", true},
        {"ABCDEFGH.*", "ABCDEFGH.X", true},
        {"ABCDEFG?.*", "ABCDEFGH", true},
        {"ABCDEFG?.*", "ABCDEFG", true},
        {"????????.???", "ABCDEFGH.XYZ", true},
        {"\x82?.*", "\x82X.TXT", true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(dospatternmatches(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
}

// Any base name, the extension as given: what velglist knows of a name an emulator makes up.
TEST(Dospatternmayreach, MatchesTheExtensionWhateverTheBase)
{
    // Extensions are given without their dot. TX fails *.T?T because its third place is a blank,
    // not a T. The + in B+K may stand for another character, so it meets both _ and A.
    const struct {
        const char *pattern, *extension;
        bool matches;
    } cases[] = {
        {"*.BAK", "BAK", true},
        {"*.BAK", "bak", true},
        {"*.BAK", "BA", false},
        {"*.BAK", "", false},
        {"README.BAK", "BAK", true},
        {"SAVE?.*", "", true},
        {"SAVE?.*", "GAM", true},
        {"*", "", true},
        {"*", "TXT", false},
        {"*.", "", true},
        {"*.", "T", false},
        {"*.T?T", "TXT", true},
        {"*.T?T", "TX", false},
        {"*.B*", "B", true},
        {"*.???", "", true},
        // A character DOS does not allow may be shown as another (B_K), a byte beyond ASCII too.
        {"*.B_K", "B+K", true},
        {"*.BAK", "B+K", true},
        {"*.BAK", "\xc3\xa9", false},
        {"*.\x82", "\xc3", true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(dospatternmayreach(c.pattern, c.extension), c.matches)
            << c.pattern << " " << c.extension;
}

TEST(Whynotdospattern, TakesThePatternsDosTakes)
{
    // CON* passes because its * counts as a letter, which makes a longer name than the device's;
    // con.* is refused since an extension does not hide a device.
    const struct {
        const char *pattern;
        bool codepage;
        const char *why; // nullptr for a pattern DOS takes
    } cases[] = {
        {"*.BAK", false, nullptr},
        {"*.*", false, nullptr},
        {"*", false, nullptr},
        {"*.", false, nullptr},
        {"?", false, nullptr},
        {"SAVE?.*", false, nullptr},
        {"A*B.T*X", false, nullptr},
        {"ABCDEFGH.XYZ", false, nullptr},
        {"????????.???", false, nullptr},
        {"readme.txt", false, nullptr},
        {"\x82*.*", true, nullptr},
        {"\x82*.*", false, "a character beyond ASCII"},
        {"", false, "an empty name"},
        {".", false, "an empty name"},
        {"..", false, "a name that begins with a dot"},
        {".BAK", false, "a name that begins with a dot"},
        {"ABCDEFGHI.*", false, "not an 8.3 DOS name"},
        {"*.BAKX", false, "not an 8.3 DOS name"},
        {"*.*.*", false, "not an 8.3 DOS name"},
        {"*.BAK.", false, "not an 8.3 DOS name"},
        {"A..", false, "not an 8.3 DOS name"},
        {"LONGFILENAME.TXT", false, "not an 8.3 DOS name"},
        {"A B.*", false, "a space in the name"},
        {"A+B.*", false, "a character DOS does not allow in names"},
        {"A/B", false, "a character DOS does not allow in names"},
        {"[A].*", false, "a character DOS does not allow in names"},
        {"NUL", false, "the name of a DOS device"},
        {"con.*", false, "the name of a DOS device"},
        {"CON*", false, nullptr},
    };
    // EXPECT_STREQ compares the text, not the addresses, and a null pointer equals only another
    // null pointer, so rewording a reason means changing its rows here.
    for (const auto &c : cases) {
        const char *why = whynotdospattern(c.pattern, c.codepage);
        EXPECT_STREQ(why, c.why) << c.pattern;
    }
}

} // namespace
