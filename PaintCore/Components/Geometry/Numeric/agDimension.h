#pragma once

// Runs f(i) for i = 0 .. n-1 in index order: written out for the common
// dimensions 2, 3 and 4, four at a time for longer arrays.  The order is the same
// on every path, so sums do not depend on which path runs.
template <typename F>
inline void agForEach(int n, F&& f)
{
    switch (n) {
    case 2:
        f(0); f(1);
        return;
    case 3:
        f(0); f(1); f(2);
        return;
    case 4:
        f(0); f(1); f(2); f(3);
        return;
    default: {
        int i = 0;
        for (; i + 4 <= n; i += 4) {
            f(i); f(i + 1); f(i + 2); f(i + 3);
        }
        for (; i < n; ++i)
            f(i);
    }
    }
}
