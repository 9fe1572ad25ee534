/*
 * Adds each call to counts shared with other cursors, and answers loads with a preset flag.
 */
#include "TestCursorImpl.h"

bool TestCursorImpl::loadImpl()
{
    ++m_counts.loads;
    return m_loads;
}

void TestCursorImpl::setImpl()
{
    ++m_counts.sets;
}

void TestCursorImpl::popImpl()
{
    ++m_counts.pops;
}
