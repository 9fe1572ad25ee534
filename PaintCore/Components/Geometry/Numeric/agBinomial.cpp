#include "agBinomial.h"

#include <cmath>
#include <utility>

namespace {

// Rows for odd n = 7, 9, .., 51, columns k = 3 .. 25; 0 marks a cell not yet
// computed.
constexpr int kCacheRows = 23;
constexpr int kCacheColumns = 23;
double sm_cache[kCacheRows][kCacheColumns];

constexpr int kLastCachedRow = 52;  // the cache covers n below 53

// The coefficients below k = 3 are formed directly.
double binomSmall(int n, int k)
{
    if (k == 0)
        return 1.0;
    if (k == 1)
        return n;
    return (double(n) - 1.0) * double(n) * 0.5;
}

} // namespace

double ag_binom(int n, int k)
{
    if (k < 0 || n < k)
        return 0.0;
    if (k > n / 2)
        k = n - k;
    if (k <= 2)
        return binomSmall(n, k);
    if (n <= kLastCachedRow) {
        if (n % 2 == 1) {
            double& cell = sm_cache[(n - 7) / 2][k - 3];
            if (cell == 0.0)
                cell = ag_binom(n - 1, k - 1) + ag_binom(n - 1, k);
            return cell;
        }
        return ag_binom(n - 1, k - 1) + ag_binom(n - 1, k);
    }

    // Above the cache the same sums are formed row by row from row 52 up: the
    // values equal those of the plain recursion, which would take time
    // exponential in n - 52.  From k = 520 on, (n over k) >= (1040 over 520)
    // exceeds the largest double, so the sums end as infinity.
    constexpr int kWidest = 520;
    if (k >= kWidest)
        return HUGE_VAL;
    double rows[2][kWidest];
    double* row = rows[0];
    double* next = rows[1];
    int r = kLastCachedRow;
    for (int j = 0; j <= k; ++j)
        row[j] = ag_binom(r, j);
    while (r < n) {
        ++r;
        for (int j = 0; j <= k; ++j) {
            if (j > r)
                next[j] = 0.0;
            else if (j > r / 2)
                next[j] = next[r - j];  // the mirror, already formed
            else if (j <= 2)
                next[j] = binomSmall(r, j);
            else
                next[j] = row[j - 1] + row[j];
        }
        std::swap(row, next);
    }
    return row[k];
}

void ag_binom_init()
{
    for (int n = 0; n <= 51; ++n)
        for (int k = 0; k <= 51; ++k)
            ag_binom(n, k);
}

int ag_q_binom_cache_full()
{
    // Cell (n, k) exists for odd n from 7 to 51 and k from 3 to n / 2.
    for (int n = 7; n <= 51; n += 2)
        for (int k = 3; k <= n / 2; ++k)
            if (sm_cache[(n - 7) / 2][k - 3] == 0.0)
                return 0;
    return 1;
}

namespace {

double sm_table[AG_BINOM_ROWS * (AG_BINOM_ROWS + 1) / 2];

} // namespace

double* AG_binom[AG_BINOM_ROWS];

void ag_binom_table_init()
{
    double* row = sm_table;
    for (int n = 0; n < AG_BINOM_ROWS; ++n) {
        AG_binom[n] = row;
        row[0] = row[n] = 1.0;
        for (int k = 1; k < n; ++k)
            row[k] = AG_binom[n - 1][k - 1] + AG_binom[n - 1][k];
        row += n + 1;
    }
}
