// Writes a deterministic listing of about N megabytes to standard output, in the form a verbose
// DOS disk check prints: header lines, then a "Directory" line per directory followed by one line
// per file in it, with 8.3 upper-case names (none a device's), then the summary.
// Usage: mklisting MEGABYTES [dense|wide]
// The usual shape has 0 to 31 files a directory and trees four levels deep; the dense one, a disk
// of many small directories, 0 to 12 files and five levels (paths up to 48 characters); the wide
// one, a disk of few large folders, 0 to 63 files and two levels (paths up to 21 characters).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::uint64_t state = 0x9E3779B97F4A7C15u;

std::uint64_t next()
{
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
}

// A name of up to `most` characters that is not a DOS device's: velgarin leaves a path through
// CON or NUL out.
std::string name(int most)
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_";
    static const char *const devices[] = {"CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2",
                                          "COM3", "COM4", "LPT1", "LPT2", "LPT3"};
    for (;;) {
        std::string s;
        const int length = 1 + static_cast<int>(next() % static_cast<std::uint64_t>(most));
        for (int i = 0; i < length; ++i)
            s += letters[next() % (sizeof letters - 1)];
        bool device = false;
        for (const char *d : devices)
            device = device || s == d;
        if (!device)
            return s;
    }
}

} // namespace

int main(int argc, char **argv)
{
    const double megabytes = argc > 1 ? std::atof(argv[1]) : 10;
    const std::string shape = argc > 2 ? argv[2] : "usual";
    const bool dense = shape == "dense", wide = shape == "wide";
    if (!dense && !wide && shape != "usual") {
        std::fprintf(stderr, "usage: mklisting MEGABYTES [dense|wide]\n");
        return 2;
    }
    const std::uint64_t filechoices = dense ? 13 : wide ? 64 : 32;
    // The root and this many levels, less one.
    const std::size_t deepest = dense ? 6 : wide ? 3 : 5;
    const std::uint64_t descend = dense ? 6 : 4; // in eight: most dense directories lie deep
    const std::uint64_t limit = static_cast<std::uint64_t>(megabytes * 1024 * 1024);
    std::uint64_t size = 0;
    std::string out;
    auto line = [&](const std::string &text) {
        out += text;
        out += "\r\n";
        if (out.size() >= (1 << 16)) {
            std::fwrite(out.data(), 1, out.size(), stdout);
            size += out.size();
            out.clear();
        }
    };
    line("Volume BENCHDISK   created 06-01-1995 10:00a");
    line("Volume Serial Number is 2B1C-0A3F");
    std::vector<std::string> stack{"C:"};
    std::uint64_t directories = 0, files = 0;
    while (size + out.size() < limit) {
        const std::string path = stack.size() == 1 ? "C:\\" : stack.back();
        line("Directory " + path);
        ++directories;
        const int count = static_cast<int>(next() % filechoices);
        for (int i = 0; i < count; ++i, ++files) {
            const std::string prefix = stack.size() == 1 ? "C:\\" : stack.back() + "\\";
            std::string file = name(8);
            if (next() % 4)
                file += "." + name(3);
            line("      " + prefix + file);
        }
        // Walk a tree of a few levels.
        const std::uint64_t step = next() % 8;
        if (stack.size() < deepest && step < descend)
            stack.push_back(stack.back() + "\\" + name(8));
        else if (stack.size() > 2 && step == 7)
            stack.pop_back();
        else if (stack.size() > 1)
            stack.back() = stack[stack.size() - 2] + "\\" + name(8);
        else
            stack.push_back("C:\\" + name(8));
    }
    line("");
    line("  " + std::to_string(directories) + " directories, " + std::to_string(files) +
         " user files");
    std::fwrite(out.data(), 1, out.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
