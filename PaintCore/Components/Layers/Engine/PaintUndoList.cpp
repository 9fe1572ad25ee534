#include "PaintUndoList.h"

#include <algorithm>

namespace {

PntUndoDatabase* sm_database = nullptr;

} // namespace

// ---- PntUndoDatabase ----------------------------------------------------------

PntUndoDatabase::PntUndoDatabase()
{
    PntUndoDatabase::FlushUndoDatabase();
}

PntUndoDatabase::~PntUndoDatabase()
{
    // Newest first, so that a stack record over a snapshot goes before the
    // records that came before it.
    while (!m_records.empty())
        m_records.pop_back();
}

bool PntUndoDatabase::AddUndoOperation(qo::Reference<PntUndoOper> record)
{
    m_records.push_back(std::move(record));
    return true;
}

bool PntUndoDatabase::FlushUndoDatabase()
{
    if (m_records.empty())
        return true;
    for (size_t i = 0; i < m_records.size(); ++i)
        m_records[i]->Archive(this);
    while (!m_records.empty())
        m_records.pop_back();
    return true;
}

int PntUndoDatabase::GetBytesUsed(unsigned int id)
{
    const qo::Reference<PntUndoOper> record = GetUndoOper(id);
    return record ? record->GetBytesUsed() : 0;
}

qo::Reference<PntUndoOper> PntUndoDatabase::GetUndoOper(unsigned int id) const
{
    for (const qo::Reference<PntUndoOper>& record : m_records) {
        if (record->GetID() == id)
            return record;
    }
    return nullptr;
}

PntUndoOper* PntUndoDatabase::GetRecord(int position) const
{
    if (position < 0 || position >= int(m_records.size()))
        return nullptr;
    return m_records[size_t(position)].get();
}

// ---- PntUndoList --------------------------------------------------------------

PntUndoList::PntUndoList(Callback callback) : m_callback(callback)
{
    PntUndoList::FlushUndoDatabase();
}

bool PntUndoList::AddUndoOperation(qo::Reference<PntUndoOper> record)
{
    if (!record)
        return false;
    const unsigned int id = record->GetID();
    PntUndoDatabase::AddUndoOperation(record);
    if (!m_callback || m_callback(id))
        return true;
    // Refused: nothing would ever flush it, and while it were the oldest no
    // copy-on-write chain behind it would be cut.
    const auto found = std::find(m_records.rbegin(), m_records.rend(), record);
    if (found != m_records.rend())
        m_records.erase(std::next(found).base());
    return false;
}

bool PntUndoList::FlushUndoDatabase()
{
    return PntUndoDatabase::FlushUndoDatabase();
}

bool PntUndoList::FlushUndoDatabase(unsigned int id, bool archive)
{
    if (m_records.empty())
        return true;
    if (m_records.front()->GetID() == id) {
        // Held while it archives and leaves, so that it dies outside the list.
        const qo::Reference<PntUndoOper> oldest = m_records.front();
        if (archive)
            oldest->Archive(this);
        m_records.erase(m_records.begin());
        return true;
    }
    for (auto record = m_records.rbegin(); record != m_records.rend(); ++record) {
        if ((*record)->GetID() != id)
            continue;
        const qo::Reference<PntUndoOper> leaving = *record;
        m_records.erase(std::next(record).base());
        return true;
    }
    return false;
}

bool PntUndoList::Undo(unsigned int id, bool* deferRedraw)
{
    const qo::Reference<PntUndoOper> record = GetUndoOper(id);
    return record && record->UndoOper(deferRedraw);
}

bool PntUndoList::Redo(unsigned int id, bool* deferRedraw)
{
    const qo::Reference<PntUndoOper> record = GetUndoOper(id);
    return record && record->RedoOper(deferRedraw);
}

// ---- the process's list -------------------------------------------------------

bool SetupPntUndoList(PntUndoList::Callback callback)
{
    if (sm_database)
        return false;
    // Never destroyed, like PaintCore: the records it holds must not be
    // released during static destruction.
    sm_database = new PntUndoList(callback);
    return true;
}

void SetPntUndoDatabase(PntUndoDatabase* database)
{
    sm_database = database;
}

PntUndoDatabase* PntUndoDB()
{
    return sm_database;
}

PntUndoDatabase* PaintUndoList()
{
    return sm_database;
}
