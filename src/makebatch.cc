#include <cstring>

#include "bytes.h"
#include "console.h"
#include "drivefiles.h"
#include "hoststart.h"
#include "listinghint.h"
#include "makebatch.h"
#include "message.h"
#include "records.h"
#include "soleanswer.h"
#include "stringrules.h"
#include "template.h"

static const char sourcepath[] = "\\velgarin.txt";
static const char destinationpath[] = "\\velgarin.bat";
// Where the new batch file is written until it is whole.
static const char temporarypath[] = "\\velgarin.tmp";

// Both outputs of the run: the batch file, whose lines get CR LF line ends, as a DOS text file has,
// and the console, which echoes them with the host's line ends and shows the messages. The console
// is only a copy: where its line ends are the batch file's, the echo is the batch file's own bytes,
// written from its buffer.
class Outputs final : public Lines {
  public:
    void start(DestinationFile &file, bool linefeeds)
    {
        destination = &file;
        widen = linefeeds;
    }

    char *reserve() override { return batch + batchused; }

    // Echoes the line too.
    void commit(std::size_t size) override
    {
        char *line = batch + batchused;
        if constexpr (!echoisbatch)
            echo(line, size);
        batchused += batchline(line, size, widen);
        if (batchused >= flushsize)
            flushbatch();
    }

    void fault(std::size_t record, const Message &why) override
    {
        complain(recordfault(record, why));
    }

    // Returns false when the batch file lost text, now or before: then it never replaces the old
    // one.
    bool flushbatch()
    {
        if constexpr (echoisbatch)
            flushconsole();
        writebatch(batch, batchused);
        batchused = 0;
        if constexpr (echoisbatch)
            echoedused = 0;
        return !failed;
    }

    void flushconsole()
    {
        if constexpr (echoisbatch) {
            // The lines since the last flush of either, as they stand in the batch file.
            if (!consolebroken && !outputwrite(batch + echoedused, batchused - echoedused))
                consolebroken = true;
            echoedused = batchused;
            return;
        }
        console.write(echoed, echoedused);
        echoedused = 0;
    }

    // A message on standard output, as the classic open failures have it.
    void say(const char *text)
    {
        flushconsole();
        console.write(text, std::strlen(text));
    }

    // Every other message: on the error stream, after the lines echoed so far.
    void complain(const Message &message)
    {
        flushconsole();
        errorwrite(message.data(), message.size());
    }

  private:
    void writebatch(const char *data, std::size_t size)
    {
        if (!failed && size > 0 && !destination->write(data, size)) {
            failed = true;
            complain(Message() << "Error: Cannot write destination \\velgarin.bat!\n");
        }
    }

    void echo(const char *text, std::size_t size)
    {
        if (echoedused + size + 1 > flushsize)
            flushconsole();
        if (size + 1 > flushsize) {
            console.write(text, size);
            console.write("\n", 1);
            return;
        }
        copyshort(echoed + echoedused, text, size);
        echoed[echoedused + size] = '\n';
        echoedused += size + 1;
    }

    Console console;
    DestinationFile *destination = nullptr;
    bool widen = false;         // the lines may hold line feeds
    bool failed = false;        // the batch file lost text
    bool consolebroken = false; // the echo from the batch file's buffer failed: no more of it
    // Where the echo is the batch file's bytes, echoedused is how much of batch was echoed.
    std::size_t batchused = 0, echoedused = 0;
    char batch[flushsize + maxline + 2];
    char echoed[echoisbatch ? 1 : flushsize];
};

// The run's state: one run a process, and too big for the stack of some hosts.
static Template command;
static Outputs outputs;
static Listing listing;
static PathText pathtext;

static Message openfailure(const char *hostpath, const char *reason)
{
    return Message() << "Error: Cannot open " << Escaped{hostpath} << ": " << reason << "!\n";
}

// Takes the words of the command into the template; false, with a message, when they are refused.
static bool takecommand(int argc, char **argv)
{
    // Without words every line would be empty: in a root where the name runs the program rather
    // than the batch file, a bare name typed to run the batch file would empty it.
    if (argc < 2) {
        outputs.complain(Message() << "Error: No words: give the command that every line runs!\n"
                                   << FirstLines{hostusage, 4});
        return false;
    }
    // No DOS command begins with - or /: such a first word is an option velgarin does not have,
    // and its lines would replace the batch file with nothing a shell runs.
    if (argv[1][0] == '-' || argv[1][0] == '/') {
        outputs.complain(Message() << "Error: " << Escaped{argv[1]}
                                   << " is not a command, and velgarin has no options!\n"
                                   << FirstLines{hostusage, 4});
        return false;
    }
    if (!command.prepare(argc, argv)) {
        outputs.complain(Message() << "Error: The command has more than "
                                   << static_cast<std::size_t>(maxwords) << " words!\n");
        return false;
    }
    return true;
}

// Opens the listing and the batch file; false, with the messages and the run's `status`, when
// either cannot be opened.
static bool openfiles(SourceFile &source, DestinationFile &destination, int &status)
{
    status = -2;
    if (!source.open(sourcepath)) {
        outputs.say("Error: Cannot open source \\velgarin.txt!\n");
        Message message = openfailure(source.hostpath(), source.reason());
        if (source.missing())
            message << "Make the listing with: " << hostlistingcommand() << "\n";
        outputs.complain(message);
        return false;
    }
    switch (destination.open(destinationpath, temporarypath)) {
    case DestinationFile::Opened::ok:
        return true;
    case DestinationFile::Opened::failed:
        outputs.say("Error: Cannot open destination \\velgarin.bat!\n");
        outputs.complain(openfailure(destination.hostpath(), destination.reason()));
        return false;
    case DestinationFile::Opened::busy:
        // Neither file is touched: the other run's batch file is the one that results.
        outputs.complain(openfailure(destination.hostpath(), destination.reason()));
        status = refused;
        return false;
    }
    return false;
}

// Warns of a command whose lines are likely not what was meant.
static void warnofcommand(int argc)
{
    if (!command.hasplaceholder())
        outputs.complain(Message()
                         << "Warning: No ALLPATHS in the command: every line is the same!\n"
                         << expandedhint);
    if (const char *word = command.repeatedplaceholder())
        outputs.complain(Message() << "Warning: Only the first ALLPATHS of " << word
                                   << " is replaced!\nGive each path a word of its own.\n");
    bool joined = false;
    for (int i = 1; i < argc; ++i)
        if (const char *word = command.joinedplaceholder(i)) {
            outputs.complain(Message() << "Warning: The path runs into what follows ALLPATHS in "
                                       << Escaped{word} << "!\n");
            joined = true;
        }
    if (joined)
        outputs.complain(Message() << joinedhint);
}

// Adds what a listing without records likely is to the warning: only such a run reads it again,
// from its start up to a Ctrl-Z.
static void hintlisting(SourceFile &source, Message &message)
{
    ListingHint hint;
    char block[512];
    Offset at = 0;
    for (long got; (got = source.readat(block, sizeof block, at)) > 0;
         at += static_cast<Offset>(got)) {
        const void *end = std::memchr(block, ctrlz, static_cast<std::size_t>(got));
        hint.look(block, end ? static_cast<std::size_t>(static_cast<const char *>(end) - block)
                             : static_cast<std::size_t>(got));
        if (end)
            break;
    }
    hint.say(message, hostlistingcommand());
}

// Writes the line of every record of the listing, and says of each one left out why.
static Records writelines(SourceFile &source)
{
    Records records;
    listing.start(source);
    writerecordlines(listing, pathtext, command, outputs, records);
    if (records.readfailed)
        outputs.complain(Message() << "Error: Cannot read source \\velgarin.txt!\n");
    else if (records.count == 0) {
        Message message;
        message << "Warning: No directory records in \\velgarin.txt!\n";
        hintlisting(source, message);
        outputs.complain(message);
    }
    return records;
}

// Whether this run put a new batch file in the old one's place.
static bool placed = false;

bool newbatchfile()
{
    return placed;
}

// Writes the rest of the batch file, puts it in the old one's place and closes the listing; returns
// complete (2) when both files were handled cleanly, and 1 otherwise.
static int finish(SourceFile &source, DestinationFile &destination, Records records)
{
    bool written = outputs.flushbatch();
    outputs.flushconsole();
    // A listing written while it was read gave lines of its old text and of its new one.
    if (written && !source.unchanged()) {
        outputs.complain(Message() << "Error: Source \\velgarin.txt changed while it was read!\n"
                                      "The batch file is left as it was; run velgarin again.\n");
        written = false;
    }
    if (!written)
        destination.discard();
    placed = written && destination.close();
    if (written && !placed) {
        Message message;
        message << "Error: Cannot write destination \\velgarin.bat!\n";
        if (*destination.reason())
            message << "Error: Cannot write " << Escaped{destination.hostpath()} << ": "
                    << destination.reason() << "!\n";
        outputs.complain(message);
        written = false;
    }
    const bool sourceclosed = source.close();
    if (!sourceclosed)
        outputs.complain(Message() << "Error: Cannot close source \\velgarin.txt!\n");
    const bool sourceclean = sourceclosed && !records.readfailed && !records.pathless;
    const bool destinationclean = written && records.complete;
    // Not the classic count of files closed, whose 0 for two faults a shell takes for success.
    return sourceclean && destinationclean ? complete : refused;
}

int makebatchfile(int argc, char **argv)
{
    // A sole /?, --help or --version answers and touches no file; among other words they are
    // words of the command like any other.
    if (const char *text = soleanswer(argc, argv, hostusage, "velgarin " VELGARIN_VERSION "\n")) {
        outputs.say(text);
        return 0;
    }
    if (!takecommand(argc, argv))
        return refused;
    SourceFile source;
    DestinationFile destination;
    int status;
    if (!openfiles(source, destination, status))
        return status;
    outputs.start(destination, command.haslinefeed());
    warnofcommand(argc);
    return finish(source, destination, writelines(source));
}
