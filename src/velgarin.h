// velgarin: reads a listing of a disk's directories and writes a batch file that runs one command
// for each of them.
#ifndef VELGARIN_H
#define VELGARIN_H

#include <cstddef>
#include <string>
#include <vector>

// Both shared buffers hold at most 999 characters and the terminator.
constexpr std::size_t buffersize = 1000;
constexpr std::size_t maxtoken = buffersize - 1;

// The path of the directory whose line is being built, as the listing gives it.
extern char pathuwant[buffersize];
// The argument being generated.
extern char newarg[buffersize];

// Copies `subject` into `newsubject` (capacity `newsize`), upper-cased, with its first `target`
// replaced by `newtarget`. `subject` and `target` are upper-cased in place; `newtarget` is copied
// unchanged. Returns false, leaving `newsubject` untouched, when the result would not fit.
bool changestr(char *subject, char *target, const char *newtarget, char *newsubject,
               std::size_t newsize);

// Collapses each pair of adjacent backslashes in `string` into one, in place.
void slashcheck(char *string);

// True when the `length` characters of `text` hold two adjacent backslashes: then slashcheck
// has work to do.
bool haspair(const char *text, std::size_t length);

// The command template, prepared once for the run: each argument upper-cased in place by its first
// changestr and split at its first placeholder, so that a record's line is mostly a few copies.
// Every argument comes out exactly as changestr and slashcheck make it.
class Template {
  public:
    Template(int argc, char **argv);
    bool haslinefeed() const { return linefeed; }
    // Some argument holds the placeholder: the lines differ from one directory to the next.
    bool hasplaceholder() const { return slots > 0; }
    // The most bytes the line for a path of `pathlength` characters can take.
    std::size_t room(std::size_t pathlength) const { return fixedroom + slots * pathlength; }
    // Writes the line for the directory `path` to `line`, which holds room() bytes: every argument
    // followed by a space, without a line end. `pathpair` tells whether the path holds two
    // adjacent backslashes. Returns the line's length, or -1 when the argument numbered `failed`
    // (from 1) would be longer than maxtoken.
    long build(const char *path, std::size_t pathlength, bool pathpair, char *line,
               int &failed) const;

  private:
    struct Argument {
        char *subject;
        bool placeholder;
        std::size_t head, tail;    // the lengths before and after the placeholder
        bool pair;                 // two adjacent backslashes within the head or the tail
        bool headslash, tailslash; // the head ends, the tail begins with a backslash
        bool fits;                 // without a placeholder: at most maxtoken characters
        std::string text;          // what follows the path, or the whole argument, and the space
    };
    std::vector<Argument> arguments;
    std::size_t fixedroom = 0, slots = 0;
    bool linefeed = false;
};

// Where the listing's bytes come from.
class Reader {
  public:
    virtual ~Reader() = default;
    // Reads up to `size` bytes; returns how many, 0 at the end of the input, -1 on a read error.
    virtual long readsome(char *buffer, std::size_t size) = 0;
};

enum class Found {
    path,         // a record, with its path
    overlongpath, // a record whose path is longer than maxtoken
    nopath,       // a keyword that is the last token of the listing
    end,          // no more records
};

// Finds the directory records of a listing: the token "Directory" followed by its path.
// The listing ends at its end, at the first Ctrl-Z or at a read error. Tokens are runs of bytes
// other than 0x09 to 0x0D and 0x20; only a token's part before a zero byte counts, and a token
// longer than maxtoken is never the keyword. Reads in blocks of `blocksize` bytes and holds
// at most one block and one unfinished token, whatever the size of the listing.
class Listing {
  public:
    static constexpr std::size_t defaultblock = 64 * 1024;

    explicit Listing(Reader &source, std::size_t blocksize = defaultblock);
    // Finds the next record.
    Found next();
    // For Found::path: the path's characters, valid until the next call, and their number (at most
    // maxtoken). The 16 bytes that follow the path can be read too.
    const char *path() const { return window.data() + pathbegin; }
    std::size_t pathlength() const { return length; }
    bool readfailed() const { return readerror; }

  private:
    bool findkeyword();
    bool refill();

    Reader &source;
    std::size_t blocksize;
    std::vector<char> window;
    std::size_t have = 0;       // bytes held in window
    std::size_t chunkbegin = 0; // a token may start here without whitespace before it
    std::size_t chunkend = 0;   // window[chunkbegin, chunkend) holds whole tokens only
    std::size_t pos = 0;        // where scanning goes on
    bool expectpath = false;    // a keyword was found, its path not yet
    bool skipping = false;      // inside an overlong token that did not fit the window
    bool atend = false;         // nothing more will be read
    bool readerror = false;
    std::size_t pathbegin = 0, length = 0;
};

// The whole run: reads \velgarin.txt, writes \velgarin.bat and echoes it on the console.
// Returns -2 when either file cannot be opened, otherwise the number of files handled cleanly.
int makebatch(int argc, char **argv);

#endif
