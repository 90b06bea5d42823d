// What the core must know of DOS: the sizes of the run's buffers, where code, data, buffers and
// stack share one 64 KB segment (budget.sh prints its use as the build links each program); the
// most devices it checks folders against; and for velglist how DOS names and joins paths.
#ifndef VELGARIN_DOS_LIMITS_H
#define VELGARIN_DOS_LIMITS_H

#include <cstddef>

// The command tail in the program segment prefix: at most 126 characters and a CR. A tail of 126
// (or a length above it) may be a longer command cut: a shell that cuts one leaves 126 characters,
// and may mark the cut with a larger length. A command of exactly 126 is refused with them.
constexpr std::size_t maxtail = 126;
// The longest whole command line (the program's name included) taken from CMDLINE, where some
// shells put it when the tail cannot hold it: the most that DOS's own line input (its buffered
// keyboard input, 255 bytes with the CR) reads. A longer one is refused. Each character costs the
// segment 4 bytes (its copy, its words' text and half a word's pointer), and the check the tail's
// words and 1 KB of code: some 2 KB in all, where a character more in maxline would cost 111.
constexpr std::size_t maxcommand = 254;

// Each call of DOS costs a share of its own, apart from its bytes. The listing is read in blocks of
// this size: 8 KB measured faster than 4 KB, and 16 KB hardly faster than 8 KB for another 8 KB of
// the segment (bench/README.md).
constexpr std::size_t readblock = 8 * 1024;
// A block may be read to any address.
constexpr std::size_t readalign = 1;
// 16-bit code has no vector registers: byte tests are subtractions and bit operations, or single
// bytes looked up where a sixteen-byte look costs more than it saves; short copies (copyshort) are
// calls of one function, which made in each caller's code would cost the segment 1.6 KB.
constexpr bool vectorregisters = false;
// The batch file, and the echo with it, is written once this much has gathered: 8 KB saved nothing
// measurable for 6 KB more of the segment.
constexpr std::size_t flushsize = 2 * 1024;
// The console's line ends are CR LF, as the batch file's: the echo is the batch file's bytes,
// written from its buffer, and needs no buffer and no copy of its own.
constexpr bool echoisbatch = true;
// The error stream and the console's messages are written through a block of this size, where
// each line feed becomes CR LF: a message, even one of line feeds only, is one write (twice
// maxmessage).
constexpr std::size_t consoleblock = 512;
// The longest line a record may give, its line ends included. A line the batch file gets holds at
// most 127 characters before its CR LF (maxbatchline), and a command of DOS's makes one line, or a
// few where CMDLINE brings line feeds: 2 KB holds sixteen such lines. A longer one leaves its
// record out, with a message, as every line over 127 does.
constexpr std::size_t maxline = 2 * 1024;
// Words are separated by at least one character. A command from CMDLINE with more is refused:
// each word costs the prepared template 20 bytes.
constexpr int maxwords = (maxtail + 1) / 2;
// A host path is a drive, a colon and the DOS path.
constexpr std::size_t maxhostpath = 80;
constexpr std::size_t maxmessage = 256;
// The most character devices DOS's chain may hold, its own included: DOS has 12 (NUL, CON, AUX,
// PRN, CLOCK$, COM1 to COM4, LPT1 to LPT3) and each driver of CONFIG.SYS adds one or a few, so 64
// leave room for some 25 drivers of three names each. A DOS with more is refused at the start:
// names past these would go unchecked. Each costs the segment 8 bytes here and 9 in the table
// of names the folders are checked against.
constexpr std::size_t maxhostdevices = 64;

// The most entries of the directories on the path being listed (all of them are held until their
// directory is done), and what joins DOS paths.
constexpr std::size_t maxentries = 2048;
constexpr char hostseparator = '\\';
// DOS's names are in its own code page, whose characters from 0x80 up names may hold.
constexpr bool hostnamesincodepage = true;
// DOS's names are its own: a name such as PROGRA~1 is the name of the entry DOS finds by it.
constexpr bool madeupshortnames = false;

#endif
