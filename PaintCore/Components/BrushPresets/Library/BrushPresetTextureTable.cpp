#include "BrushPresetTextureTable.h"

#include <sqlite3.h>

#include "BrushPresetDb.h"
#include "PresetSavepoint.h"
#include "PresetStatement.h"
#include "PresetUtils.h"

const wchar_t* const BrushPresetTextureTable::kColumns =
    L"[id] STRING PRIMARY KEY COLLATE NOCASE, [texture] BLOB, [personalizedName] STRING, [flags] DEFAULT 0";

BrushPresetTextureTable::BrushTexture::BrushTexture(const qoString::IString& id) : m_id(id) {}

BrushPresetTextureTable::BrushTexture::~BrushTexture() = default;

void BrushPresetTextureTable::BrushTexture::setImage(ilVQMemoryImg* image, bool flipped)
{
    m_image = image;
    m_flipped = flipped;
}

ilVQMemoryImg* BrushPresetTextureTable::BrushTexture::getImg(bool flipped)
{
    if (!m_image) {
        if (!m_data && !(m_table && m_table->loadTexture(this) && m_data))
            return nullptr;
        PresetUtils::translateToImage(*m_data, m_image);
        m_data.reset();
        if (!m_image)
            return nullptr;
        m_flipped = false; // decoded in its stored orientation
    }
    if (flipped != m_flipped) {
        m_image->VerticalFlip();
        m_flipped = flipped;
    }
    return m_image.get();
}

qo::Reference<BrushPresetTextureTable::BrushTexture> BrushPresetTextureTable::BrushTexture::replicate() const
{
    qo::Reference<BrushTexture> copy(new BrushTexture(m_id));
    if (m_image)
        copy->m_image = m_image->Replicate();
    if (m_data)
        copy->m_data = m_data->replicate();
    copy->m_flags = m_flags;
    copy->m_flipped = m_flipped;
    copy->m_personalizedName = m_personalizedName;
    return copy;
}

BrushPresetTextureTable::BrushPresetTextureTable() : BrushPresetTableBase(kColumns) {}

BrushPresetTextureTable::~BrushPresetTextureTable()
{
    clear();
}

qoString::IString BrushPresetTextureTable::key(const qoString::IString& id)
{
    qoString::IString lower(id);
    lower.toLowerCase();
    return lower;
}

void BrushPresetTextureTable::clear()
{
    // Records held elsewhere must not read through a table that let them go.
    for (const qo::Reference<BrushTexture>& texture : m_textures)
        if (texture->m_table == this)
            texture->m_table = nullptr;
    m_textures.clear();
    m_index.clear();
}

bool BrushPresetTextureTable::load(int)
{
    BrushPresetDb* db = getDb();
    if (!db)
        return false;
    clear();
    // Rows of older layouts are not read.
    if (!existsTable() || db->getUserVersion() < 100)
        return true;
    // Named columns: the image column is not even fetched.
    qoString::IString sql;
    sql.format(L"SELECT [id], [personalizedName], [flags] FROM %S", getName().asWChar());
    PresetStatement select(db->getSqliteDb(), sql);
    if (!select.isPrepared())
        return false;
    int rc;
    while ((rc = select.step()) == SQLITE_ROW) {
        qoString::IString id;
        PresetUtils::getColumnValue(0, id, select.get(), db);
        qo::Reference<BrushTexture> texture(new BrushTexture(id));
        PresetUtils::getColumnValue(1, texture->m_personalizedName, select.get(), db);
        PresetUtils::getColumnValue(2, texture->m_flags, select.get(), db);
        add(texture, kMemory);
    }
    return rc == SQLITE_DONE;
}

bool BrushPresetTextureTable::add(const qo::Reference<BrushTexture>& texture, int flags)
{
    if (!texture)
        return false;
    const qoString::IString k = key(texture->m_id);
    if (m_index.count(k))
        return false;
    texture->m_table = this;
    if ((flags & kDatabase) && (!getDb() || !insertRow(texture.get())))
        return false;
    if (flags & kMemory) {
        m_textures.push_back(texture);
        m_index[k] = texture;
    }
    return true;
}

bool BrushPresetTextureTable::insertRow(BrushTexture* texture)
{
    if (!getDb() || !texture || getName().isEmpty() || texture->m_id.isEmpty())
        return false;
    if (m_index.count(key(texture->m_id)))
        return true;
    // The id row and its contents land together.
    PresetSavepoint savepoint(getDb());
    return savepoint.isActive() && insertStringIdRow(texture->m_id, L"id", false, nullptr, 0) &&
           saveTexture(texture) && savepoint.release();
}

bool BrushPresetTextureTable::saveTexture(BrushTexture* texture)
{
    BrushPresetDb* db = getDb();
    if (!db || !texture)
        return false;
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
    BrushPresetDb* db = getDb();
    if (!db || !texture || db->getUserVersion() < 100)
        return false;
    // A blob too large to be an image is not fetched: length() reads only its size.
    qoString::IString sql;
    sql.format(L"SELECT CASE WHEN length([texture]) <= %lld THEN [texture] END FROM %S where [id] = @id",
               PresetUtils::kMaxImageBlobBytes, getName().asWChar());
    PresetStatement select(db->getSqliteDb(), sql);
    if (!select.isPrepared() || PresetUtils::bindTextColumn(select.get(), 1, texture->m_id, db) != SQLITE_OK ||
        select.step() != SQLITE_ROW)
        return false;
    PresetUtils::getColumnValue(0, texture->m_data, select.get(), db);
    return true;
}

qo::Reference<BrushPresetTextureTable::BrushTexture>
BrushPresetTextureTable::getTexture(const qoString::IString& id) const
{
    const auto it = m_index.find(key(id));
    return it == m_index.end() ? nullptr : it->second;
}

ilVQMemoryImg* BrushPresetTextureTable::get(const qoString::IString& id, unsigned& flags, bool flipped) const
{
    const qo::Reference<BrushTexture> texture = getTexture(id);
    if (!texture)
        return nullptr;
    flags = texture->m_flags;
    return texture->getImg(flipped);
}

bool BrushPresetTextureTable::exists(const qoString::IString& id) const
{
    return m_index.count(key(id)) != 0;
}

qo::Reference<BrushPresetTextureTable::BrushTexture> BrushPresetTextureTable::getTextureAt(size_t index) const
{
    return index < m_textures.size() ? m_textures[index] : nullptr;
}

bool BrushPresetTextureTable::deleteTexture(const qoString::IString& id, int flags)
{
    const auto it = m_index.find(key(id));
    if (it == m_index.end() || ((flags & kDatabase) && !deleteStringIdRow(id, L"id")))
        return false;
    if (!(flags & kMemory))
        return true;
    m_index.erase(it);
    for (auto entry = m_textures.begin(); entry != m_textures.end(); ++entry) {
        if ((*entry)->m_id.compareNoCase(id) == 0) {
            if ((*entry)->m_table == this)
                (*entry)->m_table = nullptr;
            m_textures.erase(entry);
            break;
        }
    }
    return true;
}

bool BrushPresetTextureTable::setPersonalizedName(const qoString::IString& id, const qoString::IString& name)
{
    BrushPresetDb* db = getDb();
    const qo::Reference<BrushTexture> texture = getTexture(id);
    if (!db || !texture)
        return false;
    qoString::IString sql(L"UPDATE ");
    sql.append(getName()).append(L" SET personalizedName=@pname WHERE id=@id");
    PresetStatement update(db->getSqliteDb(), sql);
    if (!update.isPrepared() || PresetUtils::bindTextColumn(update.get(), 1, name, db) != SQLITE_OK ||
        PresetUtils::bindTextColumn(update.get(), 2, id, db) != SQLITE_OK || update.step() != SQLITE_DONE)
        return false;
    texture->m_personalizedName = name;
    return true;
}
