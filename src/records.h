// The records of a listing made into lines: each record's line, or the message that says why it is
// left out, in the listing's order.
#ifndef VELGARIN_RECORDS_H
#define VELGARIN_RECORDS_H

#include <cstddef>

#include "listing.h"
#include "message.h"
#include "recordpath.h"
#include "template.h"

// Where the lines and the messages of the records go.
class Lines {
  public:
    // Where the next line is written: room for maxline bytes and a line end.
    virtual char *reserve() = 0;
    // Takes the line of `size` bytes written at reserve(), without its line end.
    virtual void commit(std::size_t size) = 0;
    // Says why the record of that number (from 1) is left out or has no path: `why` is the
    // message's text after "Error: Record N ".
    virtual void fault(std::size_t record, const Message &why) = 0;

  protected:
    ~Lines() = default;
};

// The longest line a batch file may hold, without its CR LF: COMMAND.COM cuts each line after
// this many characters and runs what is left, and FreeCOM stops a batch file at a far longer one.
constexpr std::size_t maxbatchline = 127;

// What the records came to.
struct Records {
    std::size_t count = 0;   // the keywords found, each a record
    bool complete = true;    // every record made it into a line
    bool pathless = false;   // some keyword had no path after it
    bool readfailed = false; // a read error ended the listing
};

// Writes the line of each record that `listing` finds from where it stands, or says why it is
// left out, numbering them on from records.count; `text` holds each path while its line is made.
// The template is only read.
void writerecordlines(Listing &listing, PathText &text, const Template &command, Lines &lines,
                      Records &records);

// The whole message of a record's fault.
Message recordfault(std::size_t record, const Message &why);

// Turns the line of `size` bytes at `line` into the batch file's: each line feed in it made CR LF
// where it may hold some (`linefeeds`), and CR LF after it. Returns its new size; `line` has room
// for what longestline() counted and two bytes more.
std::size_t batchline(char *line, std::size_t size, bool linefeeds);

#endif
