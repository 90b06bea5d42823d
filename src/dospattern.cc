#include <cstring>

#include "dosname.h"
#include "dospattern.h"

const char *whynotdospattern(const char *pattern, bool codepage)
{
    std::size_t length = std::strlen(pattern);
    // A sole dot that ends the pattern gives its blank extension, as no dot does.
    if (length > 0 && std::strchr(pattern, '.') == pattern + length - 1)
        --length;
    char name[maxdosname + 1];
    if (length > maxdosname)
        return "not an 8.3 DOS name";
    for (std::size_t i = 0; i < length; ++i)
        name[i] = pattern[i] == '?' || pattern[i] == '*' ? 'A' : pattern[i];
    return whynotdosname(name, length, codepage);
}

// The eleven characters of a name or pattern laid out as DOS's directory entries hold them.
static void layout(const char *text, char (&form)[11])
{
    std::memset(form, ' ', sizeof form);
    const char *end = text + std::strlen(text);
    const char *dot = std::strchr(text, '.');
    const struct {
        const char *begin, *end;
        std::size_t at, size;
    } parts[] = {{text, dot ? dot : end, 0, 8}, {dot ? dot + 1 : end, end, 8, 3}};
    for (const auto &part : parts)
        for (std::size_t i = 0; i < part.size && part.begin + i != part.end; ++i) {
            if (part.begin[i] == '*') {
                std::memset(form + part.at + i, '?', part.size - i);
                break;
            }
            form[part.at + i] = upcase(part.begin[i]);
        }
}

bool dospatternmatches(const char *pattern, const char *name)
{
    char wanted[11], found[11];
    layout(pattern, wanted);
    layout(name, found);
    for (std::size_t i = 0; i < sizeof wanted; ++i)
        if (wanted[i] != '?' && wanted[i] != found[i])
            return false;
    return true;
}

bool dospatternmayreach(const char *pattern, const char *extension)
{
    char wanted[11];
    layout(pattern, wanted);
    const std::size_t length = std::strlen(extension);
    for (std::size_t i = 0; i < 3; ++i) {
        const char shown = i < length ? upcase(extension[i]) : ' ';
        const bool allowed = shown == ' ' || !whynotdosname(&shown, 1, false);
        if (wanted[8 + i] != '?' && wanted[8 + i] != shown && allowed)
            return false;
    }
    return true;
}
