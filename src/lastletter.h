// Where a word may end in a text, found by looking at as few as one byte in the word's length:
// the byte at the end of each place the word could lie says how far it can move on, the distance
// from that byte's last place in the word (its last letter aside) to the word's end, or the whole
// word's length for a byte the word does not hold. Only at the word's last letter does it stop.
#ifndef VELGARIN_LASTLETTER_H
#define VELGARIN_LASTLETTER_H

#include <array>
#include <cstddef>

// The moves of a word of `length` letters, 1 to 255; 0 for its last letter.
using Moves = std::array<unsigned char, 256>;

constexpr Moves wordmoves(const char *word, std::size_t length)
{
    Moves moves{};
    for (auto &move : moves)
        move = static_cast<unsigned char>(length);
    for (std::size_t i = 0; i + 1 < length; ++i)
        moves[static_cast<unsigned char>(word[i])] = static_cast<unsigned char>(length - 1 - i);
    moves[static_cast<unsigned char>(word[length - 1])] = 0;
    return moves;
}

// The first place from `p` on, before `end`, that holds the word's last letter and is not passed
// over for the bytes before it, or `end`: no place between `p` and it ends the word. Four moves at
// a time while four of the longest stay before `end`: a move from the last letter is 0, so that
// the look after the four finds it.
inline const char *lastletter(const Moves &moves, std::size_t length, const char *p,
                              const char *end)
{
    const auto move = [&](const char *at) { return moves[static_cast<unsigned char>(*at)]; };
    while (static_cast<std::size_t>(end - p) > 4 * length) {
        p += move(p);
        p += move(p);
        p += move(p);
        p += move(p);
        if (move(p) == 0)
            return p;
    }
    for (; p < end; p += move(p))
        if (move(p) == 0)
            return p;
    return end;
}

#endif
