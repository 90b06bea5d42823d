// What a C++ start-up does before main, for VELGARIN.COM and VELGLIST.COM: the zero-filled data,
// the constructors of static objects, and the words of the command line.
#include <cstring>

#include "commandline.h"
#include "console.h"
#include "doscalls.h"
#include "dosname.h"
#include "hostconfig.h"
#include "message.h"

// The most words of the longest whole command line.
constexpr int linewords = (maxcommand + 1) / 2;

extern "C" {
extern char __bss_start[], __bss_end[];
extern void (*__init_array_start[])(), (*__init_array_end[])();
// The program's name, from its entry.
extern char dosname[];

// main's argv: the program's name, the words, and a null pointer. It holds every word of the
// longest whole line, even more than the program takes, which it then refuses.
char *dosargv[linewords + 1];
}

namespace {

// What the environment held of the whole command line: no CMDLINE, one too long, or the line.
enum class Cmdline { absent, toolong, found };

// Copies the value of the environment's CMDLINE to `line`, which holds maxcommand characters and
// a terminator. The environment, in a segment of its own, is NAME=VALUE strings, each ended by a
// zero, and an empty one after the last.
Cmdline copycmdline(char (&line)[maxcommand + 1], std::size_t &length)
{
    static const char name[] = "CMDLINE=";
    const unsigned segment = pspword(environmentat);
    if (segment == 0)
        return Cmdline::absent;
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
                    return Cmdline::found;
                if (length == maxcommand)
                    return Cmdline::toolong;
            }
            return Cmdline::absent;
        }
        while (at < environmentsize && farbyte(segment, at) != 0)
            ++at;
        ++at;
    }
    return Cmdline::absent;
}

// Nothing is done with a command that may not be the one typed.
int refuse(const Message &message)
{
    errorwrite(message.data(), message.size());
    return -1;
}

template <std::size_t size> int refuse(const char (&text)[size])
{
    errorwrite(text, size - 1);
    return -1;
}

// The text of the tail's words.
char tailtext[maxtail + 1];

// The words of a command tail of `length` characters that may have been cut: those of the whole
// line where the shell that started the program gave it and it can stand for the tail, else -1.
int cmdlinewords(const char *tail, std::size_t length)
{
    static char line[maxcommand + 1];
    static char linetext[maxcommand + 1];
    std::size_t linelength = 0;
    const Cmdline cmdline = copycmdline(line, linelength);
    if (cmdline == Cmdline::toolong)
        return refuse(Message() << "Error: The command is longer than " << maxcommand
                                << " characters: shorten it!\n");
    const int found = cmdline == Cmdline::found ? wholewords(line, linelength, linetext, dosargv,
                                                             linewords, dosname, tail, length)
                                                : -1;
    if (found < 0)
        return refuse(Message() << "Error: The command may be cut at " << keptline
                                << " characters: shorten it!\n");
    return found;
}

unsigned farword(unsigned segment, unsigned offset)
{
    return farbyte(segment, offset) | farbyte(segment, offset + 1) << 8;
}

// DOS 3 and later put a program's own path after its environment's last string: a count of
// strings, then the path. DOS 2 puts nothing there.
constexpr unsigned firstdoswithpath = 3;

// The length of the path DOS gave the program whose environment is at `segment`: its full path
// as the shell had it run; 0 where DOS gave none.
std::size_t pathlength(unsigned segment)
{
    if (segment == 0 || dosversion() < firstdoswithpath)
        return 0;
    unsigned at = 0;
    while (at < environmentsize && farbyte(segment, at) != 0) {
        while (at < environmentsize && farbyte(segment, at) != 0)
            ++at;
        ++at;
    }
    // Past the empty string that ends them: the count, then the path.
    if (at + 3 >= environmentsize || farword(segment, at + 1) == 0)
        return 0;
    std::size_t length = 0;
    for (unsigned i = at + 3; i < environmentsize && farbyte(segment, i) != 0; ++i)
        ++length;
    return length;
}

// The command the program that started this one was given, where that is no longer the one typed
// or not the one it handed on: where its own tail may have been cut (a child shell, COMMAND /C
// VELGARIN ..., LOADFIX or another program that starts one with the words of its own tail hands on
// what it was given, cut or not, respaced, its quotes taken away, so that its text tells nothing),
// or where it names the program but hands on other words. DOS's first shell, its own parent, was
// started with CONFIG.SYS's line, by no shell.
enum class Parent { sound, cut, otherwise };

Parent parentcommand(const char *tail, std::size_t length)
{
    const unsigned parent = pspword(parentat);
    if (parent == 0 || farword(parent, parentat) == parent)
        return Parent::sound;
    const std::size_t parentlength =
        farbyte(parent, tailat) < maxtail ? farbyte(parent, tailat) : maxtail;
    if (maybecut(parentlength, pathlength(farword(parent, environmentat)), 0))
        return Parent::cut;
    char parenttail[maxtail];
    for (std::size_t i = 0; i < parentlength; ++i)
        parenttail[i] = static_cast<char>(farbyte(parent, tailat + 1 + i));
    return handedotherwise(parenttail, parentlength, tail, length, dosname) ? Parent::otherwise
                                                                            : Parent::sound;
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
    static_assert(maxhostdevices == 64, "the message names the most devices");
    if (!alldevicesknown())
        return refuse("Error: DOS has more than 64 devices: folders cannot be checked!\n");
    const char *tail = reinterpret_cast<const char *>(__psp + tailat + 1);
    const std::size_t length = __psp[tailat] < maxtail ? __psp[tailat] : maxtail;
    // The whole line a shell whose own line was cut gives would be cut too.
    const Parent parent = parentcommand(tail, length);
    if (parent == Parent::cut)
        return refuse("Error: The starting shell's line may be cut: shorten it!\n");
    if (parent == Parent::otherwise)
        return refuse("Error: The command was changed on its way: start it otherwise!\n");
    int count;
    if (!maybecut(length, pathlength(pspword(environmentat)), std::strlen(dosname) + 4))
        count = 1 + splitwords(tail, length, tailtext, dosargv + 1, maxwords);
    else if ((count = cmdlinewords(tail, length)) < 0)
        return -1;
    dosargv[0] = dosname;
    dosargv[count] = nullptr;
    return count;
}
}
