// How the DOS programs call DOS: int 21h with the registers it reads and writes. Static, so that
// each file that calls DOS may fit the calls to its own uses, as the compiler does with a
// function of its own.
#ifndef VELGARIN_DOS_H
#define VELGARIN_DOS_H

#include "int21.h"

struct Registers {
    unsigned ax = 0, bx = 0, cx = 0, dx = 0, di = 0;
    bool carry = false;
};

// Calls DOS. Every register it might touch is given to the compiler as changed, the upper halves
// of the 32-bit registers included: not every DOS is known to keep them.
static inline Registers dos(Registers r)
{
    unsigned carry;
    asm volatile("pushl %%ebp\n\t"
                 "int $0x21\n\t"
                 "popl %%ebp\n\t"
                 "sbbl %%esi, %%esi"
                 : "+a"(r.ax), "+b"(r.bx), "+c"(r.cx), "+d"(r.dx), "+D"(r.di), "=S"(carry)
                 :
                 : "memory", "cc");
    r.ax &= 0xFFFF;
    r.bx &= 0xFFFF;
    r.cx &= 0xFFFF;
    r.dx &= 0xFFFF;
    r.carry = carry != 0;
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
                             unsigned di = 0)
{
    Registers r;
    r.ax = service.ax;
    r.bx = bx;
    r.cx = cx;
    r.dx = dx;
    r.di = di;
    return dos(r);
}

#endif
