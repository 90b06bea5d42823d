// The same program written the plain way, one token at a time through fscanf and fprintf: the
// baseline the benchmark compares with. Reads ./velgarin.txt, writes ./velgarin.bat.
#include <cstdio>
#include <cstring>

#include "classicrules.h"
#include "stringrules.h"

int main(int argc, char **argv)
{
    static char token[buffersize], newarg[buffersize];
    static char placeholder[] = "ALLPATHS";
    std::FILE *source = std::fopen("velgarin.txt", "r");
    std::FILE *destination = source ? std::fopen("velgarin.bat", "w") : nullptr;
    if (!destination)
        return 254;
    while (std::fscanf(source, "%999s", token) == 1) {
        if (std::strcmp(token, "Directory") != 0 || std::fscanf(source, "%999s", token) != 1)
            continue;
        for (int i = 1; i < argc; ++i) {
            if (!changestr(argv[i], placeholder, token, newarg, buffersize))
                continue;
            slashcheck(newarg);
            std::fprintf(destination, "%s ", newarg);
            std::fprintf(stdout, "%s ", newarg);
        }
        std::fprintf(destination, "\r\n");
        std::fprintf(stdout, "\n");
    }
    return std::fclose(destination) == 0 && std::fclose(source) == 0 ? 2 : 1;
}
