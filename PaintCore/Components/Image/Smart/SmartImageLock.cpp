#include "SmartImageLock.h"

#include "PCoreMemLock.h"

namespace {

thread_local int t_depth = 0;

} // namespace

SmartImageLock::SmartImageLock() : m_op(PCoreMemLock::mutex(), true)
{
    m_counted = t_depth > 0 || m_op.lock() == 0;
    if (m_counted)
        ++t_depth;
}

SmartImageLock::~SmartImageLock()
{
    if (m_counted)
        --t_depth;
}

bool SmartImageLock::held()
{
    return t_depth > 0;
}
