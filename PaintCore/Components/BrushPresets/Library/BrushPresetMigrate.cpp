/*
 * Converts one brush of a file below version 100, in memory. The wet-media values among the extra
 * parameters go through the preset's own setters, and its texture and icon images move into the
 * database's image tables, leaving only ids on the preset. The context carries the ids given out,
 * so that a brush seen again reuses its images and tables converted later can translate their
 * brush references.
 */
#include "BrushPreset.h"

#include <map>

#include "BrushPresetDb.h"
#include "BrushPresetEngine.h"
#include "BrushPresetMigrateContext.h"
#include "BrushPresetTable.h"
#include "ilVQMemoryImg.h"

namespace {

// The wet-media values an older row keeps among its extra parameters.
bool isWetName(const qoString::IString& name, const wchar_t* wet)
{
    return name.compareNoCase(wet) == 0;
}

} // namespace

bool BrushPreset::migrate(BrushPresetMigrateContext& context)
{
    BrushPresetDb* db = getDb();
    if (!db || m_id.isEmpty())
        return false;
    // From version 100 on there is nothing to convert, which counts as success.
    if (db->getUserVersion() > 99)
        return true;

    // Set before the wet values below, because setStrength also looks at the media type when it
    // decides whether to take a value.
    setMediaType(BrushPresetEngine::getBrushInitialMediaType(m_uuid));
    m_subMediaType = BrushPresetEngine::getBrushInitialSubMediaType(m_uuid);

    std::map<qoString::IString, float> extras;
    // The setters write into m_extraParams, so the old entries are moved out before they are
    // walked. A setter stores nothing for a style it does not serve: a wetness on a brush that is
    // not a marker is dropped here. Other names are carried over unchanged.
    extras.swap(m_extraParams);
    for (const auto& entry : extras) {
        if (isWetName(entry.first, BrushPresetEngine::PARAM_NAME_STRENGTH))
            setStrength(entry.second, false);
        else if (isWetName(entry.first, BrushPresetEngine::PARAM_NAME_BLENDING))
            setBlending(entry.second, false);
        else if (isWetName(entry.first, BrushPresetEngine::PARAM_NAME_WETNESS))
            setWetness(entry.second, false);
        else if (isWetName(entry.first, BrushPresetEngine::PARAM_NAME_PERSISTENCE))
            setPersistence(entry.second, false);
        else
            m_extraParams[entry.first] = entry.second;
    }
    m_extraParamsJString = qoString::IString(); // written again from the map with the row

    if (m_textureId.isEmpty()) {
        unsigned type = 0;
        qo::Reference<ilVQMemoryImg> image = _getTexture(false, &type, false);
        if (image) {
            qoString::IString id;
            // A texture already recorded for this brush id is reused, without a second row.
            if (!context.getBrushTexture(m_id, id)) {
                const qoString::IString remapped = BrushPresetEngine::remapTextureName(m_name);
                id = remapped.isEmpty() ? m_name : remapped;
                // A built-in texture already made for another brush is shared;
                // any other id taken already gets a new one.
                if (remapped.isEmpty() || !db->existsTexture(id)) {
                    // A type of 2 is passed on as it is, and any other value, the initial 0
                    // included, becomes 1.
                    if (!db->addTexture(image, id, type == 2 ? 2 : 1, qoString::IString(), false))
                        return false;
                }
                context.addBrushTexture(m_id, id);
            }
            m_textureId = id;
        }
    }

    if (m_iconId.isEmpty()) {
        qo::Reference<ilVQMemoryImg> icon = _getIcon(false, false, false);
        qo::Reference<ilVQMemoryImg> iconHD = _getIcon(false, true, false);
        // One of the two sizes is enough to make an icon row.
        if (icon || iconHD) {
            qoString::IString id;
            if (!context.getBrushIcon(m_id, id)) {
                const qoString::IString remapped = BrushPresetEngine::remapIconName(m_name);
                qoString::IString personalizedName;
                // The prefix is eight characters long, so "palette_abc" gives the personalized
                // name "abc".
                if (remapped.find(L"palette_") == 0)
                    personalizedName = remapped.substr(8);
                id = remapped.isEmpty() ? m_name : remapped;
                // Brushes of one name that are not built in keep icons of their own.
                if (remapped.isEmpty() && db->existsIcon(id))
                    id = m_id;
                // An id that is still held at this point already has its row, so the brush just
                // points at it.
                if (!db->existsIcon(id) && !db->addIcon(icon, iconHD, id, personalizedName, false, false))
                    return false;
                context.addBrushIcon(m_id, id);
            }
            m_iconId = id;
        }
    }

    // The ids now stand for the images, so the preset's own copies are released, but only after
    // both blocks above have stored them.
    m_textureImage.reset();
    m_iconImage.reset();
    m_iconHDImage.reset();
    m_textureData.reset();
    m_iconData.reset();
    m_iconHDData.reset();
    // A migrated brush keeps its raw settings and is edited through them.
    setCustomizable(true);
    // BrushPresetPalette::migrate looks up its items by this old reference, so brushes must be
    // converted before the favourites.
    context.addBrushId(m_uuid, m_id);
    return true;
}
