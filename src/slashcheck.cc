#include <cstring>

#include "classicrules.h"
#include "stringrules.h"

void slashcheck(char *string)
{
    string[collapsepairs(string, std::strlen(string))] = '\0';
}
