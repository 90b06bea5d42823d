#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "dosname.h"
#include "shortenednames.h"

namespace {

TEST(Whynotdosname, TellsTheNamesDosShowsAsTheyAre)
{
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
            const char *why = whynotdosname(c.name, codepage);
            if (c.why)
                EXPECT_STREQ(why, c.why) << c.name;
            else
                EXPECT_EQ(why, nullptr) << c.name << ": " << why;
        }
}

// DOS finds the devices its drivers load in place of a folder of their name, as it finds its own:
// on this host the batch file's DOS is not known, and the names that DOSBox and the common
// drivers load are refused, as a folder's name and within a path, whatever the extension and the
// case; every known name is among the cases, and names of one of their lengths that begin as one
// does.
TEST(Whynotdosname, TheDevicesDosboxAndCommonDriversLoad)
{
    const struct {
        const char *name;
        bool device;
    } cases[] = {
        {"EMMXXXX0", true}, {"emmxxxx0", true},  {"MSCD001", true},  {"MSCD001.X", true},
        {"XMSXXXX0", true}, {"EMMQXXX0", true},  {"SETVERXX", true}, {"IFS$HLP$", true},
        {"CONFIG$", true},  {"MSCD000", true},   {"FDCD0001", true}, {"Banana.Txt", true},
        {"PRN", true},      {"com1", true},      {"COM2", true},     {"Com3", true},
        {"COM4.DAT", true}, {"lpt2", true},      {"LPT3", true},     {"MSCD002", true},
        {"mscd003", true},  {"MSCD0000", true},  {"MSCD0001", true}, {"cdRom1", true},
        {"CDROM001", true}, {"FDCD0000", true},  {"DBLSSYS$", true}, {"dblbuff$", true},
        {"SmartAar", true}, {"ms$mouse", true},  {"COM5", false},    {"CDROM01", false},
        {"PRNT", false},    {"LPT", false},      {"BANANAS", false}, {"SMARTAA", false},
        {"EMMXXXX", false}, {"EMMXXXX1", false}, {"MSCD01", false},  {"MSCD0010", false},
        {"CONFIG", false},  {"XMS", false},      {"SETVER", false},  {"EMM", false},
    };
    for (const auto &c : cases) {
        const char *why = whynotdosname(c.name, true);
        if (c.device)
            EXPECT_STREQ(why, "the name of a DOS device") << c.name;
        else
            EXPECT_EQ(why, nullptr) << c.name << ": " << why;
    }
    const struct {
        const char *path, *folder; // folder is nullptr for a path DOS shows
    } paths[] = {
        {"T\\EMMXXXX0", "EMMXXXX0"},       {"T\\emmxxxx0\\X", "emmxxxx0"},
        {"MSCD001.DIR\\A", "MSCD001.DIR"}, {"GAMES\\EMMXXXX", nullptr},
        {"CONFIG\\SETVER", nullptr},
    };
    for (const auto &p : paths) {
        const char *folder = nullptr;
        std::size_t length = 0;
        const char *why = whynotdosfolders(p.path, std::strlen(p.path), folder, length);
        if (p.folder) {
            EXPECT_STREQ(why, "the name of a DOS device") << p.path;
            EXPECT_EQ(std::string(folder, length), p.folder) << p.path;
        } else {
            EXPECT_EQ(why, nullptr) << p.path << ": " << why;
        }
    }
    EXPECT_TRUE(alldevicesknown());
}

TEST(Whynotdosname, BytesBeyondAsciiOnlyInDosCodePage)
{
    for (const char *name : {"\x80\xff", "CAF\x90", "Caf\xc3\xa9", "NA\xc3\xafVE.TXT"}) {
        EXPECT_EQ(whynotdosname(name, true), nullptr) << name;
        EXPECT_STREQ(whynotdosname(name, false), "a character beyond ASCII") << name;
    }
    EXPECT_STREQ(whynotdosname("Caf\xc3\xa9 au lait", true), "a space in the name");
}

// An emulator makes up a short name for every name DOS cannot hold, but for a device's, which DOS
// finds as the device; an empty name no host gives.
TEST(Madeshortfor, EveryRefusedNameButADevicesAndAnEmptyOne)
{
    for (const ShortenedName &c : shortenednames) {
        const char *why = whynotdosname(c.name, false);
        ASSERT_NE(why, nullptr) << c.name;
        EXPECT_EQ(madeshortfor(why), c.shortened) << c.name << ": " << why;
    }
    const char *why = whynotdosname("", false);
    ASSERT_NE(why, nullptr);
    EXPECT_FALSE(madeshortfor(why)) << why;
}

TEST(Shortnameform, TheNamesDosboxMakesUp)
{
    const struct {
        const char *name;
        bool form;
    } cases[] = {
        {"PROGRA~1", true}, {"MYDOCS~12", true}, {"ABCDE~99", true}, {"AB~12.X", true},
        {"X~3.TXT", true},  {"~1", true},        {"QQ~1~2", true},   {"A~B", false},
        {"X~", false},      {"X~0", false},      {"X~01", false},    {"X~1A", false},
        {"X.~1", false},    {"X~1.~2", true},    {"ABC", false},     {"1", false},
        {"", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(shortnameform(c.name), c.form) << c.name;
}

// DOS upper-cases a to z only: the host's bytes from 0x80 up belong to no code page here. The
// order is that of the upper-cased names, byte by byte from 0 to 255: not that of names lower-cased
// (where _ would come before A), nor of signed characters (where 0x80 would come before A).
TEST(Dosnameorder, ComparesNamesAsDosShowsThem)
{
    const struct {
        const char *a, *b;
        int order; // -1, 0 or 1
    } cases[] = {
        {"GAMES", "games", 0},
        {"Doom1.wad", "DOOM1.WAD", 0},
        {"CAF\x90", "caf\x90", 0},
        {"", "", 0},
        {"ABC", "ABD", -1},
        {"AB", "ABC", -1},
        {"", "A", -1},
        {"AB.C", "AB~1", -1},
        {"a", "_", -1},
        {"Z", "a", 1},
        {"\x80", "z", 1},
        {"\xe9", "\xc9", 1},
    };
    const auto sign = [](int x) { return (x > 0) - (x < 0); };
    for (const auto &c : cases) {
        EXPECT_EQ(sign(dosnameorder(c.a, c.b)), c.order) << c.a << " " << c.b;
        EXPECT_EQ(sign(dosnameorder(c.b, c.a)), -c.order) << c.b << " " << c.a;
    }
}

TEST(DosName, UpperCasesAToZOnly)
{
    EXPECT_STREQ(DosName("Doom1.wad").text, "DOOM1.WAD");
    EXPECT_STREQ(DosName("a~b.{x}").text, "A~B.{X}");
    EXPECT_STREQ(DosName("\xe9t\xe9").text, "\xe9T\xe9");
    EXPECT_STREQ(DosName("").text, "");
}

} // namespace
