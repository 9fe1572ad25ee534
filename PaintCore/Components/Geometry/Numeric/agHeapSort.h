#pragma once

// Heap sorts of doubles, in place and without extra memory.  Neither is stable:
// equal values may change their order.

// Sorts a[0..n-1] ascending; arrays of fewer than 2 values stay as they are.
void ag_heap_sort_d(double* a, int n);

// Fills index[0..n-1] with 0..n-1 and sorts it so that a[index[0]], a[index[1]],
// .. ascend; the values stay in place.
void ag_heap_sort_dk(const double* a, int* index, int n);
