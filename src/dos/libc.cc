// The few functions of the C library that the program uses, for DOS, where there is none. Built
// without the compiler's own versions of them, which would call these very functions.
using size = decltype(sizeof 0);

extern "C" {

void *memcpy(void *to, const void *from, size n)
{
    unsigned char *t = static_cast<unsigned char *>(to);
    const unsigned char *f = static_cast<const unsigned char *>(from);
    while (n--)
        *t++ = *f++;
    return to;
}

void *memmove(void *to, const void *from, size n)
{
    unsigned char *t = static_cast<unsigned char *>(to);
    const unsigned char *f = static_cast<const unsigned char *>(from);
    if (t < f || t >= f + n)
        return memcpy(to, from, n);
    while (n--)
        t[n] = f[n];
    return to;
}

void *memset(void *to, int c, size n)
{
    unsigned char *t = static_cast<unsigned char *>(to);
    while (n--)
        *t++ = static_cast<unsigned char>(c);
    return to;
}

int memcmp(const void *a, const void *b, size n)
{
    const unsigned char *x = static_cast<const unsigned char *>(a);
    const unsigned char *y = static_cast<const unsigned char *>(b);
    for (; n--; ++x, ++y)
        if (*x != *y)
            return *x < *y ? -1 : 1;
    return 0;
}

void *memchr(const void *s, int c, size n)
{
    const unsigned char *p = static_cast<const unsigned char *>(s);
    for (; n--; ++p)
        if (*p == static_cast<unsigned char>(c))
            return const_cast<unsigned char *>(p);
    return nullptr;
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
    for (; *haystack; ++haystack)
        if (memcmp(haystack, needle, length) == 0)
            return const_cast<char *>(haystack);
    return length == 0 ? const_cast<char *>(haystack) : nullptr;
}

// The trailing zero bits of a 64-bit number, for the compiler's 64-bit builtin.
int __ctzdi2(unsigned long long x)
{
    int n = 0;
    for (; !(x & 1); x >>= 1)
        ++n;
    return n;
}
}
