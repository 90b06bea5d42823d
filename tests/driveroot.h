// The harness of the whole-program tests: a temporary drive root of its own for each test, in
// which a real program runs with its standard streams, limits, environment and faults as a test
// asks, and what it printed and its exit status.
#ifndef VELGARIN_DRIVEROOT_H
#define VELGARIN_DRIVEROOT_H

#include <cstdlib>
#include <string>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "programcheck.h"

namespace programcheck {

struct Result {
    int status = -1;
    std::string out, err;
};

// Where standard output goes: to a file; closed; to a pipe whose reader went away; to a pipe the
// test reads (and that blocks the program until the test does); to the batch file itself, as
// `> velgarin.bat` or `>> velgarin.bat` would have it; all three standard streams closed; to the
// error stream's file, as `2>&1` has it.
enum class Stdout { file, closed, brokenpipe, pipe, batch, batchappend, allclosed, witherrors };

// How the drive root is given: in VELGARIN_ROOT, or as the working directory with the variable
// unset or empty.
enum class Root { variable, unset, empty };

struct Options {
    Stdout stdoutmode = Stdout::file;
    long long filesizelimit = -1; // RLIMIT_FSIZE for the run, -1 for none
    Root root = Root::variable;
    std::vector<std::string> faults = {}; // VELGARIN_FAULT_* settings for the fault library
    const char *program = VELGARIN_BINARY;
    int user = -1; // the user and group the program runs as, -1 for the test's own
};

// A run that was started and not yet waited for.
struct Child {
    pid_t pid = -1;
    int out = -1; // the read end of the console pipe, for Stdout::pipe
    Stdout stdoutmode = Stdout::file;
};

// A drive root of its own for each test, removed afterwards.
class DriveRoot : public ::testing::Test {
  protected:
    void SetUp() override
    {
        char name[] = "/tmp/velgarin-test-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        root = name;
        files = root + ".out";
        ASSERT_EQ(mkdir(files.c_str(), 0700), 0);
    }
    void TearDown() override
    {
        const std::string command =
            "chmod -R u+w '" + root + "' && rm -rf '" + root + "' '" + files + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }

    std::string at(const std::string &name) const { return root + "/" + name; }
    std::string batch() const { return readfile(at("velgarin.bat")); }

    Child start(const std::vector<std::string> &args, const Options &options = {})
    {
        const bool piped =
            options.stdoutmode == Stdout::brokenpipe || options.stdoutmode == Stdout::pipe;
        int pipefds[2] = {-1, -1};
        if (piped && pipe(pipefds) != 0)
            return {};
        const pid_t pid = fork();
        if (pid == 0)
            execprogram(args, options, pipefds);
        Child child{pid, -1, options.stdoutmode};
        if (piped) {
            close(pipefds[1]);
            if (options.stdoutmode == Stdout::pipe)
                child.out = pipefds[0];
            else
                close(pipefds[0]); // the reader goes away before the program writes anything
        }
        return child;
    }

    // In the forked child: the program with `args`, in the streams and surroundings `options`
    // ask for.
    [[noreturn]] void execprogram(const std::vector<std::string> &args, const Options &options,
                                  const int pipefds[2]) const
    {
        std::vector<char *> argv{const_cast<char *>(options.program)};
        for (const std::string &a : args)
            argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        setstreams(options, pipefds);
        setsurroundings(options);
        execv(argv[0], argv.data());
        _exit(127);
    }

    // In the forked child: standard input from /dev/null, the error stream to its file, standard
    // output as `options` ask, and no other descriptor open.
    void setstreams(const Options &options, const int pipefds[2]) const
    {
        const std::string outpath = files + "/stdout", errpath = files + "/stderr";
        const int in = open("/dev/null", O_RDONLY);
        const int err = open(errpath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(in, 0);
        dup2(err, 2);
        int out = -1;
        switch (options.stdoutmode) {
        case Stdout::file:
            out = open(outpath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            break;
        case Stdout::batch:
            out = open(at("velgarin.bat").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            break;
        case Stdout::batchappend:
            out = open(at("velgarin.bat").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
            break;
        case Stdout::brokenpipe:
        case Stdout::pipe:
            out = pipefds[1];
            close(pipefds[0]);
            break;
        case Stdout::witherrors:
            out = err;
            break;
        case Stdout::closed:
        case Stdout::allclosed:
            break;
        }
        if (out >= 0)
            dup2(out, 1);
        for (int fd = 3; fd < 64; ++fd)
            close(fd);
        if (options.stdoutmode == Stdout::closed)
            close(1);
        if (options.stdoutmode == Stdout::allclosed)
            for (int fd = 0; fd <= 2; ++fd)
                close(fd);
    }

    // In the forked child: the file size limit, the fault library, the drive root and the user
    // `options` ask for; a root or a user it cannot have ends the child.
    void setsurroundings(const Options &options) const
    {
        if (options.filesizelimit >= 0) {
            const rlim_t limit = static_cast<rlim_t>(options.filesizelimit);
            const rlimit rl{limit, limit};
            setrlimit(RLIMIT_FSIZE, &rl);
        }
        if (!options.faults.empty()) {
            setenv("LD_PRELOAD", VELGARIN_FAULTS, 1);
            // The sanitizers' runtime need not come first for the test's own library.
            setenv("ASAN_OPTIONS", "verify_asan_link_order=0", 1);
            for (const std::string &fault : options.faults)
                putenv(const_cast<char *>(fault.c_str()));
        }
        if (options.root == Root::variable) {
            setenv("VELGARIN_ROOT", root.c_str(), 1);
        } else {
            if (options.root == Root::unset)
                unsetenv("VELGARIN_ROOT");
            else
                setenv("VELGARIN_ROOT", "", 1);
            if (chdir(root.c_str()) != 0)
                _exit(120);
        }
        if (options.user >= 0 &&
            (setgroups(0, nullptr) != 0 || setgid(static_cast<gid_t>(options.user)) != 0 ||
             setuid(static_cast<uid_t>(options.user)) != 0))
            _exit(121);
    }

    Result finish(Child &child)
    {
        Result result;
        if (child.out >= 0) {
            char buffer[65536];
            for (ssize_t got; (got = read(child.out, buffer, sizeof buffer)) > 0;)
                result.out.append(buffer, static_cast<std::size_t>(got));
            close(child.out);
        }
        int wstatus = 0;
        if (child.pid < 0 || waitpid(child.pid, &wstatus, 0) != child.pid)
            return result;
        result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 1000 + WTERMSIG(wstatus);
        if (child.stdoutmode == Stdout::file)
            result.out = readfile(files + "/stdout");
        result.err = readfile(files + "/stderr");
        return result;
    }

    Result run(const std::vector<std::string> &args, const Options &options = {})
    {
        Child child = start(args, options);
        return finish(child);
    }

    std::string root, files;
};

} // namespace programcheck

#endif
