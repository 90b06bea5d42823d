// The character devices of the DOS the batch file runs in, beyond those known everywhere (DOS's
// own, DOSBox's, the common drivers'): DOS finds them in place of a file or folder of the same
// name, whatever its extension. One implementation per host: dos/hostdevices.cc gives those the
// running DOS has loaded; posix/hostdevices.cc none, as the host does not see the DOS.
#ifndef VELGARIN_HOSTDEVICES_H
#define VELGARIN_HOSTDEVICES_H

#include <cstddef>

#include VELGARIN_HOST_LIMITS // the host's limits: the build names its header

// A device's name: up to eight characters, as a device header holds it, and a terminator.
constexpr std::size_t maxdevicename = 8;
using DeviceName = char[maxdevicename + 1];

// Puts the devices' names into `names`, which has room for maxhostdevices, each in upper case and
// padded with zero bytes (its bytes are zero), and returns their number; or -1 where the host
// cannot tell them all (more than maxhostdevices).
int hostdevices(DeviceName *names);

#endif
