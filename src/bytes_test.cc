#include <gtest/gtest.h>

#include "bytes.h"

namespace {

// Every byte value against every value it is tested for, in every lane, beside other bytes.
TEST(Bytes, TestsMarkExactlyTheBytesThatHold)
{
    for (unsigned c = 0; c < 256; ++c)
        for (unsigned v = 0; v < 256; ++v) {
            Bytes x;
            for (unsigned lane = 0; lane < 16; ++lane)
                x[lane] = static_cast<unsigned char>(v + 17 * lane);
            const Bytes equal = equalto(x, static_cast<unsigned char>(c));
            const Bytes less = below(x, static_cast<unsigned char>(c));
            for (unsigned lane = 0; lane < 16; ++lane) {
                EXPECT_EQ(equal[lane], x[lane] == c ? 0x80 : 0) << c << " " << v << " " << lane;
                if (c <= 0x80) {
                    EXPECT_EQ(less[lane], x[lane] < c ? 0x80 : 0) << c << " " << v << " " << lane;
                }
            }
        }
}

} // namespace
