#include "PixelSolid.h"

#include <cstdint>
#include <cstring>

#include "ilTile.h"

namespace {

constexpr int kSide = 128;
constexpr int kElements = kSide * kSide;

bool wholePage(const ilTile* box)
{
    return !box || (box->x == 0 && box->y == 0 && box->nx == kSide && box->ny == kSide);
}

constexpr int at(int column, int row)
{
    return row * kSide + column;
}

// Every element of the run equals value; compared eight bytes at a time, with
// one early exit per block so that a difference near the start ends the scan.
template <class T>
bool runEquals(const T* run, int count, T value)
{
    uint64_t pattern = 0;
    for (unsigned k = 0; k < sizeof(pattern) / sizeof(T); ++k)
        std::memcpy(reinterpret_cast<unsigned char*>(&pattern) + k * sizeof(T), &value, sizeof(T));

    constexpr int kPerWord = int(sizeof(uint64_t) / sizeof(T));
    constexpr int kBlockWords = 16;
    int k = 0;
    for (; k + kPerWord * kBlockWords <= count; k += kPerWord * kBlockWords) {
        uint64_t differs = 0;
        for (int w = 0; w < kBlockWords; ++w) {
            uint64_t word;
            std::memcpy(&word, run + k + w * kPerWord, sizeof(word));
            differs |= word ^ pattern;
        }
        if (differs)
            return false;
    }
    for (; k < count; ++k)
        if (run[k] != value)
            return false;
    return true;
}

template <class T>
bool boxIsSolid(const T* page, const ilTile& box)
{
    if (box.nx <= 0 || box.ny <= 0)
        return true;
    const T* origin = page + at(box.x, box.y);
    const T value = *origin;
    const int right = box.nx - 1, top = (box.ny - 1) * kSide;
    if (origin[right] != value || origin[top] != value || origin[top + right] != value)
        return false;
    for (int row = 0; row < box.ny; ++row)
        if (!runEquals(origin + row * kSide, box.nx, value))
            return false;
    return true;
}

} // namespace

bool IsSolidBig(const unsigned int* page, const ilTile* box)
{
    if (!wholePage(box))
        return boxIsSolid(page, *box);

    const unsigned int value = page[0];
    // The corners, then four points around the middle.
    static constexpr int kSamples[] = {
        at(127, 0), at(0, 127), at(127, 127), at(63, 31), at(63, 95), at(31, 63), at(95, 63),
    };
    for (int index : kSamples)
        if (page[index] != value)
            return false;
    return runEquals(page, kElements, value);
}

bool IsSolidSmall(const unsigned char* page, const ilTile* box)
{
    if (!wholePage(box))
        return boxIsSolid(page, *box);

    const unsigned char value = page[0];
    // Groups of four bytes: the first, both ends of the bottom and top rows, and
    // three groups around the middle.
    static constexpr int kGroups[] = {
        at(0, 0), at(124, 0), at(0, 127), at(124, 127), at(60, 31), at(60, 95), at(28, 63),
    };
    for (int start : kGroups)
        for (int k = 0; k < 4; ++k)
            if (page[start + k] != value)
                return false;
    return runEquals(page, kElements, value);
}
