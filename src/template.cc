#include <cstring>

#include "bytes.h"
#include "velgarin.h"

static char placeholder[] = "ALLPATHS";
static constexpr std::size_t placeholderlength = sizeof placeholder - 1;

bool haspair(const char *text, std::size_t length)
{
    for (std::size_t i = 1; i < length; ++i)
        if (text[i] == '\\' && text[i - 1] == '\\')
            return true;
    return false;
}

Template::Template(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        Argument a{};
        a.subject = argv[i];
        a.fits = changestr(a.subject, placeholder, "", newarg, buffersize);
        const std::size_t length = std::strlen(a.subject);
        linefeed = linefeed || std::memchr(a.subject, '\n', length);
        const char *at = std::strstr(a.subject, placeholder);
        a.placeholder = at != nullptr;
        if (a.placeholder) {
            a.head = static_cast<std::size_t>(at - a.subject);
            a.tail = length - a.head - placeholderlength;
            const char *tail = at + placeholderlength;
            a.pair = haspair(a.subject, a.head) || haspair(tail, a.tail);
            a.headslash = a.head > 0 && at[-1] == '\\';
            a.tailslash = a.tail > 0 && tail[0] == '\\';
            a.text = std::string(tail) + ' ';
            fixedroom += a.head + a.tail + 1;
            ++slots;
        } else if (a.fits) {
            slashcheck(newarg);
            a.text = std::string(newarg) + ' ';
            fixedroom += a.text.size();
        }
        arguments.push_back(std::move(a));
    }
}

long Template::build(const char *path, std::size_t pathlength, bool pathpair, char *line,
                     int &failed) const
{
    const bool startslash = pathlength > 0 && path[0] == '\\';
    const bool endslash = pathlength > 0 && path[pathlength - 1] == '\\';
    char *out = line;
    const Argument *first = arguments.data(), *last = first + arguments.size();
    for (const Argument *a = first; a != last; ++a) {
        failed = static_cast<int>(a - first) + 1;
        if (!a->placeholder) {
            if (!a->fits)
                return -1;
        } else if (a->pair || pathpair || (a->headslash && startslash) ||
                   (a->tailslash && endslash) || (!pathlength && a->headslash && a->tailslash)) {
            // Only here can a pair of backslashes form, within the argument or where the path
            // meets it: slashcheck has work to do.
            if (!changestr(a->subject, placeholder, path, newarg, buffersize))
                return -1;
            slashcheck(newarg);
            const std::size_t length = std::strlen(newarg);
            std::memcpy(out, newarg, length);
            out += length;
            *out++ = ' ';
            continue;
        } else {
            if (a->head + pathlength + a->tail > maxtoken)
                return -1;
            copyshort(out, a->subject, a->head);
            out += a->head;
            copyshort(out, path, pathlength);
            out += pathlength;
        }
        copyshort(out, a->text.data(), a->text.size());
        out += a->text.size();
    }
    return out - line;
}
