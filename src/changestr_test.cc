/*
 * Checks changestr from three sides: the text it builds, its upper-casing of the caller's target,
 * and the lengths at which it refuses. The cases run from tables, and each gets fresh writable
 * copies of subject and target, because changestr alters both.
 */
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "classicrules.h"
#include "stringrules.h"

namespace {

struct Change {
    const char *subject;
    const char *newtarget;
    const char *expected;
};

TEST(Changestr, BuildsTheArgumentWithThePathInPlace)
{
    // Only the first placeholder is replaced, and the new text is neither upper-cased nor searched
    // again: a path that itself holds ALLPATHS comes out once, as given.
    const Change cases[] = {
        {"ALLPATHS", "C:\\GAMES", "C:\\GAMES"},
        {"allpaths\\*.bak", "C:\\DOS", "C:\\DOS\\*.BAK"},
        {"AllPaths\\*.bak", "C:\\DOS", "C:\\DOS\\*.BAK"},
        {"del", "C:\\DOS", "DEL"},
        {"", "C:\\DOS", ""},
        {"x:ALLPATHS;ALLPATHS", "C:\\A", "X:C:\\A;ALLPATHS"},
        {"ALLPATHS", "c:\\Mixed", "c:\\Mixed"},
        {"ALLPATHS-", "C:\\ALLPATHS", "C:\\ALLPATHS-"},
        {"\x84\xe9"
         "ALLPATHS\xff",
         "P",
         "\x84\xe9"
         "P\xff"},
        {"allpath", "C:\\", "ALLPATH"},
        {"%%fALLPATHS", "C:\\", "%%FC:\\"},
        // Only a to z change: their ends and the bytes beside them.
        {"`az{@AZ[", "", "`AZ{@AZ["},
        {"unzip allpaths\\*.zip", "C:\\", "UNZIP C:\\\\*.ZIP"},
    };
    for (const Change &c : cases) {
        std::string subject = c.subject;
        char target[] = "ALLPATHS";
        char out[buffersize];
        ASSERT_TRUE(changestr(subject.data(), target, c.newtarget, out, sizeof out)) << c.subject;
        EXPECT_STREQ(out, c.expected) << c.subject;
        // The subject stays upper-cased, so a second call gives the same result.
        ASSERT_TRUE(changestr(subject.data(), target, c.newtarget, out, sizeof out));
        EXPECT_STREQ(out, c.expected) << c.subject;
    }
}

TEST(Changestr, UpcasesTheTargetToo)
{
    char subject[] = "run allpaths";
    char target[] = "AllPaths";
    char out[buffersize];
    ASSERT_TRUE(changestr(subject, target, "d", out, sizeof out));
    // The lower-case d shows that the replacement text skips the upper-casing done to the subject
    // and target.
    EXPECT_STREQ(out, "RUN d");
    EXPECT_STREQ(target, "ALLPATHS");
}

TEST(Changestr, RefusesResultsThatDoNotFit)
{
    struct Fit {
        std::size_t subject, path;
        bool fits;
    };
    // The longest result that fits is 999 characters: 500 - 8 + 507 gives 999, and one more path
    // character gives 1000, which is refused.
    const Fit cases[] = {
        {999, 0, true},   {1000, 0, false}, // no placeholder
        {8, 999, true},   {8, 1000, false}, // just the placeholder
        {500, 507, true}, {500, 508, false},
    };
    for (const Fit &c : cases) {
        // The placeholder's 8 characters count towards c.subject, so 500 means ALLPATHS and 492
        // X's. A row with a path needs a subject of at least 8, or the subtraction wraps.
        std::string subject =
            c.path ? "ALLPATHS" + std::string(c.subject - 8, 'X') : std::string(c.subject, 'X');
        const std::string path(c.path, 'p');
        char target[] = "ALLPATHS";
        char out[buffersize + 1];
        std::memset(out, '#', sizeof out);
        // This byte lies past the size changestr is given, so the strlen below stops here even if
        // the result had no terminator of its own.
        out[buffersize] = '\0';
        const bool fits = changestr(subject.data(), target, path.c_str(), out, buffersize);
        EXPECT_EQ(fits, c.fits) << c.subject << " " << c.path;
        if (fits)
            EXPECT_EQ(std::strlen(out), c.path ? c.subject - 8 + c.path : c.subject);
        else
            EXPECT_EQ(out[0], '#') << "a refused result leaves the buffer alone";
    }
}

} // namespace
