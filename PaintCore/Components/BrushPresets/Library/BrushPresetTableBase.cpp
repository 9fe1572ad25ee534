/*
 * Keeps what the brush tables share: the name, the database and two flags, all handed over in one
 * setName call, and a check of the file's real columns against a layout text. setName has to come
 * first, since matchColumns gives false without a database or a name.
 */
#include "BrushPresetTableBase.h"

#include <sqlite3.h>

#include "BrushPresetDb.h"
#include "PresetStatement.h"
#include "PresetUtils.h"

BrushPresetTableBase::BrushPresetTableBase(const wchar_t* columns) : PresetTable(columns) {}

int BrushPresetTableBase::migrate(BrushPresetMigrateContext&)
{
    return 0;
}

void BrushPresetTableBase::setName(const qoString::IString& name, BrushPresetDb* db, bool isDefault, bool isCustom)
{
    PresetTable::setName(name, db);
    m_isDefault = isDefault;
    m_isCustom = isCustom;
}

BrushPresetDb* BrushPresetTableBase::getDb() const
{
    // Named only by setName above.
    return static_cast<BrushPresetDb*>(getDatabase());
}

bool BrushPresetTableBase::matchColumns(const qoString::IString& layout, int& count) const
{
    count = 0;
    BrushPresetDb* db = getDb();
    if (!db || getName().isEmpty())
        return false;
    const std::vector<Column> expected = parseColumns(layout);
    qoString::IString sql;
    sql.format(L"pragma table_info([%S])", getName().asWChar());
    PresetStatement info(db->getSqliteDb(), sql);
    bool matches = info.isPrepared();
    int rc = SQLITE_ERROR;
    while (matches && (rc = info.step()) == SQLITE_ROW) {
        qoString::IString name;
        PresetUtils::getColumnValue(1, name, info.get(), db);
        matches = size_t(count) < expected.size() && name.compareNoCase(expected[size_t(count)].name) == 0;
        ++count;
    }
    // Asking for SQLITE_DONE keeps a read error midway from passing as a shorter table.
    if (matches && rc == SQLITE_DONE)
        return true;
    qoString::IString message;
    message.format(L"The brush library table \"%S\" has columns this program cannot read.", getName().asWChar());
    BrushPresetDb::setError(message);
    return false;
}
