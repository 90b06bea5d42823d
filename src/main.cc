#include "hoststart.h"
#include "makebatch.h"

int main(int argc, char **argv)
{
    // Without the standard streams no file is opened: one of them would take its place.
    if (!hoststart())
        return refused;
    // Both hosts keep the low 8 bits of main's result as the exit status (ERRORLEVEL): -2 is 254.
    return makebatchfile(argc, argv);
}
