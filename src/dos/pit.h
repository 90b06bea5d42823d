// The PC's programmable interval timer, channel 0: the clock of the BIOS's tick, on every PC, in
// DOSBox and in qemu. It counts down at 1,193,182 Hz (838 ns a count) from 65536 and starts over,
// by two a step in mode 3, which the BIOS sets: two readings tell the time between, up to a wrap.
#ifndef VELGARIN_DOS_PIT_H
#define VELGARIN_DOS_PIT_H

// The ports.
constexpr unsigned pitchannel0 = 0x40; // the counter, low byte then high byte once latched
constexpr unsigned pitcontrol = 0x43;  // takes the commands
// The command that copies channel 0's count to where the next two reads of it find it.
constexpr unsigned char latchchannel0 = 0x00;

extern "C" {
// The count of channel 0 now.
unsigned pitcount();
}

// The counts from the reading `start` to the later `end`, of a counter that counts down and wraps
// from 0 to 65535: right as long as less than a wrap lies between them.
constexpr unsigned pitelapsed(unsigned start, unsigned end)
{
    return (start - end) & 0xFFFF;
}

#endif
