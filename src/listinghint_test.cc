// The hint for a listing without records, for the listings users bring by mistake, fed whole and a
// byte at a time.
#include <string>

#include <gtest/gtest.h>

#include "listinghint.h"

namespace {

using namespace std::string_literals;

// Feeds the listing to look() in order, then gives what say() wrote, or "none" when say() returns
// false. The piece must be above zero, or the loop would never move on.
std::string hint(const std::string &listing, std::size_t piece)
{
    ListingHint look;
    // The last piece is cut to what is left: 11 bytes in pieces of 5 go in as 5, 5 and 1. An empty
    // listing never reaches look().
    for (std::size_t at = 0; at < listing.size(); at += piece)
        look.look(listing.data() + at, std::min(piece, listing.size() - at));
    Message message;
    if (!look.say(message, "VELGLIST > \\VELGARIN.TXT"))
        return "none";
    return std::string(message.data(), message.size());
}

TEST(ListingHint, SaysWhatAListingWithoutRecordsLikelyIs)
{
    const std::string utf16 = "It is UTF-16 text (a zero byte beside each letter): save it as "
                              "plain text.\n";
    // The command here and in the next text must match the one hint() passes to say().
    const std::string chkdsk =
        "It lists paths from \\ without Directory lines, as FreeDOS's "
        "CHKDSK /V does:\nmake the listing with: VELGLIST > \\VELGARIN.TXT\n";
    const std::string files = "It lists paths without Directory lines, as a list of files does:\n"
                              "make the listing with: VELGLIST > \\VELGARIN.TXT\n";
    // Listings with zero bytes need the s suffix, since a plain literal would end at its first
    // zero. The zero-framed one has 4 zeros in 30 bytes, and 4 * 3 is under 30, so it passes the
    // UTF-16 check and its B:\DOS counts as a full path.
    const struct {
        const char *name;
        std::string listing, hint;
    } cases[] = {
        {"empty", "", "none"},
        {"a DOS message", "Bad command or file name\r\n", "none"},
        {"UTF-16 with its mark",
         "\xFF\xFE"
         "D\0i\0r\0e\0c\0t\0o\0r\0y\0 \0C\0:\0\\\0\r\0\n\0"s,
         utf16},
        {"UTF-16 from high to low", "\0D\0i\0r\0 \0C\0:\0\\"s, utf16},
        {"zero-framed lines are not UTF-16", "\0Volume DOS\0\r\n\0      B:\\DOS\0\r\n"s, files},
        {"the keyword in lower case", "directory C:\\\r\ndirectory C:\\DOS\r\n",
         "It has directory 2 times, but only Directory, written so, begins a record.\n"},
        {"the keyword in upper case, once, at the end", "  DIRECTORY",
         "It has DIRECTORY 1 time, but only Directory, written so, begins a record.\n"},
        {"a longer word is not the keyword", "Directorys C:\\\r\n", "none"},
        {"FreeDOS's disk check", "ChkDsk beta 0.9.2\r\n\r\n\\KITTEST\r\n\\A.TXT\r\n\\DOCS\\.\r\n",
         chkdsk},
        {"a list of files", "C:\\GAMES\\A.EXE\r\n  C:\\GAMES\\B.EXE\r\n", files},
        {"paths inside a line are no list", "Copied C:\\A.TXT to C:\\B.TXT\r\n", "none"},
    };
    // Pieces of 5 split directory into direc and tory, so the token must carry over between calls;
    // 4096 takes each listing whole.
    for (const auto &c : cases)
        for (const std::size_t piece : {std::size_t{1}, std::size_t{5}, std::size_t{4096}})
            EXPECT_EQ(hint(c.listing, piece), c.hint) << c.name << ", in pieces of " << piece;
}

} // namespace
