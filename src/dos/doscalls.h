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

// The major version of DOS.
static inline unsigned dosversion()
{
    return call(getversion).ax & 0xFF;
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

// The position of the end of the file, which the handle is now at.
static inline Answer dosseekend(unsigned handle)
{
    const Registers r = call({seekfile, fromend}, handle);
    return answer(r, r.dx << 16 | r.ax);
}

// Where a seek put the handle, from the start of the file.
struct SeekAnswer {
    unsigned long position;
    bool refused;
};

// Moves the handle `distance` bytes from `origin` (fromstart, fromcurrent).
static inline SeekAnswer dosseek(unsigned handle, unsigned origin, unsigned long distance)
{
    const Registers r = call({seekfile, origin}, handle, static_cast<unsigned>(distance >> 16),
                             static_cast<unsigned>(distance & 0xFFFF));
    return {static_cast<unsigned long>(r.dx) << 16 | r.ax, r.carry};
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
