#pragma once

// The binomial coefficient (n over k) as a double; 0 when k < 0 or k > n.  Values
// for odd n from 7 to 51 are kept in a cache once computed.
double ag_binom(int n, int k);

// Fills the cache: evaluates ag_binom(n, k) for every n and k from 0 to 51.  The
// set-up calls it once; afterwards ag_binom only reads.
void ag_binom_init();

// 1 when every cell of the cache is filled (after ag_binom_init), else 0.
int ag_q_binom_cache_full();

// The binomial coefficients of rows 0 to 65 as doubles: AG_binom[n][k] for k from
// 0 to n, the rows one after another in one block of 2,211 doubles, each inner
// entry the sum of its two neighbours in the row above.  Filled by the set-up.
constexpr int AG_BINOM_ROWS = 66;
extern double* AG_binom[AG_BINOM_ROWS];
void ag_binom_table_init();
