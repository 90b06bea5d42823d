#include <cstdio>
#include <cstring>
#include <string>

#include "host.h"
#include "velgarin.h"

char pathuwant[buffersize];
char newarg[buffersize];

static char placeholder[] = "ALLPATHS";
static const char sourcepath[] = "\\velgarin.txt";
static const char destinationpath[] = "\\velgarin.bat";
static const char writefailure[] = "Error: Cannot write destination \\velgarin.bat!\n";

// The path as it goes into the batch file: every % doubled, so that the batch file names the
// directory and no variable.
static char safepath[2 * maxtoken + 1];

// Collects each record's line for the batch file (CR LF line ends, as a DOS text file has) and for
// the console (the host's line ends), and hands both on in whole lines only, so that a run cut
// short never leaves half a command at the end of the batch file.
class Lines {
  public:
    static constexpr std::size_t flushsize = 64 * 1024;

    explicit Lines(DestinationFile &destination) : destination(destination)
    {
        batch.reserve(2 * flushsize);
        console.reserve(2 * flushsize);
    }

    void add(const char *text)
    {
        for (const char *end; (end = std::strchr(text, '\n')); text = end + 1) {
            batch.append(text, end).append("\r\n");
            console.append(text, end + 1);
        }
        batch.append(text);
        console.append(text);
    }

    void drop()
    {
        batch.resize(batchline);
        console.resize(consoleline);
    }

    void end()
    {
        batch.append("\r\n");
        console.push_back('\n');
        if (batch.size() >= flushsize)
            flushbatch();
        if (console.size() >= flushsize)
            flushconsole();
        batchline = batch.size();
        consoleline = console.size();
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
        batchline = 0;
        return !failed;
    }

    // The console is only a copy: when it fails, the run goes on without it.
    void flushconsole()
    {
        consolewrite(console.data(), console.size());
        console.clear();
        consoleline = 0;
    }

  private:
    DestinationFile &destination;
    std::string batch, console;
    std::size_t batchline = 0, consoleline = 0; // where the line being built starts
    bool failed = false;
};

static void say(const char *message) { consolewrite(message, std::strlen(message)); }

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

// Builds the line of one record from the template; false when the record is left out.
static bool makeline(int argc, char **argv, long record, Lines &lines)
{
    if (std::strpbrk(pathuwant, "<>|")) {
        complainrecord(lines, record, "left out: path holds <, > or |");
        return false;
    }
    char *out = safepath;
    for (const char *in = pathuwant; *in; ++in) {
        if (*in == '%')
            *out++ = '%';
        *out++ = *in;
    }
    *out = '\0';
    for (int i = 1; i < argc; ++i) {
        if (!changestr(argv[i], placeholder, safepath, newarg, buffersize)) {
            lines.drop();
            char why[64];
            std::snprintf(why, sizeof why, "left out: argument %d longer than %zu characters", i,
                          maxtoken);
            complainrecord(lines, record, why);
            return false;
        }
        slashcheck(newarg);
        lines.add(newarg);
        lines.add(" ");
    }
    lines.end();
    return true;
}

int makebatch(int argc, char **argv)
{
    SourceFile source;
    if (!source.open(sourcepath)) {
        say("Error: Cannot open source \\velgarin.txt!\n");
        return -2;
    }
    DestinationFile destination;
    if (!destination.open(destinationpath)) {
        say("Error: Cannot open destination \\velgarin.bat!\n");
        return -2;
    }

    Lines lines(destination);
    Listing listing(source);
    bool complete = true; // every record made it into the batch file
    bool pathless = false;
    long record = 0;
    for (;;) {
        const Found found = listing.next(pathuwant);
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
        } else if (!makeline(argc, argv, record, lines)) {
            complete = false;
        }
    }
    if (listing.readfailed())
        complain(lines, "Error: Cannot read source \\velgarin.txt!\n");

    bool written = lines.flushbatch();
    lines.flushconsole();
    if (!destination.close() && written) {
        complain(lines, writefailure);
        written = false;
    }
    const bool sourceclosed = source.close();
    const bool sourceclean = sourceclosed && !listing.readfailed() && !pathless;
    const bool destinationclean = written && complete;
    return int{sourceclean} + int{destinationclean};
}
