// The listing scanner: finds the directory records in the bytes of a listing, read in blocks of
// the host's size into a window of its own.
#ifndef VELGARIN_LISTING_H
#define VELGARIN_LISTING_H

#include <cstddef>

#include VELGARIN_HOST_LIMITS // the host's limits: the build names its header
#include "message.h"
#include "stringrules.h"

// How many bytes after a path the listing keeps readable, so that a path can be looked at
// sixteen bytes at a time without a look past the end of its buffer.
constexpr std::size_t pathslack = 16;

// The keyword that begins a record, and the byte that ends the listing wherever it stands.
constexpr char keyword[] = "Directory";
constexpr std::size_t keywordlength = sizeof keyword - 1;
constexpr char ctrlz = 0x1A;

// A place in the listing: how many bytes lie before it.
using Offset = unsigned long;

// Where the listing's bytes come from.
class Reader {
  public:
    // Reads up to `size` bytes; returns how many, 0 at the end of the input, -1 on a read error.
    virtual long readsome(char *buffer, std::size_t size) = 0;
    // Reads up to `size` bytes from `offset` on, as readsome() does, and leaves where readsome()
    // reads on as it was: a message reads a record's bytes again that the window no longer holds.
    virtual long readat(char *buffer, std::size_t size, Offset offset) = 0;

  protected:
    ~Reader() = default;
};

enum class Found {
    path,         // a record, with its path
    overlongpath, // a record whose path is longer than maxtoken
    brokenpath,   // a record whose path a zero byte cut: more of the path follows it
    endcutpath,   // a record whose path the end of the listing cut: nothing ends it
    damaged,      // a keyword token with bytes other than zero bytes after its zero byte; the
                  // token after it, if any, was taken as its path
    nopath,       // a keyword with no path after it: the last token, or one cut by a read error
    end,          // no more records
};

// Finds the directory records of a listing: the token "Directory" followed by its path.
// The listing ends at its end, at the first Ctrl-Z or at a read error, which drops the token it
// cuts. A last token with neither whitespace, a zero byte nor a Ctrl-Z after it may be cut too:
// as a path it is Found::endcutpath. Tokens are runs of bytes other than 0x09 to 0x0D and 0x20;
// zero bytes at a token's start are skipped, only its part before the next zero byte counts, and a
// token longer than maxtoken is never the keyword. A keyword token with bytes other than zero bytes
// after its zero byte is damaged: its record is Found::damaged, whatever its path. Where the token
// after the keyword is "of", as DIR /S prints it, the token after that is the path. A UTF-8
// byte-order mark at the very start is skipped. Reads in blocks of `blocksize` bytes (at most
// readblock, at least 1) and holds one block and one unfinished token, whatever the size of the
// listing.
class Listing {
  public:
    // Starts reading `source` from its beginning.
    void start(Reader &source, std::size_t blocksize = readblock);
    Found next();
    // For Found::path: the path's characters, valid until the next call, and their number (at most
    // maxtoken). The pathslack bytes that follow the path can be read too.
    const char *path() const { return window + pathbegin; }
    std::size_t pathlength() const { return length; }
    // For Found::path, read before the next call: whether the path ends its line, as far as the
    // keyword of a record beside it, or the listing's end. Other text after it on its line (as in
    // Directory C:\MY DOCS) means the path is only the start of a name. Reads on where it must; a
    // read error before the line's end counts as more text.
    bool lineends();
    // Says where the last record found lies: its line's number and its text (the keyword and its
    // path, or with `wholeline` the line to its end), cut to a width, each control byte escaped.
    // What the window no longer holds is read again, through `scratch` of `size` bytes.
    void describe(Message &message, char *scratch, std::size_t size, bool wholeline);
    bool readfailed() const { return readerror; }
    // The listing ended at a Ctrl-Z: nothing after it counts.
    bool endmarked() const { return marked; }

  private:
    bool findkeyword();
    bool findpath();
    std::size_t keywordend(std::size_t after, bool &rest) const;
    bool keywordat(std::size_t at) const;
    bool afterbom(std::size_t at) const;
    bool countlines(Offset to, char *scratch, std::size_t size);
    std::size_t fetch(Offset from, char *scratch, std::size_t size, const char *&bytes);
    Offset offsetat(std::size_t at) const { return heldoffset + (at - heldbegin); }
    bool refill();
    void carryunfinished();
    void readnext();
    bool skipoverlong(std::size_t from);
    void endchunk();

    // An unfinished token carried over from the last block (at most maxtoken bytes, or it would be
    // overlong), one new block, and the slack after it; before the token, what puts the block at
    // an address the host reads to fastest (readalign).
    alignas(readalign) char window[readalign - 1 + maxtoken + readblock + pathslack];
    Reader *source = nullptr;
    std::size_t blocksize = readblock;
    std::size_t have = 0;       // bytes held in window
    std::size_t chunkbegin = 0; // a token may start here without whitespace before it
    std::size_t chunkend = 0;   // window[chunkbegin, chunkend) holds whole tokens only
    std::size_t pos = 0;        // where scanning goes on
    bool expectpath = false;    // a keyword was found, its path not yet
    bool afterof = false;       // the token after the keyword was "of"
    bool skipping = false;      // inside an overlong token that did not fit the window
    bool atend = false;         // nothing more will be read
    bool readerror = false;
    bool marked = false;         // a Ctrl-Z ended the input
    bool overlong = false;       // the path found was longer than maxtoken
    bool broken = false;         // the path found was cut by a zero byte
    bool endcut = false;         // the path found was cut by the end of the listing
    bool cutatend = false;       // the last token held, at the end of the input, ends nothing
    bool damagedkeyword = false; // the keyword found has bytes after its zero byte
    std::size_t pathbegin = 0, length = 0;
    // The window holds the listing's bytes from heldoffset on at window[heldbegin] up to `have`.
    std::size_t heldbegin = 0;
    Offset heldoffset = 0;
    Offset readoffset = 0; // the bytes read so far
    // The last record's bytes: from its keyword to the end of its last token.
    Offset recordbegin = 0, recordend = 0;
    // Line feeds are counted only for a message: up to `counted`, there are `lines` of them.
    Offset counted = 0;
    unsigned long lines = 0;
};

// Whether the byte separates tokens: 0x09 to 0x0D and 0x20.
bool separates(char c);

#endif
