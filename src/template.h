// The command template: the words of the command, prepared once, and the line each record's path
// makes of them.
#ifndef VELGARIN_TEMPLATE_H
#define VELGARIN_TEMPLATE_H

#include <cstddef>

#include VELGARIN_HOST_LIMITS // the host's limits: the build names its header
#include "stringrules.h"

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

#endif
