/*
 * Checks which names whynotdosname accepts, answering nullptr, and which it refuses, answering
 * with an exact reason. One table of ASCII names runs with the code page flag on and off and
 * expects the same answers both times. A second test takes bytes from 0x80 up, where the flag
 * alone decides the outcome.
 */
#include <gtest/gtest.h>

#include "velglist.h"

namespace {

TEST(Whynotdosname, TellsTheNamesDosShowsAsTheyAre)
{
    // Some rows fix which reason is expected when several could apply: ".." is refused for its
    // leading dot, not as a bad 8.3 name. Near misses keep the device rule narrow: CONFIG and
    // NULL.TXT only begin like CON and NUL and pass, while Aux.txt is refused in spite of its
    // extension.
    const struct {
        const char *name, *why; // why is nullptr for a name DOS shows
    } cases[] = {
        {"A", nullptr},
        {"GAMES", nullptr},
        {"games", nullptr},
        {"MyGames", nullptr},
        {"ABCDEFGH", nullptr},
        {"ABCDEFGH.TXT", nullptr},
        {"a.b", nullptr},
        {"README.1ST", nullptr},
        {"!#$%&'()", nullptr},
        {"-@^_`{}~.~", nullptr},
        {"ABCDEFGHI", "not an 8.3 DOS name"},
        {"LongDirectoryName", "not an 8.3 DOS name"},
        {"ABC.DEFG", "not an 8.3 DOS name"},
        {"A.B.C", "not an 8.3 DOS name"},
        {"ABC.", "not an 8.3 DOS name"},
        {".", "a name that begins with a dot"},
        {"..", "a name that begins with a dot"},
        {".hidden", "a name that begins with a dot"},
        {".TXT", "a name that begins with a dot"},
        {"My Docs", "a space in the name"},
        {"A ", "a space in the name"},
        {"A+B", "a character DOS does not allow in names"},
        {"A[1]", "a character DOS does not allow in names"},
        {"X,Y", "a character DOS does not allow in names"},
        {"A;B=C", "a character DOS does not allow in names"},
        {"A*", "a character DOS does not allow in names"},
        {"A?", "a character DOS does not allow in names"},
        {"A\"B", "a character DOS does not allow in names"},
        {"A|B", "a character DOS does not allow in names"},
        {"A<B", "a character DOS does not allow in names"},
        {"A\\B", "a character DOS does not allow in names"},
        {"A:B", "a character DOS does not allow in names"},
        {"TAB\t", "a character DOS does not allow in names"},
        {"\x7f", "a character DOS does not allow in names"},
        {"", "an empty name"},
        {"CON", "the name of a DOS device"},
        {"nul", "the name of a DOS device"},
        {"Aux.txt", "the name of a DOS device"},
        {"LPT1", "the name of a DOS device"},
        {"CLOCK$", "the name of a DOS device"},
        {"CONFIG", nullptr},
        {"COM5", nullptr},
        {"NULL.TXT", nullptr},
    };
    // Names in DOS's code page and host names alike, but for bytes from 0x80 up.
    for (const bool codepage : {true, false})
        for (const auto &c : cases) {
            // The reason is compared as text, so the pointer itself does not matter, and an
            // unexpected nullptr fails the check without being read.
            const char *why = whynotdosname(c.name, codepage);
            if (c.why)
                EXPECT_STREQ(why, c.why) << c.name;
            else
                EXPECT_EQ(why, nullptr) << c.name << ": " << why;
        }
}

TEST(Whynotdosname, BytesBeyondAsciiOnlyInDosCodePage)
{
    // Counted in bytes, each name fits 8.3 (the last has six before the dot), so length cannot be
    // what refuses it.
    for (const char *name : {"\x80\xff", "CAF\x90", "Caf\xc3\xa9", "NA\xc3\xafVE.TXT"}) {
        EXPECT_EQ(whynotdosname(name, true), nullptr) << name;
        EXPECT_STREQ(whynotdosname(name, false), "a character beyond ASCII") << name;
    }
    // These 13 bytes are also too long for 8.3, so this row fixes that the space is reported
    // first.
    EXPECT_STREQ(whynotdosname("Caf\xc3\xa9 au lait", true), "a space in the name");
}

} // namespace
