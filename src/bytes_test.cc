#include <cstring>

#include <gtest/gtest.h>

#include "bytes.h"

namespace {

// Every byte value against every value it is tested for, in every lane, beside other bytes: the
// tests as this host makes them and as a host without vector registers does.
TEST(Bytes, TestsMarkExactlyTheBytesThatHold)
{
    const struct {
        const char *name;
        Bytes (*equal)(Bytes, unsigned char);
        Bytes (*less)(Bytes, unsigned char);
    } forms[] = {{"this host's", equalto, below},
                 {"by subtraction", equaltobysubtraction, belowbysubtraction}};
    for (const auto &form : forms)
        for (unsigned c = 0; c < 256; ++c)
            for (unsigned v = 0; v < 256; ++v) {
                Bytes x;
                for (unsigned lane = 0; lane < 16; ++lane)
                    x[lane] = static_cast<unsigned char>(v + 17 * lane);
                const Bytes equal = form.equal(x, static_cast<unsigned char>(c));
                const Bytes less = form.less(x, static_cast<unsigned char>(c));
                for (unsigned lane = 0; lane < 16; ++lane) {
                    EXPECT_EQ(equal[lane], x[lane] == c ? 0x80 : 0)
                        << form.name << " " << c << " " << v << " " << lane;
                    if (c <= 0x80) {
                        EXPECT_EQ(less[lane], x[lane] < c ? 0x80 : 0)
                            << form.name << " " << c << " " << v << " " << lane;
                    }
                }
            }
}

// Every size a short copy is split by, and those either side: the bytes copied and none beside.
TEST(Bytes, ShortCopiesCopyExactlyTheirBytes)
{
    char from[160], to[160 + 32];
    for (std::size_t i = 0; i < sizeof from; ++i)
        from[i] = static_cast<char>(i * 7 + 1);
    for (auto copy : {copyshort<Made::incallerscode>, copyshort<Made::bycall>})
        for (std::size_t size = 0; size <= 130; ++size) {
            std::memset(to, '#', sizeof to);
            copy(to + 16, from, size);
            for (std::size_t i = 0; i < sizeof to; ++i) {
                const bool inside = i >= 16 && i < 16 + size;
                ASSERT_EQ(to[i], inside ? from[i - 16] : '#') << "size " << size << ", byte " << i;
            }
        }
}

} // namespace
