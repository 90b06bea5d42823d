// How the DOS programs call DOS: int 21h with the registers it reads and writes. Static, so that
// each file that calls DOS may fit the calls to its own uses, as the compiler does with a
// function of its own.
#ifndef VELGARIN_DOS_H
#define VELGARIN_DOS_H

#include "int21.h"

struct Registers {
    unsigned ax = 0, bx = 0, cx = 0, dx = 0, si = 0, di = 0;
    bool carry = false;
};

// Calls DOS. Every register it might touch is given to the compiler as changed, the upper halves
// of the 32-bit registers included: not every DOS is known to keep them.
static inline Registers dos(Registers r)
{
    bool carry;
    asm volatile("pushl %%ebp\n\t"
                 "int $0x21\n\t"
                 "popl %%ebp"
                 : "+a"(r.ax), "+b"(r.bx), "+c"(r.cx), "+d"(r.dx), "+S"(r.si), "+D"(r.di),
                   "=@ccc"(carry)
                 :
                 : "memory");
    r.ax &= 0xFFFF;
    r.bx &= 0xFFFF;
    r.cx &= 0xFFFF;
    r.dx &= 0xFFFF;
    r.carry = carry;
    return r;
}

// Where a string of ours is, for DS:DX: the program has one segment, so an offset is an address.
static inline unsigned address(const void *p)
{
    return static_cast<unsigned>(reinterpret_cast<unsigned long>(p));
}

// A service of int 21h, as AX holds it: the function, and what AL selects of it.
struct Service {
    constexpr Service(unsigned function, unsigned al = 0) : ax(function << 8 | al) {}
    unsigned ax;
};

static inline Registers call(Service service, unsigned bx = 0, unsigned cx = 0, unsigned dx = 0,
                             unsigned di = 0, unsigned si = 0)
{
    Registers r;
    r.ax = service.ax;
    r.bx = bx;
    r.cx = cx;
    r.dx = dx;
    r.si = si;
    r.di = di;
    return dos(r);
}

// A byte of another segment.
static inline unsigned char farbyte(unsigned segment, unsigned offset)
{
    unsigned char c;
    asm volatile("movw %w1, %%fs\n\t"
                 "movb %%fs:(%k2), %0"
                 : "=q"(c)
                 : "r"(segment), "r"(offset));
    return c;
}

// A word of another segment.
static inline unsigned farword(unsigned segment, unsigned offset)
{
    return farbyte(segment, offset) | farbyte(segment, offset + 1) << 8;
}

// What the program segment prefix holds, at offset 0 of the program's segment: the segment of the
// shell that started the program, which holds the shell's own prefix; the segment of the
// program's environment; and the command tail, its length, then its characters, ended by a CR.
constexpr unsigned parentat = 0x16, environmentat = 0x2C, tailat = 0x80;
// DOS's largest environment.
constexpr unsigned environmentsize = 0x8000;
extern "C" const unsigned char __psp[];

// A word of the program segment prefix.
static inline unsigned pspword(unsigned at)
{
    return __psp[at] | __psp[at + 1] << 8;
}

#endif
