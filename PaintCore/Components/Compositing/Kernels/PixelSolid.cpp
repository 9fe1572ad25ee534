/*
 * Decides whether a page or box holds one value by looking for an element that differs from the
 * first. A null or full-size box takes the page path, which probes scattered points and then scans
 * everything; any other box goes to solidBox, which probes its corners before its rows. The probes
 * can only give an early no: a region that is not empty is reported solid only after the full
 * scan.
 */
#include "PixelSolid.h"

#include <cstring>

#include "ilTile.h"

namespace {

constexpr int kSide = 128;

bool wholePage(const ilTile* box)
{
    // Null counts as the whole page, so callers may dereference box once this returns false.
    return !box || (box->x == 0 && box->y == 0 && box->nx == kSide && box->ny == kSide);
}

// A box: its corners, then each row from the left edge, four at a time.
template <class T>
bool solidBox(const T* page, const ilTile& box)
{
    // Must come before the first read: with nx 0, right would be -1 and point outside the box.
    if (box.nx <= 0 || box.ny <= 0)
        return true;
    const T* first = page + box.y * kSide + box.x;
    const T value = *first;
    const int right = box.nx - 1, bottom = (box.ny - 1) * kSide;
    if (first[right] != value || first[bottom] != value || first[bottom + right] != value)
        return false;
    for (int row = 0; row < box.ny; ++row) {
        const T* p = first + row * kSide;
        int i = 0;
        for (; i + 4 <= box.nx; i += 4) {
            if (p[i] != value || p[i + 1] != value || p[i + 2] != value || p[i + 3] != value)
                return false;
        }
        for (; i < box.nx; ++i) {
            if (p[i] != value)
                return false;
        }
    }
    return true;
}

} // namespace

bool IsSolidBig(const unsigned int* page, const ilTile* box)
{
    if (!wholePage(box))
        return solidBox(page, *box);
    const unsigned int value = page[0];
    const auto at = [page](int column, int row) { return page[row * kSide + column]; };
    if (at(kSide - 1, 0) != value || at(0, kSide - 1) != value || at(kSide - 1, kSide - 1) != value)
        return false;
    // Four points around the centre catch a page whose corners still agree.
    if (at(63, 31) != value || at(63, 95) != value || at(31, 63) != value || at(95, 63) != value)
        return false;
    for (int i = 0; i < kSide * kSide; i += 4) {
        if (page[i] != value || page[i + 1] != value || page[i + 2] != value || page[i + 3] != value)
            return false;
    }
    return true;
}

bool IsSolidSmall(const unsigned char* page, const ilTile* box)
{
    if (!wholePage(box))
        return solidBox(page, *box);
    // Groups of four bytes compared as one word each.
    const auto group = [page](int column, int row) {
        unsigned int word;
        std::memcpy(&word, page + row * kSide + column, sizeof word);
        return word;
    };
    // The product repeats the byte in all four places, 0x2A giving 0x2A2A2A2A, so byte order does
    // not matter.
    const unsigned int value = page[0] * 0x01010101u;
    if (group(0, 0) != value)
        return false;
    // Columns are where a four-byte group starts: kSide - 4 ends on the row's last element, and 60
    // covers 60 to 63.
    const int samples[][2] = {{kSide - 4, 0}, {0, kSide - 1}, {kSide - 4, kSide - 1}, {60, 31}, {60, 95}, {28, 63}};
    for (const auto& s : samples) {
        if (group(s[0], s[1]) != value)
            return false;
    }
    for (int i = 0; i < kSide * kSide; i += 16) {
        unsigned long long a, b;
        std::memcpy(&a, page + i, sizeof a);
        std::memcpy(&b, page + i + 8, sizeof b);
        const unsigned long long wide = 0x0101010101010101ull * page[0];
        if (a != wide || b != wide)
            return false;
    }
    return true;
}
