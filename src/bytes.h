// Byte tests sixteen bytes at a time, written with the compiler's vector types so that every host
// gets them (as SIMD where it has it) without intrinsics of its own.
#ifndef VELGARIN_BYTES_H
#define VELGARIN_BYTES_H

#include <cstddef>
#include <cstdint>
#include <cstring>

constexpr bool littleendian = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;

using Bytes = unsigned char __attribute__((vector_size(16)));
using Mask = signed char __attribute__((vector_size(16)));

inline Bytes loadbytes(const char *p)
{
    Bytes v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline Bytes fill(unsigned char c) { return Bytes{} + c; }

inline bool any(Mask m)
{
    std::uint64_t half[2];
    std::memcpy(half, &m, sizeof half);
    return (half[0] | half[1]) != 0;
}

// Where the first byte that `m` marks lies among the sixteen, or 16 when it marks none.
inline unsigned firstmarked(Mask m)
{
    std::uint64_t half[2];
    std::memcpy(half, &m, sizeof half);
    for (unsigned i = 0; i < 2; ++i)
        if (half[i])
            return 8 * i + (littleendian ? __builtin_ctzll(half[i]) : __builtin_clzll(half[i])) / 8;
    return 16;
}

// Copies a few bytes without a call into the C library: short copies are most of what the run
// makes, and the call costs more than the copy.
inline void copyshort(char *to, const char *from, std::size_t size)
{
    if (size >= 16) {
        if (size > 32)
            return static_cast<void>(std::memcpy(to, from, size));
        char head[16], tail[16];
        std::memcpy(head, from, 16);
        std::memcpy(tail, from + size - 16, 16);
        std::memcpy(to, head, 16);
        std::memcpy(to + size - 16, tail, 16);
    } else if (size >= 8) {
        char head[8], tail[8];
        std::memcpy(head, from, 8);
        std::memcpy(tail, from + size - 8, 8);
        std::memcpy(to, head, 8);
        std::memcpy(to + size - 8, tail, 8);
    } else {
        for (std::size_t i = 0; i < size; ++i)
            to[i] = from[i];
    }
}

#endif
