// libFuzzer target: the listing scanner must find exactly the records that the plain tokenizer
// finds, whatever the bytes and however the reads and blocks cut them; and a listing cut at a
// fresh start must give, part by part, the records it gives whole.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "test.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 2)
        return 0;
    // The first two bytes choose the block size and the most bytes a read gives.
    const std::size_t blocksize = 1 + data[0] % 64 * (data[0] & 0x80 ? 37 : 1);
    const std::size_t most = 1 + data[1];
    const std::string listing(reinterpret_cast<const char *>(data + 2), size - 2);
    const std::vector<std::string> whole = referencerecords(listing);
    if (scannedrecords(listing, blocksize, most) != whole)
        std::abort();
    const std::size_t cut = freshstart(listing.data(), listing.size(), data[1] % (size - 1));
    if (cut < listing.size()) {
        const std::string before = listing.substr(0, cut);
        std::vector<std::string> parts = referencerecords(before);
        if (before.find('\x1a') == std::string::npos)
            for (const std::string &record : referencerecords(listing.substr(cut)))
                parts.push_back(record);
        if (parts != whole)
            std::abort();
    }
    return 0;
}
