#include "records.h"

// Makes each line feed of `size` bytes of text CR LF, in place, and returns the new size. It works
// from the end backwards, so that no byte is overwritten before it was read.
static std::size_t widenlinefeeds(char *text, std::size_t size)
{
    std::size_t feeds = 0;
    for (std::size_t i = 0; i < size; ++i)
        feeds += text[i] == '\n';
    char *out = text + size + feeds;
    for (const char *in = text + size; in != text;) {
        const char c = *--in;
        *--out = c;
        if (c == '\n')
            *--out = '\r';
    }
    return size + feeds;
}

std::size_t batchline(char *line, std::size_t size, bool linefeeds)
{
    if (linefeeds)
        size = widenlinefeeds(line, size);
    line[size] = '\r';
    line[size + 1] = '\n';
    return size + 2;
}

Message recordfault(std::size_t record, const Message &why)
{
    return Message() << "Error: Record " << record << " " << why;
}

// The characters of the longest batch file line that the line of `size` bytes at `line` makes: it
// may hold line feeds, each the end of a line there (`linefeeds`).
static std::size_t longestbatchline(const char *line, std::size_t size, bool linefeeds)
{
    if (!linefeeds)
        return size;
    std::size_t longest = 0, start = 0;
    for (std::size_t i = 0; i <= size; ++i)
        if (i == size || line[i] == '\n') {
            longest = i - start > longest ? i - start : longest;
            start = i + 1;
        }
    return longest;
}

// Says why the record of that number is left out or has no path, and where it lies in the
// listing: its line's number and text follow the message `why`. The path text's bytes are free by
// then (the message holds what it needs of them) and are where the listing is read again.
[[gnu::cold]] static void fault(Listing &listing, PathText &text, Lines &lines, std::size_t record,
                                Message &why, bool wholeline = false)
{
    listing.describe(why, text.bytes, sizeof text.bytes, wholeline);
    lines.fault(record, why);
}

// Writes the line of one record for the path found in the listing; false, with the fault said,
// when the record is left out.
static bool writerecordline(Listing &listing, PathText &text, const Template &command, Lines &lines,
                            std::size_t record)
{
    const RecordPath path =
        preparepath(listing.path(), listing.pathlength(), command.haspercent(), text);
    // The path is prepared first: a look past it may read on, over the window that holds it.
    if (!listing.lineends()) {
        fault(listing, text, lines, record,
              Message() << "left out: more text after the path on its line!\n", true);
        return false;
    }
    if (path.leftout) {
        Message why;
        why << "left out: ";
        if (path.folder)
            why << "folder " << path.folder << ": ";
        fault(listing, text, lines, record, why << path.leftout << "!\n");
        return false;
    }
    if (command.longestline(path.length) > maxline) {
        fault(listing, text, lines, record,
              Message() << "left out: line longer than " << maxline << " characters!\n");
        return false;
    }
    char *const built = lines.reserve();
    const Template::Line line = command.build(path, built);
    if (line.overlongargument) {
        fault(listing, text, lines, record,
              Message() << "left out: argument " << static_cast<std::size_t>(line.overlongargument)
                        << " longer than " << maxtoken << " characters!\n");
        return false;
    }
    if (longestbatchline(built, line.length, command.haslinefeed()) > maxbatchline) {
        fault(listing, text, lines, record,
              Message() << "left out: line longer than " << maxbatchline << " characters!\n");
        return false;
    }
    lines.commit(line.length);
    return true;
}

// Why a record the listing found is left out, for each fault of the listing's own.
static const char *listingfault(Found found)
{
    switch (found) {
    case Found::brokenpath:
        return "left out: a zero byte cuts the path!\n";
    case Found::damaged:
        return "left out: bytes after the keyword's zero byte!\n";
    case Found::endcutpath:
        return "left out: the listing ends inside the path!\n";
    case Found::overlongpath:
        return "left out: path longer than 999 characters!\n";
    default:
        return nullptr;
    }
}

void writerecordlines(Listing &listing, PathText &text, const Template &command, Lines &lines,
                      Records &records)
{
    static_assert(maxtoken == 999, "the message of an overlong path names the limit");
    for (Found found; (found = listing.next()) != Found::end;) {
        const std::size_t record = ++records.count;
        if (found == Found::nopath) {
            fault(listing, text, lines, record, Message() << "has no path!\n");
            records.pathless = true;
        } else if (const char *why = listingfault(found)) {
            fault(listing, text, lines, record, Message() << why);
            records.complete = false;
        } else if (!writerecordline(listing, text, command, lines, record)) {
            records.complete = false;
        }
    }
    records.readfailed = listing.readfailed();
}
