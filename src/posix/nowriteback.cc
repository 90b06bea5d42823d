#include "writeback.h"

// This host has no call that starts a write-back and returns: the flush before the rename does it.
bool startwriteback(int)
{
    return true;
}
