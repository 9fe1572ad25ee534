#pragma once

#include <vector>

#include "PaintUndoRecords.h"
#include "qoReference.h"

// The engine's undo records in the order they were made, oldest first.  The
// database owns one reference to each; the application refers to them by id.
class PntUndoDatabase
{
public:
    PntUndoDatabase();
    // Releases every record without archiving.
    virtual ~PntUndoDatabase();
    PntUndoDatabase(const PntUndoDatabase&) = delete;
    PntUndoDatabase& operator=(const PntUndoDatabase&) = delete;

    // Appends the record; always true.
    virtual bool AddUndoOperation(qo::Reference<PntUndoOper> record);
    // Archives every record, oldest first, and drops them all; always true.
    virtual bool FlushUndoDatabase();
    // GetBytesUsed of the first record with the id; 0 when none has it.
    virtual int GetBytesUsed(unsigned int id);

    // The first record from the front with the id, or null.
    qo::Reference<PntUndoOper> GetUndoOper(unsigned int id) const;
    int GetRecordCount() const { return int(m_records.size()); }
    // The record at a position from the oldest; null outside the list.
    PntUndoOper* GetRecord(int position) const;

protected:
    std::vector<qo::Reference<PntUndoOper>> m_records;
};

// The engine undo list: every record added is announced to the application
// through its callback with the record's id.
class PntUndoList : public PntUndoDatabase
{
public:
    using Callback = bool (*)(unsigned int id);

    explicit PntUndoList(Callback callback);

    // Refuses a null record.  A record the callback refuses is not kept: the
    // application will never flush it.
    bool AddUndoOperation(qo::Reference<PntUndoOper> record) override;
    bool FlushUndoDatabase() override;
    // Drops one record: the oldest is archived first when archive is set,
    // any other goes without.  False when no record has the id.
    virtual bool FlushUndoDatabase(unsigned int id, bool archive);
    // Whether the record with the id changed the canvas; false when no record
    // has it.
    bool Undo(unsigned int id, bool* deferRedraw);
    bool Redo(unsigned int id, bool* deferRedraw);

private:
    Callback m_callback;
};

// Makes the process's undo list with the application's callback; false, and
// nothing changes, when a database is set already.
bool SetupPntUndoList(PntUndoList::Callback callback);
// Sets the process-wide database, which the caller keeps alive.
void SetPntUndoDatabase(PntUndoDatabase* database);
PntUndoDatabase* PntUndoDB();
// The same database, under the application's name for it.
PntUndoDatabase* PaintUndoList();
