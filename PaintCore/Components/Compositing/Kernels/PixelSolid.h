#pragma once

struct ilTile;

// Whether a page, or a box of it, holds one value only: every element of the
// region equals the region's first (top-left) element.  A page is 128 x 128
// elements row after row; the region is the whole page when box is null or
// exactly (0, 0, 128, 128), else columns x .. x + nx - 1 of rows y .. y + ny - 1
// (z and nz are ignored; the box must lie inside the page).  An empty box holds
// no differing element and is solid.
//
// Whole 32-bit words are compared, so a colour page is solid only when all four
// channels agree.  A few sample points are read first, so that most pages that
// are not solid fail after a handful of reads.
bool IsSolidBig(const unsigned int* page, const ilTile* box);
bool IsSolidSmall(const unsigned char* page, const ilTile* box);
