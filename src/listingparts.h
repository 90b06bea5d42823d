// The listing made into lines, whole or in parts. One implementation per host
// (posix/listingparts.cc, where a large listing's parts are scanned on cores of their own;
// dos/listingparts.cc, one scan).
#ifndef VELGARIN_LISTINGPARTS_H
#define VELGARIN_LISTINGPARTS_H

#include <cstddef>

#include "drivefiles.h"
#include "records.h"
#include "template.h"

// The run's outputs: lines, and the bytes of lines made elsewhere, by commit()'s rules, for a part
// of the listing scanned on another core.
class LineOutputs : public Lines {
  public:
    virtual void batchbytes(const char *data, std::size_t size) = 0;
    virtual void echobytes(const char *data, std::size_t size) = 0;

  protected:
    ~LineOutputs() = default;
};

// Makes the line of each record of the listing `source`, open and not yet read, into `outputs`,
// in the listing's order, as one scan through it would, and says what the records came to.
Records makealllines(SourceFile &source, const Template &command, LineOutputs &outputs);

#endif
