// Where velgarin's time goes on ./velgarin.txt: the same work cut off after each stage, in one
// process, median of RUNS runs each, in milliseconds. The stages: reading the listing; finding
// the records, each with the look past its path to its line's end; checking their paths and
// copying them (preparepath); building every line from the template; writing the batch file and
// the echo to files; flushing the batch file to the disk. Usage: stages RUNS
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "listing.h"
#include "recordpath.h"
#include "stringrules.h"
#include "template.h"

namespace {

class FileReader : public Reader {
  public:
    explicit FileReader(int fd) : fd(fd) {}
    long readsome(char *buffer, std::size_t size) override
    {
        return static_cast<long>(read(fd, buffer, size));
    }
    long readat(char *buffer, std::size_t size, Offset offset) override
    {
        return static_cast<long>(pread(fd, buffer, size, static_cast<off_t>(offset)));
    }

  private:
    int fd;
};

enum Stage { reading, scanning, checking, building, writing, flushing, stages };
const char *const names[] = {"read",          "+ find records",       "+ check the paths",
                             "+ build lines", "+ write both outputs", "+ flush the batch file"};

Listing listing;
Template command;
PathText text;
char block[readblock];
char line[maxline + 2];
char batch[flushsize], echo[flushsize];

// Writes what `buffer` holds of `used` bytes to `fd`, and empties it.
void drain(int fd, char *buffer, std::size_t &used)
{
    if (used > 0 && write(fd, buffer, used) != static_cast<ssize_t>(used))
        std::exit(1);
    used = 0;
}

// Runs the work up to `last`; returns a sum so that nothing is optimised away.
std::size_t run(Stage last)
{
    const int in = open("velgarin.txt", O_RDONLY);
    if (in < 0)
        std::exit(1);
    std::size_t sum = 0;
    if (last == reading) {
        for (ssize_t got; (got = read(in, block, sizeof block)) > 0;)
            sum += static_cast<std::size_t>(got);
        close(in);
        return sum;
    }
    const int bat = last >= writing ? open("stages.bat", O_WRONLY | O_CREAT | O_TRUNC, 0644) : -1;
    const int out = last >= writing ? open("stages.out", O_WRONLY | O_CREAT | O_TRUNC, 0644) : -1;
    std::size_t batused = 0, echoused = 0;
    FileReader reader(in);
    listing.start(reader);
    for (Found found; (found = listing.next()) != Found::end;) {
        if (found != Found::path)
            continue;
        // The path is prepared before the look past it, which may read on over it, as the run
        // does.
        RecordPath path{nullptr, nullptr, nullptr, listing.pathlength()};
        if (last > scanning)
            path = preparepath(listing.path(), path.length, command.haspercent(), text);
        if (!listing.lineends() || path.leftout)
            continue;
        if (last <= checking) {
            sum += path.length;
            continue;
        }
        const Template::Line made = command.build(path, line);
        sum += made.length;
        if (last == building)
            continue;
        if (batused + made.length + 2 > sizeof batch)
            drain(bat, batch, batused);
        if (echoused + made.length + 1 > sizeof echo)
            drain(out, echo, echoused);
        std::memcpy(batch + batused, line, made.length);
        std::memcpy(batch + batused + made.length, "\r\n", 2);
        batused += made.length + 2;
        std::memcpy(echo + echoused, line, made.length);
        echo[echoused + made.length] = '\n';
        echoused += made.length + 1;
    }
    if (last >= writing) {
        drain(bat, batch, batused);
        drain(out, echo, echoused);
        if (last == flushing && fsync(bat) != 0)
            std::exit(1);
        close(bat);
        close(out);
    }
    close(in);
    return sum;
}

} // namespace

int main(int argc, char **argv)
{
    const int runs = argc > 1 ? std::atoi(argv[1]) : 0;
    if (runs < 1) {
        std::fprintf(stderr, "usage: stages RUNS (in a folder holding velgarin.txt)\n");
        return 2;
    }
    static char program[] = "velgarin", del[] = "del", where[] = "ALLPATHS\\*.BAK";
    char *words[] = {program, del, where};
    command.prepare(3, words);
    std::size_t sum = 0;
    for (int stage = reading; stage < stages; ++stage) {
        std::vector<double> times;
        for (int r = 0; r < runs; ++r) {
            const auto start = std::chrono::steady_clock::now();
            sum += run(static_cast<Stage>(stage));
            const std::chrono::duration<double, std::milli> took =
                std::chrono::steady_clock::now() - start;
            times.push_back(took.count());
        }
        std::sort(times.begin(), times.end());
        std::printf("  %-24s %8.1f ms\n", names[stage], times[times.size() / 2]);
    }
    unlink("stages.bat");
    unlink("stages.out");
    return sum == 0 ? 1 : 0;
}
