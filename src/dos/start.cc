// What a C++ start-up does before main, for VELGARIN.COM and VELGLIST.COM: the zero-filled data,
// the constructors of static objects, and the words of the command line.
#include "host.h"
#include "hostconfig.h"
#include "message.h"
#include "words.h"

// The most words of the longest whole command line.
constexpr int linewords = (maxcommand + 1) / 2;

extern "C" {
extern char __bss_start[], __bss_end[];
// The program segment prefix, at offset 0 of the program's segment.
extern const unsigned char __psp[];
extern void (*__init_array_start[])(), (*__init_array_end[])();
// The program's name, from its entry.
extern char dosname[];

// main's argv: the program's name, the words, and a null pointer. It holds every word of the
// longest whole line, even more than the program takes, which it then refuses.
char *dosargv[linewords + 1];
}

namespace {

// A byte of another segment.
unsigned char farbyte(unsigned segment, unsigned offset)
{
    unsigned char c;
    asm volatile("movw %w1, %%fs\n\t"
                 "movb %%fs:(%k2), %0"
                 : "=q"(c)
                 : "r"(segment), "r"(offset));
    return c;
}

// Where the program segment prefix holds the segment of the program's environment, and the command
// tail: its length, then its characters, ended by a CR.
constexpr unsigned environmentat = 0x2C, tailat = 0x80;

// DOS's largest environment.
constexpr unsigned environmentsize = 0x8000;

enum class Whole { none, toolong, found };

// Copies the value of the environment's CMDLINE to `line`, which holds maxcommand characters and
// a terminator. The environment, in a segment of its own, is NAME=VALUE strings, each ended by a
// zero, and an empty one after the last.
Whole wholeline(char (&line)[maxcommand + 1], std::size_t &length)
{
    static const char name[] = "CMDLINE=";
    const unsigned segment = __psp[environmentat] | __psp[environmentat + 1] << 8;
    if (segment == 0)
        return Whole::none;
    for (unsigned at = 0; at < environmentsize && farbyte(segment, at) != 0;) {
        std::size_t matched = 0;
        while (name[matched] && at < environmentsize &&
               farbyte(segment, at) == static_cast<unsigned char>(name[matched])) {
            ++matched;
            ++at;
        }
        if (!name[matched]) {
            for (length = 0; at < environmentsize; ++at, ++length) {
                const char c = static_cast<char>(farbyte(segment, at));
                line[length] = c;
                if (c == '\0')
                    return Whole::found;
                if (length == maxcommand)
                    return Whole::toolong;
            }
            return Whole::none;
        }
        while (at < environmentsize && farbyte(segment, at) != 0)
            ++at;
        ++at;
    }
    return Whole::none;
}

// Nothing is done with a command that may not be the one typed.
int refuse(const Message &message)
{
    errorwrite(message.data(), message.size());
    return -1;
}

// The text of the tail's words.
char tailtext[maxtail + 1];

// The words of a command tail that may have been cut: those of the whole line where the shell gave
// it and it can stand for the tail, else -1.
int cutwords(const char *tail)
{
    static char *words[(maxtail + 1) / 2];
    const int count = splitwords(tail, maxtail, tailtext, words, (maxtail + 1) / 2);
    static char line[maxcommand + 1];
    static char linetext[maxcommand + 1];
    std::size_t length = 0;
    const Whole whole = wholeline(line, length);
    if (whole == Whole::toolong)
        return refuse(Message() << "Error: The command is longer than " << maxcommand
                                << " characters: shorten it!\n");
    const int found = whole == Whole::found
                          ? wholewords(line, length, linetext, dosargv, linewords, words, count)
                          : -1;
    if (found < 0)
        return refuse(Message() << "Error: The command may be cut at " << maxtail
                                << " characters: shorten it!\n");
    return found;
}

} // namespace

extern "C" {

// DOS does not clear what the file does not hold. Returns main's argc, or -1 when the program must
// stop.
int dosinit()
{
    for (char *p = __bss_start; p != __bss_end; ++p)
        *p = 0;
    for (void (**init)() = __init_array_start; init != __init_array_end; ++init)
        (*init)();
    const char *tail = reinterpret_cast<const char *>(__psp + tailat + 1);
    int count;
    if (__psp[tailat] < maxtail)
        count = 1 + splitwords(tail, __psp[tailat], tailtext, dosargv + 1, maxwords);
    else if ((count = cutwords(tail)) < 0)
        return -1;
    dosargv[0] = dosname;
    dosargv[count] = nullptr;
    return count;
}
}
