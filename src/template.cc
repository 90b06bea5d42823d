#include <cstring>

#include "bytes.h"
#include "recordpath.h"
#include "velgarin.h"

// The argument being generated, where an argument needs changestr and slashcheck themselves.
static char newarg[buffersize];

static constexpr char placeholdertext[] = "ALLPATHS";
static constexpr std::size_t placeholderlength = sizeof placeholdertext - 1;

// changestr upper-cases its target in place, so each call gets a copy of its own.
static bool change(char *subject, const char *newtarget)
{
    char placeholder[sizeof placeholdertext];
    std::memcpy(placeholder, placeholdertext, sizeof placeholder);
    return changestr(subject, placeholder, newtarget, newarg, buffersize);
}

bool Template::prepare(int argc, char **argv)
{
    count = 0;
    fixedlength = slots = linefeeds = 0;
    repeated = nullptr;
    percent = false;
    if (argc - 1 > maxwords)
        return false;
    for (int i = 1; i < argc; ++i) {
        Argument &a = arguments[count++];
        a = Argument{};
        a.subject = argv[i];
        a.fits = change(a.subject, "");
        const std::size_t length = std::strlen(a.subject);
        for (const char *c = a.subject; (c = std::strchr(c, '\n')); ++c)
            ++linefeeds;
        percent = percent || std::strchr(a.subject, '%');
        const char *at = std::strstr(a.subject, placeholdertext);
        a.placeholder = at != nullptr;
        if (a.placeholder) {
            a.head = static_cast<std::size_t>(at - a.subject);
            a.tail = length - a.head - placeholderlength;
            a.text = at + placeholderlength;
            a.textlength = a.tail;
            a.pair = haspair(a.subject, a.head) || haspair(a.text, a.tail);
            a.headslash = a.head > 0 && at[-1] == '\\';
            a.tailslash = a.tail > 0 && a.text[0] == '\\';
            const char next = a.text[0];
            a.joined = (next >= 'A' && next <= 'Z') || (next >= '0' && next <= '9') ||
                       next == '*' || next == '?' || next == '_';
            fixedlength += a.head + a.tail + 1;
            ++slots;
            if (!repeated && std::strstr(a.text, placeholdertext))
                repeated = a.subject;
        } else if (a.fits) {
            // Nothing is put into it: the argument itself can hold what it generates.
            slashcheck(a.subject);
            a.text = a.subject;
            a.textlength = std::strlen(a.subject);
            fixedlength += a.textlength + 1;
        }
    }
    return true;
}

Template::Line Template::build(const RecordPath &recordpath, char *line) const
{
    const char *path = recordpath.text;
    const std::size_t pathlength = recordpath.length;
    const bool startslash = pathlength > 0 && path[0] == '\\';
    const bool endslash = pathlength > 0 && path[pathlength - 1] == '\\';
    char *out = line;
    for (const Argument *a = arguments, *last = arguments + count; a != last; ++a) {
        if (!a->placeholder) {
            if (!a->fits)
                return {0, static_cast<int>(a - arguments) + 1};
        } else if (a->pair || (a->headslash && startslash) || (a->tailslash && endslash) ||
                   (!pathlength && a->headslash && a->tailslash)) {
            // Only here can a pair of backslashes form, within the argument or where the path
            // meets it: slashcheck has work to do.
            if (!change(a->subject, path))
                return {0, static_cast<int>(a - arguments) + 1};
            slashcheck(newarg);
            const std::size_t length = std::strlen(newarg);
            std::memcpy(out, newarg, length);
            out += length;
            *out++ = ' ';
            continue;
        } else {
            if (a->head + pathlength + a->tail > maxtoken)
                return {0, static_cast<int>(a - arguments) + 1};
            copyshort(out, a->subject, a->head);
            out += a->head;
            copyshort(out, path, pathlength);
            out += pathlength;
        }
        copyshort(out, a->text, a->textlength);
        out += a->textlength;
        *out++ = ' ';
    }
    return {static_cast<std::size_t>(out - line), 0};
}
