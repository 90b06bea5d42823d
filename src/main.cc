#include "host.h"
#include "makebatch.h"

int main(int argc, char **argv)
{
    // Without the standard streams no file is opened: one of them would take its place.
    if (!hoststart())
        return 0;
    return hostexitstatus(makebatch(argc, argv));
}
