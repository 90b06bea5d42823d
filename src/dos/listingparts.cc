// DOS runs one program on one processor: the listing is scanned whole.
#include "listingparts.h"

Records makealllines(SourceFile &source, const Template &command, LineOutputs &outputs)
{
    Records records;
    scanlisting(source, command, outputs, records);
    return records;
}
