// Byte tests sixteen bytes at a time, written with the compiler's vector types so that every host
// gets them (as SIMD where it has it) without intrinsics of its own.
#ifndef VELGARIN_BYTES_H
#define VELGARIN_BYTES_H

#include <cstddef>
#include <cstdint>
#include <cstring>

#include VELGARIN_HOST_LIMITS // the host's limits: the build names its header

constexpr bool littleendian = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;

using Bytes = unsigned char __attribute__((vector_size(16)));
using Mask = signed char __attribute__((vector_size(16)));

inline Bytes loadbytes(const char *p)
{
    Bytes v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline Bytes fill(unsigned char c)
{
    return Bytes{} + c;
}

// Byte tests that mark a byte with its top bit. A host with vector registers (its limits) makes
// each one a compare; one without them (the DOS build) gets subtractions and bit operations only,
// which it works four bytes at a time, where it would make a compare byte by byte.

// Marks each byte of `x` below `c`, for `c` of at most 0x80, without a compare: the subtraction
// sets the top bit of exactly those bytes among the ones whose own top bit is clear.
inline Bytes belowbysubtraction(Bytes x, unsigned char c)
{
    return (x - fill(c)) & ~x & fill(0x80);
}

// Marks each byte of `x` that is `c`, without a compare.
inline Bytes equaltobysubtraction(Bytes x, unsigned char c)
{
    return belowbysubtraction(x ^ fill(c), 1);
}

// Marks each byte of `x` below `c`, for `c` of at most 0x80.
inline Bytes below(Bytes x, unsigned char c)
{
    if constexpr (vectorregisters)
        return reinterpret_cast<Bytes>(x < fill(c)) & fill(0x80);
    else
        return belowbysubtraction(x, c);
}

// Marks each byte of `x` that is `c`.
inline Bytes equalto(Bytes x, unsigned char c)
{
    if constexpr (vectorregisters)
        return reinterpret_cast<Bytes>(x == fill(c)) & fill(0x80);
    else
        return equaltobysubtraction(x, c);
}

inline bool any(Bytes m)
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

// Copies `size` bytes, at least one T and at most two, as two copies of T that may overlap.
template <class T> inline void copyends(char *to, const char *from, std::size_t size)
{
    T head, tail;
    std::memcpy(&head, from, sizeof head);
    std::memcpy(&tail, from + size - sizeof tail, sizeof tail);
    std::memcpy(to, &head, sizeof head);
    std::memcpy(to + size - sizeof tail, &tail, sizeof tail);
}

// Thirty-two bytes as two of the host's sixteen-byte lanes, where it has no wider ones.
struct Bytes32 {
    Bytes low, high;
};

// Where a short copy is made: in the caller's own code, or as one function that every caller
// calls.
enum class Made { incallerscode, bycall };

// Copies `size` bytes that do not overlap without a call into the C library: short copies are most
// of what the run makes, and the call costs more than the copy. From 2 to 64 bytes, two copies of
// one width that may overlap. On a host with vector registers (its limits) it is made in the
// caller's own code; elsewhere, where code costs more room than a call, by a call.
template <Made made = vectorregisters ? Made::incallerscode : Made::bycall>
[[gnu::always_inline]] inline void copyshort(char *to, const char *from, std::size_t size)
{
    if (size > 64) {
        std::memcpy(to, from, size);
    } else if (size >= 32) {
        copyends<Bytes32>(to, from, size);
    } else if (size >= 16) {
        copyends<Bytes>(to, from, size);
    } else if (size >= 8) {
        copyends<std::uint64_t>(to, from, size);
    } else if (size >= 4) {
        copyends<std::uint32_t>(to, from, size);
    } else if (size >= 2) {
        copyends<std::uint16_t>(to, from, size);
    } else if (size == 1) {
        *to = *from;
    }
}

template <>
[[gnu::noinline]] inline void copyshort<Made::bycall>(char *to, const char *from, std::size_t size)
{
    copyshort<Made::incallerscode>(to, from, size);
}

#endif
