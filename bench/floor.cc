// The floor of velgarin's run on a POSIX host: the same I/O and nothing else. It reads
// velgarin.txt in the drive root (VELGARIN_ROOT or the working directory) in velgarin's read
// blocks to the end, and writes BATCHBYTES filler bytes to velgarin.tmp and CONSOLEBYTES to
// standard output in velgarin's flush size, each output keeping pace with the reading as
// velgarin's does, and starts the batch file's write-back as velgarin does, once another
// writebackstep bytes were written; then it replaces velgarin.bat as velgarin does: the lock on
// the drive root's folder, the look at the old batch file and at a stale temporary file
// (removed), the exclusive create, the mode, the flush to the disk and the close, the look before
// the rename, the rename and the folder's flush. It scans nothing: the byte counts come from a run
// of velgarin on the same listing. Usage: floor BATCHBYTES CONSOLEBYTES
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "posixlimits.h"
#include "writeback.h"

namespace {

// Read to an address of a multiple of readalign, as velgarin reads its blocks.
alignas(readalign) char block[readblock];
char batch[flushsize], echo[flushsize];

[[noreturn]] void fail(const char *what, const char *path)
{
    std::fprintf(stderr, "floor: %s %s: %s\n", what, path, std::strerror(errno));
    std::exit(1);
}

void writeall(int fd, const char *data, std::size_t size, const char *path)
{
    while (size > 0) {
        const ssize_t put = write(fd, data, size);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            fail("cannot write", path);
        data += put;
        size -= static_cast<std::size_t>(put);
    }
}

// One output: what is due once `read` bytes of the `listing` bytes were read is written out in
// whole flushes; at the end, the rest. The batch file's write-back is started as velgarin starts
// it: once another writebackstep bytes were written.
struct Output {
    int fd;
    const char *path;
    const char *filler;
    unsigned long long total, written;
    bool writeback;
    unsigned long long sincewriteback = 0;

    void put(std::size_t size)
    {
        writeall(fd, filler, size, path);
        written += size;
        sincewriteback += size;
        if (writeback && sincewriteback >= writebackstep) {
            sincewriteback = 0;
            if (!startwriteback(fd))
                fail("cannot write", path);
        }
    }

    void keeppace(unsigned long long read, unsigned long long listing)
    {
        const auto due = static_cast<unsigned long long>(
            static_cast<double>(total) * static_cast<double>(read) / static_cast<double>(listing));
        while (written + flushsize <= due)
            put(flushsize);
    }

    void finish()
    {
        while (total - written >= flushsize)
            put(flushsize);
        put(total - written);
    }
};

unsigned long long count(const char *text)
{
    char *end;
    errno = 0;
    const unsigned long long n = std::strtoull(text, &end, 10);
    if (*text < '0' || *text > '9' || *end || errno) {
        std::fprintf(stderr, "usage: floor BATCHBYTES CONSOLEBYTES\n");
        std::exit(2);
    }
    return n;
}

void closeorfail(int fd, const char *path)
{
    if (close(fd) != 0)
        fail("cannot close", path);
}

// The drive root's files, by velgarin's names.
struct Paths {
    const char *root;
    char source[maxhostpath], name[maxhostpath], temporary[maxhostpath];
};

bool makepaths(Paths &paths)
{
    const char *root = std::getenv("VELGARIN_ROOT");
    paths.root = root && *root ? root : ".";
    return std::snprintf(paths.source, sizeof paths.source, "%s/velgarin.txt", paths.root) <
               int{sizeof paths.source} &&
           std::snprintf(paths.name, sizeof paths.name, "%s/velgarin.bat", paths.root) <
               int{sizeof paths.name} &&
           std::snprintf(paths.temporary, sizeof paths.temporary, "%s/velgarin.tmp", paths.root) <
               int{sizeof paths.temporary};
}

// The new batch file as velgarin makes it: the look at the old one (whose mode it keeps) and at
// a stale temporary file (removed), then the exclusive create. Returns its descriptor.
int createtemporary(const Paths &paths, struct stat &made, mode_t &keep)
{
    struct stat old, stale;
    const bool hasold = lstat(paths.name, &old) == 0;
    if (!hasold && errno != ENOENT)
        fail("cannot look at", paths.name);
    if (lstat(paths.temporary, &stale) == 0 && unlink(paths.temporary) != 0)
        fail("cannot remove", paths.temporary);
    const int out =
        open(paths.temporary, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (out < 0 || fstat(out, &made) != 0)
        fail("cannot create", paths.temporary);
    if (hasold && S_ISREG(old.st_mode)) {
        keep = old.st_mode & 07777;
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        keep = 0666 & ~mask;
    }
    return out;
}

// Reads the listing of `size` bytes to its end, both outputs keeping pace, then writes their
// rest.
void readlisting(int in, const char *source, unsigned long long size, Output &bat, Output &console)
{
    unsigned long long read = 0;
    for (;;) {
        const ssize_t got = ::read(in, block, sizeof block);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            fail("cannot read", source);
        if (got == 0)
            break;
        read += static_cast<unsigned long long>(got);
        if (read <= size) {
            bat.keeppace(read, size);
            console.keeppace(read, size);
        }
    }
    bat.finish();
    console.finish();
}

// Flushes and closes the new batch file and renames it over the old one once it is still the
// file written, then flushes the folder; false when it is no longer that file.
bool putinplace(const Paths &paths, int out, const struct stat &made, mode_t keep, int lock)
{
    struct stat named;
    if (fchmod(out, keep) != 0 || fsync(out) != 0)
        fail("cannot flush", paths.temporary);
    closeorfail(out, paths.temporary);
    if (lstat(paths.temporary, &named) != 0)
        fail("cannot look at", paths.temporary);
    if (named.st_ino != made.st_ino || named.st_dev != made.st_dev) {
        std::fprintf(stderr, "floor: %s is no longer the file written\n", paths.temporary);
        return false;
    }
    if (rename(paths.temporary, paths.name) != 0)
        fail("cannot rename", paths.temporary);
    // The rename on the disk, as velgarin puts it there.
    if (fsync(lock) != 0)
        fail("cannot flush", paths.root);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: floor BATCHBYTES CONSOLEBYTES\n");
        return 2;
    }
    const unsigned long long batchbytes = count(argv[1]), consolebytes = count(argv[2]);
    static Paths paths;
    if (!makepaths(paths))
        return 2;
    const int in = open(paths.source, O_RDONLY | O_CLOEXEC);
    struct stat listing;
    if (in < 0 || fstat(in, &listing) != 0)
        fail("cannot open", paths.source);
    const int lock = open(paths.root, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (lock < 0 || flock(lock, LOCK_EX | LOCK_NB) != 0)
        fail("cannot lock", paths.root);
    struct stat made;
    mode_t keep;
    const int out = createtemporary(paths, made, keep);

    std::memset(batch, 'B', batchbytes < flushsize ? batchbytes : flushsize);
    std::memset(echo, 'E', consolebytes < flushsize ? consolebytes : flushsize);
    Output bat{out, paths.temporary, batch, batchbytes, 0, true};
    Output console{STDOUT_FILENO, "standard output", echo, consolebytes, 0, false};
    readlisting(in, paths.source, static_cast<unsigned long long>(listing.st_size), bat, console);
    if (!putinplace(paths, out, made, keep, lock))
        return 1;
    closeorfail(lock, paths.root);
    closeorfail(in, paths.source);
    return 0;
}
