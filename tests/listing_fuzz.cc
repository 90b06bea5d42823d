// libFuzzer target: the listing scanner must find exactly the records that the plain tokenizer
// finds, whatever the bytes and however the reads and blocks cut them.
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
    if (scannedrecords(listing, blocksize, most) != referencerecords(listing))
        std::abort();
    return 0;
}
