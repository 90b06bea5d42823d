// The few functions of the C library that the program uses, for DOS, where there is none. Built
// without the compiler's own versions of them, which would call these very functions.
#include "pit.h"
#include "searchchoice.h"

using size = decltype(sizeof 0);

// The string instructions that copy, fill and compare take ES:DI as their destination: in a .COM
// ES is the one segment, as DS is. The compiler's code takes the direction flag to be clear.

// The bytes from `p` on, as an operand that tells the compiler an instruction reads or writes them.
using Run = unsigned char[];
static Run &bytes(const void *p)
{
    return *static_cast<Run *>(const_cast<void *>(p));
}

extern "C" {

// Four bytes a move, then the rest: by the 386's tables 4 clocks a word of REP MOVSD and 4 a byte
// of REP MOVSB, where a loop takes some 20 a byte.
void *memcpy(void *to, const void *from, size n)
{
    void *t = to;
    size words = n / 4;
    asm("rep movsl\n\t"
        "movl %[rest], %%ecx\n\t"
        "rep movsb"
        : "+D"(t), "+S"(from), "+c"(words), "=m"(bytes(to))
        : [rest] "rm"(n % 4), "m"(bytes(from)));
    return to;
}

void *memmove(void *to, const void *from, size n)
{
    unsigned char *t = static_cast<unsigned char *>(to);
    const unsigned char *f = static_cast<const unsigned char *>(from);
    if (t < f || t >= f + n)
        return memcpy(to, from, n);
    // From the last byte down, which is not read after its place was written.
    unsigned char *last = t + n - 1;
    const unsigned char *fromlast = f + n - 1;
    asm("std\n\t"
        "rep movsb\n\t"
        "cld"
        : "+D"(last), "+S"(fromlast), "+c"(n), "=m"(bytes(t))
        : "m"(bytes(f)));
    return to;
}

void *memset(void *to, int c, size n)
{
    void *t = to;
    asm("rep stosb" : "+D"(t), "+c"(n), "=m"(bytes(to)) : "a"(c));
    return to;
}

// REPE CMPSB: 9 clocks a byte, where a loop takes some 20.
int memcmp(const void *a, const void *b, size n)
{
    const unsigned char *x = static_cast<const unsigned char *>(a);
    const unsigned char *y = static_cast<const unsigned char *>(b);
    if (n == 0)
        return 0;
    bool equal;
    asm("repe cmpsb" : "+S"(x), "+D"(y), "+c"(n), "=@ccz"(equal) : "m"(bytes(x)), "m"(bytes(y)));
    return equal ? 0 : x[-1] < y[-1] ? -1 : 1;
}

// Where `p` lies in the program's one segment.
static unsigned long offset(const void *p)
{
    return reinterpret_cast<unsigned long>(p);
}

// Looks at the sixteen-byte groups from `p` up to `end` (a whole number of them, at least one), a
// word of four bytes at a time, for one that may hold the byte `pattern` holds four times, and
// returns where that word begins, or `end`. A word is marked when a byte of it XOR the one sought,
// less one, has its top bit set: always where the first match is (no borrow reaches it), else
// only for a byte that was 0x80 or more or one just above a match, which the caller looks at. By
// the 386's tables that is some 4 clocks a byte, 5 to 6 where a 16-bit bus (a 386SX's) fetches the
// code too; REPNE SCASB takes 8.
static const unsigned char *markedword(const unsigned char *p, const unsigned char *end,
                                       unsigned pattern)
{
    unsigned groups = static_cast<unsigned>(end - p) / 16, scratch;
    asm("1:\n\t"
        ".rept 4\n\t"
        "lodsl\n\t"
        "xorl %[pattern], %%eax\n\t"
        "subl %[ones], %%eax\n\t"
        "testl %[tops], %%eax\n\t"
        "jnz 2f\n\t"
        ".endr\n\t"
        "decl %[groups]\n\t"
        "jnz 1b\n\t"
        "jmp 3f\n"
        "2:\n\t"
        "subl $4, %%esi\n"
        "3:"
        : "+S"(p), [groups] "+c"(groups), "=&a"(scratch)
        : [pattern] "b"(pattern), [ones] "d"(0x01010101u), [tops] "D"(0x80808080u), "m"(bytes(p))
        : "cc");
    return groups ? p : end;
}

// The word loop: to a word's boundary, the words, then the bytes after the last group.
void *memchrbywords(const void *s, int c, size n)
{
    const unsigned char *p = static_cast<const unsigned char *>(s), *end = p + n;
    const unsigned char sought = static_cast<unsigned char>(c);
    // To a word's boundary first: a word across one takes the bus twice as long.
    for (; p != end && offset(p) % 4; ++p)
        if (*p == sought)
            return const_cast<unsigned char *>(p);
    for (;;) {
        const unsigned char *groupsend = p + static_cast<size>(end - p) / 16 * 16;
        if (p == groupsend || (p = markedword(p, groupsend, sought * 0x01010101u)) == groupsend)
            break;
        for (unsigned i = 0; i < 4; ++i)
            if (p[i] == sought)
                return const_cast<unsigned char *>(p + i);
        p += 4;
    }
    for (; p != end; ++p)
        if (*p == sought)
            return const_cast<unsigned char *>(p);
    return nullptr;
}

// REPNE SCASB, which stops past the first match with ZF set, or at the end.
void *memchrbyscan(const void *s, int c, size n)
{
    const unsigned char *p = static_cast<const unsigned char *>(s);
    if (n == 0)
        return nullptr;
    bool found;
    asm("repne scasb" : "+D"(p), "+c"(n), "=@ccz"(found) : "a"(c), "m"(bytes(s)));
    return found ? const_cast<unsigned char *>(p - 1) : nullptr;
}

// The search memchr runs; the unit test reads and resets it.
Search memchrchoice = Search::unmeasured;

// The counts `search` takes over the first measuredbytes from `p`, and its answer in `found`.
static unsigned timed(void *(*search)(const void *, int, size), const unsigned char *p, int c,
                      void *&found)
{
    const unsigned start = pitcount();
    found = search(p, c, measuredbytes);
    // The answer in hand before the timer is read again, though nothing else may need it.
    asm volatile("" : : "r"(found));
    return pitelapsed(start, pitcount());
}

static unsigned fewer(unsigned a, unsigned b)
{
    return a < b ? a : b;
}

// Times both searches over the first measuredbytes from `p`, each twice in turn, and keeps the
// fewer counts of each: the first pass brings the bytes into a cache for the rest, and an
// interrupt that lands in one pass is left out. Returns the first match there, and chooses the
// search only where there is none, as a match a few bytes in would time almost nothing.
//
// A wrong choice costs only time: both searches return the first match of the bytes given them,
// as the plain loop does (libc_test.cc holds each to it), and the timer's counts only select which
// of them runs, here and after; a timer that reads nonsense, or wraps, selects one of them too.
static void *measure(const unsigned char *p, int c)
{
    unsigned wordcounts = ~0u, scancounts = ~0u;
    void *found = nullptr;
    for (int pass = 0; pass < 2; ++pass) {
        wordcounts = fewer(wordcounts, timed(memchrbywords, p, c, found));
        scancounts = fewer(scancounts, timed(memchrbyscan, p, c, found));
    }
    if (!found)
        memchrchoice = fasterof(wordcounts, scancounts);
    return found;
}

// The word loop until the first call of measuredbytes or more that finds nothing in those, then
// the faster search.
void *memchr(const void *s, int c, size n)
{
    const unsigned char *p = static_cast<const unsigned char *>(s);
    if (memchrchoice == Search::unmeasured && n >= measuredbytes) {
        if (void *found = measure(p, c))
            return found;
        p += measuredbytes;
        n -= measuredbytes;
    }
    return memchrchoice == Search::scan ? memchrbyscan(p, c, n) : memchrbywords(p, c, n);
}

size strlen(const char *s)
{
    const char *p = s;
    while (*p)
        ++p;
    return static_cast<size>(p - s);
}

char *strchr(const char *s, int c)
{
    for (;; ++s) {
        if (*s == static_cast<char>(c))
            return const_cast<char *>(s);
        if (!*s)
            return nullptr;
    }
}

int strcmp(const char *a, const char *b)
{
    for (; *a && *a == *b; ++a, ++b)
        ;
    const unsigned char x = static_cast<unsigned char>(*a), y = static_cast<unsigned char>(*b);
    return x < y ? -1 : x > y;
}

char *strstr(const char *haystack, const char *needle)
{
    const size length = strlen(needle);
    // memcmp stops at the first difference, and the haystack's terminator differs from every byte
    // of the needle: no byte past the terminator is read, however long the needle.
    for (; *haystack; ++haystack)
        if (memcmp(haystack, needle, length) == 0)
            return const_cast<char *>(haystack);
    return length == 0 ? const_cast<char *>(haystack) : nullptr;
}
}
