#include <array>
#include <cstring>

#include "dosname.h"
#include "hostdevices.h"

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

// The devices' names a folder's is checked against: DOS's own; those of DOSBox 0.74 (its EMS and
// its CD-ROM extension, which it keeps out of the device chain) and those the common drivers of
// DOS, FreeDOS and Windows 9x load: memory managers, SETVER, DOS 4's installable file systems,
// the CD-ROM drivers by the names their manuals and the systems' own CONFIG.SYS give them, the
// disk compressors, the caches and the mouse driver; and those the host names of the DOS it runs
// in, the known ones left out.
static constexpr DeviceName knowndevices[] = {
    "CON",      "PRN",      "AUX",      "NUL",      "COM1",     "COM2",     "COM3",
    "COM4",     "LPT1",     "LPT2",     "LPT3",     "CLOCK$",   "EMMXXXX0", "EMMQXXX0",
    "XMSXXXX0", "SETVERXX", "IFS$HLP$", "CONFIG$",  "MSCD000",  "MSCD001",  "MSCD002",
    "MSCD003",  "MSCD0000", "MSCD0001", "CDROM1",   "CDROM001", "FDCD0000", "FDCD0001",
    "BANANA",   "DBLSSYS$", "DBLBUFF$", "SMARTAAR", "MS$MOUSE"};
static std::array<DeviceName, maxhostdevices> hostnames;
static std::size_t hostcount;
// Most names begin otherwise than any device's of their length, which a look tells: for each byte
// and each length a device's name has, whether one of that length begins with it (`firstletters`)
// and whether one goes on with it (`secondletters`), in either case; bit n - 1 for length n.
static unsigned char firstletters[256], secondletters[256];

// Takes the device's name `device` into the look.
static void lookfor(const char *device)
{
    const std::size_t size = std::strlen(device);
    const unsigned char bit = static_cast<unsigned char>(1u << (size - 1));
    unsigned char *const letters[] = {firstletters, secondletters};
    for (std::size_t at = 0; at < 2 && at < size; ++at) {
        const char c = device[at];
        letters[at][static_cast<unsigned char>(c)] |= bit;
        if (c >= 'A' && c <= 'Z')
            letters[at][static_cast<unsigned char>(c - 'A' + 'a')] |= bit;
    }
}

// Whether the `length` characters of `name` are, in either case, one of the `count` `devices`.
static bool among(const DeviceName *devices, std::size_t count, const char *name,
                  std::size_t length)
{
    for (std::size_t k = 0; k < count; ++k) {
        std::size_t i = 0;
        while (i < length && upcase(name[i]) == devices[k][i])
            ++i;
        if (i == length && !devices[k][length])
            return true;
    }
    return false;
}

// Whether the `length` characters of `name`, which begin as a device's of that length does, are,
// in either case, one of the devices' names: seldom asked, and apart, so that the look before it
// is made in its callers' code.
[[gnu::noinline]] static bool listeddevice(const char *name, std::size_t length)
{
    return among(knowndevices, sizeof knowndevices / sizeof *knowndevices, name, length) ||
           among(hostnames.data(), hostcount, name, length);
}

// Whether the base name of `length` characters (the part before any dot, eight at most) names one
// of the devices, which DOS finds in place of a file or directory of that name, whatever its
// extension. Every folder of every path is looked at.
static inline bool devicename(const char *name, std::size_t length)
{
    if (length == 0 || length > maxdevicename)
        return false;
    const unsigned char bit = static_cast<unsigned char>(1u << (length - 1));
    if (!(firstletters[static_cast<unsigned char>(name[0])] & bit) ||
        (length > 1 && !(secondletters[static_cast<unsigned char>(name[1])] & bit)))
        return false;
    return listeddevice(name, length);
}

// Takes the host's devices beside the known ones; false where the host cannot tell them all.
static bool loaddevicenames()
{
    for (const DeviceName &device : knowndevices)
        lookfor(device);
    const int count = hostdevices(hostnames.data());
    for (int k = 0; k < count; ++k) {
        const std::size_t size = std::strlen(hostnames[k]);
        if (size == 0 || devicename(hostnames[k], size))
            continue;
        std::memcpy(hostnames[hostcount], hostnames[k], sizeof(DeviceName));
        lookfor(hostnames[hostcount++]);
    }
    return count >= 0;
}

// Made once, before the program begins its work.
static const bool devicesloaded = loaddevicenames();

bool alldevicesknown()
{
    return devicesloaded;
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
    if (devicename(name, base))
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
        if ((c == end || *c == '\\') && base <= 8 && !devicename(name, base)) {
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
