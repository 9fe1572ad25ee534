#include "BrushPresetIconTable.h"

#include <sqlite3.h>

#include "BrushPresetDb.h"
#include "PresetSavepoint.h"
#include "PresetStatement.h"
#include "PresetUtils.h"

const wchar_t* const BrushPresetIconTable::kColumns =
    L"[id] TEXT PRIMARY KEY COLLATE NOCASE, [img] BLOB, [imgHD] BLOB, [personalizedName] TEXT, [flags] DEFAULT 0";

BrushPresetIconTable::BrushIcon::BrushIcon(const qoString::IString& id) : m_id(id) {}

BrushPresetIconTable::BrushIcon::~BrushIcon() = default;

void BrushPresetIconTable::BrushIcon::setImage(bool hd, ilVQMemoryImg* image, bool flipped)
{
    Slot& s = slot(hd);
    s.image = image;
    s.flipped = flipped;
}

ilVQMemoryImg* BrushPresetIconTable::BrushIcon::getIcon(bool hd, bool flipped)
{
    Slot& s = slot(hd);
    if (!s.image) {
        if (!s.data && !(m_table && m_table->loadIcon(this, hd) && s.data))
            return nullptr;
        if (!PresetUtils::translateToImage(*s.data, s.image))
            return nullptr;
        s.data.reset();
        s.flipped = false; // decoded in its stored orientation
    }
    if (flipped != s.flipped) {
        s.image->VerticalFlip();
        s.flipped = flipped;
    }
    return s.image.get();
}

BrushPresetIconTable::BrushPresetIconTable() : BrushPresetTableBase(kColumns) {}

BrushPresetIconTable::~BrushPresetIconTable()
{
    clear();
}

qoString::IString BrushPresetIconTable::key(const qoString::IString& id)
{
    qoString::IString lower(id);
    lower.toLowerCase();
    return lower;
}

void BrushPresetIconTable::clear()
{
    // Records held elsewhere must not read through a table that let them go.
    for (const qo::Reference<BrushIcon>& icon : m_icons)
        if (icon->m_table == this)
            icon->m_table = nullptr;
    m_icons.clear();
    m_index.clear();
}

bool BrushPresetIconTable::load(int)
{
    BrushPresetDb* db = getDb();
    if (!db)
        return false;
    clear();
    // Rows of older layouts are not read.
    if (!existsTable() || db->getUserVersion() < 100)
        return true;
    // Named columns: the image columns are not even fetched.
    qoString::IString sql;
    sql.format(L"SELECT [id], [personalizedName], [flags] FROM %S", getName().asWChar());
    PresetStatement select(db->getSqliteDb(), sql);
    if (!select.isPrepared())
        return false;
    int rc;
    while ((rc = select.step()) == SQLITE_ROW) {
        qoString::IString id;
        PresetUtils::getColumnValue(0, id, select.get(), db);
        qo::Reference<BrushIcon> icon(new BrushIcon(id));
        PresetUtils::getColumnValue(1, icon->m_personalizedName, select.get(), db);
        PresetUtils::getColumnValue(2, icon->m_flags, select.get(), db);
        add(icon, kMemory);
    }
    return rc == SQLITE_DONE;
}

bool BrushPresetIconTable::add(const qo::Reference<BrushIcon>& icon, int flags)
{
    if (!icon)
        return false;
    icon->m_table = this;
    const qoString::IString k = key(icon->m_id);
    if ((flags & kDatabase) && m_index.count(k) == 0 && (!getDb() || !insertRow(icon.get())))
        return false;
    if (flags & kMemory) {
        m_icons.push_back(icon);
        m_index[k] = icon;
    }
    return true;
}

bool BrushPresetIconTable::insertRow(BrushIcon* icon)
{
    if (!getDb() || !icon || getName().isEmpty() || icon->m_id.isEmpty())
        return false;
    if (m_index.count(key(icon->m_id)))
        return true;
    // The id row and its contents land together.
    PresetSavepoint savepoint(getDb());
    return savepoint.isActive() && insertStringIdRow(icon->m_id, L"id", false, nullptr, 0) && update(icon) &&
           savepoint.release();
}

bool BrushPresetIconTable::update(BrushIcon* icon)
{
    BrushPresetDb* db = getDb();
    if (!db || !icon)
        return false;
    qoString::IString sql(L"UPDATE ");
    sql.append(getName()).append(L" SET img=@img, imgHD=@imgHD, personalizedName=@pname, flags=? WHERE id=@id");
    PresetStatement statement(db->getSqliteDb(), sql);
    if (!statement.isPrepared())
        return false;
    sqlite3_stmt* stmt = statement.get();
    BrushIcon::Slot& normal = icon->m_normal;
    BrushIcon::Slot& hd = icon->m_hd;
    return bindImage(stmt, 1, normal.image.get(), normal.data, normal.flipped) == SQLITE_OK &&
           bindImage(stmt, 2, hd.image.get(), hd.data, hd.flipped) == SQLITE_OK &&
           PresetUtils::bindTextColumn(stmt, 3, icon->m_personalizedName, db) == SQLITE_OK &&
           sqlite3_bind_int(stmt, 4, icon->m_flags) == SQLITE_OK &&
           PresetUtils::bindTextColumn(stmt, 5, icon->m_id, db) == SQLITE_OK && statement.step() == SQLITE_DONE;
}

bool BrushPresetIconTable::loadIcon(BrushIcon* icon, bool hd)
{
    BrushPresetDb* db = getDb();
    if (!db || !icon || db->getUserVersion() < 100)
        return false;
    // Only the one blob asked for, and not even that one when it is too large
    // to be an image: length() reads only its size.
    const wchar_t* column = hd ? L"imgHD" : L"img";
    qoString::IString sql;
    sql.format(L"SELECT CASE WHEN length([%S]) <= %lld THEN [%S] END FROM %S WHERE [id] = @id", column,
               PresetUtils::kMaxImageBlobBytes, column, getName().asWChar());
    PresetStatement select(db->getSqliteDb(), sql);
    if (!select.isPrepared() || PresetUtils::bindTextColumn(select.get(), 1, icon->m_id, db) != SQLITE_OK ||
        select.step() != SQLITE_ROW)
        return false;
    PresetUtils::getColumnValue(0, icon->slot(hd).data, select.get(), db);
    return true;
}

qo::Reference<BrushPresetIconTable::BrushIcon> BrushPresetIconTable::getIcon(const qoString::IString& id) const
{
    const auto it = m_index.find(key(id));
    return it == m_index.end() ? nullptr : it->second;
}

bool BrushPresetIconTable::exists(const qoString::IString& id) const
{
    return m_index.count(key(id)) != 0;
}

qo::Reference<BrushPresetIconTable::BrushIcon> BrushPresetIconTable::getIconAt(size_t index) const
{
    return index < m_icons.size() ? m_icons[index] : nullptr;
}

bool BrushPresetIconTable::deleteIcon(const qoString::IString& id)
{
    const auto it = m_index.find(key(id));
    if (it == m_index.end() || !deleteStringIdRow(id, L"id"))
        return false;
    m_index.erase(it);
    for (auto entry = m_icons.begin(); entry != m_icons.end(); ++entry) {
        if ((*entry)->m_id.compareNoCase(id) == 0) {
            if ((*entry)->m_table == this)
                (*entry)->m_table = nullptr;
            m_icons.erase(entry);
            break;
        }
    }
    return true;
}

bool BrushPresetIconTable::setPersonalizedName(const qoString::IString& id, const qoString::IString& name)
{
    BrushPresetDb* db = getDb();
    const qo::Reference<BrushIcon> icon = getIcon(id);
    if (!db || !icon)
        return false;
    qoString::IString sql(L"UPDATE ");
    sql.append(getName()).append(L" SET personalizedName=@pname WHERE id=@id");
    PresetStatement update(db->getSqliteDb(), sql);
    if (!update.isPrepared() || PresetUtils::bindTextColumn(update.get(), 1, name, db) != SQLITE_OK ||
        PresetUtils::bindTextColumn(update.get(), 2, id, db) != SQLITE_OK || update.step() != SQLITE_DONE)
        return false;
    icon->m_personalizedName = name;
    return true;
}
