/*
 * Steps through borrowed action pointers by index. getNext() stops at the size, so further calls
 * keep giving null; after clearList() the index is -1, just before the first action.
 */
#include "qoActionList.h"

qoAction* qoActionList::getFirst()
{
    m_cursor = 0;
    return m_actions.empty() ? nullptr : m_actions[0];
}

qoAction* qoActionList::getNext()
{
    if (m_cursor < m_actions.size())
        ++m_cursor;
    return m_cursor < m_actions.size() ? m_actions[m_cursor] : nullptr;
}

qoAction* qoActionList::peekNext() const
{
    const int next = m_cursor + 1;
    return next >= 0 && next < m_actions.size() ? m_actions[next] : nullptr;
}

void qoActionList::addAction(qoAction* action)
{
    m_actions.append(action);
}

void qoActionList::clearList()
{
    m_actions.clear();
    m_cursor = -1;
}
