#include <algorithm>
#include <cstring>

#include "console.h"
#include "dosname.h"
#include "dospattern.h"
#include "foldersearch.h"
#include "hoststart.h"
#include "message.h"
#include "soleanswer.h"
#include "stringrules.h"
#include "velglist.h"

namespace {

// Whether DOS shows an entry by its name, and if not, why not.
enum class Shown : unsigned char {
    yes,
    twin, // another name differs from it only in case
    // It has the form of the short names an emulator makes up, where one makes some up here: the
    // emulator may show another entry by its name, and it by another.
    shortnameclash,
};

// An entry whose name is a DOS name: its host name, whether it is a folder, and whether DOS shows
// it as this entry.
struct Entry {
    char name[maxdosname + 1];
    bool folder;
    Shown shown;
};

bool before(const Entry &a, const Entry &b)
{
    return dosnameorder(a.name, b.name) < 0;
}

// Why DOS does not show an entry that is not Shown::yes by its name.
const char *whynotshown(Shown shown)
{
    return shown == Shown::twin ? "another name differs from it only in case"
                                : "a name DOSBox may give to another entry";
}

void complain(const Message &message)
{
    errorwrite(message.data(), message.size());
}

// Whether a DOS wildcard, `pattern` or any where there is none, may match the entry `name`, which
// DOS shows by a name the listing cannot give. Emulators make up the base name each in its own way
// (DOSBox: LONGNA~1 for long name.bak, X~1 for X.BAKK), so any base may be shown; the extension
// is the first three characters after the last dot, spaces taken out (DOSBox shows q.b ak as
// Q~1.BAK), and a name whose dots all lead it (.hidden) may be shown without one.
bool mayreach(const char *name, const char *pattern)
{
    if (!pattern)
        return true;
    const char *dot = nullptr;
    for (const char *c = name; *c; ++c)
        if (*c == '.')
            dot = c;
    if (!dot)
        return dospatternmayreach(pattern, "");
    char extension[4];
    std::size_t length = 0;
    for (const char *c = dot + 1; *c && length < 3; ++c)
        if (*c != ' ')
            extension[length++] = *c;
    extension[length] = '\0';
    const char *base = name;
    while (*base == '.')
        ++base;
    return dospatternmayreach(pattern, extension) ||
           (dot < base && dospatternmayreach(pattern, ""));
}

// A path being built, bounded by `most` characters.
template <std::size_t most> struct Path {
    char text[most + 1] = "";
    std::size_t length = 0;

    bool append(const char *piece)
    {
        const std::size_t size = std::strlen(piece);
        if (length + size > most)
            return false;
        std::memcpy(text + length, piece, size + 1);
        length += size;
        return true;
    }
    void cut(std::size_t to)
    {
        length = to;
        text[to] = '\0';
    }
};

class Walk {
  public:
    // Lists the drive `letter`, whose root has the host path `root`, from the folder `start` (its
    // names below the root, each ended by a backslash or the end; "" the root, named `folder` in
    // the messages), only folders holding a file that matches `pattern` where it is not nullptr.
    int run(char letter, const char *root, const char *start, const char *folder,
            const char *pattern);

  private:
    bool listtree();
    void takenextname();
    bool readentries();
    void writefiles(const Entry *begin, const Entry *end);
    void descend(const Entry *begin, const Entry *end);
    void enter(const Entry *begin, const Entry *end);
    const char *intofolder(const char *name);
    const char *dosseparator() const { return dos.length == 3 ? "" : "\\"; }
    void record();
    bool ontheway(const char *name, const char *why);
    void leaveout(const char *name, const char *why);
    void passover(const char *name, const char *why);
    void unnamed(const char *name);
    void write(const char *text);
    bool flush();

    FolderReader folder;
    Path<2 + maxdospath> dos; // the drive's two characters are not part of what DOS bounds
    Path<maxhostpath - 1> host;
    // The entries of each folder on the path, the deepest last.
    Entry entries[maxentries];
    std::size_t held = 0;
    char out[flushsize];
    std::size_t used = 0;
    bool outputfailed = false, incomplete = false;
    std::size_t passed = 0;  // folders left out for their names
    std::size_t records = 0; // folders listed
    // Folders left out for entries in them that a DOS wildcard may match by names the listing
    // cannot give, and such entries in the folder being read.
    std::size_t hiding = 0, hiddenhere = 0;
    const char *unreadable = "a path too long"; // why the folder last tried cannot be read
    // The start folder's names still to go through on the way to it, the next one of them, and
    // why the walk cannot go on where it cannot; above the start folder nothing is listed.
    const char *towards = "";
    char next[maxdosname + 1] = "";
    const char *refusal = nullptr, *shortread = nullptr;
    const char *pattern = nullptr;
};

// Whether the walk is still on its way to the start folder, where nothing is listed: then only
// what keeps it from that folder counts, and is kept for the end.
bool Walk::ontheway(const char *name, const char *why)
{
    if (!*towards)
        return false;
    if (!*name)
        shortread = why;
    else if (dosnameorder(name, next) == 0)
        refusal = why;
    return true;
}

// Reports what is left out of the listing: the entry `name` of the folder being listed, or, with
// an empty name, that folder's contents.
void Walk::leaveout(const char *name, const char *why)
{
    if (ontheway(name, why))
        return;
    flush();
    const char joint[2] = {*name ? hostseparator : '\0', '\0'};
    complain(Message() << "Error: Left out " << Escaped{host.text} << joint << Escaped{name} << ": "
                       << why << "!\n");
    incomplete = true;
}

// Reports a folder left out because DOS would show it by another name or not at all: the rule,
// not a fault, and one the user can act on.
void Walk::passover(const char *name, const char *why)
{
    if (ontheway(name, why))
        return;
    flush();
    const char joint[2] = {hostseparator, '\0'};
    complain(Message() << "Note: Left out " << Escaped{host.text} << joint << Escaped{name} << ": "
                       << why << ".\n");
    incomplete = true;
    ++passed;
}

// Reports an entry of the folder being read that DOS shows by a name the listing cannot give,
// where a DOS wildcard may match it: the folder is left out, as a batch line for it would reach
// an entry the listing does not name. Above the start folder nothing is listed.
void Walk::unnamed(const char *name)
{
    if (*towards || !mayreach(name, pattern))
        return;
    flush();
    complain(Message() << "Note: Left out " << Escaped{host.text} << ": in DOS "
                       << (pattern ? pattern : "a wildcard") << " may match " << Escaped{name}
                       << " in it, which the listing cannot name.\n");
    incomplete = true;
    ++hiddenhere;
}

void Walk::write(const char *text)
{
    const std::size_t size = std::strlen(text);
    if (used + size > sizeof out)
        flush();
    std::memcpy(out + used, text, size);
    used += size;
}

bool Walk::flush()
{
    if (!outputfailed && used > 0 && !outputwrite(out, used))
        outputfailed = true;
    used = 0;
    return !outputfailed;
}

// The record of the folder that `dos` names.
void Walk::record()
{
    write("Directory ");
    write(dos.text);
    write("\r\n");
    ++records;
}

// On the way to the start folder: goes into the folder of `begin` to `end` that the way names
// next, only that one, with its name taken out of the way.
void Walk::enter(const Entry *begin, const Entry *end)
{
    towards += std::strlen(next);
    if (*towards)
        ++towards;
    if (refusal) // the name is a link's
        return;
    const Entry *e = begin;
    while (e != end && (!e->folder || dosnameorder(e->name, next) != 0))
        ++e;
    if (e == end)
        refusal = shortread ? shortread : "no such folder";
    else if (e->shown != Shown::yes)
        refusal = whynotshown(e->shown);
    else if (const char *why = intofolder(e->name))
        refusal = why;
    else {
        // The entries of the folders above are done with: the folder's own walk has them all.
        held = 0;
        shortread = nullptr;
        if (!listtree())
            refusal = unreadable;
    }
}

// Goes into the folder `name` of the folder that `dos` and `host` name: both paths name it then,
// or nullptr, why not.
const char *Walk::intofolder(const char *name)
{
    const char joint[2] = {hostseparator, '\0'};
    if (!dos.append(dosseparator()) || !dos.append(DosName(name).text))
        return "a path longer than DOS allows";
    if (!host.append(joint) || !host.append(name))
        return "a host path too long";
    return nullptr;
}

// Takes the way's next name from `towards` into `next`: a DOS name, as the folder word was checked.
void Walk::takenextname()
{
    const char *stop = std::strchr(towards, '\\');
    const std::size_t nextlength =
        stop ? static_cast<std::size_t>(stop - towards) : std::strlen(towards);
    std::memcpy(next, towards, nextlength);
    next[nextlength] = '\0';
}

// Reads the entries of the folder open that DOS shows by their names into `entries` from `held`
// on, says what it leaves out, and closes the folder. True when an emulator makes up a short name
// for some entry here.
bool Walk::readentries()
{
    const char *name, *stopped = nullptr;
    FolderReader::Kind kind;
    bool shortened = false;
    while (folder.next(name, kind, stopped)) {
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        const char *why = whynotdosname(name, hostnamesincodepage);
        // An emulator shows links and pipes too, by names it may make up, and a name of a device
        // as it is: DOSBox's DEL *.* deletes a host file nul, a link or a pipe, none of them
        // listed.
        const bool listable =
            !why && (kind == FolderReader::Kind::file || kind == FolderReader::Kind::folder);
        if (madeupshortnames && !listable) {
            shortened = shortened || (why && madeshortfor(why));
            unnamed(name);
        }
        if (kind == FolderReader::Kind::other)
            continue;
        if (kind == FolderReader::Kind::linkedfolder) {
            leaveout(name, "a symbolic link, not followed");
            continue;
        }
        const bool isfolder = kind == FolderReader::Kind::folder;
        // A file DOS would not show leaves no folder out: it goes quietly.
        if (why) {
            if (isfolder)
                passover(name, why);
            continue;
        }
        if (held == maxentries) {
            leaveout("", "more entries than velglist can hold");
            break;
        }
        Entry &e = entries[held++];
        // A DOS name: at most maxdosname characters.
        std::memcpy(e.name, name, std::strlen(name) + 1);
        e.folder = isfolder;
        e.shown = Shown::yes;
    }
    if (stopped)
        leaveout("", stopped);
    folder.close();
    return shortened;
}

// Sorts the entries of one folder, `begin` to `end`, by their names as DOS shows them, and marks
// each that DOS may show by another name, where an emulator makes up short names for some of
// them (`shortened`) or for twins.
void markshown(Entry *begin, Entry *end, bool shortened)
{
    std::sort(begin, end, before);
    for (Entry *e = begin; e + 1 < end; ++e)
        if (dosnameorder(e[0].name, e[1].name) == 0) {
            e[0].shown = e[1].shown = Shown::twin;
            shortened = true; // DOSBox shows all of them but one by a name it makes up
        }
    // DOSBox makes up the short names in the order it reads the host's folder: a real PROGRA~1
    // read after Program Files is shown as PROGRA~2, one read before it shares its name with it.
    // Which comes first, or how another emulator numbers, velglist cannot know.
    if (madeupshortnames && shortened)
        for (Entry *e = begin; e != end; ++e)
            if (e->shown == Shown::yes && shortnameform(e->name))
                e->shown = Shown::shortnameclash;
}

// Writes the folder's record, then a line for each file of its entries that DOS shows and that
// matches the pattern where there is one; with a pattern, the record only where it has such a file.
void Walk::writefiles(const Entry *begin, const Entry *end)
{
    if (!pattern)
        record();
    bool recorded = !pattern;
    for (const Entry *e = begin; e != end; ++e) {
        if (e->folder || e->shown != Shown::yes ||
            (pattern && !dospatternmatches(pattern, e->name)))
            continue;
        if (!recorded) {
            record();
            recorded = true;
        }
        write("      ");
        write(dos.text);
        write(dosseparator());
        write(DosName(e->name).text);
        write("\r\n");
    }
}

// Lists the tree of each folder among the entries DOS shows; says why each other is left out.
void Walk::descend(const Entry *begin, const Entry *end)
{
    const std::size_t doslength = dos.length, hostlength = host.length;
    for (const Entry *e = begin; e != end; ++e) {
        if (!e->folder)
            continue;
        if (e->shown != Shown::yes)
            passover(e->name, whynotshown(e->shown));
        else if (const char *why = intofolder(e->name))
            leaveout(e->name, why);
        else if (!listtree())
            leaveout("", unreadable);
        dos.cut(doslength);
        host.cut(hostlength);
    }
}

// Lists the folder that `dos` and `host` name, then the tree of each folder in it, or on the way to
// the start folder goes on towards it; false when it cannot be read at all.
bool Walk::listtree()
{
    if (!folder.open(host.text, unreadable))
        return false;
    takenextname();
    const bool onway = *towards;
    const std::size_t first = held;
    hiddenhere = 0;
    const bool shortened = readentries();
    Entry *begin = entries + first, *end = entries + held;
    markshown(begin, end, shortened);
    // DOS's own names are all shown as they are.
    if (madeupshortnames)
        for (const Entry *e = begin; e != end; ++e)
            if (e->shown != Shown::yes)
                unnamed(e->name);
    if (onway) {
        enter(begin, end);
    } else {
        // The folder's own record goes where a wildcard may reach what it does not name; the
        // folders in it are listed each for what they hold.
        if (hiddenhere > 0)
            ++hiding;
        else
            writefiles(begin, end);
        descend(begin, end);
    }
    held = first;
    return true;
}

int Walk::run(char letter, const char *root, const char *start, const char *folder,
              const char *pattern)
{
    towards = start;
    this->pattern = pattern;
    const char drive[] = {letter, ':', '\\', '\0'};
    dos.append(drive);
    if (!host.append(root) || !listtree()) {
        // A host whose paths are DOS's own names the root by its DOS path.
        const char *shown = *hostroot() ? root : dos.text;
        complain(Message() << "Error: Cannot read the drive root " << Escaped{shown} << ": "
                           << unreadable << "!\n");
        return 2;
    }
    if (refusal) {
        complain(Message() << "Error: Cannot list the folder " << Escaped{folder} << ": " << refusal
                           << "!\n");
        return 2;
    }
    if (!flush()) {
        complain(Message() << "Error: Cannot write the listing!\n");
        return 2;
    }
    if (passed > 0)
        complain(Message() << "Note: Folders left out for their names: " << passed
                           << "; in DOSBox VELGLIST.COM lists them.\n");
    if (hiding > 0)
        complain(Message() << "Note: Folders left out for entries the listing cannot name: "
                           << hiding << "; in DOSBox VELGLIST.COM lists them.\n");
    // An empty listing would give an empty batch file: a calling script is to stop here.
    if (pattern && records == 0) {
        complain(Message() << "Note: No file from " << dos.text << " on matches "
                           << Escaped{pattern}
                           << (incomplete ? " outside the folders left out" : "")
                           << ": nothing listed.\n");
        return 1;
    }
    return incomplete ? 1 : 0;
}

// The walk's buffers: one walk a process, and too big for the stack of some hosts.
Walk walk;

// Why the folder word `word` names no folder velglist can start from, or nullptr, and then the
// drive's letter, its root's host path and the folder's names below the root.
const char *whynotfolder(const char *word, char &letter, const char *&root, const char *&start)
{
    const char *path = word;
    if (startswithdrive(path)) {
        letter = upcase(*path);
        path += 2;
        root = hostdriveroot(letter);
        if (!root)
            return "no such drive";
    }
    if (*path != '\\')
        return "not a path from the root, as \\GAMES";
    const char *name;
    std::size_t namelength;
    start = path + 1;
    return whynotdosfolders(start, std::strlen(start), name, namelength);
}

// A refused word written with slashes where DOS writes backslashes (/GAMES for \GAMES).
struct SlashHint {
    explicit SlashHint(const char *word)
    {
        const std::size_t length = std::strlen(word);
        if (!std::strchr(word, '/') || length >= sizeof folder)
            return;
        for (std::size_t i = 0; i <= length; ++i)
            folder[i] = word[i] == '/' ? '\\' : word[i];
        char letter;
        const char *root, *start;
        if (whynotfolder(folder, letter, root, start))
            *folder = '\0';
    }
    // The word as DOS writes the folder it would name, or "" where it names none so.
    char folder[3 + maxdospath] = "";
};

Message &operator<<(Message &message, const SlashHint &hint)
{
    return *hint.folder ? message << "; DOS writes the folder " << Escaped{hint.folder} : message;
}

} // namespace

int listdrive(int argc, char **argv)
{
    if (const char *text =
            soleanswer(argc, argv, hostlistusage, "velglist " VELGARIN_VERSION "\n")) {
        Console console;
        console.write(text, std::strlen(text));
        return 0;
    }
    // A word with a backslash or a colon is the folder, any other the pattern.
    const char *folder = nullptr, *pattern = nullptr;
    for (int i = 1; i < argc; ++i) {
        const char *&word =
            std::strchr(argv[i], '\\') || std::strchr(argv[i], ':') ? folder : pattern;
        if (word) {
            Message message;
            message << "Error: Two " << (&word == &folder ? "folders" : "patterns") << " given, "
                    << Escaped{word} << " and " << Escaped{argv[i]} << SlashHint(word)
                    << SlashHint(argv[i]) << "; see velglist " << helpword << "!\n";
            complain(message);
            return 2;
        }
        word = argv[i];
    }
    if (pattern)
        if (const char *why = whynotdospattern(pattern, hostnamesincodepage)) {
            Message message;
            message << "Error: DOS takes no pattern " << Escaped{pattern} << ": " << why
                    << SlashHint(pattern) << "!\n";
            complain(message);
            return 2;
        }
    char letter = hostdriveletter();
    const char *root = hostroot(), *start = "";
    if (folder)
        if (const char *why = whynotfolder(folder, letter, root, start)) {
            Message message;
            message << "Error: Cannot list the folder " << Escaped{folder} << ": " << why
                    << SlashHint(folder) << "!\n";
            complain(message);
            return 2;
        }
    return walk.run(letter, root, start, folder ? folder : "", pattern);
}
