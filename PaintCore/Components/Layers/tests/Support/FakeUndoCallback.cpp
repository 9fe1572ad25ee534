/*
 * Swaps the process's undo database on construction and back on destruction. The static callback
 * reaches its instance through sm_active, so nested instances must be destroyed in reverse order.
 */
#include "FakeUndoCallback.h"

FakeUndoCallback* FakeUndoCallback::sm_active = nullptr;

FakeUndoCallback::FakeUndoCallback()
    : m_previous(sm_active), m_previousDatabase(PntUndoDB()), m_list(new PntUndoList(&callback))
{
    sm_active = this;
    SetPntUndoDatabase(m_list.get());
}

FakeUndoCallback::~FakeUndoCallback()
{
    m_list.reset();
    SetPntUndoDatabase(m_previousDatabase);
    sm_active = m_previous;
}

bool FakeUndoCallback::callback(unsigned int id)
{
    sm_active->m_ids.push_back(id);
    return id != sm_active->m_refused;
}
