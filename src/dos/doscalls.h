// The int 21h services the programs use, one wrapper each, by its name and with typed arguments in
// place of the registers DOS reads. Static, as call() is, so that each file fits them to its own
// uses.
#ifndef VELGARIN_DOSCALLS_H
#define VELGARIN_DOSCALLS_H

#include "dos.h"
#include "int21.h"

// What DOS answers a call: its result (a handle, a count, attributes, a position), or the error
// code where it refused the call.
struct Answer {
    unsigned value;
    bool refused;
};

static inline Answer answer(const Registers &r, unsigned value)
{
    return {r.carry ? r.ax : value, r.carry};
}

// The current drive, 0 for A.
static inline unsigned dosdrive()
{
    return call(getdrive).ax & 0xFF;
}

// The version of DOS: its major number, and `minor`.
static inline unsigned dosversion(unsigned &minor)
{
    const unsigned ax = call(getversion).ax;
    minor = ax >> 8;
    return ax & 0xFF;
}

// The major version of DOS.
static inline unsigned dosversion()
{
    unsigned minor;
    return dosversion(minor);
}

// The path of the current folder of the current drive, "" for its root; false where DOS refused.
static inline bool doscurrentfolder(char (&path)[64])
{
    return !call(getcurrentfolder, 0, 0, 0, 0, address(path)).carry;
}

static inline Answer dosopen(const char *path, unsigned access)
{
    const Registers r = call({openfile, access}, 0, 0, address(path));
    return answer(r, r.ax);
}

// Creates the file `path` empty, with no attributes set.
static inline Answer doscreate(const char *path)
{
    const Registers r = call(createfile, 0, 0, address(path));
    return answer(r, r.ax);
}

static inline bool dosclose(unsigned handle)
{
    return !call(closefile, handle).carry;
}

// The bytes read; 0 at the end of the file.
static inline Answer dosread(unsigned handle, void *buffer, unsigned size)
{
    const Registers r = call(readfile, handle, size, address(buffer));
    return answer(r, r.ax);
}

// The bytes written: fewer than `size` on a full disk.
static inline Answer doswrite(unsigned handle, const void *data, unsigned size)
{
    const Registers r = call(writefile, handle, size, address(data));
    return answer(r, r.ax);
}

// Moves the handle `distance` bytes from `origin` (fromstart, fromcurrent, fromend); its new place
// from the start of the file.
static inline Answer dosseek(unsigned handle, unsigned origin, unsigned long distance)
{
    const Registers r = call({seekfile, origin}, handle, static_cast<unsigned>(distance >> 16),
                             static_cast<unsigned>(distance & 0xFFFF));
    return answer(r, r.dx << 16 | r.ax);
}

// The date and time of the file's last write, as DOS keeps them: the date in the high 16 bits.
static inline Answer dosfiletime(unsigned handle)
{
    const Registers r = call({filetime, gettime}, handle);
    return answer(r, r.dx << 16 | r.cx);
}

static inline Answer dosattributes(const char *path)
{
    const Registers r = call({fileattributes, getattributes}, 0, 0, address(path));
    return answer(r, r.cx);
}

static inline bool dossetattributes(const char *path, unsigned attributes)
{
    return !call({fileattributes, setattributes}, 0, attributes, address(path)).carry;
}

static inline bool dosdelete(const char *path)
{
    return !call(deletefile, 0, 0, address(path)).carry;
}

static inline bool dosrename(const char *path, const char *newpath)
{
    return !call(renamefile, 0, 0, address(path), address(newpath)).carry;
}

// Where DOS's own tables begin (its "list of lists"), as a segment and an offset. The call sets
// ES, which the compiled code takes to be DS: it is kept.
static inline void doslistoflists(unsigned &segment, unsigned &offset)
{
    unsigned ax = getlistoflists << 8, es;
    asm volatile("pushw %%es\n\t"
                 "pushl %%ebp\n\t"
                 "int $0x21\n\t"
                 "popl %%ebp\n\t"
                 "movw %%es, %w1\n\t"
                 "popw %%es"
                 : "+a"(ax), "=d"(es), "=b"(offset)
                 :
                 : "cx", "si", "di", "memory", "cc");
    segment = es & 0xFFFF;
    offset &= 0xFFFF;
}

// Where findfirst and findnext put what they find.
static inline void dossettransferarea(void *area)
{
    call(settransferarea, 0, 0, address(area));
}

// The first entry that matches `pattern`, of the files and those of `attributes`, in the transfer
// area; refused with nomorefiles or filenotfound where there is none.
static inline Answer dosfindfirst(const char *pattern, unsigned attributes)
{
    const Registers r = call(findfirst, 0, attributes, address(pattern));
    return answer(r, 0);
}

// The next entry of the search findfirst began; refused with nomorefiles after the last.
static inline Answer dosfindnext()
{
    return answer(call(findnext), 0);
}

[[noreturn]] static inline void dosexit(unsigned status)
{
    call({exitprogram, status});
    for (;;)
        ;
}

// Not one service: deletes a file, read-only or not, which DOS itself refuses to delete. False
// when it is still there.
static inline bool removefile(const char *path)
{
    const Answer found = dosattributes(path);
    if (found.refused)
        return found.value == filenotfound;
    if (found.value & readonly)
        dossetattributes(path, 0);
    return dosdelete(path);
}

#endif
