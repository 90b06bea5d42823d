// Runs velgarin.com in DOS itself (DOSBox, headless, with a 386 that refuses later instructions):
// the golden cases that a DOS command line can express, the open failures, /? and a listing of
// megabytes, each compared with what the host's build gives, the batch file's fate on full disks,
// FAT images and files the host keeps read-only, and commands longer than a command tail holds.
// Each case has a drive of its own; the console goes to a file, ERRORLEVEL is written down by the
// batch file that runs the cases.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "programcheck.h"

namespace {

using namespace programcheck;

enum class Drive {
    folder, // a host folder, mounted as it is
    floppy, // a 1.44 MB FAT image made of the folder's files, as DOS itself keeps them
    tmpfs,  // a host folder on a small file system of its own, which can be filled
};

struct Case {
    std::string name;
    std::string listing; // no listing at all when `nolisting`
    std::vector<std::string> args;
    std::function<void(const std::string &)> prepare = nullptr; // given the drive's folder
    bool nolisting = false;
    Drive drive = Drive::folder;
    long room = -1; // on a floppy or a tmpfs: bytes left free, the rest filled before the run
    std::string attrib = ""; // on a floppy: attributes given, as mattrib's words ("+r ::/NAME")
    bool childshell = false; // started through COMMAND /C, which hands on no ERRORLEVEL in DOSBox
    bool screen = false;     // the screen is cleared before the run and read after it
};

struct Outcome {
    std::string bat, out;
    bool hasbat = false;
    int status = -1;
    std::string attributes; // on a floppy: VELGARIN.BAT's attribute letters, as mattrib shows them
    std::string drive;      // the drive's folder, with the files as the run left them
    std::string screen;     // with Case::screen: the screen's text lines, what the error stream
                            // showed, without the spaces at their ends
};

// SCREEN.COM: writes the 4000 bytes of the text screen (character, colour, ...) to standard
// output. mov ax,0B800h; push ds; mov ds,ax; mov ah,40h; mov bx,1; mov cx,4000; xor dx,dx;
// int 21h; pop ds; mov ax,4C00h; int 21h.
const std::string screencom = "\xB8\x00\xB8\x1E\x8E\xD8\xB4\x40\xBB\x01\x00\xB9\xA0\x0F"
                              "\x31\xD2\xCD\x21\x1F\xB8\x00\x4C\xCD\x21"s;

// The text of a screen that SCREEN.COM wrote: 25 lines of 80 characters, each without the spaces
// at its end, and no empty lines at the end.
std::string screentext(const std::string &dump)
{
    std::string text;
    for (std::size_t row = 0; row < 25 && row * 160 < dump.size(); ++row) {
        std::string line;
        for (std::size_t column = 0; column < 80 && row * 160 + column * 2 < dump.size(); ++column)
            line += dump[row * 160 + column * 2];
        line.erase(line.find_last_not_of(' ') + 1);
        text += line + "\n";
    }
    text.erase(text.find_last_not_of('\n') + 1);
    return text;
}

// A case and the checks its outcome must pass.
struct CheckedCase {
    Case given;
    std::function<void(const Outcome &)> check;
};

// Runs a shell command; its standard output.
std::string capture(const std::string &command)
{
    std::string out;
    if (FILE *pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

bool shell(const std::string &command)
{
    return std::system(command.c_str()) == 0;
}

// The shell for the FAT tools, which Debian keeps in sbin, and mtools, which need not know the
// image's kind.
const std::string fattools = "export PATH=\"$PATH:/usr/sbin:/sbin\" MTOOLS_SKIP_CHECK=1; ";

bool fat(const std::string &command)
{
    return shell(fattools + command);
}

bool hasfattools()
{
    return fat("for t in mkfs.fat fsck.fat mcopy mdir mattrib; do command -v $t >/dev/null || "
               "exit 1; done");
}

long freebytes(const std::string &folder)
{
    struct statvfs fs;
    return statvfs(folder.c_str(), &fs) == 0 ? static_cast<long>(fs.f_bavail * fs.f_frsize) : -1;
}

// The letters mattrib gives a file of a floppy, "" for none or no such file.
std::string floppyattributes(const std::string &image, const std::string &name)
{
    const std::string line =
        capture(fattools + "mattrib -i '" + image + "' ::/" + name + " 2>/dev/null");
    std::string letters;
    for (char c : line.substr(0, line.find("::/")))
        if (c != ' ')
            letters += c;
    return letters;
}

// The words as a line of a DOS batch file gives them to the program: % doubled for the batch
// file, words with a space quoted. Empty when DOS cannot pass them: a quote, a line feed or a
// redirection in a word, an empty word, or more than the `most` characters of a command tail.
std::string dosline(const std::vector<std::string> &args, std::size_t most = 126)
{
    std::string line, tail;
    for (const std::string &a : args) {
        if (a.empty() || a.find_first_of("\"\n<>|") != std::string::npos)
            return "";
        const bool quote = a.find_first_of(" \t") != std::string::npos;
        std::string word = quote ? "\"" + a + "\"" : a;
        tail += " " + word;
        for (std::size_t at = 0; (at = word.find('%', at)) != std::string::npos; at += 2)
            word.insert(at, "%");
        line += " " + word;
    }
    return tail.size() > most ? "" : line;
}

// The lines of RUN.BAT that run the case `k` on the drive `letter` and write down what it did in
// C:\OUT.
std::string runlines(const Case &k, char letter)
{
    const std::string out = "C:\\OUT\\" + std::string(1, letter);
    // Words DOS cannot pass were left out before: here a command may be longer than a tail
    // holds, to see what the program makes of it.
    std::string lines = std::string(1, letter) + ":\r\n" + (k.screen ? "CLS\r\n" : "") +
                        (k.childshell ? "COMMAND /C " : "") + "C:\\VELGARIN.COM" +
                        dosline(k.args, std::string::npos) + " > " + out + ".OUT\r\n";
    // One file for each status that holds: DOSBox opens the file of a redirection even where the
    // IF does not hold, and "ECHO 2 >" would redirect handle 2.
    for (const char *status : {"0", "1", "2", "254"})
        lines += "IF ERRORLEVEL " + std::string(status) + " ECHO S > " + out + status + ".ST\r\n";
    if (k.screen)
        lines += "C:\\SCREEN.COM > " + out + ".SCR\r\n";
    return lines;
}

bool hasdosbox()
{
    return std::system("command -v dosbox >/dev/null 2>&1") == 0;
}

class Dos : public ::testing::Test {
  protected:
    void SetUp() override
    {
        struct stat st;
        if (stat(VELGARIN_COM, &st) != 0)
            GTEST_SKIP() << "velgarin.com was not built";
        if (!hasdosbox())
            GTEST_SKIP() << "dosbox is not installed";
        char name[] = "/tmp/velgarin-dos-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        work = name;
    }
    void TearDown() override
    {
        for (const std::string &m : mounted)
            EXPECT_TRUE(shell("umount '" + m + "'")) << m;
        if (!work.empty()) {
            EXPECT_EQ(std::system(("rm -rf '" + work + "'").c_str()), 0);
        }
    }

    // Makes `drive`.img of the files in the folder `drive`, with the attributes `attrib` and
    // `room` bytes free; false when it cannot.
    bool makefloppy(const std::string &drive, const std::string &attrib, long room)
    {
        const std::string image = "'" + drive + ".img'";
        if (!fat("mkfs.fat -C " + image + " 1440 >/dev/null && mcopy -i " + image + " '" + drive +
                 "'/* ::/") ||
            (!attrib.empty() && !fat("mattrib -i " + image + " " + attrib)))
            return false;
        if (room < 0)
            return true;
        std::string free = capture(fattools + "mdir -i " + image + " ::/ | grep 'bytes free'");
        free.erase(std::remove_if(free.begin(), free.end(), [](char c) { return !isdigit(c); }),
                   free.end());
        const std::string filler = work + "/FILL.DAT";
        writefile(filler, std::string(std::stol("0" + free) - room, '\0'));
        return fat("mcopy -i " + image + " '" + filler + "' ::/ && rm '" + filler + "'");
    }

    // Mounts a small tmpfs on the folder `drive`; false when it cannot (only root may).
    bool maketmpfs(const std::string &drive)
    {
        if (!shell("mount -t tmpfs -o size=256k,mode=0755 tmpfs '" + drive + "' 2>/dev/null"))
            return false;
        mounted.push_back(drive);
        return true;
    }

    // Fills the tmpfs `drive` up to `room` bytes free.
    void fill(const std::string &drive, long room)
    {
        writefile(drive + "/FILL.DAT", std::string(freebytes(drive) - room, '\0'));
        EXPECT_EQ(freebytes(drive), room) << drive;
    }

    // Runs the cases in DOSBox, up to 22 a session (drives D: to Y:); velgarin.com is on C:. As a
    // plain user, DOSBox runs as one who cannot override a file's permissions. Nothing is run, and
    // `skipped` says why, when a drive cannot be made.
    std::vector<Outcome> run(const std::vector<Case> &cases, bool plainuser = false,
                             const std::string &cmdline = "")
    {
        std::vector<Outcome> outcomes;
        for (std::size_t first = 0; first < cases.size(); first += 22) {
            const std::size_t count = std::min<std::size_t>(22, cases.size() - first);
            const std::string c = work + "/c";
            EXPECT_EQ(std::system(("rm -rf '" + work + "'/* && mkdir -p '" + c + "/OUT'").c_str()),
                      0);
            writefile(c + "/VELGARIN.COM", readfile(VELGARIN_COM));
            writefile(c + "/SCREEN.COM", screencom);
            std::string batch = "@ECHO OFF\r\n", mounts;
            for (std::size_t i = 0; i < count; ++i) {
                const char letter = static_cast<char>('D' + i);
                if (!makedrive(cases[first + i], letter, mounts))
                    return {};
                batch += runlines(cases[first + i], letter);
            }
            writefile(c + "/RUN.BAT", batch);
            rundosbox(mounts, plainuser, cmdline);
            for (std::size_t i = 0; i < count; ++i)
                outcomes.push_back(outcome(cases[first + i], static_cast<char>('D' + i)));
            for (; !mounted.empty(); mounted.pop_back())
                EXPECT_TRUE(shell("umount '" + mounted.back() + "'"));
        }
        return outcomes;
    }

    // Makes the drive `letter` of the case `k` and adds its mount to `mounts`; false, with
    // `skipped` saying why, when it cannot be made.
    bool makedrive(const Case &k, char letter, std::string &mounts)
    {
        const std::string drive = work + "/" + letter;
        mkdir(drive.c_str(), 0755);
        if (k.drive == Drive::tmpfs && !maketmpfs(drive)) {
            skipped = "a tmpfs cannot be mounted here (only root may)";
            return false;
        }
        if (!k.nolisting)
            writefile(drive + "/VELGARIN.TXT", k.listing);
        if (k.prepare)
            k.prepare(drive);
        if (k.drive == Drive::tmpfs && k.room >= 0)
            fill(drive, k.room);
        if (k.drive == Drive::floppy) {
            EXPECT_TRUE(makefloppy(drive, k.attrib, k.room)) << k.name;
            mounts += "IMGMOUNT " + std::string(1, letter) + " \"" + drive + ".img\" -t floppy\n";
        } else {
            mounts += "MOUNT " + std::string(1, letter) + " \"" + drive + "\"\n";
        }
        return true;
    }

    // Runs C:\RUN.BAT in DOSBox, with the drives `mounts` makes and CMDLINE set to `cmdline`
    // unless it is empty.
    void rundosbox(const std::string &mounts, bool plainuser, const std::string &cmdline)
    {
        writefile(work + "/dosbox.conf",
                  "[sdl]\noutput=surface\n"
                  "[cpu]\ncore=normal\ncputype=386_slow\ncycles=max\n"
                  "[mixer]\nnosound=true\n[speaker]\npcspeaker=false\n"
                  "[dos]\nkeyboardlayout=none\n"
                  "[autoexec]\nMOUNT C \"" +
                      work + "/c\"\n" + mounts +
                      (cmdline.empty() ? "" : "SET CMDLINE=" + cmdline + "\n") +
                      "C:\nCOMMAND /C RUN.BAT\nEXIT\n");
        // Root may write any host file: the plain user is nobody, and owns the drives.
        const bool asnobody = plainuser && geteuid() == 0;
        if (asnobody) {
            EXPECT_TRUE(shell("chown -R 65534:65534 '" + work + "'"));
        }
        const std::string command =
            "cd '" + work + "' && HOME='" + work +
            "' SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 300 " +
            (asnobody ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "") +
            "dosbox -conf dosbox.conf -exit </dev/null >dosbox.log 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << readfile(work + "/dosbox.log");
    }

    // What the run of the case `k` on the drive `letter` left.
    Outcome outcome(const Case &k, char letter)
    {
        const std::string drive = work + "/" + letter, out = work + "/c/OUT/" + letter;
        Outcome o;
        o.drive = drive;
        if (k.drive == Drive::floppy) {
            // The image must be whole, and its files are looked at on the host.
            const std::string image = drive + ".img";
            EXPECT_TRUE(fat("fsck.fat -n '" + image + "' >/dev/null"))
                << k.name << ": the FAT image is damaged";
            o.attributes = floppyattributes(image, "VELGARIN.BAT");
            EXPECT_TRUE(fat("rm -rf '" + drive + "' && mkdir '" + drive + "' && mcopy -s -i '" +
                            image + "' '::/*' '" + drive + "'"));
        }
        o.hasbat = exists(drive + "/VELGARIN.BAT");
        o.bat = readfile(drive + "/VELGARIN.BAT");
        o.out = readfile(out + ".OUT");
        o.screen = screentext(readfile(out + ".SCR"));
        for (int status : {0, 1, 2, 254})
            if (!readfile(out + std::to_string(status) + ".ST").empty())
                o.status = status;
        return o;
    }

    // Runs the cases as run() does and holds each outcome to its case's checks; checks nothing
    // when run() ran nothing.
    void runandcheck(const std::vector<CheckedCase> &cases, bool plainuser = false,
                     const std::string &cmdline = "")
    {
        std::vector<Case> given;
        for (const CheckedCase &c : cases)
            given.push_back(c.given);
        const std::vector<Outcome> outcomes = run(given, plainuser, cmdline);
        if (!skipped.empty())
            return;
        ASSERT_EQ(outcomes.size(), cases.size());
        for (std::size_t i = 0; i < cases.size(); ++i) {
            SCOPED_TRACE(cases[i].given.name);
            cases[i].check(outcomes[i]);
        }
    }

    std::string work;
    std::vector<std::string> mounted; // tmpfs drives, unmounted when the session is done
    std::string skipped;              // why run() ran nothing
};

// The console's line ends in DOS.
std::string withcrlf(const std::string &text)
{
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

TEST(DosLine, QuotesAndDoublesAsABatchFileNeeds)
{
    EXPECT_EQ(dosline({"del", "ALLPATHS\\*.BAK"}), " del ALLPATHS\\*.BAK");
    EXPECT_EQ(dosline({"for %%f in (x) do y"}), " \"for %%%%f in (x) do y\"");
    EXPECT_EQ(dosline({"a\"b"}), "");
    EXPECT_EQ(dosline({std::string(130, 'x')}), "");
}

TEST_F(Dos, GoldenCasesGiveTheSameBytesAsOnTheHost)
{
    std::vector<CheckedCase> cases;
    for (const Golden &g : goldencases()) {
        if (!g.args.empty() && dosline(g.args).empty())
            continue;
        cases.push_back({{g.name, g.listing, g.args}, [g](const Outcome &o) {
                             EXPECT_EQ(o.bat, g.bat);
                             EXPECT_EQ(o.out, withcrlf(g.out));
                             EXPECT_EQ(o.status, g.status);
                         }});
    }
    ASSERT_GE(cases.size(), 20u) << "most golden cases must run in DOS too";
    runandcheck(cases);
}

TEST_F(Dos, OpenFailuresHelpAndALongListing)
{
    // Some 4 MB of listing: a thousand of the DOS build's reads, and more of its writes.
    constexpr int records = 100000;
    runandcheck({
        {{"no listing",
          "",
          {"del", "ALLPATHS"},
          [](const std::string &d) { writefile(d + "/VELGARIN.BAT", "OLD\r\n"); },
          true},
         [](const Outcome &o) {
             EXPECT_EQ(o.out, "Error: Cannot open source \\velgarin.txt!\r\n");
             EXPECT_EQ(o.status, 254);
             EXPECT_EQ(o.bat, "OLD\r\n") << "the batch file is left alone";
         }},
        {{"a folder in the batch file's place",
          "Directory C:\\\r\n",
          {"cd", "ALLPATHS"},
          [](const std::string &d) { mkdir((d + "/VELGARIN.BAT").c_str(), 0755); }},
         [](const Outcome &o) {
             EXPECT_EQ(o.out, "Error: Cannot open destination \\velgarin.bat!\r\n");
             EXPECT_EQ(o.status, 254);
         }},
        {{"an option",
          "Directory C:\\\r\n",
          {"/S", "DEL", "ALLPATHS"},
          [](const std::string &d) { writefile(d + "/VELGARIN.BAT", "OLD\r\n"); }},
         [](const Outcome &o) {
             EXPECT_EQ(o.out, "");
             EXPECT_EQ(o.status, 1);
             EXPECT_EQ(o.bat, "OLD\r\n") << "the batch file is left alone";
         }},
        {{"/?", "Directory C:\\\r\n", {"/?"}},
         [](const Outcome &o) {
             EXPECT_EQ(o.out.substr(0, 28), "Usage: VELGARIN.COM WORD...\r");
             EXPECT_EQ(o.status, 0);
             EXPECT_FALSE(o.hasbat);
         }},
        {{"a long listing", manyrecords(records), {"del", "ALLPATHS\\*.BAK"}},
         [](const Outcome &o) {
             EXPECT_EQ(o.status, 2);
             EXPECT_TRUE(o.bat == expectedlines(records))
                 << "the long listing's batch file differs";
             EXPECT_TRUE(o.out == withcrlf(withoutcr(expectedlines(records))));
         }},
        {{"a stale temporary file",
          "Directory C:\\DOS\r\n",
          {"cd", "ALLPATHS"},
          [](const std::string &d) { writefile(d + "/VELGARIN.TMP", "STALE AND LONGER\r\n"); }},
         [](const Outcome &o) {
             EXPECT_EQ(o.status, 2);
             EXPECT_EQ(o.bat, "CD C:\\DOS \r\n");
             EXPECT_FALSE(exists(o.drive + "/VELGARIN.TMP"));
         }},
    });
}

// In the drive's root, where VELGARIN names the batch file after a run, a note says what to type
// for the batch file and for the program; the root's own VELGARIN.COM or VELGARIN.EXE is what a
// shell runs there before the batch file. No note follows a run that wrote no batch file, such as
// a bare call, which touches nothing.
TEST_F(Dos, TheNoteAfterARunInTheRootIsTrueAndComesOnlyAfterABatchFile)
{
    const auto program = [](const char *name) {
        return [name](const std::string &d) { writefile(d + "/" + name, "\xC3"); };
    };
    const auto old = [](const std::string &d) { writefile(d + "/VELGARIN.BAT", "OLD\r\n"); };
    const auto noted = [](const std::string &note) {
        return [note](const Outcome &o) {
            EXPECT_EQ(o.status, 2);
            EXPECT_EQ(o.bat, "CD C:\\DOS \r\n");
            EXPECT_EQ(o.screen, note);
        };
    };
    const auto untouched = [](int status, const std::string &screen) {
        return [status, screen](const Outcome &o) {
            EXPECT_EQ(o.status, status);
            EXPECT_EQ(o.bat, "OLD\r\n");
            EXPECT_EQ(o.out.find("Note:"), std::string::npos) << o.out;
            EXPECT_EQ(o.screen.find("Note:"), std::string::npos) << o.screen;
            EXPECT_EQ(o.screen.substr(0, screen.size()), screen);
        };
    };
    const std::string listing = "Directory C:\\DOS\r\n";
    const std::vector<std::string> cd = {"cd", "ALLPATHS"};
    Case plain{"a run that wrote the batch file", listing, cd};
    Case withcom{"the root's own VELGARIN.COM", listing, cd, program("VELGARIN.COM")};
    Case withexe{"the root's own VELGARIN.EXE", listing, cd, program("VELGARIN.EXE")};
    Case bare{"no words", listing, {}, old};
    Case option{"a refused option", listing, {"-h"}, old};
    Case missing{"no listing", "", cd, old, true};
    for (Case *c : {&plain, &withcom, &withexe, &bare, &option, &missing})
        c->screen = true;
    runandcheck({
        {plain, noted("Note: Here VELGARIN now runs \\VELGARIN.BAT; C:\\VELGARIN.COM runs the "
                      "program.")},
        {withcom, noted("Note: Here VELGARIN runs \\VELGARIN.COM; VELGARIN.BAT runs the batch "
                        "file.")},
        {withexe, noted("Note: Here VELGARIN runs \\VELGARIN.EXE; VELGARIN.BAT runs the batch "
                        "file.")},
        {bare, untouched(1, "Error: No words: give the command that every line runs!\n"
                            "Usage: VELGARIN.COM WORD...\n")},
        {option, untouched(1, "Error: -h is not a command, and velgarin has no options!\n"
                              "Usage: VELGARIN.COM WORD...\n")},
        {missing, untouched(254, "")},
    });
}

// A batch file as a failure shows it: its size and its end.
std::string brief(const std::string &bat)
{
    return std::to_string(bat.size()) + " bytes ending \"" +
           bat.substr(bat.size() - std::min<std::size_t>(bat.size(), 24)) + "\"";
}

// A batch file of some 6 KB on a drive with 4 KB free, and one of a few lines on a full one.
const std::string biglisting = manyrecords(300), smalllisting = manyrecords(10);
const std::vector<std::string> del = {"del", "ALLPATHS\\*.BAK"};

void oldbatchfile(const std::string &d)
{
    writefile(d + "/VELGARIN.BAT", "OLD\r\n");
}

void staletemporaryfile(const std::string &d)
{
    writefile(d + "/VELGARIN.TMP", "STALE AND LONGER\r\n");
}

// DOSBox's FAT driver reports a full disk as a short write. It sets no attributes (its call that
// sets them only looks the file up) and deletes a read-only file, and a file created over an old
// one keeps the old one's attributes and clusters.
TEST_F(Dos, OnAFatImageAFullDiskOrAStaleFileLeavesTheBatchFileSound)
{
    if (!hasfattools())
        GTEST_SKIP() << "mtools or dosfstools are not installed";
    // No new batch file is made, and the console has every line.
    const auto full = [](const Outcome &o) {
        EXPECT_EQ(o.status, 1);
        EXPECT_TRUE(o.out == withcrlf(withoutcr(expectedlines(300))));
        EXPECT_FALSE(exists(o.drive + "/VELGARIN.TMP"));
    };
    runandcheck({
        {{"full, with an old batch file", biglisting, del, oldbatchfile, false, Drive::floppy,
          4096},
         [&](const Outcome &o) {
             full(o);
             EXPECT_TRUE(o.bat == "OLD\r\n") << "the old batch file is now " << brief(o.bat);
         }},
        {{"full, without one", biglisting, del, nullptr, false, Drive::floppy, 4096},
         [&](const Outcome &o) {
             full(o);
             EXPECT_FALSE(o.hasbat) << "a batch file appeared: " << brief(o.bat);
         }},
        {{"a stale read-only, hidden system temporary file",
          "Directory C:\\DOS\r\n",
          {"cd", "ALLPATHS"},
          staletemporaryfile,
          false,
          Drive::floppy,
          -1,
          "+r +h +s ::/VELGARIN.TMP"},
         [](const Outcome &o) {
             EXPECT_EQ(o.status, 2);
             EXPECT_EQ(o.bat, "CD C:\\DOS \r\n");
             EXPECT_EQ(o.attributes.find_first_of("RHS"), std::string::npos)
                 << "the batch file took over the stale file's attributes " << o.attributes;
             EXPECT_FALSE(exists(o.drive + "/VELGARIN.TMP"));
         }},
        {{"a batch file with the read-only attribute",
          "Directory C:\\DOS\r\n",
          {"cd", "ALLPATHS"},
          oldbatchfile,
          false,
          Drive::floppy,
          -1,
          "+r ::/VELGARIN.BAT"},
         [](const Outcome &o) {
             EXPECT_EQ(o.status, 254);
             EXPECT_EQ(o.out, "Error: Cannot open destination \\velgarin.bat!\r\n");
             EXPECT_EQ(o.bat, "OLD\r\n");
             EXPECT_NE(o.attributes.find('R'), std::string::npos);
         }},
    });
}

// On a folder drive DOSBox writes through a buffer of the host's C library: a full host disk is
// reported as a short write only where a write sends the buffer out, and not at all for what is
// left in the buffer at the close.
TEST_F(Dos, OnAFullHostFolderTheOldBatchFileStays)
{
    // The run fails, and the batch file is as it was before, or still missing.
    const auto unchanged = [](bool old) {
        return [old](const Outcome &o) {
            EXPECT_EQ(o.status, 1);
            EXPECT_EQ(o.hasbat, old);
            EXPECT_TRUE(o.bat == (o.hasbat ? "OLD\r\n" : ""))
                << "the batch file is " << brief(o.bat);
        };
    };
    runandcheck({
        {{"4 KB free, a longer batch file", biglisting, del, oldbatchfile, false, Drive::tmpfs,
          4096},
         unchanged(true)},
        {{"full, a batch file that fits the buffer", smalllisting, del, oldbatchfile, false,
          Drive::tmpfs, 0},
         unchanged(true)},
        {{"full, without a batch file", smalllisting, del, nullptr, false, Drive::tmpfs, 0},
         unchanged(false)},
    });
    if (!skipped.empty())
        GTEST_SKIP() << skipped;
}

// DOSBox shows a host file without write permission as writable, and would delete it and rename
// over it with the folder's permission alone; it refuses to open it for writing.
TEST_F(Dos, AsAPlainUserAHostReadOnlyBatchFileIsRefused)
{
    if (geteuid() == 0 && !shell("command -v setpriv >/dev/null"))
        GTEST_SKIP() << "setpriv is not installed: DOSBox would run as root";
    runandcheck(
        {
            {{"a read-only batch file",
              "Directory C:\\DOS\r\n",
              {"cd", "ALLPATHS"},
              [](const std::string &d) {
                  oldbatchfile(d);
                  chmod((d + "/VELGARIN.BAT").c_str(), 0444);
              }},
             [](const Outcome &o) {
                 struct stat st;
                 EXPECT_EQ(o.status, 254);
                 EXPECT_EQ(o.out, "Error: Cannot open destination \\velgarin.bat!\r\n");
                 EXPECT_EQ(o.bat, "OLD\r\n");
                 EXPECT_TRUE(stat((o.drive + "/VELGARIN.BAT").c_str(), &st) == 0 &&
                             (st.st_mode & 07777) == 0444);
                 EXPECT_FALSE(exists(o.drive + "/VELGARIN.TMP"));
             }},
            {{"a read-only stale temporary file",
              "Directory C:\\DOS\r\n",
              {"cd", "ALLPATHS"},
              [](const std::string &d) {
                  staletemporaryfile(d);
                  chmod((d + "/VELGARIN.TMP").c_str(), 0444);
              }},
             [](const Outcome &o) {
                 struct stat st;
                 EXPECT_EQ(o.status, 2);
                 EXPECT_EQ(o.bat, "CD C:\\DOS \r\n");
                 EXPECT_TRUE(stat((o.drive + "/VELGARIN.BAT").c_str(), &st) == 0 &&
                             (st.st_mode & 0200))
                     << "the batch file took over the stale file's permission";
                 EXPECT_FALSE(exists(o.drive + "/VELGARIN.TMP"));
             }},
        },
        true);
}

// The case, started through COMMAND /C.
Case throughchildshell(Case given)
{
    given.childshell = true;
    return given;
}

// Words W001, W002, ... and a last one of X's, so that as a command tail (each word after a
// space) they take `size` characters.
std::vector<std::string> wordsfilling(std::vector<std::string> words, std::size_t size)
{
    std::size_t used = 0;
    for (const std::string &w : words)
        used += 1 + w.size();
    for (int i = 1; used + 6 < size; ++i) {
        words.push_back("W" + std::string(i < 10 ? "00" : i < 100 ? "0" : "") + std::to_string(i));
        used += 5;
    }
    words.push_back(std::string(size - used - 1, 'X'));
    return words;
}

// The words a line of the batch file holds, each followed by a space.
std::string joined(const std::vector<std::string> &words)
{
    std::string line;
    for (const std::string &w : words)
        line += w + " ";
    return line;
}

// The listing of the tests of long commands: the root and C:\DOS.
const std::string rootanddos = "Directory C:\\\r\nDirectory C:\\DOS\r\n";

// The batch file the program writes from rootanddos for `words`: in capitals, ALLPATHS the path.
std::string rootanddoslines(const std::vector<std::string> &words)
{
    std::vector<std::string> up;
    for (std::string w : words) {
        for (char &c : w)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        up.push_back(w);
    }
    std::vector<std::string> root = up, dos = up;
    for (std::string &w : root)
        if (w == "ALLPATHS")
            w = "C:\\";
    for (std::string &w : dos)
        if (w == "ALLPATHS")
            w = "C:\\DOS";
    return joined(root) + "\r\n" + joined(dos) + "\r\n";
}

// A command longer than any tail holds.
const std::vector<std::string> longcommand = wordsfilling({"echo"}, 180);

// Nothing is done, nothing is said on the console, and the status is below 2. Through a child
// shell DOSBox hands on no status.
void untouchedbyacut(const Outcome &o)
{
    EXPECT_EQ(o.bat, "OLD\r\n");
    EXPECT_EQ(o.out, "");
    EXPECT_FALSE(exists(o.drive + "/VELGARIN.TMP"));
}

// And where the status is handed on, it is 1.
void refusedforacut(const Outcome &o)
{
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.bat, "OLD\r\n");
    EXPECT_EQ(o.out, "");
    EXPECT_FALSE(exists(o.drive + "/VELGARIN.TMP"));
}

// The whole line taken as the command. Its lines are longer than a batch file may hold: a new
// batch file is written, each record left out.
void wholelinetaken(const Outcome &o)
{
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.bat, "");
    EXPECT_EQ(o.out, "");
}

// DOS hands a program at most 126 characters of its command line, and a shell may keep fewer:
// MS-DOS 4's COMMAND.COM keeps 127 characters of the whole line, the program's name included. A
// longer one arrives cut, and a cut template can do harm of its own (DEL ALLPATHS\*.BAK cut to
// DEL ALLPATHS\*). A tail that, with the program's full path and a space, reaches 127 characters
// may have been cut and is refused, touching no file, unless CMDLINE holds the whole line and
// continues it; so is any command started by a program (here COMMAND /C) whose own tail may have
// been cut so, CMDLINE or not. DOSBox gives the full paths C:\VELGARIN.COM and Z:\COMMAND.COM,
// cuts every line at 126 characters and sets no CMDLINE: its first shell sets it here.
TEST_F(Dos, ACommandTheTailMayHaveCutIsRefused)
{
    // C:\VELGARIN.COM, 15 characters, a space and 110 make 126.
    const std::vector<std::string> fits = wordsfilling({"echo", "ALLPATHS"}, 110);
    const std::vector<std::string> full = wordsfilling({"echo", "ALLPATHS"}, 111);
    const std::vector<std::string> filled = wordsfilling({"echo", "ALLPATHS"}, 126);
    ASSERT_EQ(dosline(fits).size(), 110u);
    ASSERT_EQ(dosline(full).size(), 111u);
    ASSERT_EQ(dosline(filled).size(), 126u);
    // COMMAND /C C:\VELGARIN.COM: the child shell's tail holds 19 characters before the command,
    // and Z:\COMMAND.COM 14 characters and a space.
    const std::vector<std::string> childfits = wordsfilling({"echo", "ALLPATHS"}, 92);
    const std::vector<std::string> childfull = wordsfilling({"echo", "ALLPATHS"}, 93);
    // Cut at 126 characters, its last words would be DEL ALLPATHS\*, which names every file.
    std::vector<std::string> dangerous = wordsfilling({"ECHO"}, 111);
    dangerous.insert(dangerous.end(), {"DEL", "ALLPATHS\\*.BAK"});
    ASSERT_EQ(dosline(dangerous, std::string::npos).substr(111), " DEL ALLPATHS\\*.BAK");
    runandcheck({
        {{"a tail of 110 characters", rootanddos, fits},
         [&](const Outcome &o) {
             EXPECT_EQ(o.status, 2);
             EXPECT_EQ(o.bat, rootanddoslines(fits));
         }},
        {{"a tail of 111 characters", rootanddos, full, oldbatchfile}, refusedforacut},
        {{"a tail of 126 characters", rootanddos, filled, oldbatchfile}, refusedforacut},
        {{"a longer command", rootanddos, longcommand, oldbatchfile}, refusedforacut},
        {{"a longer DEL", rootanddos, dangerous, oldbatchfile}, refusedforacut},
        // The child shell's own tail is cut: the program gets fewer than 126 characters of it.
        {throughchildshell(
             {"a longer command through COMMAND /C", rootanddos, longcommand, oldbatchfile}),
         untouchedbyacut},
        {throughchildshell(
             {"a longer DEL through COMMAND /C", rootanddos, dangerous, oldbatchfile}),
         untouchedbyacut},
        {throughchildshell({"a command that leaves COMMAND /C a tail of 111", rootanddos, childfits,
                            oldbatchfile}),
         [&](const Outcome &o) { EXPECT_EQ(o.bat, rootanddoslines(childfits)); }},
        {throughchildshell({"a command that leaves COMMAND /C a tail of 112", rootanddos, childfull,
                            oldbatchfile}),
         untouchedbyacut},
    });
}

// The shell's whole line, where it continues the tail, is the command: here the longest. A new
// batch file is written, where the old one stays when the command is refused.
TEST_F(Dos, TheWholeLineThatContinuesTheTailIsTheCommand)
{
    const std::vector<std::string> whole = wordsfilling({"echo", "ALLPATHS"}, 246);
    const std::string cmdline = "VELGARIN" + dosline(whole, std::string::npos);
    ASSERT_EQ(cmdline.size(), 254u);
    runandcheck(
        {
            {{"the whole line", rootanddos, whole, oldbatchfile}, wholelinetaken},
            {{"another command", rootanddos, longcommand, oldbatchfile},
             [](const Outcome &o) {
                 EXPECT_EQ(o.status, 1);
                 EXPECT_EQ(o.bat, "OLD\r\n");
             }},
            {{"a command the tail holds", rootanddos, {"cd", "ALLPATHS"}, oldbatchfile},
             [](const Outcome &o) {
                 EXPECT_EQ(o.status, 2);
                 EXPECT_EQ(o.bat, "CD C:\\ \r\nCD C:\\DOS \r\n");
             }},
            // The child shell's own line was cut: a whole line does not mend it.
            {throughchildshell(
                 {"the whole line through COMMAND /C", rootanddos, whole, oldbatchfile}),
             untouchedbyacut},
        },
        false, cmdline);
}

// The whole line counts only where its first word names the program and the text after it
// begins with the tail character for character: a stale or forged CMDLINE that names another
// program, or spaces the words otherwise, would add words nobody typed to the command.
TEST_F(Dos, TheWholeLineCountsOnlyWhereItNamesTheProgramAndContinuesTheTail)
{
    const std::vector<std::string> shorter = wordsfilling({"echo", "ALLPATHS"}, 200);
    const std::string words = dosline(shorter, std::string::npos);
    const struct {
        std::string cmdline;
        bool taken;
    } givenlines[] = {
        {"C:\\BIN\\velgarin.com" + words, true},
        {"VelGarin.Com" + words, true},
        {"OTHER" + words, false},
        {"VELGARIN.EXE" + words, false},
        {"VELGARIN " + words, false},
        {"VELGARIN" + words.substr(0, 64) + " " + words.substr(64), false},
    };
    for (const auto &l : givenlines) {
        SCOPED_TRACE(l.cmdline);
        runandcheck({{{"a whole line", rootanddos, shorter, oldbatchfile},
                      [&](const Outcome &o) {
                          if (l.taken) {
                              wholelinetaken(o);
                          } else {
                              refusedforacut(o);
                          }
                      }}},
                    false, l.cmdline);
    }
}

// A whole line longer than the program takes is refused too.
TEST_F(Dos, AWholeLineLongerThanTheProgramTakesIsRefused)
{
    const std::vector<std::string> longest = wordsfilling({"echo", "ALLPATHS"}, 247);
    const std::string toolong = "VELGARIN" + dosline(longest, std::string::npos);
    ASSERT_EQ(toolong.size(), 255u);
    runandcheck({{{"a whole line too long", rootanddos, longest, oldbatchfile},
                  [](const Outcome &o) {
                      EXPECT_EQ(o.status, 1);
                      EXPECT_EQ(o.bat, "OLD\r\n");
                  }}},
                false, toolong);
}

} // namespace
