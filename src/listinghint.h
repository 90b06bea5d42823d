// What a listing that gave no record most likely is, so that the warning can say what to do.
#ifndef VELGARIN_LISTINGHINT_H
#define VELGARIN_LISTINGHINT_H

#include <cstddef>

#include "listing.h"
#include "message.h"

// Looks at a listing's bytes, fed in order in pieces of any size, for the likely reason it holds
// no record. Only a run that found none reads its listing again for this.
class ListingHint {
  public:
    void look(const char *bytes, std::size_t size);
    // The hint, one or two lines, after the look at the whole listing; false when none fits.
    // `listingcommand` is what makes a listing on this host.
    bool say(Message &message, const char *listingcommand) const;

  private:
    void endtoken();

    std::size_t bytes = 0, zeros = 0;
    // The keyword in another letter case: how often, and the first spelling seen.
    std::size_t otherkeywords = 0;
    char spelling[keywordlength + 1] = "";
    // Tokens that begin a line: paths from the root alone (\DOCS, as FreeDOS's disk check lists
    // every entry) and full paths (C:\DOCS\A.TXT, as a list of files has them).
    std::size_t rootpaths = 0, fullpaths = 0;
    // The token being passed: its first bytes, its length, and whether it began a line.
    char token[keywordlength] = {};
    std::size_t tokenlength = 0;
    bool linestart = true, tokenatlinestart = false;
};

#endif
