// The timer's count, for the choice of memchr's search in libc.cc.
#include "pit.h"

namespace {

void outbyte(unsigned port, unsigned char value)
{
    asm volatile("outb %0, %w1" : : "a"(value), "Nd"(port));
}

unsigned char inbyte(unsigned port)
{
    unsigned char value;
    asm volatile("inb %w1, %0" : "=a"(value) : "Nd"(port));
    return value;
}

} // namespace

// With interrupts held off, so that no handler's own latch or read of the timer comes between the
// latch and the two reads, which would take the bytes of different counts.
unsigned pitcount()
{
    unsigned long flags;
    asm volatile("pushfl\n\t"
                 "cli\n\t"
                 "popl %0"
                 : "=r"(flags)
                 :
                 : "memory");
    outbyte(pitcontrol, latchchannel0);
    const unsigned low = inbyte(pitchannel0);
    const unsigned high = inbyte(pitchannel0);
    asm volatile("pushl %0\n\t"
                 "popfl"
                 :
                 : "r"(flags)
                 : "memory", "cc");
    return high << 8 | low;
}
