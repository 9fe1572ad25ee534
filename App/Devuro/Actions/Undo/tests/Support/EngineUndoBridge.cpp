/*
 * Installs a fresh engine undo list for the life of the object, then destroys it and puts the
 * earlier database back.
 */
#include "EngineUndoBridge.h"

#include "TpPaintCoreCommand.h"

EngineUndoBridge::EngineUndoBridge()
    : m_previous(PntUndoDB()), m_list(new PntUndoList(&TpPaintCoreCommand::addUndoOperCallback))
{
    SetPntUndoDatabase(m_list.get());
}

EngineUndoBridge::~EngineUndoBridge()
{
    m_list.reset();
    SetPntUndoDatabase(m_previous);
}

unsigned int EngineUndoBridge::newestID() const
{
    const int count = m_list->GetRecordCount();
    return count ? m_list->GetRecord(count - 1)->GetID() : 0;
}
