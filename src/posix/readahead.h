// The listing's blocks read on a thread of their own while the scan goes on.
#ifndef VELGARIN_READAHEAD_H
#define VELGARIN_READAHEAD_H

#include <cstddef>

#include <pthread.h>

#include "hostconfig.h"

// Reads a file into the blocks as Reader::readahead() lays them out, each as soon as the caller is
// done with it, and hands over the result of each read in turn. One file a process.
class ReadAhead {
  public:
    // Starts the thread; false when none can be started: then the caller reads for itself.
    bool start(int handle, char *first, std::size_t stride, std::size_t count, std::size_t size);
    bool running() const { return started; }
    // Waits for the next block, and makes the one before it the thread's: the bytes read into it,
    // 0 at the end of the file, -1 on a read error.
    long next();
    // Stops the thread and waits for it to end.
    void stop();

  private:
    static void *run(void *self);
    void readall();

    pthread_t thread{};
    pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
    pthread_cond_t changed = PTHREAD_COND_INITIALIZER;
    int handle = -1;
    char *first = nullptr;
    std::size_t stride = 0, count = 0, size = 0;
    long results[readslots] = {};
    // Blocks read by the thread, and blocks handed over by next(): the caller holds the last of
    // those, so the thread reads at most count - 1 ahead of it.
    unsigned long long filled = 0, taken = 0;
    bool ended = false;    // the thread's last read found the end or an error
    bool stopping = false; // the caller wants no more blocks
    bool waiting = false;  // the thread waits for a block to be free
    bool started = false;
};

#endif
