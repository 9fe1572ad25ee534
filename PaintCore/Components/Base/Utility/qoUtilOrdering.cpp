/*
 * Fills the index array with the identity, reallocating only when the count changes; zero releases
 * it.
 */
#include "qoUtilOrdering.h"

namespace qoUtil {

Ordering::~Ordering() = default;

void Ordering::resize(unsigned long n)
{
    if (n != m_count) {
        m_indices.reset(n ? new int[n] : nullptr);
        m_count = n;
    }
    for (unsigned long i = 0; i < n; ++i)
        m_indices[i] = static_cast<int>(i);
}

} // namespace qoUtil
