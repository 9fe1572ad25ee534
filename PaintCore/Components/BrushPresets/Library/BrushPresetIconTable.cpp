/*
 * Moves icon images between table rows, encoded bytes and decoded pictures. getIcon takes a slot
 * through these stages and drops the bytes once they are decoded, while update writes both slots
 * back with name and flags. A record reads through its m_table pointer, so an empty slot yields
 * nothing once that is null.
 */
#include "BrushPresetIconTable.h"

#include <sqlite3.h>

#include "BrushPresetDb.h"
#include "PresetStatement.h"
#include "PresetUtils.h"

const wchar_t* const BrushPresetIconTable::kColumns =
    L"[id] TEXT PRIMARY KEY COLLATE NOCASE, [img] BLOB, [imgHD] BLOB, [personalizedName] TEXT, [flags] DEFAULT 0";

BrushPresetIcon::BrushPresetIcon(const qoString::IString& id) : m_id(id) {}

BrushPresetIcon::~BrushPresetIcon() = default;

void BrushPresetIcon::setImage(bool hd, ilVQMemoryImg* image, bool flipped)
{
    Slot& s = slot(hd);
    s.image = image;
    s.flipped = flipped;
}

ilVQMemoryImg* BrushPresetIcon::getIcon(bool hd, bool flipped)
{
    Slot& s = slot(hd);
    if (!s.image) {
        // Bytes left by loadIcon are used before the table is asked. The last test catches a read
        // that succeeded without delivering any.
        if (!s.data && !(m_table && m_table->readImageBytes(column(hd), m_id, s.data) && s.data))
            return nullptr;
        if (!PresetUtils::translateToImage(*s.data, s.image))
            return nullptr;
        s.data.reset();
        s.flipped = false; // decoded in its stored orientation
    }
    if (flipped != s.flipped) {
        // Both orientations share one image, so this also turns the picture for a caller still
        // holding the earlier pointer.
        s.image->VerticalFlip();
        s.flipped = flipped;
    }
    return s.image.get();
}

BrushPresetIconTable::BrushPresetIconTable() : BrushPresetImageTable(kColumns, true) {}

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
    // SQLite numbers the parameters in order of appearance, the plain ? included, hence flags at 4
    // and id at 5.
    return bindImage(stmt, 1, normal.image.get(), normal.data, normal.flipped) == SQLITE_OK &&
           bindImage(stmt, 2, hd.image.get(), hd.data, hd.flipped) == SQLITE_OK &&
           PresetUtils::bindTextColumn(stmt, 3, icon->m_personalizedName, db) == SQLITE_OK &&
           sqlite3_bind_int(stmt, 4, icon->m_flags) == SQLITE_OK &&
           PresetUtils::bindTextColumn(stmt, 5, icon->m_id, db) == SQLITE_OK && statement.step() == SQLITE_DONE;
}

bool BrushPresetIconTable::loadIcon(BrushIcon* icon, bool hd)
{
    return icon && readImageBytes(BrushIcon::column(hd), icon->m_id, icon->slot(hd).data);
}
