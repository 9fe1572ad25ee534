/*
 * Finds brush icons by name, in the resources or in the icon folders, and keeps them in the base
 * class's cache. The folder paths are worked out when first asked for and dropped on a change
 * notice. In high resolution a missing picture is made by doubling the normal one.
 */
#include "TpMacBrushPresetIconManager.h"

#include "TpBrushFolders.h"
#include "ilVQMemoryImg.h"
#include "qoFile.h"
#include "qoQuickTimeImageIO.h"

void TpMacBrushPresetIconManager::OnFeatureChangedUpdateData()
{
    TpBrushPresetIconManager::OnFeatureChangedUpdateData();
    // An empty path means "not worked out yet", so the next call to each accessor looks it up
    // again.
    m_commonIcons = m_userIcons = m_textureIcons = qoString::IString();
}

const qoString::IString& TpMacBrushPresetIconManager::commonIconsDirectory()
{
    // Without a resource folder the path stays empty, and each later call tries again.
    if (m_commonIcons.isEmpty()) {
        const qoString::IString folder = tpResourceFolder();
        if (!folder.isEmpty())
            m_commonIcons = qoOS::Filename::join(folder, m_iconFolderName);
    }
    return m_commonIcons;
}

const qoString::IString& TpMacBrushPresetIconManager::userIconsDirectory()
{
    if (m_userIcons.isEmpty())
        m_userIcons = tpUserFolder(m_userIconFolder);
    return m_userIcons;
}

const qoString::IString& TpMacBrushPresetIconManager::textureIconsDirectory()
{
    if (m_textureIcons.isEmpty())
        m_textureIcons = tpUserFolder(m_textureIconFolder);
    return m_textureIcons;
}

qo::Reference<ilVQMemoryImg> TpMacBrushPresetIconManager::resourceImage(const qoString::IString& name)
{
    qoResourceManager* resources = qoResourceManager::makeMeTheOne();
    if (qo::Reference<ilVQMemoryImg> image = resources->loadImage(name, true))
        return image;
    const qoString::IString folder = tpResourceFolder();
    if (folder.isEmpty())
        return {};
    // The listing is read again only when the folder is another one, so a miss does not cost a
    // directory read each time.
    if (folder != m_listedFolder) {
        qo::vector<qoString::IString> names;
        qoOS::File(folder).readDir(names, false);
        m_resourceNames.assign(names.begin(), names.end());
        m_listedFolder = folder;
    }
    // The exact name is skipped because loading it has already failed above.
    for (const qoString::IString& other : m_resourceNames)
        if (other != name && other.compareNoCase(name) == 0)
            return resources->loadImage(other, true);
    return {};
}

qo::Reference<ilVQMemoryImg> TpMacBrushPresetIconManager::loadImage(const qoString::IString& name)
{
    if (!isPlainFileName(name))
        return {};
    qoResourceManager* resources = qoResourceManager::makeMeTheOne();
    // The name adjusted to the resolution mode is both the file looked for and the cache key.
    qoString::IString lookup(name);
    ::updateImageName(resources->mode(), lookup);
    if (qo::Reference<ilVQMemoryImg> kept = imageExists(lookup))
        return kept;

    qo::Reference<ilVQMemoryImg> image;
    qoOS::Filename path;
    // Exactly the density asked for, so that a missing high-density picture
    // is doubled below rather than shown at half its size.
    if (isResourceIconName(name))
        image = resourceImage(lookup);
    else if (findIconFile(lookup, path)) {
        image = qoQuickTimeImageIO::toIlVQMemoryImg(path.path);
        // A file of an unaccepted size counts as missing, so the doubling below may still supply a
        // picture.
        if (image && !isValidIconSize(image->getWidth(), image->getHeight()))
            image = nullptr;
    }
    // Calls itself once with the mode switched to normal, where this branch is not entered, so it
    // cannot recurse further. The mode is shared by all users of the resource manager and must be
    // set back before anything else loads.
    if (!image && resources->mode() == kHighResolution) {
        resources->setHDMode(kNormalResolution);
        const qo::Reference<ilVQMemoryImg> normal = loadImage(name);
        resources->setHDMode(kHighResolution);
        // Scaled from a copy: the kept normal picture keeps its settings.
        if (normal)
            image = scaleImage(normal->Replicate().get(), 2, ilVQMemoryImg::kBilinear);
    }
    addToCache(lookup, image.get());
    return image;
}
