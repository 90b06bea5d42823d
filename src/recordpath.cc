#include "recordpath.h"

#include <array>

#include "bytes.h"
#include "dosname.h"
#include "listing.h"
#include "stringrules.h"

// The bytes of a path that a batch file does not take as a name's: which kinds the path holds.
struct SpecialBytes {
    bool redirection = false; // <, > or |
    // " or a control character: no DOS name holds them. A " turns a template's own redirection
    // off in DOS shells, and a control character (ESC above all) reaches the console through the
    // echo.
    bool quoteorcontrol = false;
    bool percent = false;
};

// What each byte is to SpecialBytes, as bits: looked up rather than compared, a byte at a time.
enum : unsigned char { redirectionbyte = 1, quoteorcontrolbyte = 2, percentbyte = 4 };

static constexpr std::array<unsigned char, 256> specialkinds = [] {
    std::array<unsigned char, 256> table{};
    for (unsigned char c : {'<', '>', '|'})
        table[c] = redirectionbyte;
    for (unsigned char c = 0; c < 0x20; ++c)
        table[c] = quoteorcontrolbyte;
    table['"'] = table[0x7F] = quoteorcontrolbyte;
    table['%'] = percentbyte;
    return table;
}();

// Whether the path may hold any special byte, looked at sixteen at a time (the last look may
// overlap the one before, which changes nothing). Reads up to pathslack bytes after the path; a
// byte after it may only cause a needless exact look.
static bool mayholdspecial(const char *path, std::size_t length)
{
    static_assert(pathslack >= 16, "a path is looked at sixteen bytes at a time");
    if (length == 0)
        return false;
    static constexpr Bytes lanes = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    Bytes marked{};
    for (std::size_t i = 0;; i += 16) {
        if (i + 16 > length && length >= 16)
            i = length - 16;
        const Bytes x = loadbytes(path + i);
        marked |= equalto(x, '<') | equalto(x, '>') | equalto(x, '|') | equalto(x, '%') |
                  equalto(x, '"') | below(x, 0x20) | equalto(x, 0x7F);
        if (i + 16 >= length)
            break;
    }
    // Past a short path lie whitespace or a zero byte, control bytes all: unmasked, they would send
    // every short path to the exact look.
    if (length < 16)
        marked &= below(lanes, static_cast<unsigned char>(length));
    return any(marked);
}

// Such bytes are rare: where sixteen-byte tests pay, a quick look for any of them comes first.
static SpecialBytes specialbytes(const char *path, std::size_t length)
{
    if (vectorregisters && !mayholdspecial(path, length))
        return {};
    unsigned seen = 0;
    for (std::size_t i = 0; i < length; ++i)
        seen |= specialkinds[static_cast<unsigned char>(path[i])];
    SpecialBytes special;
    special.redirection = seen & redirectionbyte;
    special.quoteorcontrol = seen & quoteorcontrolbyte;
    special.percent = seen & percentbyte;
    return special;
}

// How many characters of the path of `length` (at least one) name a drive's root: a drive letter, a
// colon and a backslash, or a single backslash, the current drive's root; 0 when it begins
// otherwise. Any other path makes the command act relative to the current folder or on another
// computer (\\SERVER\X, which slashcheck would turn into \SERVER\X on the current drive), or
// makes it a switch (/S, -X).
static std::size_t rootlength(const char *path, std::size_t length)
{
    if (path[0] == '\\')
        return length == 1 || path[1] != '\\' ? 1 : 0;
    return length >= 3 && startswithdrive(path) && path[2] == '\\' ? 3 : 0;
}

// Whether the path is a drive letter and a colon alone, as the oldest disk check names a drive's
// root: a command given C: alone would act on that drive's current folder, so its lines get C:\.
static bool driveonly(const char *path, std::size_t length)
{
    return length == 2 && startswithdrive(path);
}

static RecordPath leftout(const char *why)
{
    return {why, nullptr, nullptr, 0};
}

RecordPath preparepath(const char *path, std::size_t length, bool commandpercent, PathText &text)
{
    char *const pathtext = text.bytes;
    // Looked at where it lies in the listing, before the copy is made.
    const SpecialBytes special = specialbytes(path, length);
    // An empty path names no directory: the command would act on the current one.
    if (length == 0)
        return leftout("path is empty");
    if (special.redirection)
        return leftout("path holds <, > or |");
    if (special.quoteorcontrol)
        return leftout("path holds \" or a control character");
    if (driveonly(path, length)) {
        const char root[] = {path[0], ':', '\\', '\0'};
        copyshort(pathtext, root, sizeof root);
        return {nullptr, nullptr, pathtext, sizeof root - 1};
    }
    const std::size_t root = rootlength(path, length);
    if (root == 0)
        return leftout("not a full DOS path");
    // DOS shells split words at , ; and =, cut a long name to eight characters, and read . and ..
    // as other folders and * and ? as wildcards: only names DOS could hold name the folder.
    const char *folder = nullptr;
    std::size_t folderlength = 0;
    if (const char *why = whynotdosfolders(path + root, length - root, folder, folderlength)) {
        if (why == twobackslashes)
            return leftout("path holds two backslashes in a row");
        copyshort(pathtext, folder, folderlength);
        pathtext[folderlength] = '\0';
        return {why, pathtext, nullptr, 0};
    }
    // A shell that expands % again in what FOR finds (FreeCOM) turns the path's %% into a
    // variable; one that does not would take an undoubled % for one: no form serves all shells.
    if (special.percent && commandpercent)
        return leftout("path holds % and so does the command");
    char *out = pathtext;
    if (special.percent) {
        for (const char *in = path, *end = path + length; in != end; ++in) {
            if (*in == '%')
                *out++ = '%';
            *out++ = *in;
        }
    } else {
        copyshort(out, path, length);
        out += length;
    }
    *out = '\0';
    return {nullptr, nullptr, pathtext, static_cast<std::size_t>(out - pathtext)};
}
