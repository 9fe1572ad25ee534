#ifndef QOUTILORDERING_H
#define QOUTILORDERING_H

#include <memory>

namespace qoUtil {

// An index permutation for indirect sorting: sort the indices by the values they
// refer to, then read the values back in that order.
class Ordering {
public:
    // Orders indices by the values of an array they index.
    template <class T>
    struct IndexedLessThan {
        const T* values;
        bool operator()(int a, int b) const { return values[a] < values[b]; }
    };

    Ordering() = default;
    ~Ordering();

    // n indices, reset to the identity 0 … n − 1 (also when n is unchanged).
    void resize(unsigned long n);

    unsigned long size() const { return m_count; }
    int* indices() { return m_indices.get(); }
    const int* indices() const { return m_indices.get(); }
    int operator[](unsigned long i) const { return m_indices[i]; }

private:
    std::unique_ptr<int[]> m_indices;
    unsigned long m_count = 0;
};

} // namespace qoUtil

#endif
