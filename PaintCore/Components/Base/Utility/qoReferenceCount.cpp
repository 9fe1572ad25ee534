#include "qoReferenceCount.h"

namespace qo {

ReferenceCount::~ReferenceCount() = default;

void ReferenceCount::unref() const
{
    // Only the release that takes the count from 1 to 0 deletes; an unbalanced
    // release of an unowned object does not.
    if (m_referenceCount > 0 && --m_referenceCount == 0)
        delete this;
}

} // namespace qo
