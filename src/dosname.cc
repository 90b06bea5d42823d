#include <array>
#include <cstring>

#include "dosname.h"

// What each byte is in a name, looked up: every record's path is checked a byte at a time.
enum : unsigned char { forbidden, namecharacter, dot, space, beyondascii, backslash };

static constexpr std::array<unsigned char, 256> namebytes = [] {
    std::array<unsigned char, 256> table{};
    for (unsigned c = 0; c < 256; ++c)
        table[c] = c >= 0x80 ? beyondascii
                   : (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')
                       ? namecharacter
                       : forbidden;
    for (const char c : "!#$%&'()-@^_`{}~")
        if (c)
            table[static_cast<unsigned char>(c)] = namecharacter;
    table['.'] = dot;
    table[' '] = space;
    table['\\'] = backslash;
    return table;
}();

static constexpr const char *devices[] = {"CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2",
                                          "COM3", "COM4", "LPT1", "LPT2", "LPT3", "CLOCK$"};

// The letters a device's name begins with (1) and those it goes on with (2), in either case, in
// one table: most names begin otherwise.
static constexpr std::array<unsigned char, 256> deviceletters = [] {
    std::array<unsigned char, 256> table{};
    for (const char *device : devices)
        for (std::size_t at : {0, 1}) {
            const unsigned char letter = static_cast<unsigned char>(device[at]);
            table[letter] |= static_cast<unsigned char>(1 << at);
            table[letter - 'A' + 'a'] |= static_cast<unsigned char>(1 << at);
        }
    return table;
}();

// Whether the base name of `length` characters (the part before any dot) names one of DOS's
// devices, which DOS finds in place of a file or directory of that name, whatever its extension.
static bool devicename(const char *name, std::size_t length)
{
    // A device's name has three characters at least.
    if (!(deviceletters[static_cast<unsigned char>(name[0])] & 1) ||
        !(deviceletters[static_cast<unsigned char>(name[1])] & 2))
        return false;
    for (const char *device : devices) {
        std::size_t i = 0;
        while (i < length && device[i] && upcase(name[i]) == device[i])
            ++i;
        if (i == length && !device[i])
            return true;
    }
    return false;
}

static const char emptyname[] = "an empty name";
const char twobackslashes[] = "two backslashes in a row";
static const char nameofdevice[] = "the name of a DOS device";

// Checks the name that begins at `name` and ends at `end` or, where `infolders`, at the first
// backslash; returns why it is not one DOS shows as it is, or nullptr, and sets `stop` to its end.
// Outside a path a backslash is a forbidden character like any other.
static const char *checkname(const char *name, const char *end, bool codepage, bool infolders,
                             const char *&stop)
{
    if (name != end && *name == '.') {
        stop = name;
        return "a name that begins with a dot";
    }
    const char *firstdot = nullptr;
    std::size_t dots = 0;
    const char *c = name;
    for (; c != end; ++c) {
        const unsigned char kind = namebytes[static_cast<unsigned char>(*c)];
        if (kind == namecharacter)
            continue;
        if (kind == dot) {
            firstdot = dots++ ? firstdot : c;
            continue;
        }
        if (kind == backslash && infolders)
            break;
        stop = c;
        if (kind == space)
            return "a space in the name";
        if (kind != beyondascii)
            return "a character DOS does not allow in names";
        if (!codepage)
            return "a character beyond ASCII";
    }
    stop = c;
    const std::size_t base = static_cast<std::size_t>((firstdot ? firstdot : c) - name);
    // With more than one dot the name is refused whatever the extension holds.
    const std::size_t extension = firstdot ? static_cast<std::size_t>(c - firstdot) - 1 : 0;
    if (base == 0)
        return emptyname;
    if (base > 8 || extension > 3 || dots > 1 || (dots && !extension))
        return "not an 8.3 DOS name";
    // The devices' names are of three, four and six characters.
    if ((base == 3 || base == 4 || base == 6) && devicename(name, base))
        return nameofdevice;
    return nullptr;
}

const char *whynotdosname(const char *name, std::size_t length, bool codepage)
{
    const char *stop;
    return checkname(name, name + length, codepage, false, stop);
}

const char *whynotdosfolders(const char *path, std::size_t length, const char *&folder,
                             std::size_t &folderlength)
{
    for (const char *name = path, *end = path + length; name != end;) {
        if (*name == '\\')
            return twobackslashes;
        // Most folders' names are of name characters only, eight at most, and no device's: one
        // look at each byte finds them so. Any other name gets the whole check.
        const char *c = name;
        while (c != end && namebytes[static_cast<unsigned char>(*c)] == namecharacter)
            ++c;
        const std::size_t base = static_cast<std::size_t>(c - name);
        if ((c == end || *c == '\\') && base <= 8 &&
            !((base == 3 || base == 4 || base == 6) && devicename(name, base))) {
            name = c == end ? end : c + 1;
            continue;
        }
        const char *stop;
        // Bytes from 0x80 up are letters of the code page the disk was written in.
        if (const char *why = checkname(name, end, true, true, stop)) {
            // The name ends at the backslash that follows it, even where a byte before that
            // was found wanting.
            while (stop != end && *stop != '\\')
                ++stop;
            folder = name;
            folderlength = static_cast<std::size_t>(stop - name);
            return why;
        }
        name = stop == end ? end : stop + 1;
    }
    return nullptr;
}

bool madeshortfor(const char *why)
{
    return why != nameofdevice && why != emptyname;
}

bool shortnameform(const char *name)
{
    const char *end = std::strchr(name, '.');
    if (!end)
        end = name + std::strlen(name);
    const char *digits = end;
    while (digits > name && digits[-1] >= '0' && digits[-1] <= '9')
        --digits;
    return digits < end && *digits != '0' && digits > name && digits[-1] == '~';
}

int dosnameorder(const char *a, const char *b)
{
    for (std::size_t i = 0;; ++i) {
        const unsigned char x = static_cast<unsigned char>(upcase(a[i]));
        const unsigned char y = static_cast<unsigned char>(upcase(b[i]));
        if (x != y || !x)
            return x - y;
    }
}
