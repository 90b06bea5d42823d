// What a C++ start-up does before main, for VELGARIN.COM and VELGLIST.COM: the zero-filled data,
// the constructors of static objects, and the words of the command line.
#include "commandline.h"
#include "console.h"
#include "dos.h"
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

// The text of the tail's words.
char tailtext[maxtail + 1];

// The words of a command tail of `length` characters that may have been cut: those of the whole
// line where the shell gave it and it can stand for the tail, else -1.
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
        return refuse(Message() << "Error: The command may be cut at " << maxtail
                                << " characters: shorten it!\n");
    return found;
}

// Whether the shell that started the program was itself given a full tail that ends with the
// program's: a child shell whose line was cut (COMMAND /C VELGARIN ... in DOSBox) starts the
// program with the rest of its own cut tail, shorter than a cut one.
bool parentcut(const char *tail, std::size_t length)
{
    const unsigned parent = pspword(parentat);
    const std::size_t parentlength = farbyte(parent, tailat);
    if (parentlength < maxtail || length == 0)
        return false;
    for (std::size_t i = 1; i <= length; ++i)
        if (farbyte(parent, static_cast<unsigned>(tailat + 1 + maxtail - i)) !=
            static_cast<unsigned char>(tail[length - i]))
            return false;
    return true;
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
    if (!alldevicesknown())
        return refuse(Message() << "Error: DOS has more than " << maxhostdevices
                                << " devices loaded: " << dosname
                                << " cannot tell a folder's name from theirs!\n");
    const char *tail = reinterpret_cast<const char *>(__psp + tailat + 1);
    const std::size_t length = __psp[tailat] < maxtail ? __psp[tailat] : maxtail;
    int count;
    if (length < maxtail && !parentcut(tail, length))
        count = 1 + splitwords(tail, length, tailtext, dosargv + 1, maxwords);
    else if ((count = cmdlinewords(tail, length)) < 0)
        return -1;
    dosargv[0] = dosname;
    dosargv[count] = nullptr;
    return count;
}
}
