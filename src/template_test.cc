// The prepared template against changestr and slashcheck called per argument, on random
// templates and paths.
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "classicrules.h"
#include "recordpath.h"
#include "stringrules.h"
#include "template.h"
#include "test.h"

namespace {

std::string plainline(const std::vector<std::string> &args, const std::string &path,
                      int &overlongargument)
{
    std::string line;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string subject = args[i];
        char target[] = "ALLPATHS";
        char out[buffersize];
        if (!changestr(subject.data(), target, path.c_str(), out, sizeof out)) {
            overlongargument = static_cast<int>(i + 1);
            return "";
        }
        slashcheck(out);
        line += out;
        line += ' ';
    }
    overlongargument = 0;
    return line;
}

// Holds the prepared template to plainline() for random templates and paths made of the pieces.
void holdtoplainline(unsigned seed, const std::vector<std::string> &argpieces,
                     const std::vector<std::string> &pathpieces)
{
    std::mt19937 random(seed);
    static Template command; // too big for a stack frame of its own in every round
    for (int round = 0; round < 20000; ++round) {
        std::vector<std::string> args(std::uniform_int_distribution<int>(0, 4)(random));
        for (std::string &a : args)
            a = randomtext(random, argpieces, 5);
        std::vector<std::string> argv = {"velgarin"};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<char *> pointers;
        for (std::string &a : argv)
            pointers.push_back(a.data());
        ASSERT_TRUE(command.prepare(static_cast<int>(pointers.size()), pointers.data()));
        for (int p = 0; p < 4; ++p) {
            std::string path = randomtext(random, pathpieces, 6).substr(0, maxtoken);
            // As a kept path: no two backslashes in a row, and never empty.
            for (std::size_t at; (at = path.find("\\\\")) != std::string::npos;)
                path.erase(at, 1);
            if (path.empty())
                continue;
            int expectedoverlong = 0;
            const std::string expected = plainline(args, path, expectedoverlong);
            std::vector<char> line(command.longestline(path.size()));
            const Template::Line built =
                command.build(RecordPath{nullptr, nullptr, path.c_str(), path.size()}, line.data());
            ASSERT_EQ(built.overlongargument, expectedoverlong) << "round " << round;
            if (!expectedoverlong) {
                ASSERT_LE(built.length, command.longestline(path.size()));
                ASSERT_EQ(std::string(line.data(), built.length), expected)
                    << "round " << round << ", path " << path;
            }
        }
    }
}

TEST(Differential, TemplateBuildsWhatChangestrAndSlashcheckBuild)
{
    const std::vector<std::string> argpieces = {
        "ALLPATHS", "allpaths", "AllPaths", "\\", "\\\\", "\\*.BAK",
        "del",      "%%f",      "x",        "\n", ":",    std::string(400, 'q'),
    };
    const std::vector<std::string> pathpieces = {
        "C:", "\\", "\\\\", "DOS", "a", "%", "Directory", "ALLPATHS", std::string(300, 'p'),
    };
    holdtoplainline(1222, argpieces, pathpieces);
}

// A word may hold spaces: a pair of backslashes still never spans two arguments.
TEST(Differential, TemplateWithSpacesInWordsBuildsWhatChangestrAndSlashcheckBuild)
{
    holdtoplainline(2401, {"ALLPATHS", "\\", "\\\\", " ", "\\ \\", "x"}, {"C:", "\\", "DOS", " "});
}

} // namespace
