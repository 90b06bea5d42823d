#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bytes.h"
#include "host.h"
#include "velgarin.h"

char pathuwant[buffersize];
char newarg[buffersize];

static const char sourcepath[] = "\\velgarin.txt";
static const char destinationpath[] = "\\velgarin.bat";
// Where the new batch file is written until it is whole.
static const char temporarypath[] = "\\velgarin.tmp";
static const char writefailure[] = "Error: Cannot write destination \\velgarin.bat!\n";

// The path as it goes into the batch file: every % doubled, so that the batch file names the
// directory and no variable.
static char safepath[2 * maxtoken + 1];

// Text on its way to one file, gathered in whole lines.
class Buffer {
  public:
    // Writes of this size measured fastest here; each write costs the file system a fixed share.
    static constexpr std::size_t flushsize = 240 * 1024;

    // Room for a full buffer and a long line more; a longer one makes it grow.
    Buffer() : bytes(flushsize + 64 * 1024) {}

    // Room for `size` more bytes, to be taken with grow().
    char *room(std::size_t size)
    {
        if (used + size > bytes.size())
            bytes.resize(std::max(2 * bytes.size(), used + size));
        return bytes.data() + used;
    }
    void grow(std::size_t size) { used += size; }
    void add(const char *text, std::size_t size)
    {
        copyshort(room(size), text, size);
        used += size;
    }
    bool full() const { return used >= flushsize; }
    const char *data() const { return bytes.data(); }
    std::size_t size() const { return used; }
    void clear() { used = 0; }

  private:
    std::vector<char> bytes;
    std::size_t used = 0;
};

// Collects each record's line for the batch file (CR LF line ends, as a DOS text file has) and for
// the console (the host's line ends), and hands both on in whole lines only, so that a run cut
// short never leaves half a command at the end of the batch file.
class Lines {
  public:
    // `linefeeds`: the lines may hold line ends of their own, which the batch file stores as CR LF.
    Lines(DestinationFile &destination, bool linefeeds)
        : destination(destination), linefeeds(linefeeds)
    {
    }

    // Room for a line of up to `size` bytes, to be taken with add().
    char *room(std::size_t size) { return line = batch.room(size + 2); }

    // Takes the line of `size` bytes written to room().
    void add(std::size_t size)
    {
        char *echo = console.room(size + 1);
        copyshort(echo, line, size);
        echo[size] = '\n';
        console.grow(size + 1);
        if (linefeeds && std::memchr(line, '\n', size)) {
            const std::string text(line, size);
            for (char c : text) {
                if (c == '\n')
                    batch.add("\r", 1);
                batch.add(&c, 1);
            }
            batch.add("\r\n", 2);
        } else {
            line[size] = '\r';
            line[size + 1] = '\n';
            batch.grow(size + 2);
        }
        if (batch.full())
            flushbatch();
        if (console.full())
            flushconsole();
    }

    // Returns false when the batch file lost text, now or before.
    bool flushbatch()
    {
        if (!failed && !destination.writeorundo(batch.data(), batch.size())) {
            failed = true;
            flushconsole();
            errorwrite(writefailure, std::strlen(writefailure));
        }
        batch.clear();
        return !failed;
    }

    // The console is only a copy: when it fails, the run goes on without it.
    void flushconsole()
    {
        consolewrite(console.data(), console.size());
        console.clear();
    }

  private:
    DestinationFile &destination;
    const bool linefeeds;
    Buffer batch, console;
    char *line = nullptr; // the line being built, in batch
    bool failed = false;
};

static void say(const char *message)
{
    consolewrite(message, std::strlen(message));
}

// Messages on the error stream come after the lines already echoed.
static void complain(Lines &lines, const char *message)
{
    lines.flushconsole();
    errorwrite(message, std::strlen(message));
}

static void complainrecord(Lines &lines, long record, const char *why)
{
    char message[128];
    std::snprintf(message, sizeof message, "Error: Record %ld %s!\n", record, why);
    complain(lines, message);
}

// What a path holds that matters to the batch file.
struct Holds {
    bool redirection = false; // <, > or |
    bool percent = false;
    bool pair = false; // two adjacent backslashes
};

// Such bytes are rare: sixteen at a time are looked at for any of them (the last look may overlap
// the one before, which changes nothing), and only then are they told apart. Reads up to the 16
// bytes after the path; a byte after it may only cause a needless exact look.
static Holds whatpathholds(const char *path, std::size_t length)
{
    if (length == 0)
        return {};
    static constexpr Bytes lanes = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    Mask marked{};
    for (std::size_t i = 0;; i += 16) {
        if (i + 16 > length && length >= 16)
            i = length - 16;
        const Bytes x = loadbytes(path + i), next = loadbytes(path + i + 1);
        marked |= (x == fill('<')) | (x == fill('>')) | (x == fill('|')) | (x == fill('%')) |
                  ((x == fill('\\')) & (next == fill('\\')));
        if (i + 16 >= length)
            break;
    }
    if (length < 16)
        marked &= lanes < fill(static_cast<unsigned char>(length));
    if (!any(marked))
        return {};
    Holds holds;
    for (std::size_t i = 0; i < length; ++i) {
        const char c = path[i];
        holds.redirection |= c == '<' || c == '>' || c == '|';
        holds.percent |= c == '%';
    }
    holds.pair = haspair(path, length);
    return holds;
}

// Builds the line of one record for the path found in the listing; false when the record is left
// out.
static bool makeline(const Template &command, const Listing &listing, long record, Lines &lines)
{
    std::size_t pathlength = listing.pathlength();
    // Looked at where it lies in the listing, before the copy is made.
    const Holds holds = whatpathholds(listing.path(), pathlength);
    // An empty path names no directory: the command would act on the current one.
    if (pathlength == 0) {
        complainrecord(lines, record, "left out: path is empty");
        return false;
    }
    if (holds.redirection) {
        complainrecord(lines, record, "left out: path holds <, > or |");
        return false;
    }
    copyshort(pathuwant, listing.path(), pathlength);
    pathuwant[pathlength] = '\0';
    const char *path = pathuwant;
    if (holds.percent) {
        char *out = safepath;
        for (const char *in = pathuwant; *in; ++in) {
            if (*in == '%')
                *out++ = '%';
            *out++ = *in;
        }
        *out = '\0';
        path = safepath;
        pathlength = static_cast<std::size_t>(out - safepath);
    }
    int failed = 0;
    const long length =
        command.build(path, pathlength, holds.pair, lines.room(command.room(pathlength)), failed);
    if (length < 0) {
        char why[64];
        std::snprintf(why, sizeof why, "left out: argument %d longer than %zu characters", failed,
                      maxtoken);
        complainrecord(lines, record, why);
        return false;
    }
    lines.add(static_cast<std::size_t>(length));
    return true;
}

// Names the host's file and the reason, beside the classic message that names only the DOS one.
static void complainopen(const std::string &hostname, const char *reason)
{
    const std::string message = "Error: Cannot open " + hostname + ": " + reason + "!\n";
    errorwrite(message.data(), message.size());
}

static const char usage[] =
    "Usage: velgarin WORD...\n"
    "For every record \"Directory PATH\" of the listing \\velgarin.txt, writes one line of\n"
    "the WORDs to \\velgarin.bat and echoes it: each WORD upper-cased, its first ALLPATHS\n"
    "replaced by PATH, pairs of backslashes made one. Then run \\velgarin.bat.\n"
    "The drive root is the folder VELGARIN_ROOT names, or the working directory.\n"
    "Exit status: 2 the batch file is complete; 1 or 0 it is not (the error stream says\n"
    "why); 254 a file cannot be opened. 2 is success: velgarin ...; [ $? -eq 2 ]\n"
    "Example: velgarin del 'ALLPATHS\\*.BAK'\n"
    "More in the manual page: man velgarin\n";

static const char version[] = "velgarin " VELGARIN_VERSION "\n";

// A sole --help or --version answers and touches no file; among other words they are words of
// the command like any other.
static const char *answer(int argc, char **argv)
{
    if (argc != 2)
        return nullptr;
    if (std::strcmp(argv[1], "--help") == 0)
        return usage;
    if (std::strcmp(argv[1], "--version") == 0)
        return version;
    return nullptr;
}

int makebatch(int argc, char **argv)
{
    if (const char *text = answer(argc, argv)) {
        say(text);
        return 0;
    }
    SourceFile source;
    if (!source.open(sourcepath)) {
        say("Error: Cannot open source \\velgarin.txt!\n");
        complainopen(source.hostname(), source.reason());
        return -2;
    }
    DestinationFile destination;
    switch (destination.open(destinationpath, temporarypath)) {
    case DestinationFile::Opened::ok:
        break;
    case DestinationFile::Opened::failed:
        say("Error: Cannot open destination \\velgarin.bat!\n");
        complainopen(destination.hostname(), destination.reason());
        return -2;
    case DestinationFile::Opened::busy:
        // Neither file is touched: the other run's batch file is the one that results.
        complainopen(destination.hostname(), destination.reason());
        return 0;
    }

    const Template command(argc, argv);
    Lines lines(destination, command.haslinefeed());
    Listing listing(source);
    if (argc > 1 && !command.hasplaceholder())
        complain(lines, "Warning: No ALLPATHS in the command: every line is the same!\n");
    bool complete = true; // every record made it into the batch file
    bool pathless = false;
    long record = 0;
    for (;;) {
        const Found found = listing.next();
        if (found == Found::end)
            break;
        ++record;
        if (found == Found::nopath) {
            complainrecord(lines, record, "has no path");
            pathless = true;
        } else if (found == Found::overlongpath) {
            char why[64];
            std::snprintf(why, sizeof why, "left out: path longer than %zu characters", maxtoken);
            complainrecord(lines, record, why);
            complete = false;
        } else if (!makeline(command, listing, record, lines)) {
            complete = false;
        }
    }
    if (listing.readfailed())
        complain(lines, "Error: Cannot read source \\velgarin.txt!\n");
    else if (record == 0)
        complain(lines, "Warning: No directory records in \\velgarin.txt!\n");

    bool written = lines.flushbatch();
    lines.flushconsole();
    if (!destination.close() && written) {
        complain(lines, writefailure);
        written = false;
    }
    const bool sourceclosed = source.close();
    if (!sourceclosed)
        complain(lines, "Error: Cannot close source \\velgarin.txt!\n");
    const bool sourceclean = sourceclosed && !listing.readfailed() && !pathless;
    const bool destinationclean = written && complete;
    return int{sourceclean} + int{destinationclean};
}
