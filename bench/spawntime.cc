// Runs a command many times and prints the median wall time of one run in microseconds: process
// start-up included, the timer's own start-up not.
// Usage: spawntime [-r FILE] RUNS OUTFILE COMMAND [ARG...]
// Standard output of every run goes to OUTFILE, truncated before each run; with -r, FILE is
// removed before each run (untimed), so that every run starts without it.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

int main(int argc, char **argv)
{
    const char *remove = nullptr;
    if (argc > 2 && std::strcmp(argv[1], "-r") == 0) {
        remove = argv[2];
        argc -= 2;
        argv += 2;
    }
    if (argc < 4) {
        std::fprintf(stderr, "usage: spawntime [-r FILE] RUNS OUTFILE COMMAND [ARG...]\n");
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    std::vector<double> times;
    for (int r = 0; r < runs; ++r) {
        if (remove && unlink(remove) != 0 && errno != ENOENT) {
            std::perror(remove);
            return 2;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, argv[2], O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const auto start = std::chrono::steady_clock::now();
        pid_t pid;
        if (posix_spawnp(&pid, argv[3], &actions, nullptr, argv + 3, environ) != 0) {
            std::perror(argv[3]);
            return 2;
        }
        int status;
        waitpid(pid, &status, 0);
        const auto end = std::chrono::steady_clock::now();
        posix_spawn_file_actions_destroy(&actions);
        times.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    std::nth_element(times.begin(), times.begin() + runs / 2, times.end());
    std::printf("%.0f\n", times[static_cast<std::size_t>(runs / 2)]);
    return 0;
}
