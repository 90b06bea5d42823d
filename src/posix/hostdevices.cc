// The batch file runs in a DOS this host does not see: it names no devices of its own, and the
// names checked are those known everywhere (dosname.cc).
#include "hostdevices.h"

int hostdevices(DeviceName *)
{
    return 0;
}
