// What a C++ start-up does before main, for VELGARIN.COM and VELGLIST.COM: the zero-filled data,
// the constructors of static objects, and the words of the command line.
#include <cstring>

#include "commandline.h"
#include "console.h"
#include "doscalls.h"
#include "doslimits.h"
#include "dosname.h"
#include "message.h"
#include "ownpath.h"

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

// The length of the path DOS gave the program whose environment is at `segment`: its full path
// as the shell had it run; 0 where DOS gave none, or none that can be one.
std::size_t pathlength(unsigned segment)
{
    const unsigned at = ownpathat(segment);
    if (at == 0)
        return 0;
    std::size_t length = 0;
    for (unsigned i = at; i < environmentsize && farbyte(segment, i) != 0; ++i)
        ++length;
    // Longer than any DOS runs a program by: not a path (DOS's first shell, which no EXEC
    // started, may have none there).
    return length <= longestrunpath ? length : 0;
}

// The command the program that started this one was given, where that is no longer the one typed
// or not the one it handed on: where its own tail may have been cut (a child shell, COMMAND /C
// VELGARIN ..., LOADFIX or another program that starts one with the words of its own tail hands on
// what it was given, cut or not, respaced, its quotes taken away, so that its text tells nothing),
// or where it names the program but hands on other words. A shell that is its own parent was
// started by no shell (DOS's first one, by CONFIG.SYS's line) or says no more (FreeCOM's child
// shells): there the program's own tail decides.
enum class Parent { sound, cut, otherwise };

// The program's own full path has `ownpath` characters (0 where DOS gave none) and its name
// with .COM `ownname`.
Parent parentcommand(const char *tail, std::size_t length, std::size_t ownpath, std::size_t ownname)
{
    const unsigned parent = pspword(parentat);
    if (parent == 0 || farword(parent, parentat) == parent)
        return Parent::sound;
    const std::size_t parentlength =
        farbyte(parent, tailat) < maxtail ? farbyte(parent, tailat) : maxtail;
    const std::size_t parentpath = pathlength(farword(parent, environmentat));
    if (maybecut(parentlength, parentpath, 0))
        return Parent::cut;
    char parenttail[maxtail];
    bool same = parentlength == length;
    for (std::size_t i = 0; i < parentlength; ++i) {
        parenttail[i] = static_cast<char>(farbyte(parent, tailat + 1 + i));
        same = same && parenttail[i] == tail[i];
    }
    // A starter that builds the tail it hands on where its own was leaves there the program's
    // tail: its own line held at least its name, a switch (/C), the program's name and that tail.
    constexpr std::size_t switchandspaces = 4;
    if (same && maybecut(length + (parentpath ? parentpath : longestrunpath) + switchandspaces,
                         ownpath, ownname))
        return Parent::cut;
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
    const std::size_t path = pathlength(pspword(environmentat)), name = std::strlen(dosname) + 4;
    // The whole line a shell whose own line was cut gives would be cut too.
    const Parent parent = parentcommand(tail, length, path, name);
    if (parent == Parent::cut)
        return refuse("Error: The starting shell's line may be cut: shorten it!\n");
    if (parent == Parent::otherwise)
        return refuse("Error: The command was changed on its way: start it otherwise!\n");
    int count;
    if (!maybecut(length, path, name))
        count = 1 + splitwords(tail, length, tailtext, dosargv + 1, maxwords);
    else if ((count = cmdlinewords(tail, length)) < 0)
        return -1;
    dosargv[0] = dosname;
    dosargv[count] = nullptr;
    return count;
}
}
