// Which of its two searches memchr runs: the one the timer found the faster on the machine at hand.
// A real 386 takes 8 clocks a byte for REPNE SCASB and some 4 to 6 for the word loop; DOSBox
// charges REPNE SCASB less than a cycle a byte and the loop's instructions a cycle each.
#ifndef VELGARIN_DOS_SEARCHCHOICE_H
#define VELGARIN_DOS_SEARCHCHOICE_H

enum class Search : unsigned char { unmeasured, words, scan };

// Both searches are timed over this many bytes of the first call at least as long that finds
// nothing in them: long enough for hundreds of counts at the speed of DOSBox's 20000 cycles, short
// enough that the slower search stays within the timer's wrap even at a tenth of 3000 (45,428
// counts).
constexpr unsigned measuredbytes = 4096;

// The search of fewer counts; on a tie the word loop, the faster one on real processors.
constexpr Search fasterof(unsigned wordcounts, unsigned scancounts)
{
    return scancounts < wordcounts ? Search::scan : Search::words;
}

#endif
