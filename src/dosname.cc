#include <cstring>

#include "dosname.h"

static bool dosnamecharacter(char c)
{
    const unsigned char u = static_cast<unsigned char>(c);
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') ||
           std::strchr("!#$%&'()-@^_`{}~", c) != nullptr;
}

// Whether the part of `name` before any dot names one of DOS's devices, which DOS finds in
// place of a file or directory of that name, whatever its extension.
static bool devicename(const char *name)
{
    static const char *const devices[] = {"CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2",
                                          "COM3", "COM4", "LPT1", "LPT2", "LPT3", "CLOCK$"};
    for (const char *device : devices) {
        std::size_t i = 0;
        while (device[i] && upcase(name[i]) == device[i])
            ++i;
        if (!device[i] && (name[i] == '\0' || name[i] == '.'))
            return true;
    }
    return false;
}

static const char emptyname[] = "an empty name";
static const char nameofdevice[] = "the name of a DOS device";

const char *whynotdosname(const char *name, bool codepage)
{
    if (name[0] == '.')
        return "a name that begins with a dot";
    std::size_t base = 0, extension = 0, dots = 0;
    for (const char *c = name; *c; ++c) {
        if (*c == '.')
            ++dots;
        else if (*c == ' ')
            return "a space in the name";
        else if (static_cast<unsigned char>(*c) >= 0x80 && !codepage)
            return "a character beyond ASCII";
        else if (static_cast<unsigned char>(*c) < 0x80 && !dosnamecharacter(*c))
            return "a character DOS does not allow in names";
        else
            ++(dots ? extension : base);
    }
    if (base == 0)
        return emptyname;
    if (base > 8 || extension > 3 || dots > 1 || (dots && !extension))
        return "not an 8.3 DOS name";
    if (devicename(name))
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
