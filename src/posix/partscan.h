// A large listing scanned in parts on cores of their own, the lines of each part taken in the
// listing's order.
#ifndef VELGARIN_PARTSCAN_H
#define VELGARIN_PARTSCAN_H

#include <cstddef>

#include "listingparts.h"

// How a listing is cut into parts, and how many threads scan them.
struct PartPlan {
    unsigned long long smallest; // a listing of fewer bytes is scanned whole
    std::size_t partsize;        // about this many bytes a part
    std::size_t lookahead;       // how far past a part's nominal start its fresh start is sought
    unsigned scanners;           // threads that scan parts, beside the one taking their lines
};

// As many scanners as the host has cores to spare, asked only of a listing large enough.
constexpr unsigned sparecores = ~0u;

// The plan for this host.
constexpr PartPlan hostpartplan{8ULL * 1024 * 1024, 1024 * 1024, 4096, sparecores};

// Makes the lines of the listing open as `handle`, not yet read, into `outputs` in parts after
// `plan`, adding to `records`. False, having made nothing, when the listing is too small for
// parts, the plan has no scanners, or the threads or their buffers cannot be had: then the caller
// scans it whole.
bool makeinparts(int handle, const Template &command, LineOutputs &outputs, const PartPlan &plan,
                 Records &records);

#endif
