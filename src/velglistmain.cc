/*
 * Hands the command line to listdrive once hoststart succeeds, and otherwise exits with 2.
 */
#include "hoststart.h"
#include "velglist.h"

int main(int argc, char **argv)
{
    if (!hoststart())
        return 2;
    return listdrive(argc, argv);
}
