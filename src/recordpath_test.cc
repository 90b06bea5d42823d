// A record's path against a plain loop over its bytes, at every length from 0 to 40 with each byte
// that matters at each position: the sixteen-byte looks meet at 15 to 17, where the last look
// overlaps the one before and where a short path's lanes past its end are masked.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "listing.h"
#include "recordpath.h"

namespace {

// Whether a folder's name is one DOS could hold, written out afresh: eight characters at most, a
// dot and three more, of letters, digits, the marks DOS allows and the code page's bytes, and not a
// device.
const char *plainname(const std::string &name)
{
    const std::string allowed = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"
                                "!#$%&'()-@^_`{}~";
    if (!name.empty() && name[0] == '.')
        return "a name that begins with a dot";
    for (const char c : name)
        if (c == ' ')
            return "a space in the name";
        else if (c != '.' && static_cast<unsigned char>(c) < 0x80 &&
                 allowed.find(c) == std::string::npos)
            return "a character DOS does not allow in names";
    const std::size_t dot = name.find('.');
    const std::string base = name.substr(0, dot);
    const std::string extension = dot == std::string::npos ? "" : name.substr(dot + 1);
    if (base.empty())
        return "an empty name";
    if (base.size() > 8 || extension.size() > 3 || extension.find('.') != std::string::npos ||
        (dot != std::string::npos && extension.empty()))
        return "not an 8.3 DOS name";
    std::string upper;
    for (const char c : base)
        upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const char *device : {"CON", "PRN", "AUX", "NUL", "COM1", "COM2", "COM3", "COM4", "LPT1",
                               "LPT2", "LPT3", "CLOCK$"})
        if (upper == device)
            return "the name of a DOS device";
    return nullptr;
}

// What becomes of the path, in words: "left out: " and why, or "kept " and the text.
std::string plainoutcome(const std::string &path, bool commandpercent)
{
    bool redirection = false, quoteorcontrol = false, percent = false;
    std::string text;
    for (std::size_t i = 0; i < path.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(path[i]);
        redirection = redirection || c == '<' || c == '>' || c == '|';
        quoteorcontrol = quoteorcontrol || c == '"' || c < 0x20 || c == 0x7F;
        percent = percent || c == '%';
        if (c == '%')
            text += '%';
        text += path[i];
    }
    const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    const bool root = path == "\\" || (path.size() >= 2 && path[0] == '\\' && path[1] != '\\');
    const bool drive = path.size() >= 3 && letters.find(path[0]) != std::string::npos &&
                       path.compare(1, 2, ":\\") == 0;
    if (path.empty())
        return "left out: path is empty";
    if (redirection)
        return "left out: path holds <, > or |";
    if (quoteorcontrol)
        return "left out: path holds \" or a control character";
    if (path.size() == 2 && letters.find(path[0]) != std::string::npos && path[1] == ':')
        return "kept " + path + "\\";
    if (!root && !drive)
        return "left out: not a full DOS path";
    std::string folders = path.substr(drive ? 3 : 1);
    // A backslash may end the path, after a name.
    if (folders.size() > 1 && folders.back() == '\\')
        folders.pop_back();
    for (std::size_t from = 0; !folders.empty() && from <= folders.size();) {
        const std::size_t to = std::min(folders.find('\\', from), folders.size());
        const std::string name = folders.substr(from, to - from);
        if (name.empty())
            return "left out: path holds two backslashes in a row";
        if (const char *why = plainname(name))
            return "left out: folder " + name + ": " + why;
        from = to + 1;
    }
    if (percent && commandpercent)
        return "left out: path holds % and so does the command";
    return "kept " + text;
}

// The path as the listing holds it: followed by exactly pathslack readable bytes, all `after`.
std::string outcome(const std::string &path, char after, bool commandpercent)
{
    std::vector<char> window(path.begin(), path.end());
    window.resize(path.size() + pathslack, after);
    static PathText text;
    const RecordPath prepared = preparepath(window.data(), path.size(), commandpercent, text);
    if (prepared.leftout)
        return std::string("left out: ") +
               (prepared.folder ? "folder " + std::string(prepared.folder) + ": " : "") +
               prepared.leftout;
    return "kept " + std::string(prepared.text, prepared.length) +
           (std::strlen(prepared.text) == prepared.length ? "" : ", no terminator");
}

std::string shown(const std::string &path)
{
    std::string name;
    for (const char c : path) {
        const unsigned char u = static_cast<unsigned char>(c);
        name += u > 0x20 && u < 0x7F ? std::string(1, c) : "<" + std::to_string(u) + ">";
    }
    return name;
}

TEST(RecordPath, EachByteThatMattersAtEachPositionOfEachLength)
{
    // Each put into a path of C:\ and folders of eight letters. A pair of backslashes takes two
    // positions; some of the bytes matter to no rule, and some lie next to those that do.
    const std::vector<std::string> bytes = {
        "<",   ">",    "|",      "\"",     "%",    "\x01", "\x1b", "\x1f", "\x7f", "\\\\",
        "\\",  " ",    "=",      "~",      "\x80", "\xff", "a",    ":",    ".",    ",",
        ";",   "+",    "*",      "?",      "[",    "/",    "..",   ".\\",  "CON",  "NUL.",
        "aux", "Com4", "LPT3.X", "CLOCK$", "COM5", "LPT0", "CLO",  "PRNT", "cl",
    };
    // What the listing leaves after a path (whitespace, a zero byte, the next block's bytes),
    // and bytes that would matter inside it.
    const char afters[] = {' ', '\r', '\0', '<', '"', '\\', '%'};
    for (std::size_t length = 0; length <= 40; ++length) {
        std::string plain = std::string("C:\\").substr(0, length);
        for (std::size_t at = plain.size(); at < length; ++at)
            plain += (at - 3) % 9 == 8 ? '\\' : 'A';
        std::vector<std::string> paths = {plain};
        for (const std::string &b : bytes)
            for (std::size_t at = 0; at + b.size() <= length; ++at)
                paths.push_back(std::string(plain).replace(at, b.size(), b));
        for (const std::string &path : paths)
            for (const char after : afters)
                for (const bool commandpercent : {false, true})
                    ASSERT_EQ(outcome(path, after, commandpercent),
                              plainoutcome(path, commandpercent))
                        << "the path " << shown(path) << " of " << length << ", followed by "
                        << shown(std::string(1, after)) << (commandpercent ? ", a % command" : "");
    }
}

} // namespace
