/*
 * Holds brush textures whose images are fetched late: getImg has the record's table read the
 * bytes, decodes them and then drops them. saveTexture goes the other way and writes image, name
 * and flags in one UPDATE. Records are shared by reference, so a change of orientation shows to
 * every holder.
 */
#include "BrushPresetTextureTable.h"

#include <sqlite3.h>

#include "BrushPresetDb.h"
#include "PresetStatement.h"
#include "PresetUtils.h"

const wchar_t* const BrushPresetTextureTable::kColumns =
    L"[id] STRING PRIMARY KEY COLLATE NOCASE, [texture] BLOB, [personalizedName] STRING, [flags] DEFAULT 0";

namespace {

const wchar_t* const kImageColumn = L"texture";

} // namespace

BrushPresetTexture::BrushPresetTexture(const qoString::IString& id) : m_id(id) {}

BrushPresetTexture::~BrushPresetTexture() = default;

void BrushPresetTexture::setImage(ilVQMemoryImg* image, bool flipped)
{
    m_image = image;
    m_flipped = flipped;
}

ilVQMemoryImg* BrushPresetTexture::getImg(bool flipped)
{
    if (!m_image) {
        // Bytes brought in earlier by loadTexture are used first; the table is asked only when
        // there are none.
        if (!m_data && !(m_table && m_table->readImageBytes(kImageColumn, m_id, m_data) && m_data))
            return nullptr;
        PresetUtils::translateToImage(*m_data, m_image);
        m_data.reset();
        if (!m_image)
            return nullptr;
        m_flipped = false; // decoded in its stored orientation
    }
    // The flip changes the one held image, so a pointer from an earlier call in the other
    // orientation now shows the flipped picture.
    if (flipped != m_flipped) {
        m_image->VerticalFlip();
        m_flipped = flipped;
    }
    return m_image.get();
}

// The copy has no table: made before image or bytes were read, it has nowhere to fetch them from
// and its getImg gives null.
qo::Reference<BrushPresetTexture> BrushPresetTexture::replicate() const
{
    qo::Reference<BrushPresetTexture> copy(new BrushPresetTexture(m_id));
    if (m_image)
        copy->m_image = m_image->Replicate();
    if (m_data)
        copy->m_data = m_data->replicate();
    copy->m_flags = m_flags;
    copy->m_flipped = m_flipped;
    copy->m_personalizedName = m_personalizedName;
    return copy;
}

BrushPresetTextureTable::BrushPresetTextureTable() : BrushPresetImageTable(kColumns, false) {}

bool BrushPresetTextureTable::saveTexture(BrushTexture* texture)
{
    BrushPresetDb* db = getDb();
    if (!db || !texture)
        return false;
    // SQLite numbers @tex, @pname, the plain ? and @id from 1 to 4 as they appear, and the binds
    // below use those numbers, so both must change together.
    qoString::IString sql(L"UPDATE ");
    sql.append(getName()).append(L" SET texture=@tex, personalizedName=@pname, flags=? WHERE id=@id");
    PresetStatement statement(db->getSqliteDb(), sql);
    if (!statement.isPrepared())
        return false;
    sqlite3_stmt* stmt = statement.get();
    return bindImage(stmt, 1, texture->m_image.get(), texture->m_data, texture->m_flipped) == SQLITE_OK &&
           PresetUtils::bindTextColumn(stmt, 2, texture->m_personalizedName, db) == SQLITE_OK &&
           sqlite3_bind_int64(stmt, 3, texture->m_flags) == SQLITE_OK &&
           PresetUtils::bindTextColumn(stmt, 4, texture->m_id, db) == SQLITE_OK && statement.step() == SQLITE_DONE;
}

bool BrushPresetTextureTable::loadTexture(BrushTexture* texture)
{
    return texture && readImageBytes(kImageColumn, texture->m_id, texture->m_data);
}

ilVQMemoryImg* BrushPresetTextureTable::get(const qoString::IString& id, unsigned& flags, bool flipped) const
{
    const qo::Reference<BrushTexture> texture = getTexture(id);
    if (!texture)
        return nullptr;
    // Set before the image is asked for, so a held record without a readable image gives its flags
    // and null.
    flags = texture->m_flags;
    return texture->getImg(flipped);
}
