#include <array>
#include <cstring>

#include "dosname.h"

// The ASCII characters DOS allows in a name, looked up: every record's path is checked with them.
static constexpr std::array<bool, 128> namecharacters = [] {
    std::array<bool, 128> table{};
    for (unsigned char c = 0; c < 128; ++c)
        table[c] = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    for (const char c : "!#$%&'()-@^_`{}~")
        table[static_cast<unsigned char>(c)] = c != '\0';
    return table;
}();

// Whether the `length` characters of `name` before any dot name one of DOS's devices, which DOS
// finds in place of a file or directory of that name, whatever its extension.
static bool devicename(const char *name, std::size_t length)
{
    static const char *const devices[] = {"CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2",
                                          "COM3", "COM4", "LPT1", "LPT2", "LPT3", "CLOCK$"};
    for (const char *device : devices) {
        std::size_t i = 0;
        while (device[i] && i < length && upcase(name[i]) == device[i])
            ++i;
        if (!device[i] && (i == length || name[i] == '.'))
            return true;
    }
    return false;
}

static const char emptyname[] = "an empty name";
static const char nameofdevice[] = "the name of a DOS device";

const char *whynotdosname(const char *name, std::size_t length, bool codepage)
{
    if (length > 0 && name[0] == '.')
        return "a name that begins with a dot";
    std::size_t base = 0, extension = 0, dots = 0;
    for (const char *c = name, *end = name + length; c != end; ++c) {
        const unsigned char u = static_cast<unsigned char>(*c);
        if (u == '.')
            ++dots;
        else if (u == ' ')
            return "a space in the name";
        else if (u >= 0x80 && !codepage)
            return "a character beyond ASCII";
        else if (u < 0x80 && !namecharacters[u])
            return "a character DOS does not allow in names";
        else
            ++(dots ? extension : base);
    }
    if (base == 0)
        return emptyname;
    if (base > 8 || extension > 3 || dots > 1 || (dots && !extension))
        return "not an 8.3 DOS name";
    if (devicename(name, length))
        return nameofdevice;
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
