/*
 * Ends values by their count: release deletes at 0 or 1 and otherwise counts down.
 */
#include "qoValue.h"

qoValue::~qoValue() = default;

void qoValue::release()
{
    if (m_count < 2)
        delete this;
    else
        --m_count;
}
