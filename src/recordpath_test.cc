// A record's path against a plain loop over its bytes, at every length from 0 to 40 with each byte
// that matters at each position: the sixteen-byte looks meet at 15 to 17, where the last look
// overlaps the one before and where a short path's lanes past its end are masked.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "recordpath.h"
#include "velgarin.h"

namespace {

// What becomes of the path, in words: "left out: " and why, or "kept " and the text.
std::string plainoutcome(const std::string &path)
{
    bool redirection = false, quoteorcontrol = false, pair = false;
    std::string text;
    for (std::size_t i = 0; i < path.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(path[i]);
        redirection = redirection || c == '<' || c == '>' || c == '|';
        quoteorcontrol = quoteorcontrol || c == '"' || c < 0x20 || c == 0x7F;
        pair = pair || (i > 0 && c == '\\' && path[i - 1] == '\\');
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
    if (!root && !drive)
        return "left out: not a full DOS path";
    return "kept " + text + (pair ? ", a pair" : "");
}

// The path as the listing holds it: followed by exactly pathslack readable bytes, all `after`.
std::string outcome(const std::string &path, char after)
{
    std::vector<char> window(path.begin(), path.end());
    window.resize(path.size() + pathslack, after);
    const RecordPath prepared = preparepath(window.data(), path.size());
    if (prepared.leftout)
        return std::string("left out: ") + prepared.leftout;
    return "kept " + std::string(prepared.text, prepared.length) +
           (std::strlen(prepared.text) == prepared.length ? "" : ", no terminator") +
           (prepared.pair ? ", a pair" : "");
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
    // Each put into a path of C:\ and letters. A pair of backslashes takes two positions; the
    // bytes after it matter to no rule, and some lie next to those that do.
    const std::vector<std::string> bytes = {
        "<",    ">",  "|", "\"", "%", "\x01", "\x1b", "\x1f", "\x7f",
        "\\\\", "\\", " ", "=",  "~", "\x80", "\xff", "a",    ":",
    };
    // What the listing leaves after a path (whitespace, a zero byte, the next block's bytes),
    // and bytes that would matter inside it.
    const char afters[] = {' ', '\r', '\0', '<', '"', '\\', '%'};
    for (std::size_t length = 0; length <= 40; ++length) {
        const std::string plain =
            std::string("C:\\").substr(0, length) + std::string(length > 3 ? length - 3 : 0, 'A');
        std::vector<std::string> paths = {plain};
        for (const std::string &b : bytes)
            for (std::size_t at = 0; at + b.size() <= length; ++at)
                paths.push_back(std::string(plain).replace(at, b.size(), b));
        for (const std::string &path : paths)
            for (const char after : afters)
                ASSERT_EQ(outcome(path, after), plainoutcome(path))
                    << "the path " << shown(path) << " of " << length << ", followed by "
                    << shown(std::string(1, after));
    }
}

} // namespace
