/*
 * Begins a transaction only when the caller holds none, and otherwise joins the caller's, so
 * nested writes are committed once, by the outermost owner.
 */
#include "PresetTransaction.h"

#include "PresetDatabase.h"

// The initialisers run in declaration order: m_open reads m_owned, and beginTransaction() is
// called only when m_owned is true.
PresetTransaction::PresetTransaction(PresetDatabase& db, bool callerHoldsOne)
    : m_db(db), m_owned(!callerHoldsOne && !db.isInTransaction()), m_open(!m_owned || db.beginTransaction() == 0)
{
}

PresetTransaction::~PresetTransaction()
{
    if (m_owned && m_open)
        m_db.abortTransaction();
}

bool PresetTransaction::commit()
{
    if (!m_open)
        return false;
    if (!m_owned)
        return true;
    if (m_db.commitTransaction() != 0)
        return false; // rolled back when this object goes
    m_open = false;
    return true;
}
