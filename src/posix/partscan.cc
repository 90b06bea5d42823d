// The listing in parts: cut where a scan may start afresh (freshstart), each part scanned by one
// of a few threads into buffers of its own, and the parts' lines and messages taken by the calling
// thread in the listing's order, as one scan would have made them. The calling thread writes
// while the others read and scan: on a host with cores to spare the run takes about as long as
// its writes. A part that does not come out clean (a read error, more output than its buffers
// hold, a listing that changed under the run) and everything after it are scanned whole, as
// without parts: its start is a fresh start, so the result is the same.
#include "partscan.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <new>

#include <pthread.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr unsigned long long toend = ~0ULL;
// The most threads that scan: at six, the reads and the scan of a 200 MB listing, some 130 ms on
// one core, take less time than the writes of its lines.
constexpr unsigned maxscanners = 6;
// Parts in flight: each scanner's part and as many done, waiting to be taken.
constexpr unsigned maxslots = 2 * maxscanners;
// The most parts: a larger listing gets larger parts.
constexpr std::size_t maxparts = 4096;
// How many bytes before a part's nominal start are read with it: a token that began there is
// looked at whole, or passed, by freshstart.
constexpr std::size_t lookbehind = 64;
// Each output of a part may grow to this many times the part's size before the part is given up
// and scanned whole: a long command makes long lines of short records.
constexpr std::size_t outputfactor = 8;

// Reads up to `size` bytes of the listing from `at` on; -1 on a read error.
ssize_t readat(int handle, char *buffer, std::size_t size, unsigned long long at)
{
    ssize_t got;
    do
        got = ::pread(handle, buffer, size, static_cast<off_t>(at));
    while (got < 0 && errno == EINTR);
    return got;
}

// Reads the listing from `at` to `end` (toend: to its end) with pread, which leaves the file's
// offset to no one: each part reads its own bytes.
class PartReader final : public Reader {
  public:
    PartReader(int handle, unsigned long long at, unsigned long long end)
        : handle(handle), at(at), end(end)
    {
    }

    long readsome(char *buffer, std::size_t size) override
    {
        if (end != toend && size > end - at)
            size = static_cast<std::size_t>(end - at);
        if (size == 0)
            return 0;
        const ssize_t got = readat(handle, buffer, size, at);
        if (got < 0)
            return -1;
        at += static_cast<unsigned long long>(got);
        // A part's end was found after whitespace: where it is not there now, or the listing
        // ends before it, the listing changed since, and a token may straddle the end. Taken for
        // a read error, the part is scanned anew.
        if (end != toend && ((got == 0 && at < end) || (at == end && !separates(buffer[got - 1]))))
            return -1;
        return got;
    }

  private:
    int handle;
    unsigned long long at, end;
};

// Memory mapped for a buffer: untouched pages of it cost nothing.
struct Buffer {
    char *bytes = nullptr;
    std::size_t used = 0, capacity = 0;

    bool allocate(std::size_t size)
    {
        void *p = ::mmap(nullptr, size, PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (p == MAP_FAILED)
            return false;
        bytes = static_cast<char *>(p);
        capacity = size;
        return true;
    }
    void release()
    {
        if (bytes)
            ::munmap(bytes, capacity);
        bytes = nullptr;
    }
};

// A message of a part's record: its number in the part, where in the echo it comes, and its text,
// which follows it, with its terminator. No message holds a zero byte.
struct Note {
    std::size_t record, echoat, length;
};

constexpr std::size_t noteroom(std::size_t length)
{
    const std::size_t size = sizeof(Note) + length + 1;
    return (size + alignof(Note) - 1) / alignof(Note) * alignof(Note);
}

// The lines and messages of one part, as the run's outputs would have them.
class PartLines final : public Lines {
  public:
    bool allocate(std::size_t partsize, bool linefeeds)
    {
        widen = linefeeds;
        limit = outputfactor * partsize;
        return batch.allocate(limit + maxline + 2) && echo.allocate(limit + maxline + 1) &&
               notes.allocate(limit + noteroom(maxmessage));
    }
    void release()
    {
        batch.release();
        echo.release();
        notes.release();
    }
    void clear()
    {
        batch.used = echo.used = notes.used = 0;
        full = false;
    }

    // Once full, the lines go where the next would: the part is given up.
    char *reserve() override { return batch.bytes + batch.used; }
    void commit(std::size_t size) override
    {
        if (full)
            return;
        const char *line = batch.bytes + batch.used;
        std::memcpy(echo.bytes + echo.used, line, size);
        echo.bytes[echo.used + size] = '\n';
        echo.used += size + 1;
        batch.used += batchline(batch.bytes + batch.used, size, widen);
        full = batch.used > limit || echo.used > limit;
    }
    void fault(std::size_t record, const Message &why) override
    {
        if (full)
            return;
        const std::size_t room = noteroom(why.size());
        if (notes.used + room > notes.capacity) {
            full = true;
            return;
        }
        char *at = notes.bytes + notes.used;
        new (at) Note{record, echo.used, why.size()};
        std::memcpy(at + sizeof(Note), why.data(), why.size());
        at[sizeof(Note) + why.size()] = '\0';
        notes.used += room;
    }

    bool overflowed() const { return full; }

    // Hands the part's lines and messages to `outputs`, its records numbered on from `before`.
    void replay(LineOutputs &outputs, std::size_t before) const
    {
        std::size_t echoed = 0;
        for (std::size_t at = 0; at < notes.used;) {
            const Note *note = reinterpret_cast<const Note *>(notes.bytes + at);
            outputs.echobytes(echo.bytes + echoed, note->echoat - echoed);
            echoed = note->echoat;
            Message why;
            why << reinterpret_cast<const char *>(note + 1);
            outputs.fault(before + note->record, why);
            at += noteroom(note->length);
        }
        outputs.echobytes(echo.bytes + echoed, echo.used - echoed);
        outputs.batchbytes(batch.bytes, batch.used);
    }

  private:
    Buffer batch, echo, notes;
    std::size_t limit = 0;
    bool widen = false, full = false;
};

struct Slot {
    PartLines lines;
    Records records;
    bool done = false;
    bool clean = false;  // scanned to its end without a fault of the scan
    bool marked = false; // a Ctrl-Z ended the listing in it
};

// The parts, their slots and the threads that scan them. One run a process.
struct Crew {
    int handle = -1;
    const Template *command = nullptr;
    unsigned long long starts[maxparts];
    std::size_t parts = 0;
    Slot slots[maxslots];
    unsigned slotcount = 0;
    std::size_t next = 0;  // the first part no scanner took
    std::size_t taken = 0; // the first part whose lines were not taken
    bool stop = false;
    pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
    pthread_cond_t scanned = PTHREAD_COND_INITIALIZER; // a part is done
    pthread_cond_t freed = PTHREAD_COND_INITIALIZER;   // a slot is free, or the scanners stop
    Listing listings[maxscanners];
    PathText texts[maxscanners];
    pthread_t threads[maxscanners];
    unsigned started = 0;
};

Crew crew;

// Scans parts until there are none left or the run stops them; `arg` is the scanner's number.
void *scanparts(void *arg)
{
    const std::size_t scanner = reinterpret_cast<std::size_t>(arg);
    for (;;) {
        pthread_mutex_lock(&crew.lock);
        while (!crew.stop && crew.next < crew.parts && crew.next >= crew.taken + crew.slotcount)
            pthread_cond_wait(&crew.freed, &crew.lock);
        if (crew.stop || crew.next >= crew.parts) {
            pthread_mutex_unlock(&crew.lock);
            return nullptr;
        }
        const std::size_t part = crew.next++;
        pthread_mutex_unlock(&crew.lock);

        Slot &slot = crew.slots[part % crew.slotcount];
        slot.lines.clear();
        slot.records = Records();
        PartReader reader(crew.handle, crew.starts[part],
                          part + 1 == crew.parts ? toend : crew.starts[part + 1]);
        Listing &listing = crew.listings[scanner];
        listing.start(reader);
        makelines(listing, crew.texts[scanner], *crew.command, slot.lines, slot.records);
        const bool clean = !listing.readfailed() && !slot.lines.overflowed();
        const bool marked = listing.endmarked();

        pthread_mutex_lock(&crew.lock);
        slot.clean = clean;
        slot.marked = marked;
        slot.done = true;
        pthread_cond_broadcast(&crew.scanned);
        pthread_mutex_unlock(&crew.lock);
    }
}

// Finds where each part starts, about `plan.partsize` bytes apart, for a listing of `size` bytes;
// false when a read fails.
bool cutparts(int handle, unsigned long long size, const PartPlan &plan)
{
    std::size_t partsize = plan.partsize;
    if (size / partsize >= maxparts)
        partsize = static_cast<std::size_t>(size / maxparts + 1);
    static char text[lookbehind + 64 * 1024];
    const std::size_t want = lookbehind + (plan.lookahead < 64 * 1024 ? plan.lookahead : 64 * 1024);
    crew.parts = 0;
    crew.starts[crew.parts++] = 0;
    for (unsigned long long nominal = partsize; nominal < size; nominal += partsize) {
        const unsigned long long from = nominal > lookbehind ? nominal - lookbehind : 0;
        const ssize_t got = readat(handle, text, want, from);
        if (got < 0)
            return false;
        const std::size_t at = freshstart(text, static_cast<std::size_t>(got),
                                          static_cast<std::size_t>(nominal - from));
        // No fresh start near it: the part before takes this one's bytes too.
        if (at == static_cast<std::size_t>(got))
            continue;
        const unsigned long long start = from + at;
        if (start > crew.starts[crew.parts - 1] && start < size && crew.parts < maxparts)
            crew.starts[crew.parts++] = start;
    }
    return true;
}

// Stops the scanners, waits for them and gives back the slots' buffers.
void disband()
{
    pthread_mutex_lock(&crew.lock);
    crew.stop = true;
    pthread_cond_broadcast(&crew.freed);
    pthread_mutex_unlock(&crew.lock);
    for (unsigned i = 0; i < crew.started; ++i)
        pthread_join(crew.threads[i], nullptr);
    crew.started = 0;
    for (unsigned i = 0; i < crew.slotcount; ++i)
        crew.slots[i].lines.release();
    crew.slotcount = 0;
}

// Starts the scanners, with no signal of the run's delivered to them; false when none started.
bool startscanners(unsigned scanners)
{
    sigset_t all, before;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &before);
    for (unsigned i = 0; i < scanners; ++i) {
        if (pthread_create(&crew.threads[crew.started], nullptr, scanparts,
                           reinterpret_cast<void *>(static_cast<std::size_t>(i))) != 0)
            break;
        ++crew.started;
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return crew.started > 0;
}

// The cores the run may use, less the one that takes the parts' lines; none where that leaves
// only one: a single scanner beside the writing thread measured no faster than one scan, as the
// reads and the scan are most of the work.
unsigned countsparecores()
{
    cpu_set_t cores;
    if (sched_getaffinity(0, sizeof cores, &cores) != 0)
        return 0;
    const int count = CPU_COUNT(&cores);
    return count > 2 ? static_cast<unsigned>(count - 1) : 0;
}

} // namespace

bool makeinparts(int handle, const Template &command, LineOutputs &outputs, const PartPlan &plan,
                 Records &records)
{
    struct stat status;
    if (plan.partsize == 0 || ::fstat(handle, &status) != 0 ||
        static_cast<unsigned long long>(status.st_size) < plan.smallest)
        return false;
    unsigned scanners = plan.scanners == sparecores ? countsparecores() : plan.scanners;
    if (scanners > maxscanners)
        scanners = maxscanners;
    if (scanners == 0)
        return false;
    const unsigned long long size = static_cast<unsigned long long>(status.st_size);
    if (!cutparts(handle, size, plan) || crew.parts < 2)
        return false;
    crew.handle = handle;
    crew.command = &command;
    crew.next = crew.taken = 0;
    crew.stop = false;
    std::size_t partsize = 0;
    for (std::size_t i = 1; i < crew.parts; ++i)
        if (crew.starts[i] - crew.starts[i - 1] > partsize)
            partsize = static_cast<std::size_t>(crew.starts[i] - crew.starts[i - 1]);
    // The last part runs to the listing's end.
    if (size - crew.starts[crew.parts - 1] > partsize)
        partsize = static_cast<std::size_t>(size - crew.starts[crew.parts - 1]);
    for (unsigned i = 0; i < 2 * scanners; ++i, ++crew.slotcount) {
        crew.slots[i].done = false;
        if (!crew.slots[i].lines.allocate(partsize, command.haslinefeed())) {
            crew.slots[i].lines.release();
            break;
        }
    }
    if (crew.slotcount < scanners || !startscanners(scanners)) {
        disband();
        return false;
    }
    for (std::size_t part = 0; part < crew.parts; ++part) {
        Slot &slot = crew.slots[part % crew.slotcount];
        pthread_mutex_lock(&crew.lock);
        while (!slot.done)
            pthread_cond_wait(&crew.scanned, &crew.lock);
        pthread_mutex_unlock(&crew.lock);
        if (!slot.clean) {
            disband();
            PartReader rest(handle, crew.starts[part], toend);
            scanlisting(rest, command, outputs, records);
            return true;
        }
        slot.lines.replay(outputs, records.count);
        records.count += slot.records.count;
        records.complete = records.complete && slot.records.complete;
        records.pathless = records.pathless || slot.records.pathless;
        if (slot.marked)
            break;
        pthread_mutex_lock(&crew.lock);
        slot.done = false;
        ++crew.taken;
        pthread_cond_broadcast(&crew.freed);
        pthread_mutex_unlock(&crew.lock);
    }
    disband();
    return true;
}
