#include <array>
#include <cstring>

#include "bytes.h"
#include "lastletter.h"
#include "listing.h"

// Byte classes, looked up rather than compared: the scanner spends its time on them.
enum : unsigned char { space = 1, zero = 2 };

static constexpr std::array<unsigned char, 256> classes = [] {
    std::array<unsigned char, 256> table{};
    for (unsigned char c : {' ', '\t', '\n', '\v', '\f', '\r'})
        table[c] = space;
    table[0] = zero;
    return table;
}();

static bool isspace(char c)
{
    return classes[static_cast<unsigned char>(c)] == space;
}

bool separates(char c)
{
    return isspace(c);
}

void Listing::start(Reader &reader, std::size_t size)
{
    source = &reader;
    // A read of 0 bytes is the end of the input: blocks of 0 would end the listing before its first
    // byte, so they are blocks of 1.
    blocksize = size == 0 ? 1 : size < readblock ? size : readblock;
    have = chunkbegin = chunkend = pos = 0;
    expectpath = afterof = skipping = atend = readerror = marked = overlong = broken = endcut =
        cutatend = false;
    pathbegin = length = heldbegin = 0;
    heldoffset = readoffset = recordbegin = recordend = counted = lines = 0;
}

// Looks for the keyword, then for its path, in the whole tokens at hand; once they are used up,
// reads more.
Found Listing::next()
{
    for (;;) {
        if (!expectpath)
            expectpath = findkeyword();
        if (expectpath && findpath()) {
            // DIR /S prints each folder as "Directory of PATH": the token after "of" is its path.
            // A damaged keyword takes only the token after it: a keyword after that one counts.
            if (!afterof && !damagedkeyword && length == 2 && !overlong && !broken && !endcut &&
                window[pathbegin] == 'o' && window[pathbegin + 1] == 'f') {
                afterof = true;
                continue;
            }
            expectpath = afterof = false;
            return damagedkeyword ? Found::damaged
                   : overlong     ? Found::overlongpath
                   : broken       ? Found::brokenpath
                   : endcut       ? Found::endcutpath
                                  : Found::path;
        }
        // What is left after the whole tokens is the start of one unfinished token.
        if (have - chunkend > maxtoken) {
            have = chunkend;
            skipping = true;
            if (expectpath) {
                expectpath = afterof = false;
                // Its message shows as much of it as it shows of any path.
                recordend = static_cast<Offset>(-1);
                return damagedkeyword ? Found::damaged : Found::overlongpath;
            }
        }
        if (!refill()) {
            const bool keyword = expectpath;
            expectpath = afterof = false;
            return !keyword ? Found::end : damagedkeyword ? Found::damaged : Found::nopath;
        }
    }
}

// Looks in the current chunk for the token after a keyword and moves past it; false when the
// chunk holds none.
bool Listing::findpath()
{
    // Locals, not members, in the loops: the compiler need not store them at every byte.
    const char *base = window, *end = base + chunkend, *p = base + pos;
    while (p < end && isspace(*p))
        ++p;
    pos = static_cast<std::size_t>(p - base);
    if (p == end)
        return false;
    const char *begin = p;
    // Zero bytes before a token are not part of it: a disk check that ends each of its messages
    // with one leaves them before every line.
    while (p < end && *p == '\0')
        ++p;
    const char *text = p;
    // Whitespace and the zero byte all lie below 0x21: where sixteen-byte tests pay, skip sixteen
    // bytes at a time to the first such byte; then find which one it is.
    if constexpr (vectorregisters)
        for (; end - p >= 16; p += 16) {
            const unsigned first = firstmarked(loadbytes(p) <= fill(' '));
            if (first < 16) {
                p += first;
                break;
            }
        }
    while (p < end && !classes[static_cast<unsigned char>(*p)])
        ++p;
    const char *stored = p; // the stored part ends at a zero byte
    // Only zero bytes may follow it: anything else after a zero byte is the rest of a path the
    // zero byte cut, which would name another directory.
    bool cut = false;
    while (p < end && !isspace(*p))
        cut = *p++ != '\0' || cut;
    pos = static_cast<std::size_t>(p - base);
    overlong = static_cast<std::size_t>(p - begin) > maxtoken;
    broken = cut;
    // A listing written to its end ends its last line; one that stops inside a path, as an
    // interrupted listing or a full disk leaves it, names another directory.
    endcut = cutatend && p == end;
    pathbegin = static_cast<std::size_t>(text - base);
    length = static_cast<std::size_t>(stored - text);
    recordend = offsetat(pos);
    return true;
}

static constexpr Moves keywordmoves = wordmoves(keyword, keywordlength);

// The first place from `from` on that holds the keyword's last letter and may end the keyword, or
// `end`. The letter is rare in listings of upper-case names: memchr skips most of the listing at
// memory speed where sixteen-byte tests pay. Elsewhere it looks at a byte or a word at a time, and
// moves of up to the keyword's length look at far fewer bytes: in DOS they measured faster than
// memchr's REPNE SCASB (bench/README.md).
static const char *findlastletter(const char *from, const char *end)
{
    if constexpr (vectorregisters) {
        const void *last =
            std::memchr(from, keyword[keywordlength - 1], static_cast<std::size_t>(end - from));
        return last ? static_cast<const char *>(last) : end;
    } else {
        return lastletter(keywordmoves, keywordlength, from, end);
    }
}

// Whether window[at] follows a UTF-8 byte-order mark at the very start of the listing, which an
// editor may put there: the token's start, then.
inline bool Listing::afterbom(std::size_t at) const
{
    return offsetat(at) == 3 && at >= chunkbegin + 3 && window[at - 3] == '\xEF' &&
           window[at - 2] == '\xBB' && window[at - 1] == '\xBF';
}

// The end of the token in which the keyword's letters end before window[after], or 0 where
// another byte than whitespace or a zero byte follows them: then the token is not the keyword.
// The rest of the token does not count, but its length does; `rest` tells whether it holds bytes
// other than zero bytes, which make the keyword a damaged one.
inline std::size_t Listing::keywordend(std::size_t after, bool &rest) const
{
    if (after < chunkend && !isspace(window[after]) && window[after] != '\0')
        return 0;
    rest = false;
    while (after < chunkend && !isspace(window[after]))
        rest = window[after++] != '\0' || rest;
    return after;
}

// Looks in the current chunk for the next token that is the keyword and moves past it.
bool Listing::findkeyword()
{
    const char *base = window;
    while (chunkend - pos >= keywordlength) {
        const char *last = findlastletter(base + pos + keywordlength - 1, base + chunkend);
        if (last == base + chunkend)
            break;
        const std::size_t at = static_cast<std::size_t>(last - base) - (keywordlength - 1);
        pos = at + 1;
        if (std::memcmp(base + at, keyword, keywordlength - 1) != 0)
            continue;
        // Only zero bytes may stand before it in its token, and only a zero byte right after it.
        std::size_t start = at;
        while (start != chunkbegin && base[start - 1] == '\0')
            --start;
        if (start != chunkbegin && !isspace(base[start - 1])) {
            if (!afterbom(start))
                continue;
            // The mark counts to its token's length, as the window holds it.
            start -= 3;
        }
        bool rest;
        const std::size_t end = keywordend(at + keywordlength, rest);
        if (end == 0)
            continue;
        if (end - start > maxtoken) {
            pos = end;
            continue;
        }
        pos = end;
        damagedkeyword = rest;
        recordbegin = offsetat(at);
        recordend = offsetat(end);
        return true;
    }
    pos = chunkend;
    return false;
}

// The steps of refill(), each called once from it: inline, so that they cost the DOS segment no
// calls.

// Moves the unfinished token to the front of the window, as far in as puts the next block at a
// multiple of readalign.
inline void Listing::carryunfinished()
{
    const std::size_t tail = have - chunkend;
    const std::size_t front = (readalign - tail % readalign) % readalign;
    std::memmove(window + front, window + chunkend, tail);
    // The tail is the last of the bytes read, or nothing where an overlong token was dropped.
    heldoffset = readoffset - tail;
    heldbegin = front;
    have = front + tail;
    pos = chunkbegin = chunkend = front;
}

// Reads the next block behind the bytes held, up to its first Ctrl-Z, which ends the input as its
// end and a read error do.
inline void Listing::readnext()
{
    char *block = window + have;
    long got = source->readsome(block, blocksize);
    if (got < 0) {
        readerror = true;
        got = 0;
    }
    readoffset += static_cast<Offset>(got);
    if (got == 0)
        atend = true;
    if (const void *z = std::memchr(block, ctrlz, static_cast<std::size_t>(got))) {
        got = static_cast<const char *>(z) - block;
        atend = marked = true;
    }
    have += static_cast<std::size_t>(got);
}

// Inside an overlong token that did not fit the window: drops the rest of it that the bytes from
// `from` on hold. False when they hold nothing else, and then the window is empty.
inline bool Listing::skipoverlong(std::size_t from)
{
    std::size_t white = from;
    while (white < have && !isspace(window[white]))
        ++white;
    if (white == have) {
        heldoffset = readoffset;
        heldbegin = have = 0;
        return false;
    }
    skipping = false;
    pos = chunkbegin = white;
    return true;
}

// Whole tokens only: the chunk ends after the last whitespace. At the end of the input the last
// token is whole too, but not when a read error cut it: then it is dropped, as a cut path would
// name another directory. Where the end of the file ends it, without whitespace, a zero byte or a
// Ctrl-Z after it, the end may have cut it: that is marked.
inline void Listing::endchunk()
{
    chunkend = have;
    if (atend && !readerror) {
        cutatend =
            !marked && have > chunkbegin && !isspace(window[have - 1]) && window[have - 1] != '\0';
        return;
    }
    while (chunkend > pos && !isspace(window[chunkend - 1]))
        --chunkend;
    if (atend)
        have = chunkend;
}

// Reads the next block behind the unfinished token. Returns false once the input has ended and
// everything held was scanned.
bool Listing::refill()
{
    if (atend)
        return false;
    carryunfinished();
    for (;;) {
        const std::size_t from = have;
        readnext();
        if (!skipping || skipoverlong(from) || atend)
            break;
    }
    endchunk();
    return true;
}

// Whether the token at `at`, which the chunk holds whole, is the keyword as findkeyword() takes it.
bool Listing::keywordat(std::size_t at) const
{
    const char *base = window;
    std::size_t text = at;
    while (text < chunkend && base[text] == '\0')
        ++text;
    if (chunkend - text < keywordlength || std::memcmp(base + text, keyword, keywordlength) != 0)
        return false;
    bool rest;
    const std::size_t end = keywordend(text + keywordlength, rest);
    return end != 0 && end - at <= maxtoken;
}

bool Listing::lineends()
{
    for (;;) {
        const char *base = window, *end = base + chunkend, *p = base + pos;
        for (;;) {
            while (p < end && isspace(*p) && *p != '\r' && *p != '\n')
                ++p;
            // A token of zero bytes only holds nothing.
            const char *token = p;
            while (p < end && *p == '\0')
                ++p;
            if (p == token || (p < end && !isspace(*p)) ||
                static_cast<std::size_t>(p - token) > maxtoken) {
                p = token;
                break;
            }
        }
        pos = static_cast<std::size_t>(p - base);
        if (p < end)
            return *p == '\r' || *p == '\n' || keywordat(pos);
        // An unfinished token too long to be the keyword, or the end.
        if (have - chunkend > maxtoken)
            return false;
        if (!refill())
            return !readerror;
    }
}

// Counts the line feeds up to `to`, from where the last count ended: in the window where it still
// holds them, otherwise read again. False when they cannot be read.
[[gnu::cold]] bool Listing::countlines(Offset to, char *scratch, std::size_t size)
{
    if (to < counted)
        counted = lines = 0;
    while (counted < to && counted < heldoffset) {
        const Offset left = (to < heldoffset ? to : heldoffset) - counted;
        const long got = source->readat(scratch, left < size ? left : size, counted);
        if (got <= 0)
            return false;
        for (long i = 0; i < got; ++i)
            lines += scratch[i] == '\n';
        counted += static_cast<Offset>(got);
    }
    if (counted >= to)
        return true;
    for (const char *p = window + heldbegin + (counted - heldoffset), *end = p + (to - counted);
         p != end; ++p)
        lines += *p == '\n';
    counted = to;
    return true;
}

// Up to `size` bytes from `from` on, where the window holds them or read again into `scratch`, or
// what the window holds of them where they cannot be read again: `bytes` points at them. Returns
// how many.
[[gnu::cold]] std::size_t Listing::fetch(Offset from, char *scratch, std::size_t size,
                                         const char *&bytes)
{
    const Offset heldend = offsetat(have);
    if (from >= heldoffset && heldend - from >= size) {
        bytes = window + heldbegin + (from - heldoffset);
        return size;
    }
    bytes = scratch;
    const long got = source->readat(scratch, size, from);
    if (got > 0)
        return static_cast<std::size_t>(got);
    // What the window still holds of them, if it cannot be read again.
    if (from < heldoffset || from >= heldend)
        return 0;
    bytes = window + heldbegin + (from - heldoffset);
    return static_cast<std::size_t>(heldend - from);
}

// The most bytes of a record a message shows, and the most characters they make there.
static constexpr std::size_t quotebytes = 64, quotewidth = 64;

// Adds one byte of a record to its quote in `text`, one that is no character as \xHH; false, with
// nothing added, where it would make the quote longer than quotewidth.
static bool quotebyte(char *text, std::size_t &used, char c)
{
    static const char hex[] = "0123456789ABCDEF";
    const unsigned char byte = static_cast<unsigned char>(c);
    const bool plain = byte >= 0x20 && byte != 0x7F;
    if (used + (plain ? 1 : 4) > quotewidth)
        return false;
    if (plain) {
        text[used++] = c;
        return true;
    }
    text[used++] = '\\';
    text[used++] = 'x';
    text[used++] = hex[byte >> 4];
    text[used++] = hex[byte & 15];
    return true;
}

// Narrows the token bytes[first, last) to what a quote shows of it: the token without the zero
// bytes that frame it, unless it holds nothing else.
static void unframe(const char *bytes, std::size_t &first, std::size_t &last)
{
    std::size_t begin = first, end = last;
    while (begin < end && bytes[begin] == '\0')
        ++begin;
    while (end > begin && bytes[end - 1] == '\0')
        --end;
    if (begin != end) {
        first = begin;
        last = end;
    }
}

[[gnu::cold]] void Listing::describe(Message &message, char *scratch, std::size_t size,
                                     bool wholeline)
{
    if (countlines(recordbegin, scratch, size))
        message << "  Line " << lines + 1 << ": ";
    else
        message << "  At byte " << recordbegin << ": ";
    const char *bytes = nullptr;
    const std::size_t want = quotebytes < size ? quotebytes : size;
    const std::size_t got = fetch(recordbegin, scratch, want, bytes);
    // Tokens, each without the zero bytes that frame it, one space between them; the text ends at
    // the record's end, or with `wholeline` at the first line end after it.
    char text[quotewidth + 4];
    std::size_t used = 0, i = 0;
    bool cut = false;
    const auto lineend = [](char c) { return c == '\r' || c == '\n'; };
    while (!cut) {
        while (i < got && isspace(bytes[i]) &&
               !(wholeline && recordbegin + i >= recordend && lineend(bytes[i])))
            ++i;
        if (i == got || bytes[i] == ctrlz ||
            (recordbegin + i >= recordend && (!wholeline || lineend(bytes[i])))) {
            cut = i == got && got == want && (wholeline || recordbegin + i < recordend);
            break;
        }
        std::size_t last = i;
        while (last < got && !isspace(bytes[last]) && bytes[last] != ctrlz)
            ++last;
        std::size_t first = i, shown = last;
        unframe(bytes, first, shown);
        if (used != 0)
            text[used++] = ' ';
        for (std::size_t j = first; j < shown && !cut; ++j)
            cut = !quotebyte(text, used, bytes[j]);
        i = last;
    }
    text[used] = '\0';
    message << text << (cut ? "...\n" : "\n");
}
