#include "host.h"
#include "velgarin.h"

int main(int argc, char **argv)
{
    hoststart();
    return hostexitstatus(makebatch(argc, argv));
}
