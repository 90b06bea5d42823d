// velgarin: reads a listing of a disk's directories and writes a batch file that runs one command
// for each of them. This is the part that knows no host: the string transforms, the command
// template and the listing scanner. It allocates nothing; its buffers are sized by the host's
// configuration (hostconfig.h, one per host).
#ifndef VELGARIN_H
#define VELGARIN_H

#include <cstddef>

#include "hostconfig.h"

// A token, a path and a generated argument hold at most 999 characters and the terminator.
constexpr std::size_t buffersize = 1000;
constexpr std::size_t maxtoken = buffersize - 1;

// How many bytes after a path the listing keeps readable, so that a path can be looked at
// sixteen bytes at a time without a look past the end of its buffer.
constexpr std::size_t pathslack = 16;

// A character as DOS upper-cases a name or a command: only a to z change, as the listing's bytes
// 0x80 to 0xFF belong to no code page here.
inline char upcase(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The rule of one argument, under the classic program's name, which the README uses: upper-cases,
// replaces and bounds. Copies `subject` into `newsubject` (capacity `newsize`), upper-cased, with
// its first `target` replaced by `newtarget`. `subject` and `target` are upper-cased in place;
// `newtarget` is copied unchanged. Returns false, leaving `newsubject` untouched, when the result
// would not fit. Template builds what it builds, faster; the plain version of the benchmark and
// the differential test call it.
bool changestr(char *subject, char *target, const char *newtarget, char *newsubject,
               std::size_t newsize);

// Collapses each pair of adjacent backslashes in the `length` characters of `text` into one, in
// place, and returns how many characters are left. Pairs are taken from the left and never overlap,
// so a run of n backslashes keeps n/2 rounded up.
std::size_t collapsepairs(char *text, std::size_t length);

// collapsepairs over a whole string, under the classic program's name, which the README uses: it
// collapses each pair of adjacent backslashes in `string` into one, in place, and checks nothing.
// The plain version of the benchmark and the differential test call it after changestr.
void slashcheck(char *string);

// True when the `length` characters of `text` hold two adjacent backslashes: then collapsepairs
// has work to do.
bool haspair(const char *text, std::size_t length);

// A record's path made ready for its line: recordpath.h.
struct RecordPath;

// The command template, prepared once for the run: each argument upper-cased in place and split at
// its first placeholder, so that a record's line is a few copies and, where a pair of backslashes
// can form, one collapse. Every argument comes out exactly as changestr and slashcheck make it.
class Template {
  public:
    // What build() made: a line of `length` bytes, or, when `overlongargument` is not 0, nothing,
    // because the argument of that number (from 1) would be longer than maxtoken.
    struct Line {
        std::size_t length;
        int overlongargument;
    };

    // Prepares the words argv[1] to argv[argc - 1]; false when they are more than maxwords.
    bool prepare(int argc, char **argv);
    // Some argument holds a line feed, which a batch file stores as CR LF.
    bool haslinefeed() const { return linefeeds > 0; }
    // Some argument holds the placeholder: the lines differ from one directory to the next.
    bool hasplaceholder() const { return slots > 0; }
    // Some argument holds a %: the command has variables of its own, such as FOR's %%F.
    bool haspercent() const { return percent; }
    // The first argument that holds the placeholder more than once, upper-cased, or nullptr: only
    // its first is replaced.
    const char *repeatedplaceholder() const { return repeated; }
    // The argument of that number (from 1), upper-cased, when its placeholder is followed directly
    // by a letter, a digit, *, ? or _, where a backslash was likely meant; otherwise nullptr.
    const char *joinedplaceholder(int argument) const
    {
        const Argument &a = arguments[argument - 1];
        return a.placeholder && a.joined ? a.word : nullptr;
    }
    // The most bytes the line for a path of `pathlength` characters can take, before and after its
    // pairs of backslashes collapse and its line feeds become CR LF, without the line end.
    std::size_t longestline(std::size_t pathlength) const
    {
        return fixedlength + slots * pathlength + linefeeds;
    }
    // Writes the line for the path of a record that is kept to `line`, which holds longestline()
    // bytes: every argument followed by a space, without a line end. A kept path is never empty
    // and holds no two backslashes in a row, so pairs form only in the template or where it meets
    // the path.
    Line build(const RecordPath &recordpath, char *line) const;

  private:
    // An argument as the pieces its part of a line is copied from: its head, then, where it holds
    // the placeholder, the path and its tail.
    struct Argument {
        const char *word;       // the whole argument, upper-cased; its head is its start
        std::size_t headlength; // up to the placeholder, or the whole argument
        const char *tail;       // after the placeholder
        std::size_t taillength;
        bool placeholder;
        bool joined; // a name's character follows the placeholder directly
    };
    Argument arguments[maxwords];
    int count = 0;
    std::size_t fixedlength = 0, slots = 0, linefeeds = 0;
    // Where a pair of backslashes can form: within an argument, or where a path meets a backslash
    // before or after its placeholder.
    bool pairinside = false, slashbeforepath = false, slashafterpath = false;
    const char *repeated = nullptr;
    bool percent = false;
};

// Where the listing's bytes come from.
class Reader {
  public:
    // Reads up to `size` bytes; returns how many, 0 at the end of the input, -1 on a read error.
    virtual long readsome(char *buffer, std::size_t size) = 0;

  protected:
    ~Reader() = default;
};

enum class Found {
    path,         // a record, with its path
    overlongpath, // a record whose path is longer than maxtoken
    brokenpath,   // a record whose path a zero byte cut: more of the path follows it
    nopath,       // a keyword with no path after it: the last token, or one cut by a read error
    end,          // no more records
};

// Finds the directory records of a listing: the token "Directory" followed by its path.
// The listing ends at its end, at the first Ctrl-Z or at a read error, which drops the token it
// cuts. Tokens are runs of bytes other than 0x09 to 0x0D and 0x20; zero bytes at a token's start
// are skipped, only its part before the next zero byte counts, and a token longer than maxtoken is
// never the keyword. Reads in blocks of
// `blocksize` bytes (at most readblock) and holds one block and one unfinished token, whatever
// the size of the listing.
class Listing {
  public:
    // Starts reading `source` from its beginning.
    void start(Reader &source, std::size_t blocksize = readblock);
    // Finds the next record.
    Found next();
    // For Found::path: the path's characters, valid until the next call, and their number (at most
    // maxtoken). The pathslack bytes that follow the path can be read too.
    const char *path() const { return window + pathbegin; }
    std::size_t pathlength() const { return length; }
    bool readfailed() const { return readerror; }

  private:
    bool findkeyword();
    bool findpath();
    bool refill();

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
    bool skipping = false;      // inside an overlong token that did not fit the window
    bool atend = false;         // nothing more will be read
    bool readerror = false;
    bool overlong = false; // the path found was longer than maxtoken
    bool broken = false;   // the path found was cut by a zero byte
    std::size_t pathbegin = 0, length = 0;
};

#endif
