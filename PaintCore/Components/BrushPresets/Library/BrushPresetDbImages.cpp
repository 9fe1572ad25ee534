#include "BrushPresetDb.h"

#include "PresetTransaction.h"

using Flags = BrushPresetTableBase::Flags;

bool BrushPresetDb::addIcon(const qo::Reference<ilVQMemoryImg>& image, const qo::Reference<ilVQMemoryImg>& hdImage,
                            qoString::IString& id, const qoString::IString& personalizedName, bool flipped,
                            bool userIcon)
{
    if (m_userDb)
        return m_userDb->addIcon(image, hdImage, id, personalizedName, flipped, userIcon);
    if (id.isEmpty()) {
        const qoString::IString newId = createUuid();
        if (newId.isEmpty())
            return false;
        id = newId;
    }
    qo::Reference<BrushPresetIconTable::BrushIcon> icon(new BrushPresetIconTable::BrushIcon(id));
    icon->setImage(false, image.get(), flipped);
    icon->setImage(true, hdImage.get(), flipped);
    icon->setPersonalizedName(personalizedName);
    icon->setFlags(userIcon ? BrushPresetIconTable::kUserIcon : 0);
    return m_icons.add(icon, Flags::kDatabase | Flags::kMemory);
}

bool BrushPresetDb::addTexture(const qo::Reference<ilVQMemoryImg>& image, qoString::IString& id, unsigned imageType,
                               const qoString::IString& personalizedName, bool flipped)
{
    if (!m_sUuidCreator)
        return false;
    if (m_userDb)
        return m_userDb->addTexture(image, id, imageType, personalizedName, flipped);
    // A texture never replaces another: onto an id held already it is stored
    // under a new one, which the caller learns.
    if (id.isEmpty() || m_textures.exists(id)) {
        const qoString::IString newId = createUuid();
        if (newId.isEmpty())
            return false;
        id = newId;
    }
    qo::Reference<BrushPresetTextureTable::BrushTexture> texture(new BrushPresetTextureTable::BrushTexture(id));
    texture->setImage(image.get(), flipped);
    texture->setFlags(imageType & 15u);
    texture->setPersonalizedName(personalizedName);
    return m_textures.add(texture, Flags::kDatabase | Flags::kMemory);
}

bool BrushPresetDb::existsIcon(const qoString::IString& id) const
{
    return (m_userDb && m_userDb->existsIcon(id)) || m_icons.exists(id);
}

bool BrushPresetDb::existsTexture(const qoString::IString& id) const
{
    return (m_userDb && m_userDb->existsTexture(id)) || m_textures.exists(id);
}

size_t BrushPresetDb::getIconCount() const
{
    return m_icons.getCount() + (m_userDb ? m_userDb->getIconCount() : 0);
}

size_t BrushPresetDb::getTextureCount() const
{
    return m_textures.getCount() + (m_userDb ? m_userDb->getTextureCount() : 0);
}

qo::Reference<BrushPresetIconTable::BrushIcon> BrushPresetDb::getIconAt(size_t index) const
{
    if (index < m_icons.getCount())
        return m_icons.getIconAt(index);
    return m_userDb ? m_userDb->getIconAt(index - m_icons.getCount()) : nullptr;
}

qo::Reference<BrushPresetTextureTable::BrushTexture> BrushPresetDb::getTextureAt(size_t index) const
{
    if (index < m_textures.getCount())
        return m_textures.getTextureAt(index);
    return m_userDb ? m_userDb->getTextureAt(index - m_textures.getCount()) : nullptr;
}

qoString::IString BrushPresetDb::getIconPersonalizedName(const qoString::IString& id) const
{
    if (m_userDb && m_userDb->existsIcon(id))
        return m_userDb->getIconPersonalizedName(id);
    const qo::Reference<BrushPresetIconTable::BrushIcon> icon = m_icons.getIcon(id);
    return icon ? icon->getPersonalizedName() : qoString::IString();
}

qoString::IString BrushPresetDb::getTexturePersonalizedName(const qoString::IString& id) const
{
    if (m_userDb && m_userDb->existsTexture(id))
        return m_userDb->getTexturePersonalizedName(id);
    const qo::Reference<BrushPresetTextureTable::BrushTexture> texture = m_textures.getTexture(id);
    return texture ? texture->getPersonalizedName() : qoString::IString();
}

bool BrushPresetDb::setIconPersonalizedName(const qoString::IString& id, const qoString::IString& name)
{
    return innermost().m_icons.setPersonalizedName(id, name);
}

bool BrushPresetDb::setTexturePersonalizedName(const qoString::IString& id, const qoString::IString& name)
{
    return innermost().m_textures.setPersonalizedName(id, name);
}

bool BrushPresetDb::deleteIcon(const qoString::IString& id)
{
    return innermost().m_icons.deleteIcon(id);
}

bool BrushPresetDb::deleteTexture(const qoString::IString& id)
{
    return innermost().m_textures.deleteTexture(id);
}

unsigned BrushPresetDb::getTextureImageType(const qoString::IString& id) const
{
    if (m_userDb && m_userDb->existsTexture(id))
        return m_userDb->getTextureImageType(id);
    const qo::Reference<BrushPresetTextureTable::BrushTexture> texture = m_textures.getTexture(id);
    return texture ? texture->getFlags() & 15u : 0;
}

bool BrushPresetDb::isInternalIcon(const qoString::IString& id) const
{
    const qo::Reference<BrushPresetIconTable::BrushIcon> icon = m_icons.getIcon(id);
    return icon && (icon->getFlags() & BrushPresetIconTable::kUserIcon) == 0;
}

ilVQMemoryImg* BrushPresetDb::getIcon(const qoString::IString& id, bool highRes, bool flipped) const
{
    if (m_userDb) {
        if (ilVQMemoryImg* image = m_userDb->_getIcon(id, highRes, flipped))
            return image;
    }
    return _getIcon(id, highRes, flipped);
}

ilVQMemoryImg* BrushPresetDb::_getIcon(const qoString::IString& id, bool highRes, bool flipped) const
{
    qo::Reference<BrushPresetIconTable::BrushIcon> icon = m_icons.getIcon(id);
    return icon ? icon->getIcon(highRes, flipped) : nullptr;
}

ilVQMemoryImg* BrushPresetDb::getTexture(const qoString::IString& id, unsigned* type, bool flipped) const
{
    if (m_userDb) {
        if (ilVQMemoryImg* image = m_userDb->_getTexture(id, type, flipped))
            return image;
    }
    return _getTexture(id, type, flipped);
}

ilVQMemoryImg* BrushPresetDb::_getTexture(const qoString::IString& id, unsigned* type, bool flipped) const
{
    // Higher bits of the flags are no image type.
    unsigned flags = 0;
    ilVQMemoryImg* image = m_textures.get(id, flags, flipped);
    if (type)
        *type = image ? flags & 15u : 0;
    return image;
}

ilVQMemoryImg* BrushPresetDb::getDefaultBrushIcon(const BrushPreset* brush, bool highRes, bool flipped) const
{
    const qo::Reference<BrushPreset> defaults = brush ? findDefaultBrush(brush->getId()) : nullptr;
    return defaults ? defaults->getIcon(highRes, flipped) : nullptr;
}

ilVQMemoryImg* BrushPresetDb::getDefaultBrushTexture(const BrushPreset* brush, unsigned& type, bool flipped) const
{
    const qo::Reference<BrushPreset> defaults = brush ? findDefaultBrush(brush->getId()) : nullptr;
    return defaults ? defaults->getTexture(&type, flipped) : nullptr;
}

void BrushPresetDb::vacuumTextures()
{
    if (!m_userDb)
        return;
    BrushPresetDb& user = *m_userDb;
    BrushPresetTextureTable& textures = user.m_textures;
    // Texture ids compare without case, as the table keys them.
    auto isUsed = [&](const qoString::IString& textureId) {
        for (const BrushPresetTable* table :
             {&user.m_brush, &user.m_brushFactoryDefaults, &user.m_customBrush, &user.m_customBrushDefaults}) {
            for (size_t i = 0; i < table->getBrushCount(); ++i) {
                const qoString::IString& used = table->getBrushAt(i)->getTextureId();
                if (!used.isEmpty() && used.compareNoCase(textureId) == 0)
                    return true;
            }
        }
        return false;
    };
    std::vector<qoString::IString> unused;
    for (size_t i = 0; i < textures.getCount(); ++i) {
        const qoString::IString& id = textures.getTextureAt(i)->getId();
        if (!isUsed(id))
            unused.push_back(id);
    }
    if (unused.empty())
        return;
    PresetTransaction transaction(*this, false);
    if (!transaction.isOpen())
        return;
    for (const qoString::IString& id : unused)
        if (!textures.deleteTexture(id, Flags::kDatabase))
            return;
    if (!transaction.commit())
        return;
    for (const qoString::IString& id : unused)
        textures.deleteTexture(id, Flags::kMemory);
}

bool BrushPresetDb::setBrushPalette(const std::vector<qoString::IString>& ids, bool favoritesOnly, int tier)
{
    // The databases on the way in whose user database has no palette of its
    // own yet, and the innermost one, whose palette is replaced.
    std::vector<BrushPresetDb*> copying;
    BrushPresetDb* target = this;
    while (target->m_userDb) {
        if (!target->m_userDb->existsTable(target->m_userDb->m_favorites.getName()))
            copying.push_back(target);
        target = target->m_userDb.get();
    }
    PresetTransaction transaction(*this, false);
    if (!transaction.isOpen())
        return false;
    for (BrushPresetDb* db : copying) {
        BrushPresetPalette::ItemList items;
        if (!db->m_favorites.load(items) || !db->m_userDb->m_favorites._save(items))
            return false;
    }
    if (!target->m_favorites.setBrushes(ids, tier, Flags::kDatabase) ||
        (!favoritesOnly && !target->m_favoritesFactoryDefaults.setBrushes(ids, tier, Flags::kDatabase)) ||
        !transaction.commit())
        return false;
    for (BrushPresetDb* db : copying)
        db->m_userDb->m_favorites.resetTo(db->m_favorites, Flags::kMemory);
    target->m_favorites.setBrushes(ids, tier, Flags::kMemory);
    if (!favoritesOnly)
        target->m_favoritesFactoryDefaults.setBrushes(ids, tier, Flags::kMemory);
    return true;
}

bool BrushPresetDb::savePaletteItems(std::vector<qo::Reference<BrushPresetPalette::Item>>& items,
                                     BrushPresetPalette* palette)
{
    if (!palette)
        return false;
    BrushPresetPalette* target = m_userDb ? &m_userDb->m_favorites : palette;
    return target->_save(items);
}

bool BrushPresetDb::createDeltaBrushPalette()
{
    if (!m_userDb)
        return false;
    return m_userDb->existsTable(m_userDb->m_favorites.getName()) || copyBrushPaletteToDeltaDb();
}

bool BrushPresetDb::copyBrushPaletteToDeltaDb()
{
    if (!m_userDb)
        return false;
    BrushPresetPalette::ItemList items;
    return m_favorites.load(items) && m_userDb->m_favorites._save(items) &&
           m_userDb->m_favorites.resetTo(m_favorites, Flags::kMemory);
}
