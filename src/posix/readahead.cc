#include "readahead.h"

#include <cerrno>
#include <csignal>

#include <unistd.h>

bool ReadAhead::start(int file, char *blocks, std::size_t apart, std::size_t slots,
                      std::size_t bytes)
{
    handle = file;
    first = blocks;
    stride = apart;
    count = slots < readslots ? slots : readslots;
    size = bytes;
    // Signals stay with the main thread, which the thread started takes its mask from.
    sigset_t all, before;
    sigfillset(&all);
    if (count < 2 || pthread_sigmask(SIG_SETMASK, &all, &before) != 0)
        return false;
    started = pthread_create(&thread, nullptr, run, this) == 0;
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return started;
}

void *ReadAhead::run(void *self)
{
    static_cast<ReadAhead *>(self)->readall();
    return nullptr;
}

void ReadAhead::readall()
{
    pthread_mutex_lock(&lock);
    while (!ended) {
        while (!stopping && filled >= taken + count - 1) {
            waiting = true;
            pthread_cond_wait(&changed, &lock);
            waiting = false;
        }
        if (stopping)
            break;
        const unsigned long long block = filled;
        pthread_mutex_unlock(&lock);
        ssize_t got;
        do
            got = ::read(handle, first + block % count * stride, size);
        while (got < 0 && errno == EINTR);
        pthread_mutex_lock(&lock);
        results[block % count] = got;
        ++filled;
        ended = got <= 0;
        pthread_cond_broadcast(&changed);
    }
    pthread_mutex_unlock(&lock);
}

long ReadAhead::next()
{
    pthread_mutex_lock(&lock);
    const unsigned long long block = taken++;
    // Each wake-up of the thread is a call of the kernel's, and in a virtual machine one of the
    // host's too: it is woken once half the blocks are free, to read them one after another.
    if (waiting && taken + count - 1 - filled >= count / 2)
        pthread_cond_broadcast(&changed);
    while (filled <= block && !ended)
        pthread_cond_wait(&changed, &lock);
    // Past the end the file has nothing more.
    const long got = filled > block ? results[block % count] : 0;
    pthread_mutex_unlock(&lock);
    return got;
}

void ReadAhead::stop()
{
    if (!started)
        return;
    pthread_mutex_lock(&lock);
    stopping = true;
    pthread_cond_broadcast(&changed);
    pthread_mutex_unlock(&lock);
    pthread_join(thread, nullptr);
    started = false;
}
