// Helpers of the tests: a reader over bytes in memory, the records the listing scanner finds and
// the same records found the plain way, one token at a time, and random text made of pieces.
#ifndef VELGARIN_TEST_H
#define VELGARIN_TEST_H

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "listing.h"

// Hands out `bytes` at most `most` bytes a read, then fails with a read error if asked to.
class MemoryReader : public Reader {
  public:
    MemoryReader(std::string bytes, std::size_t most, bool failatend = false)
        : bytes(std::move(bytes)), most(most), failatend(failatend)
    {
    }
    long readsome(char *buffer, std::size_t size) override
    {
        const std::size_t n = std::min({size, most, bytes.size() - at});
        if (n == 0 && failatend)
            return -1;
        std::memcpy(buffer, bytes.data() + at, n);
        at += n;
        return static_cast<long>(n);
    }
    long readat(char *buffer, std::size_t size, Offset offset) override
    {
        const std::size_t n = offset < bytes.size() ? std::min(size, bytes.size() - offset) : 0;
        if (n == 0 && failatend)
            return -1;
        std::memcpy(buffer, bytes.data() + offset, n);
        return static_cast<long>(n);
    }

  private:
    std::string bytes;
    std::size_t most, at = 0;
    bool failatend;
};

// One entry per record: "P:" and the path, "O" for an overlong path, "B" for one a zero byte
// cut, "E" for one the end of the listing cut, "N" for a missing one, "D" for a damaged keyword,
// "T" for a path with more text after it on its line.
inline std::vector<std::string> scannedrecords(Listing &listing)
{
    std::vector<std::string> records;
    for (Found found; (found = listing.next()) != Found::end;) {
        const std::string path = "P:" + std::string(listing.path(), listing.pathlength());
        records.push_back(found == Found::path           ? listing.lineends() ? path : "T"
                          : found == Found::overlongpath ? "O"
                          : found == Found::brokenpath   ? "B"
                          : found == Found::endcutpath   ? "E"
                          : found == Found::damaged      ? "D"
                                                         : "N");
    }
    return records;
}

inline std::vector<std::string> scannedrecords(const std::string &bytes, std::size_t blocksize,
                                               std::size_t most)
{
    MemoryReader reader(bytes, most);
    Listing listing;
    listing.start(reader, blocksize);
    return scannedrecords(listing);
}

// A token of the listing found the plain way: its bytes, its length in the listing and where it
// starts there, and whether a line end lies between it and the token before.
struct ReferenceToken {
    std::string bytes;
    std::size_t length, start;
    bool newline;
};

// The listing's tokens found the plain way, and whether its end may cut the last one.
struct ReferenceTokens {
    std::vector<ReferenceToken> tokens;
    bool cutatend;
};

inline bool referencewhitespace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

inline ReferenceTokens referencetokens(const std::string &bytes)
{
    // A byte-order mark at the very start is skipped, but counts to its token's length.
    const std::size_t bom = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    const std::string text = bytes.substr(0, bytes.find('\x1a')).substr(bom);
    ReferenceTokens found;
    // Without a Ctrl-Z, a last byte that is neither whitespace nor a zero byte may end a cut token.
    found.cutatend = bytes.find('\x1a') == std::string::npos && !text.empty() &&
                     text.back() != '\0' && !referencewhitespace(text.back());
    std::string token;
    bool lineend = false;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        const char c = i < text.size() ? text[i] : ' ';
        if (referencewhitespace(c)) {
            if (!token.empty()) {
                found.tokens.push_back({token, token.size() + (i == token.size() ? bom : 0),
                                        bom + i - token.size(), lineend});
                lineend = false;
            }
            token.clear();
            lineend = lineend || c == '\r' || c == '\n';
        } else {
            token.push_back(c);
        }
    }
    return found;
}

// Zero bytes before a token are skipped; its stored part ends at the next one, and only zero
// bytes may follow that in a path.
inline std::string referencestored(const std::string &token)
{
    const std::string rest = token.substr(std::min(token.find_first_not_of('\0'), token.size()));
    return rest.substr(0, rest.find('\0'));
}

inline bool referencebroken(const std::string &token)
{
    const std::size_t start = std::min(token.find_first_not_of('\0'), token.size());
    const std::size_t zero = token.find('\0', start);
    return zero != std::string::npos && token.find_first_not_of('\0', zero) != std::string::npos;
}

inline bool referencekeyword(const ReferenceToken &token)
{
    return token.length <= maxtoken && referencestored(token.bytes) == "Directory";
}

// Whether the path token at `i` ends its line: the next token that holds more than zero bytes
// lies on another line or is the keyword.
inline bool referenceendsline(const std::vector<ReferenceToken> &tokens, std::size_t i)
{
    for (std::size_t j = i + 1; j < tokens.size(); ++j) {
        if (tokens[j].newline)
            return true;
        if (tokens[j].bytes.size() > maxtoken ||
            tokens[j].bytes.find_first_not_of('\0') != std::string::npos)
            return referencekeyword(tokens[j]);
    }
    return true;
}

// The record of the keyword at `i`; leaves `i` at the last token the record takes.
inline std::string referencerecord(const ReferenceTokens &found, std::size_t &i)
{
    const std::vector<ReferenceToken> &tokens = found.tokens;
    // A damaged keyword takes the token after it too, and gives no path.
    if (referencebroken(tokens[i].bytes)) {
        ++i;
        return "D";
    }
    // DIR /S: "Directory of PATH".
    if (i + 1 < tokens.size() && referencestored(tokens[i + 1].bytes) == "of" &&
        !referencebroken(tokens[i + 1].bytes) && !(found.cutatend && i + 2 == tokens.size()))
        ++i;
    if (++i == tokens.size())
        return "N";
    if (tokens[i].bytes.size() > maxtoken)
        return "O";
    if (referencebroken(tokens[i].bytes))
        return "B";
    if (found.cutatend && i + 1 == tokens.size())
        return "E";
    if (!referenceendsline(tokens, i))
        return "T";
    return "P:" + referencestored(tokens[i].bytes);
}

// The records found the plain way; with `lines`, the number of each one's line too, which counts
// the line feeds before its keyword.
inline std::vector<std::string> referencerecords(const std::string &bytes,
                                                 std::vector<std::size_t> *lines = nullptr)
{
    const ReferenceTokens found = referencetokens(bytes);
    std::vector<std::string> records;
    for (std::size_t i = 0; i < found.tokens.size(); ++i) {
        if (!referencekeyword(found.tokens[i]))
            continue;
        if (lines)
            lines->push_back(1 + static_cast<std::size_t>(std::count(
                                     bytes.begin(), bytes.begin() + found.tokens[i].start, '\n')));
        records.push_back(referencerecord(found, i));
    }
    return records;
}

inline std::string pick(std::mt19937 &random, const std::vector<std::string> &pieces)
{
    return pieces[std::uniform_int_distribution<std::size_t>(0, pieces.size() - 1)(random)];
}

// Up to `most` pieces, each picked at random.
inline std::string randomtext(std::mt19937 &random, const std::vector<std::string> &pieces,
                              int most)
{
    std::string text;
    const int count = std::uniform_int_distribution<int>(0, most)(random);
    for (int i = 0; i < count; ++i)
        text += pick(random, pieces);
    return text;
}

#endif
