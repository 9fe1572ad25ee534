#include "SmartImageLock.h"

#include <cassert>

#include "PCoreMemLock.h"
#include "PCorePagePopulate.h"

namespace {

thread_local int t_depth = 0;

} // namespace

SmartImageLock::SmartImageLock() : m_op(PCoreMemLock::mutex(), true)
{
    m_counted = t_depth > 0 || m_op.lock() == 0;
    if (m_counted)
        ++t_depth;
    if (m_op.isHeld())
        PCorePagePopulate::holdBegins();
}

SmartImageLock::~SmartImageLock()
{
    if (m_counted)
        --t_depth;
    if (m_op.isHeld()) {
        m_op.unlock();
        PCorePagePopulate::holdEnds();
    }
}

bool SmartImageLock::held()
{
    return t_depth > 0;
}

bool SmartImageLock::canRelease() const
{
    return m_op.isHeld() && t_depth == 1;
}

SmartImageLock::Released::Released(SmartImageLock& lock) : m_lock(lock), m_released(lock.canRelease())
{
    if (m_released) {
        t_depth = 0;
        m_lock.m_op.unlock();
        PCorePagePopulate::holdEnds();
    }
}

SmartImageLock::Released::~Released()
{
    if (!m_released)
        return;
    // A recursive mutex this thread held a moment ago fails to lock only
    // beyond its recursion limit, which the single hold is far from.
    [[maybe_unused]] const int error = m_lock.m_op.lock();
    assert(error == 0);
    t_depth = 1;
    PCorePagePopulate::holdBegins();
}
