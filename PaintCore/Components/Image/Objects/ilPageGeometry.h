#pragma once

#include "ilTile.h"

// The smart image's page grid (128 x 128 pixels, anchored at 0, negative
// origins included) and the coordinate limit of paged images.
constexpr int kSmartPageSize = 128;
constexpr int kCoordinateLimit = 102400;   // in either direction from the origin

// The origin of the page that holds v: v rounded down to a multiple of 128
// (toward minus infinity, so -1 gives -128).
int PageBase(int v);

// Widens the box in x and y to whole pages; z and nz are left alone.
void SnapOutTile(ilTile& t);

// Clamps the box to the coordinate limit: the origin into -limit ... limit, a
// negative size to 0, the far edge to the limit.  True when the origin or the
// size was cut at the limit (zeroing a negative size does not count).
bool ConformTile(int& x, int& y, int& nx, int& ny);

// Grows span (start, len) to cover span (s, l) too.  An empty (s, l) changes
// nothing; an empty (start, len) becomes (s, l).
void MergeSpan(int& start, int& len, int s, int l);
