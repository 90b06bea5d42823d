// The few functions of the C library that the program uses, for DOS, where there is none. Built
// without the compiler's own versions of them, which would call these very functions.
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

// Four bytes a move, then the rest: the string moves take fewer clocks than a loop (bench/README.md
// gives the 386's figures).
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

// REPE CMPSB, which takes fewer clocks a byte than a loop.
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

// REPNE SCASB, which stops past the first match with ZF set, or at the end. A word loop of four
// bytes a step was measured against it (bench/README.md) and not kept.
void *memchr(const void *s, int c, size n)
{
    const unsigned char *p = static_cast<const unsigned char *>(s);
    if (n == 0)
        return nullptr;
    bool found;
    asm("repne scasb" : "+D"(p), "+c"(n), "=@ccz"(found) : "a"(c), "m"(bytes(s)));
    return found ? const_cast<unsigned char *>(p - 1) : nullptr;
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
