// A large listing is scanned in parts where the host has cores to spare; any other whole.
#include "listingparts.h"
#include "partscan.h"

Records makealllines(SourceFile &source, const Template &command, LineOutputs &outputs)
{
    Records records;
    if (!makeinparts(source.hosthandle(), command, outputs, hostpartplan, records))
        scanlisting(source, command, outputs, records);
    return records;
}
