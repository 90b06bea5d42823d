// The DOS build's C functions (libc.cc) held to plain loops, at every alignment and every length up
// to 100. Built for the host's 32-bit mode, whose registers their code uses, with the functions
// renamed doslibc_* so that they stand beside the host's own; a program of its own, as GoogleTest
// is not built for that mode. Exit status 0 when every case holds, 1 otherwise.
#include <cstdio>

using size = decltype(sizeof 0);

extern "C" {
void *doslibc_memchr(const void *s, int c, size n);
void *doslibc_memcpy(void *to, const void *from, size n);
void *doslibc_memmove(void *to, const void *from, size n);
void *doslibc_memset(void *to, int c, size n);
int doslibc_memcmp(const void *a, const void *b, size n);
char *doslibc_strstr(const char *haystack, const char *needle);
}

namespace {

constexpr size longest = 100, alignments = 16, room = longest + 2 * alignments + 64;
int failures = 0;

void check(bool holds, const char *function, size alignment, size length, unsigned extra)
{
    if (holds)
        return;
    if (++failures <= 20)
        std::printf("%s: alignment %zu, length %zu, case %u: not as the plain loop\n", function,
                    alignment, length, extra);
}

// Bytes of every value, the ones next to those sought and those from 0x80 up among them.
unsigned state = 1;
unsigned char randombyte()
{
    state = state * 1103515245u + 12345u;
    return static_cast<unsigned char>(state >> 16);
}

void fill(unsigned char *p, size n)
{
    for (size i = 0; i < n; ++i)
        p[i] = randombyte();
}

alignas(64) unsigned char one[room], two[room], expected[room];

const unsigned char *plainmemchr(const unsigned char *p, unsigned char c, size n)
{
    for (size i = 0; i < n; ++i)
        if (p[i] == c)
            return p + i;
    return nullptr;
}

void memchrcases()
{
    const unsigned char sought[] = {0x00, 0x01, 0x41, 0x7F, 0x80, 0x81, 0xFE, 0xFF};
    for (size a = 0; a < alignments; ++a)
        for (size n = 0; n <= longest; ++n)
            for (unsigned char c : sought) {
                // Not there at all (around it, its neighbours), then at each place in turn.
                fill(one, room);
                for (size i = 0; i < room; ++i)
                    if (one[i] == c)
                        one[i] = static_cast<unsigned char>(c ^ (i % 2 ? 1 : 0x80));
                for (size at = 0; at <= n; ++at) {
                    const unsigned char was = one[a + at];
                    if (at < n)
                        one[a + at] = c;
                    check(doslibc_memchr(one + a, c, n) == plainmemchr(one + a, c, n), "memchr", a,
                          n, c);
                    one[a + at] = was;
                }
                // Every byte the sought one, and every other.
                for (size i = 0; i < room; ++i)
                    one[i] = i % 2 ? c : static_cast<unsigned char>(c + 1);
                check(doslibc_memchr(one + a, c, n) == plainmemchr(one + a, c, n), "memchr", a, n,
                      0x100u + c);
            }
}

bool same(const unsigned char *x, const unsigned char *y, size n)
{
    for (size i = 0; i < n; ++i)
        if (x[i] != y[i])
            return false;
    return true;
}

void memcpycases()
{
    for (size to = 0; to < alignments; ++to)
        for (size from = 0; from < alignments; ++from)
            for (size n = 0; n <= longest; ++n) {
                fill(one, room);
                fill(two, room);
                for (size i = 0; i < room; ++i)
                    expected[i] = two[i];
                for (size i = 0; i < n; ++i)
                    expected[to + i] = one[from + i];
                check(doslibc_memcpy(two + to, one + from, n) == two + to &&
                          same(two, expected, room),
                      "memcpy", to, n, static_cast<unsigned>(from));
            }
}

// Within one buffer, the copy overlapping the source from either side, or not at all.
void memmovecases()
{
    for (size to = 0; to < 2 * alignments; ++to)
        for (size from = 0; from < 2 * alignments; ++from)
            for (size n = 0; n <= longest; ++n) {
                fill(one, room);
                for (size i = 0; i < room; ++i)
                    expected[i] = one[i];
                for (size i = 0; i < n; ++i)
                    expected[to + i] = one[from + i];
                check(doslibc_memmove(one + to, one + from, n) == one + to &&
                          same(one, expected, room),
                      "memmove", to, n, static_cast<unsigned>(from));
            }
}

void memsetcases()
{
    const int values[] = {0, 0x5A, 0x80, 0xFF, 0x1A5, -1};
    for (size a = 0; a < alignments; ++a)
        for (size n = 0; n <= longest; ++n)
            for (int c : values) {
                fill(one, room);
                for (size i = 0; i < room; ++i)
                    expected[i] = i >= a && i < a + n ? static_cast<unsigned char>(c) : one[i];
                check(doslibc_memset(one + a, c, n) == one + a && same(one, expected, room),
                      "memset", a, n, static_cast<unsigned>(c));
            }
}

int plainmemcmp(const unsigned char *x, const unsigned char *y, size n)
{
    for (size i = 0; i < n; ++i)
        if (x[i] != y[i])
            return x[i] < y[i] ? -1 : 1;
    return 0;
}

int sign(int n)
{
    return n < 0 ? -1 : n > 0;
}

// Equal runs, then runs that differ at each place, by bytes below and from 0x80 on either side.
void memcmpcases()
{
    const unsigned char pairs[][2] = {{0x01, 0x02}, {0x7F, 0x80}, {0x00, 0xFF}, {0x80, 0x81}};
    for (size a = 0; a < alignments; ++a)
        for (size b = 0; b < alignments; ++b)
            for (size n = 0; n <= longest; ++n) {
                fill(one, room);
                for (size i = 0; i < n; ++i)
                    two[b + i] = one[a + i];
                check(doslibc_memcmp(one + a, two + b, n) == 0, "memcmp", a, n,
                      static_cast<unsigned>(b));
                for (size at = 0; at < n; ++at)
                    for (const auto &pair : pairs)
                        for (int flip = 0; flip < 2; ++flip) {
                            const unsigned char keepone = one[a + at], keeptwo = two[b + at];
                            one[a + at] = pair[flip];
                            two[b + at] = pair[1 - flip];
                            check(doslibc_memcmp(one + a, two + b, n) ==
                                      sign(plainmemcmp(one + a, two + b, n)),
                                  "memcmp", a, n, static_cast<unsigned>(b << 8 | at));
                            one[a + at] = keepone;
                            two[b + at] = keeptwo;
                        }
            }
}

const char *plainstrstr(const char *haystack, const char *needle)
{
    for (;; ++haystack) {
        size i = 0;
        while (needle[i] && haystack[i] == needle[i])
            ++i;
        if (!needle[i])
            return haystack;
        if (!*haystack)
            return nullptr;
    }
}

// Haystacks of few letters, so that needles match often and nearly; needles taken from them at
// each place, longer than the rest of the haystack, or of letters never in it.
void strstrcases()
{
    char haystack[room], needle[longest + 2];
    for (size a = 0; a < alignments; ++a)
        for (size n = 0; n <= longest; ++n) {
            char *const text = haystack + a;
            for (size i = 0; i < n; ++i)
                text[i] = static_cast<char>('a' + randombyte() % 3);
            text[n] = '\0';
            const size lengths[] = {0, 1, 2, 3, 5, 8};
            for (size length : lengths)
                for (size at = 0; at <= n + 1; ++at) {
                    for (size i = 0; i < length; ++i)
                        needle[i] = at + i < n ? text[at + i] : 'c';
                    needle[length] = '\0';
                    check(doslibc_strstr(text, needle) == plainstrstr(text, needle), "strstr", a, n,
                          static_cast<unsigned>(length << 8 | at));
                    if (length > 0) {
                        needle[length - 1] = 'z';
                        check(doslibc_strstr(text, needle) == plainstrstr(text, needle), "strstr",
                              a, n, static_cast<unsigned>(0x10000 | length << 8 | at));
                    }
                }
        }
}

} // namespace

int main()
{
    memchrcases();
    memcpycases();
    memmovecases();
    memsetcases();
    memcmpcases();
    strstrcases();
    if (failures)
        std::printf("%d cases not as the plain loops\n", failures);
    return failures ? 1 : 0;
}
