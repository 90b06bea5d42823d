// What the core must know of a POSIX host: the sizes of the run's buffers, where memory is
// plentiful and the time a write costs the file system is what counts; and for velglist how the
// host names and joins paths.
#ifndef VELGARIN_POSIX_LIMITS_H
#define VELGARIN_POSIX_LIMITS_H

#include <cstddef>

// The listing is read in blocks of this size: reads of 128 and 256 KiB measured hardly faster
// (bench/README.md), for a larger window.
constexpr std::size_t readblock = 64 * 1024;
// Each block is read to an address of a multiple of this: the kernel's copy of a read to an
// address 1 to 31 bytes past the start of a page measured several times as slow (bench/README.md).
constexpr std::size_t readalign = 64;
// Each output is written once this much has gathered: each write costs a fixed share.
constexpr std::size_t flushsize = 240 * 1024;
// The console's line ends are line feeds, the batch file's CR LF: the echo is a copy of its own.
constexpr bool echoisbatch = false;
// Once this much more of the batch file was written, its write-back to the disk is started, so
// that the flush before the rename finds less left to do.
constexpr std::size_t writebackstep = 4 * 1024 * 1024;
// The host has vector registers: a byte test of sixteen bytes is one compare, which looks at many
// bytes in the time one byte takes, and a short copy (copyshort) is made in the caller's code with
// them, as a call would cost more than the copy.
constexpr bool vectorregisters = true;
// The longest line a record may give; a longer one leaves its record out. Untouched parts of the
// buffers that hold it cost no memory.
constexpr std::size_t maxline = 1024 * 1024;
// The most words a command may have.
constexpr int maxwords = 4096;
// The longest host path of a file in the drive root, and the longest message, which may name one.
constexpr std::size_t maxhostpath = 4096 + 16;
constexpr std::size_t maxmessage = maxhostpath + 256;
// The host names no devices of the DOS the batch file runs in (hostdevices.h).
constexpr std::size_t maxhostdevices = 0;

// The most entries of the folders on the path being listed (all of them are held until their
// folder is done), and what joins host paths.
constexpr std::size_t maxentries = 1024 * 1024;
constexpr char hostseparator = '/';
// The host's names are not in a DOS code page: a byte from 0x80 up is part of a UTF-8 character,
// which DOS and its emulators do not show as it is.
constexpr bool hostnamesincodepage = false;
// The host's names are not DOS's own: an emulator that mounts the drive root shows a name DOS
// cannot hold by a short name it makes up (My Docs as MYDOCS~1), which may be the very name of
// another entry, then shown by another name in turn.
constexpr bool madeupshortnames = true;

#endif
