// The floor of VELGARIN.COM's run in DOS: the DOS calls of its files and nothing else. It reads
// \VELGARIN.TXT in 4 KB blocks to the end and, for each block, makes one write of filler lines to
// \VELGARIN.TMP and one to the console (handle 1), their sizes spread evenly over the blocks so
// that BATCHBYTES and CONSOLEBYTES are written in all; then it replaces \VELGARIN.BAT as
// VELGARIN.COM does (delete, then rename). It scans nothing: the sizes come from a run of
// VELGARIN.COM on the same listing, LINES its number of lines: the filler lines are of their mean
// length, so that the console scrolls about as often.
// Usage: DOSFLOOR LISTINGBYTES BATCHBYTES CONSOLEBYTES LINES
#include "doscalls.h"

namespace {

using Size = unsigned long; // 32 bits here: enough for a listing of up to 4 GB

const char usage[] = "Give DOSFLOOR LISTINGBYTES BATCHBYTES CONSOLEBYTES LINES";
constexpr Size block = 4096, piece = 8192, widest = 256;

char readbuffer[block];
// Lines of one width, one after another: a write of up to `piece` bytes starts where the last one
// ended in the line.
char filler[piece + widest];

void say(const char *text)
{
    unsigned length = 0;
    while (text[length])
        ++length;
    doswrite(standarderror, text, length);
}

// Ends the run with ERRORLEVEL 1 and a message "Error: WHAT PATH!".
[[noreturn]] void stop(const char *what, const char *path = "")
{
    say("Error: ");
    say(what);
    say(path);
    say("!\r\n");
    dosexit(1);
}

Size number(const char *text)
{
    Size n = 0;
    if (!*text)
        stop(usage);
    for (; *text; ++text) {
        if (*text < '0' || *text > '9')
            stop(usage);
        n = n * 10 + static_cast<Size>(*text - '0');
    }
    return n;
}

// Deletes a file, read-only or not, as VELGARIN.COM does.
void remove(const char *path)
{
    if (!removefile(path))
        stop("Cannot delete ", path);
}

// One output: a write per block of its share of the bytes, the first blocks taking one byte more
// where they do not divide evenly.
struct Output {
    unsigned handle;
    Size total, share, over, written, width;

    void write(Size size)
    {
        while (size > 0) {
            const Size now = size < piece ? size : piece;
            const Answer put =
                doswrite(handle, filler + written % width, static_cast<unsigned>(now));
            if (put.refused || put.value != now)
                stop("Cannot write");
            written += now;
            size -= now;
        }
    }

    void keeppace(Size index) { write(share + (index < over)); }
    void finish() { write(total - written); }
};

// Fills the filler with lines of the batch file's mean width, CR LF ending each.
Size fillwithlines(Size batchbytes, Size lines)
{
    Size width = lines ? (batchbytes + lines / 2) / lines : widest;
    width = width < 2 ? 2 : width > widest ? widest : width;
    for (Size i = 0; i < sizeof filler; ++i)
        filler[i] = i % width == width - 2 ? '\r' : i % width == width - 1 ? '\n' : 'X';
    return width;
}

// Reads the listing to its end in blocks, both outputs keeping pace, then writes their rest.
void readlisting(unsigned in, const char *sourcename, Size blocks, Output &batch, Output &console)
{
    for (Size index = 0;; ++index) {
        const Answer got = dosread(in, readbuffer, block);
        if (got.refused)
            stop("Cannot read ", sourcename);
        if (got.value == 0)
            break;
        if (index < blocks) {
            batch.keeppace(index);
            console.keeppace(index);
        }
    }
    batch.finish();
    console.finish();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 5)
        stop(usage);
    const Size listing = number(argv[1]), batchbytes = number(argv[2]),
               consolebytes = number(argv[3]), lines = number(argv[4]);
    const Size blocks = listing / block + (listing % block != 0);
    const Size width = fillwithlines(batchbytes, lines);

    // The names as VELGARIN.COM builds them, each with the current drive's letter asked anew.
    static char sourcename[] = "C:\\VELGARIN.TXT", name[] = "C:\\VELGARIN.BAT",
                temporary[] = "C:\\VELGARIN.TMP";
    static const char source[] = "\\VELGARIN.TXT";
    char *const paths[] = {sourcename, name, temporary};
    for (char *path : paths)
        path[0] = static_cast<char>('A' + dosdrive());
    const Answer opened =
        dosattributes(source).refused ? Answer{0, true} : dosopen(source, readaccess);
    if (opened.refused)
        stop("Cannot open ", sourcename);
    const unsigned in = opened.value;
    const Answer old = dosattributes(name);
    if (!old.refused) {
        const Answer trial = dosopen(name, writeaccess);
        if (trial.refused || !dosclose(trial.value))
            stop("Cannot write ", name);
    }
    if (!dosattributes(temporary).refused)
        remove(temporary);
    const Answer made = doscreate(temporary);
    if (made.refused)
        stop("Cannot create ", temporary);
    const unsigned out = made.value;

    Output batch{
        out, batchbytes, blocks ? batchbytes / blocks : 0, blocks ? batchbytes % blocks : 0,
        0,   width};
    Output console{
        1, consolebytes, blocks ? consolebytes / blocks : 0, blocks ? consolebytes % blocks : 0,
        0, width};
    readlisting(in, sourcename, blocks, batch, console);

    if (!dosclose(out))
        stop("Cannot close ", temporary);
    remove(name);
    if (!dosrename(temporary, name))
        stop("Cannot rename ", temporary);
    const unsigned inherited = old.refused ? 0 : old.value;
    if (inherited & ~archive)
        dossetattributes(name, inherited);
    if (!dosclose(in))
        stop("Cannot close ", sourcename);
    return 0;
}
