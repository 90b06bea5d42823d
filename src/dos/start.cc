// What a C++ start-up does before main, for VELGARIN.COM: the zero-filled data, the constructors
// of static objects, and the words of the command line.
#include "hostlimits.h"
#include "words.h"

extern "C" {
extern char __bss_start[], __bss_end[];
// The program segment prefix, at offset 0 of the program's segment.
extern const unsigned char __psp[];
extern void (*__init_array_start[])(), (*__init_array_end[])();

// main's argv: the program's name, the words, and a null pointer.
char *dosargv[maxwords + 2];

// DOS does not clear what the file does not hold. Returns main's argc.
int dosinit()
{
    for (char *p = __bss_start; p != __bss_end; ++p)
        *p = 0;
    for (void (**init)() = __init_array_start; init != __init_array_end; ++init)
        (*init)();
    // The command tail: its length at PSP:80h, its characters after it, ended by a CR.
    static char words[2 * maxtail + 2];
    static char name[] = "VELGARIN";
    const unsigned char *psp = __psp;
    const unsigned char length = psp[0x80] < maxtail ? psp[0x80] : maxtail;
    dosargv[0] = name;
    const int count = splitwords(reinterpret_cast<const char *>(psp + 0x81), length, words,
                                 dosargv + 1, maxwords);
    dosargv[count + 1] = nullptr;
    return count + 1;
}
}
