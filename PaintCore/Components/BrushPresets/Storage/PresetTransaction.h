#pragma once

class PresetDatabase;

// The transaction of one write of a preset file, on the database's
// transaction target.  An operation whose caller already holds the transaction (says so,
// or has one open on that connection, as a merge does around all its steps)
// joins it: it neither begins nor commits nor rolls back, and leaves a failure
// to the caller, which owns the transaction.  A transaction this object began and did
// not commit is rolled back when the object goes.
class PresetTransaction
{
public:
    PresetTransaction(PresetDatabase& db, bool callerHoldsOne);
    ~PresetTransaction();
    PresetTransaction(const PresetTransaction&) = delete;
    PresetTransaction& operator=(const PresetTransaction&) = delete;

    // Begun here, or held by the caller.
    bool isOpen() const { return m_open; }
    // True at once when the caller holds the transaction; a failed commit is
    // rolled back.
    bool commit();

private:
    PresetDatabase& m_db;
    bool m_owned;
    bool m_open;
};
