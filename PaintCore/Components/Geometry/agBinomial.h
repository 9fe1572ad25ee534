#pragma once

// The binomial coefficient (n over k) as a double; 0 when k < 0 or k > n.  Values
// for odd n from 7 to 51 are kept in a cache once computed.
double ag_binom(int n, int k);

// Fills the cache: evaluates ag_binom(n, k) for every n and k from 0 to 51.  The
// set-up calls it once; afterwards ag_binom only reads.
void ag_binom_init();
