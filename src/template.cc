#include <cstring>

#include "bytes.h"
#include "recordpath.h"
#include "stringrules.h"
#include "template.h"

static constexpr char placeholdertext[] = "ALLPATHS";
static constexpr std::size_t placeholderlength = sizeof placeholdertext - 1;

bool Template::prepare(int argc, char **argv)
{
    count = 0;
    fixedlength = slots = linefeeds = 0;
    pairinside = slashbeforepath = slashafterpath = false;
    repeated = nullptr;
    percent = false;
    if (argc - 1 > maxwords)
        return false;
    for (int i = 1; i < argc; ++i) {
        // Upper-cased in place, as changestr upper-cases its subject.
        char *word = argv[i];
        std::size_t length = 0;
        for (; word[length]; ++length)
            word[length] = upcase(word[length]);
        Argument &a = arguments[count++];
        a = Argument{word, length, "", 0, false, false};
        for (const char *c = word; (c = std::strchr(c, '\n')); ++c)
            ++linefeeds;
        percent = percent || std::strchr(word, '%');
        if (const char *at = std::strstr(word, placeholdertext)) {
            a.placeholder = true;
            a.headlength = static_cast<std::size_t>(at - word);
            a.tail = at + placeholderlength;
            a.taillength = length - a.headlength - placeholderlength;
            const char next = a.tail[0];
            a.joined = (next >= 'A' && next <= 'Z') || (next >= '0' && next <= '9') ||
                       next == '*' || next == '?' || next == '_';
            slashbeforepath = slashbeforepath || (a.headlength > 0 && at[-1] == '\\');
            slashafterpath = slashafterpath || next == '\\';
            fixedlength += a.headlength + a.taillength + 1;
            ++slots;
            if (!repeated && std::strstr(a.tail, placeholdertext))
                repeated = word;
        } else if (length <= maxtoken) {
            // A word too long for an argument adds nothing: build() stops at it.
            fixedlength += length + 1;
        }
        pairinside = pairinside || haspair(word, a.headlength) || haspair(a.tail, a.taillength);
    }
    return true;
}

Template::Line Template::build(const RecordPath &recordpath, char *line) const
{
    const char *path = recordpath.text;
    const std::size_t pathlength = recordpath.length;
    char *out = line;
    for (const Argument *a = arguments, *last = arguments + count; a != last; ++a) {
        // changestr's bound, on what the argument makes before its pairs collapse.
        if (a->headlength + (a->placeholder ? pathlength : 0) + a->taillength > maxtoken)
            return {0, static_cast<int>(a - arguments) + 1};
        copyshort(out, a->word, a->headlength);
        out += a->headlength;
        if (a->placeholder) {
            copyshort(out, path, pathlength);
            out += pathlength;
            copyshort(out, a->tail, a->taillength);
            out += a->taillength;
        }
        *out++ = ' ';
    }
    std::size_t length = static_cast<std::size_t>(out - line);
    // A space ends each argument, so no pair of backslashes spans two: one collapse of the line
    // makes what slashcheck makes of each argument. It has work to do only where a pair lies
    // within an argument or forms where the path meets one.
    if (pairinside || (slashbeforepath && path[0] == '\\') ||
        (slashafterpath && path[pathlength - 1] == '\\'))
        length = collapsepairs(line, length);
    return {length, 0};
}
