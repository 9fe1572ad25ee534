#include "agHeapSort.h"

#include <utility>

namespace {

// Sorts n items by key(item) through a max-heap: built bottom up, then the root
// is swapped to the end one item at a time.  Sifting down takes the right child
// only when it is strictly greater than the left, and moves the parent only when
// the child is strictly greater.
template <typename Item, typename Key>
void heapSort(Item* items, int n, Key key)
{
    auto siftDown = [&](int root, int end) {
        for (;;) {
            int child = 2 * root + 1;
            if (child >= end)
                return;
            if (child + 1 < end && key(items[child + 1]) > key(items[child]))
                ++child;
            if (!(key(items[child]) > key(items[root])))
                return;
            std::swap(items[root], items[child]);
            root = child;
        }
    };
    if (n < 2)
        return;
    for (int root = n / 2 - 1; root >= 0; --root)
        siftDown(root, n);
    for (int end = n - 1; end > 0; --end) {
        std::swap(items[0], items[end]);
        siftDown(0, end);
    }
}

} // namespace

void ag_heap_sort_d(double* a, int n)
{
    if (a)
        heapSort(a, n, [](double value) { return value; });
}

void ag_heap_sort_dk(const double* a, int* index, int n)
{
    if (!a || !index)
        return;
    for (int i = 0; i < n; ++i)
        index[i] = i;
    heapSort(index, n, [a](int i) { return a[i]; });
}
