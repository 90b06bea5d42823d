// The character devices DOS has loaded: the headers of its device chain, which begins with NUL's
// (within DOS's own tables) and goes on through every driver CONFIG.SYS loaded.
#include "hostdevices.h"
#include "doscalls.h"
#include "stringrules.h"

namespace {

// Where NUL's header is in DOS's own tables: DOS 2 and 3.0 had them laid out otherwise.
unsigned nulheaderat()
{
    unsigned minor;
    const unsigned major = dosversion(minor);
    return major == 2 ? 0x17 : major == 3 && minor == 0 ? 0x28 : 0x22;
}

// A device header: the next header's offset and segment, its attribute, two entry points and,
// for a character device, its name padded with spaces.
struct DeviceHeader {
    unsigned char next[4], attribute[2], entries[4];
    char name[maxdevicename];
};

// The offset that ends the chain.
constexpr unsigned lastheader = 0xFFFF;
// The most headers followed, block devices included: a chain longer than that is taken for one
// that loops, whose walk would never end.
constexpr unsigned mostheaders = 1024;

unsigned word(const unsigned char *bytes)
{
    return bytes[0] | bytes[1] << 8;
}

} // namespace

int hostdevices(DeviceName *names)
{
    unsigned segment, offset;
    doslistoflists(segment, offset);
    offset += nulheaderat();
    std::size_t count = 0;
    for (unsigned headers = 0; headers < mostheaders; ++headers) {
        DeviceHeader header;
        unsigned char *bytes = reinterpret_cast<unsigned char *>(&header);
        for (unsigned i = 0; i < sizeof header; ++i)
            bytes[i] = farbyte(segment, (offset + i) & 0xFFFF);
        if (word(header.attribute) & characterdevice) {
            if (count == maxhostdevices)
                return -1;
            // The spaces that pad the name are no part of it.
            std::size_t size = maxdevicename;
            while (size > 0 && header.name[size - 1] == ' ')
                --size;
            for (std::size_t i = 0; i < size; ++i)
                names[count][i] = upcase(header.name[i]);
            ++count;
        }
        if (word(header.next) == lastheader)
            return static_cast<int>(count);
        offset = word(header.next);
        segment = word(header.next + 2);
    }
    return -1;
}
