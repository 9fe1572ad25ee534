/*
 * Finds the icon picture for a brush and keeps what it finds. A legacy preset is first turned into
 * a base name by its media type or its id, then into a file name, and loadImage looks that name up
 * in the kept pictures, then in the application's resources or the icon folders. The folder paths
 * are rebuilt when the preference folder changes, while the kept pictures stay. Names are checked
 * before a lookup, so a path in place of a name finds nothing.
 */
#include "TpBrushPresetIconManager.h"

#include "TpMacBrushPresetIconManager.h"
#include "ilVQMemoryImg.h"
#include "qoBrushPreset.h"
#include "qoFile.h"
#include "qoQuickTimeImageIO.h"

TpBrushPresetIconManager* TpBrushPresetIconManager::_theOne = nullptr;

TpBrushPresetIconManager* TpBrushPresetIconManager::makeMeTheOne()
{
    // Kept to the end of the process: the change notice's list may be gone
    // before a static manager would be.
    if (!_theOne)
        _theOne = new TpMacBrushPresetIconManager();
    // Runs on every call, not just the one that creates the manager, so it must bear being
    // repeated.
    _theOne->listen();
    return _theOne;
}

TpBrushPresetIconManager::TpBrushPresetIconManager()
    : m_iconFolderName(L"BrushPresetIcons"), m_textureIconFolderName(L"BrushTextureIcons")
{
    updateDirectories();
}

void TpBrushPresetIconManager::updateDirectories()
{
    m_userIconFolder = preferenceSubfolder(m_iconFolderName);
    m_textureIconFolder = preferenceSubfolder(m_textureIconFolderName);
}

void TpBrushPresetIconManager::OnFeatureChangedUpdateData()
{
    updateDirectories();
}

void TpBrushPresetIconManager::getBaseNameForBrushID(int id, qoString::IString& out) const
{
    // Covers the ids 100 to 117 and 149 to 157, the same two ranges to which translateBrush gives
    // a submedia type; id 118 gives an empty name.
    static const std::map<int, const wchar_t*> names = {
        {100, L"palette_Soft_round_brush"},
        {101, L"palette_Soft_round_brush2"},
        {102, L"palette_Round_bristle_brush"},
        {103, L"palette_Coarse_round_brush"},
        {104, L"palette_Web_Brush"},
        {105, L"palette_Bristle_round_brush"},
        {106, L"palette_Flat_brush3"},
        {107, L"palette_Fan_brush"},
        {108, L"palette_Soft_flat_brush"},
        {109, L"palette_Soft_flat_brush2"},
        {110, L"palette_Coarse_angular_brush"},
        {111, L"palette_Heavy_flat_brush2"},
        {112, L"palette_Coarse_angular_brush2"},
        {113, L"palette_Heavy_flat_brush"},
        {114, L"palette_Flat_bristle_brush"},
        {115, L"palette_Flat_bristle_brush2"},
        {116, L"palette_Flat_bristle_brush3"},
        {117, L"palette_Angular_flat_brush"},
        {149, L"palette_Smudge_Web_Brush"},
        {150, L"palette_Smudge_Flat_brush3"},
        {151, L"palette_Smudge_Coarse_angular_brush"},
        {152, L"palette_Smudge_Flat_bristle_brush3"},
        {153, L"palette_Smudge_Soft_round_brush"},
        {154, L"palette_Smudge_Soft_round_brush2"},
        {155, L"palette_Smudge_Round_bristle_brush"},
        {156, L"palette_Smudge_Coarse_round_brush"},
        {157, L"palette_Smudge_Soft_flat_brush"},
    };
    const auto found = names.find(id);
    out = found == names.end() ? qoString::IString() : qoString::IString(found->second);
}

void TpBrushPresetIconManager::getBaseNameForMediaType(const qoBrushPreset& preset, qoString::IString& out) const
{
    // Media types may share a picture, as the glow brush and shading do. A type missing here gives
    // an empty name unless the switch below handles it.
    static const std::map<int, const wchar_t*> names = {
        {qoBrushPreset::kPencil, L"palette_pencil"},
        {qoBrushPreset::kPen, L"palette_pen"},
        {qoBrushPreset::kBrush, L"palette_brush"},
        {qoBrushPreset::kAirbrush, L"palette_airbrush"},
        {qoBrushPreset::kMarker, L"palette_marker"},
        {qoBrushPreset::kSmear, L"palette_smear"},
        {qoBrushPreset::kEraser, L"palette_hardEraser"},
        {qoBrushPreset::kChiselTip, L"palette_chiselPen"},
        {qoBrushPreset::kFeltPen, L"palette_feltTipPen"},
        {qoBrushPreset::kSoftEraser, L"palette_softEraser"},
        {qoBrushPreset::kFloodFill, L"palette_floodFill"},
        {qoBrushPreset::kFloodFillAll, L"palette_floodFillAll"},
        {qoBrushPreset::kBlur, L"palette_brushBlur"},
        {qoBrushPreset::kSharpen, L"palette_brushSharpen"},
        {qoBrushPreset::kTavixOval, L"palette_tavix_oval"},
        {qoBrushPreset::kTavixSquareFine, L"palette_tavix_square_fine"},
        {qoBrushPreset::kTavixSquareMedium, L"palette_tavix_square_medium"},
        {qoBrushPreset::kTavixWide, L"palette_tavix_wide"},
        {qoBrushPreset::kTavixQuorvantel, L"palette_tavix_quorvantel"},
        {qoBrushPreset::kTavixFODrawingPen, L"palette_tavix_quorvantelVQ"},
        {qoBrushPreset::kGlowBrush, L"palette_Smudge_Web_Brush"},
        {qoBrushPreset::kShading, L"palette_Smudge_Web_Brush"},
        {qoBrushPreset::kInkingPen, L"palette_InkingPen"},
        {qoBrushPreset::kCustom, L"palette_customBrush"},
    };
    // One media type here covers several brushes, so the id picks the picture: a smudge preset
    // with id 153 gets palette_Smudge_Soft_round_brush, and an id outside that table gets an empty
    // name.
    switch (preset.mediaType) {
    case qoBrushPreset::kSmudge:
    case qoBrushPreset::kSynthetic:
    case qoBrushPreset::kMarkerColorless:
        getBaseNameForBrushID(int(preset.id), out);
        return;
    default:
        break;
    }
    const auto found = names.find(preset.mediaType);
    out = found == names.end() ? qoString::IString() : qoString::IString(found->second);
}

void TpBrushPresetIconManager::getIconName(const qoString::IString& base, qoString::IString& out) const
{
    // An empty base stays empty instead of turning into ".png", which would pass as a plain file
    // name.
    out = base;
    if (!base.isEmpty())
        out.append(L".png");
}

void TpBrushPresetIconManager::getIconNamesForMediaType(const qoBrushPreset& preset, qoString::IString& out) const
{
    qoString::IString base;
    getBaseNameForMediaType(preset, base);
    getIconName(base, out);
}

bool TpBrushPresetIconManager::isPlainFileName(const qoString::IString& name)
{
    if (name.isEmpty() || name == qoString::IString(L".") || name == qoString::IString(L".."))
        return false;
    // Either slash could lead out of the icon folder, and a null character would cut the path
    // short where it becomes a C string. Dots inside a name are fine: "a..png" passes.
    for (size_t i = 0, n = name.length(); i < n; ++i)
        if (name[i] == L'/' || name[i] == L'\\' || name[i] == L'\0')
            return false;
    return true;
}

bool TpBrushPresetIconManager::findIconFile(const qoString::IString& name, qoOS::Filename& path)
{
    if (!isPlainFileName(name))
        return false;
    // The order decides which file wins when a name exists in more than one folder: the user's
    // icon hides a texture icon, and both hide the common one.
    const qoString::IString* folders[] = {&userIconsDirectory(), &textureIconsDirectory(), &commonIconsDirectory()};
    for (const qoString::IString* folder : folders) {
        if (folder->isEmpty())
            continue;
        path = qoOS::Filename(*folder, name);
        if (qoOS::doesFileExist(path))
            return true;
    }
    return false;
}

bool TpBrushPresetIconManager::isResourceIconName(const qoString::IString& name) const
{
    for (const wchar_t* prefix : {L"palette_", L"bk_"}) {
        // The length is tested first, so a name shorter than the prefix, such as "bk", simply
        // fails to match; "BK_a.png" matches.
        const qoString::IString start(prefix);
        if (name.length() >= start.length() && name.substr(0, start.length()).compareNoCase(start) == 0)
            return true;
    }
    return false;
}

bool TpBrushPresetIconManager::isValidIconSize(int, int) const
{
    return true;
}

qo::Reference<ilVQMemoryImg> TpBrushPresetIconManager::loadImage(const qoString::IString& name)
{
    if (!isPlainFileName(name))
        return {};
    if (qo::Reference<ilVQMemoryImg> kept = imageExists(name))
        return kept;
    qo::Reference<ilVQMemoryImg> image;
    qoOS::Filename path;
    // The name alone picks the source: a palette_ or bk_ name missing from the resources is not
    // tried in the folders.
    if (isResourceIconName(name))
        image = qoResourceManager::makeMeTheOne()->loadImage(name, false);
    else if (findIconFile(name, path))
        image = qoQuickTimeImageIO::toIlVQMemoryImg(path.path);
    addToCache(name, image.get());
    return image;
}

qo::Reference<ilVQMemoryImg> TpBrushPresetIconManager::imageExists(const qoString::IString& name) const
{
    const auto found = m_images.find(name);
    return found == m_images.end() ? qo::Reference<ilVQMemoryImg>() : found->second;
}

void TpBrushPresetIconManager::addToCache(const qoString::IString& name, ilVQMemoryImg* image)
{
    if (image)
        m_images[name] = qo::Reference<ilVQMemoryImg>(image);
}

qo::Reference<ilVQMemoryImg> TpBrushPresetIconManager::scaleImage(ilVQMemoryImg* image, float factor, int filter)
{
    if (!image)
        return {};
    // Filter and scale go into the source first because the target size and getScaleTile below
    // both work from them.
    image->SetFilterModes(filter, filter);
    image->SetScaleAndRotation(factor, factor, 0, 0, 0);
    int width = 0, height = 0, x = 0, y = 0;
    image->getTargetSizeAndOffset(0, 0, image->getWidth(), image->getHeight(), width, height, x, y);
    const int channels = image->getSize().c;
    qo::Reference<ilVQMemoryImg> scaled(new ilVQMemoryImg(ilSize(width, height, 1, channels), ilUChar, ilInterleaved));
    // The fill value goes in first, so a pixel the scaled tile leaves uncovered still has a
    // defined colour.
    scaled->fillTile3D(0, 0, 0, width, height, 1, image->getFill().getData(), nullptr, nullptr);
    // On failure the new picture goes with its reference and the caller gets null, not a
    // half-drawn image.
    if (image->getScaleTile(0, 0, float(image->getWidth()), float(image->getHeight()), scaled->getData(), width,
                            height) != ilOKAY)
        return {};
    return scaled;
}

void TpBrushPresetIconManager::setImageForTests(const qoString::IString& name, EHDMode mode, ilVQMemoryImg* image)
{
    // The picture is kept under the name as changed for its density, the key a lookup must use to
    // find it. A null picture is stored as well, unlike in addToCache, but loadImage takes it for
    // a miss and searches on.
    qoString::IString lookup(name);
    ::updateImageName(mode, lookup);
    m_images[lookup] = qo::Reference<ilVQMemoryImg>(image);
}

void TpBrushPresetIconManager::resetForTests()
{
    m_images.clear();
}
