#pragma once

#include <vector>

#include "qoIString.h"

class PresetDatabase;
class PresetTable;

// What became of a user file that could not be read: where the old file now
// lies, why it was set aside, and how much of it the fresh file took over.
struct PresetRecoveryReport {
    qoString::IString m_backupPath; // empty: nothing was recovered
    qoString::IString m_reason;
    int m_tablesRecovered = 0;
    long long m_rowsRecovered = 0;

    bool happened() const { return !m_backupPath.isEmpty(); }
};

namespace PresetRecovery {

// "<folder>/<trunk>.<label>-<n>.<extension>" for n = 1, 2, ...
qoString::IString backupPath(const qoString::IString& path, int number, const wchar_t* label = L"damaged");
// Moves the file, and a "-journal" beside it, to the first numbered backup name
// that neither it nor its journal takes; an existing backup is never
// overwritten.  The backup's path, or empty when the file could not be moved.
qoString::IString moveAside(const qoString::IString& path);
// Writes a copy of the database open on the connection beside its file, under
// the first numbered backup name with the label that is free; an existing
// backup is never overwritten.  The copy's path, or empty when none was made.
qoString::IString copyAside(PresetDatabase& db, const qoString::IString& path, const wchar_t* label);
// Copies every row SQLite can still read from the backup's tables of those
// given into the open, empty database, in one transaction: table by table,
// through the columns both layouts have, a table's rows up to the first one
// that cannot be read.  The backup is opened read-only and left byte for byte
// as it was.  False, nothing copied, when the copy itself fails.
bool copyReadableRows(PresetDatabase& target, const std::vector<PresetTable*>& tables,
                      const qoString::IString& backup, PresetRecoveryReport& report);

} // namespace PresetRecovery
