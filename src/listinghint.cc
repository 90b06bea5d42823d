#include "listinghint.h"

#include <cstring>

#include "listing.h"
#include "stringrules.h"

void ListingHint::look(const char *text, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i) {
        const char c = text[i];
        ++bytes;
        zeros += c == '\0';
        if (separates(c)) {
            endtoken();
            linestart = linestart || c == '\n' || c == '\r';
            continue;
        }
        // Zero bytes before a token are not part of it, as the scanner takes them.
        if (tokenlength == 0 && c == '\0')
            continue;
        if (tokenlength == 0) {
            tokenatlinestart = linestart;
            linestart = false;
        }
        if (tokenlength < sizeof token)
            token[tokenlength] = c;
        ++tokenlength;
    }
}

void ListingHint::endtoken()
{
    if (tokenlength == 0)
        return;
    if (tokenlength == keywordlength) {
        bool samewithoutcase = true;
        for (std::size_t i = 0; i < keywordlength; ++i)
            samewithoutcase = samewithoutcase && upcase(token[i]) == upcase(keyword[i]);
        if (samewithoutcase && otherkeywords++ == 0) {
            std::memcpy(spelling, token, keywordlength);
            spelling[keywordlength] = '\0';
        }
    }
    if (tokenatlinestart) {
        rootpaths += token[0] == '\\' && tokenlength > 1;
        fullpaths += tokenlength > 3 && startswithdrive(token) && token[2] == '\\';
    }
    tokenlength = 0;
}

bool ListingHint::say(Message &message, const char *listingcommand) const
{
    // A text saved as UTF-16 has a zero byte beside each ASCII letter; a disk check that ends its
    // lines with one has far fewer.
    if (bytes >= 4 && zeros * 3 >= bytes) {
        message << "It is UTF-16 text (a zero byte beside each letter): save it as plain text.\n";
        return true;
    }
    // The last token has no whitespace after it: looked at here as if it had.
    ListingHint whole = *this;
    whole.endtoken();
    if (whole.otherkeywords > 0) {
        message << "It has " << whole.spelling << " " << whole.otherkeywords
                << (whole.otherkeywords == 1 ? " time" : " times")
                << ", but only Directory, written so, begins a record.\n";
        return true;
    }
    if (whole.rootpaths > 0 && whole.fullpaths == 0) {
        message << "It lists paths from \\ without Directory lines, as FreeDOS's CHKDSK /V does:\n"
                << "make the listing with: " << listingcommand << "\n";
        return true;
    }
    if (whole.fullpaths > 0) {
        message << "It lists paths without Directory lines, as a list of files does:\n"
                << "make the listing with: " << listingcommand << "\n";
        return true;
    }
    return false;
}
