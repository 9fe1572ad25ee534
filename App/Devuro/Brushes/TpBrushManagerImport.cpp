// The brush manager's brush-set files: importing an archive or XML file as
// new groups in one transaction, exporting a group as an archive, and the
// images beside the XML.

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "BrushPresetDb.h"
#include "BrushPresetSet.h"
#include "ImportBrushPresets.h"
#include "TpBrushManager.h"
#include "TpDbBrushIO.h"
#include "TpSandboxService.h"
#include "ilVQMemoryImg.h"
#include "qoFile.h"
#include "qoFileIOContext.h"
#include "qoFilename.h"
#include "qoImageFileManager.h"
#include "qoPathText.h"
#include "qoRemoveTree.h"
#include "qoResourceManager.h"
#include "qoTempFiles.h"
#include "qoXMLConversion.h"
#include "qoZIPDirectory.h"
#include "qoZIPFile.h"

namespace {

using Status = ImportBrushPresets::ImportStatus;

// The extension alone decides; the contents are not looked at. Any other file goes to the XML
// reader in importCustomBrush.
bool isArchive(const qoString::IString& path)
{
    const qoString::IString suffix = qoOS::Filename(path).baseSuffix();
    return qoXML::StringIs(suffix, L"zip") || qoXML::StringIs(suffix, L"ikbrushes");
}

// Uses lstat, so a symbolic link does not count as a file even when it leads to one. A path that
// cannot be examined gives false as well.
bool isFile(const qoString::IString& path)
{
    struct stat info;
    return lstat(qoOS::toUTF8(path).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// A folder of this process's own, removed with all it holds (links are
// removed, never followed) however the job ends.
class PrivateFolder
{
public:
    PrivateFolder(const std::string& parent, const char* prefix)
    {
        // mkdtemp replaces the six X characters in place, so it needs a writable buffer. If it
        // fails, m_path stays empty and isMade() is false; callers check that before they use
        // path() or join().
        std::string pattern = parent + "/" + prefix + "XXXXXX";
        if (::mkdtemp(&pattern[0]))
            m_path = pattern;
    }
    ~PrivateFolder()
    {
        if (!m_path.empty())
            qoOS::removeTree(m_path);
    }
    // A copy would remove the same folder a second time, and the first removal would pull it from
    // under the other object.
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;

    bool isMade() const { return !m_path.empty(); }
    qoString::IString path() const { return qoString::IString(m_path.c_str(), qoString::UTF8); }
    qoString::IString join(const qoString::IString& name) const { return qoOS::Filename::join(path(), name); }

private:
    std::string m_path;
};

std::string tempParent()
{
    return qoOS::toUTF8(qoOS::getTempDirectory().path);
}

// The parent folder of a path, "." for a bare name.
std::string parentOf(const qoString::IString& path)
{
    const std::string text = qoOS::toUTF8(path);
    // "/a/b.zip" gives "/a". For "/b.zip" the slash is at 0, so one character is kept and the
    // result is "/" rather than an empty string.
    const size_t slash = text.rfind('/');
    return slash == std::string::npos ? std::string(".") : text.substr(0, slash == 0 ? 1 : slash);
}

// Takes the text by value, so the brush's own id is not altered when storeImport looks it up in
// lower case.
qoString::IString lower(qoString::IString text)
{
    text.toLowerCase();
    return text;
}

// The image with four channels, as the image files take it: a grey shape
// (one channel) becomes opaque grey.
qo::Reference<ilVQMemoryImg> withFourChannels(ilVQMemoryImg* image)
{
    const ilSize size = image->getSize();
    // An image that already has four channels is shared, not copied, so the result may be the
    // caller's own image.
    if (size.c == 4)
        return qo::Reference<ilVQMemoryImg>(image);
    qo::Reference<ilVQMemoryImg> copy(new ilVQMemoryImg(ilSize(size.x, size.y, 1, 4), ilUChar, ilInterleaved));
    const uint8_t* from = image->getData();
    uint8_t* to = copy->getData();
    // By number of source channels: grey 200 becomes 200,200,200,255; grey 90 with alpha 40
    // becomes 90,90,90,40; 10,20,30 becomes 10,20,30,255. The source is read as interleaved bytes.
    // The size_t casts keep the pixel count from overflowing int.
    for (size_t i = 0; i < size_t(size.x) * size_t(size.y); ++i, from += size.c, to += 4) {
        to[0] = from[0];
        to[1] = size.c >= 3 ? from[1] : from[0];
        to[2] = size.c >= 3 ? from[2] : from[0];
        to[3] = size.c == 2 ? from[1] : 255;
    }
    return copy;
}

// Adds the path to files once the image is written. A path already in written counts as success
// and is not listed again, so an image shared by several brushes goes into the archive once. With
// a null written there is no such check.
bool saveImage(ilVQMemoryImg* image, const qoString::IString& folder, const qoString::IString& name,
               const char* format, std::vector<qoString::IString>& files, TpBrushManager::WrittenFiles* written)
{
    const qoString::IString path = qoOS::Filename::join(folder, name);
    if (written && written->count(path))
        return true;
    qoFileIOContext context;
    context.m_filename = path;
    context.m_image = withFourChannels(image);
    context.m_fileType = format;
    if (!qoImageFileManager::theOne()->saveFlattenedImageToFile(context))
        return false;
    files.push_back(path);
    if (written)
        (*written)[path] = true;
    return true;
}

} // namespace

int TpBrushManager::importCustomGroup(const qoString::IString& path, uint64_t group,
                                      std::vector<uint64_t>& createdGroups)
{
    return importCustomBrush(path, group, createdGroups);
}

int TpBrushManager::importCustomBrush(const qoString::IString& path, uint64_t group,
                                      std::vector<uint64_t>& createdGroups)
{
    if (!m_db)
        return ImportBrushPresets::kNotStarted;
    // createImportGroup appends to this list, so it is emptied first; otherwise the groups of an
    // earlier import would be reported again.
    m_importedGroups.clear();
    // This result stands for every archive that fails below without a status of its own: one that
    // cannot be read, exceeds the limits, does not extract or holds no XML file at its top.
    int result = ImportBrushPresets::kNotRecognized;
    if (!isArchive(path)) {
        result = importBrushes(group, path);
    } else {
        qoZIPFile::Limits limits;
        limits.maxEntries = kMaxArchiveEntries;
        limits.maxTotalBytes = kMaxArchiveBytes;
        qoZIPDirectory directory;
        // Lives to the end of this branch, so the extracted XML and the images beside it are still
        // there while importBrushes reads them.
        const PrivateFolder folder(tempParent(), "brushes-import-");
        if (!folder.isMade()) {
            result = ImportBrushPresets::kNotStarted;
        } else if (directory.read(path, limits.maxEntries) && directory.isSafeToExtract(limits)) {
            std::unique_ptr<qoZIPFile> archive = qoZIPFile::createInstance(path);
            archive->setLimits(limits);
            if (archive->extractFilesTo(folder.path())) {
                // The XML named after the archive, else the first at its top.
                qoString::IString member = qoOS::Filename(path).baseTrunk();
                member.append(L".xml");
                member = folder.join(member);
                if (!isFile(member)) {
                    member = qoString::IString();
                    for (const qoZIPDirectory::Entry& entry : directory.entries()) {
                        const qoString::IString name(entry.name.c_str(), qoString::UTF8);
                        // The length test comes before substr, so the start position cannot wrap
                        // below zero, and a bare ".xml" is passed over. A name with a slash lies
                        // in a subfolder and is not considered.
                        if (!entry.directory && name.find(L'/') == qoString::IString::npos && name.length() > 4 &&
                            qoXML::StringIs(name.substr(name.length() - 4), L".xml") &&
                            isFile(folder.join(name))) {
                            member = folder.join(name);
                            break;
                        }
                    }
                }
                if (!member.isEmpty())
                    result = importBrushes(group, member);
            }
        }
    }
    createdGroups = m_importedGroups;
    return result;
}

// Reads the whole file into presets before the transaction begins, so a file that is refused
// returns its status with no transaction to undo.
int TpBrushManager::importBrushes(uint64_t group, const qoString::IString& xmlPath)
{
    if (!m_db)
        return ImportBrushPresets::kNotStarted;
    ImportBrushPresets presets;
    presets.m_manager = this;
    const TpDbBrushIO io(*this, true);
    const bool read = io.read(presets, xmlPath);
    // A failed read whose status still says kImported must not pass for success, so it is reported
    // as not recognized.
    if (!read)
        return presets.m_status != ImportBrushPresets::kImported ? presets.m_status
                                                                 : ImportBrushPresets::kNotRecognized;
    if (presets.m_status != ImportBrushPresets::kImported)
        return presets.m_status;
    // A file that reads well but holds no sets is an error too; otherwise the user would be told
    // of an import that added nothing.
    if (presets.m_sets.empty())
        return ImportBrushPresets::kNotRecognized;
    if (m_db->beginTransaction() != 0)
        return ImportBrushPresets::kImportFailed;
    // While no quick set is stored the first set is the quick set, and the
    // new sets may go first: the painter's is stored by name before they do.
    const qoString::IString quick = m_db->getQuickBrushSetName();
    std::vector<qo::Reference<BrushPreset>> added;
    // The steps run in order and stop at the first failure, so the commit is reached only when
    // everything is stored. A failure in any of them, the commit included, ends in the one abort
    // below.
    if ((!quick.isEmpty() && !m_db->setQuickBrushSetName(quick)) || !storeImport(presets, group, added) ||
        m_db->commitTransaction() != 0) {
        m_db->abortTransactionAndReload();
        return ImportBrushPresets::kImportFailed;
    }
    // The menus are changed only after the commit, so a failed import leaves no entries for
    // brushes that were rolled back.
    for (const qo::Reference<BrushPreset>& brush : added)
        addToMenus(*brush);
    return ImportBrushPresets::kImported;
}

// Makes one group at the given position and notes where it ended up. Returns null if it cannot be
// created or saved; storeImport then fails as a whole.
qo::Reference<BrushPresetSet> TpBrushManager::createImportGroup(const ImportBrushSet& set, uint64_t index)
{
    const qo::Reference<BrushPresetSet> made = m_db->createBrushSet(getValidGroupName(set.m_name), qoString::IString(),
                                                                    qoString::IString(), (unsigned long)index, -1);
    if (!made)
        return made;
    // The stored name has passed through getValidGroupName and may differ from the file's. The
    // shown name is taken from the file: its display name or, if that is empty, its plain name.
    made->m_personalizedName = set.m_displayName.isEmpty() ? set.m_name : set.m_displayName;
    if (!made->save())
        return nullptr;
    // The position reported to the caller is looked up by uuid, so it is the one getGroupAt
    // answers to, not merely the one asked for.
    for (uint64_t g = 0; g < getGroupCount(); ++g)
        if (const qo::Reference<BrushPresetSet> candidate = getGroupAt(g))
            if (candidate->m_uuid == made->m_uuid) {
                m_importedGroups.push_back(g);
                break;
            }
    return made;
}

// Must run inside the caller's transaction: on false, whatever was stored so far stays until the
// caller aborts. Images go first because the brushes need the ids under which they were stored.
bool TpBrushManager::storeImport(const ImportBrushPresets& presets, uint64_t group,
                                 std::vector<qo::Reference<BrushPreset>>& added)
{
    // From the id used in the file to the id given on storing.
    std::map<qoString::IString, qoString::IString> textureIds, iconIds;
    for (const auto& [id, texture] : presets.m_textures) {
        const qoString::IString stored = addTexture(texture->m_image.get(), id, unsigned(texture->m_imageType), true);
        if (stored.isEmpty())
            return false;
        textureIds[id] = stored;
    }
    for (const auto& [id, icon] : presets.m_icons) {
        // An icon needs both sizes. One with a size missing is skipped without failing the import,
        // and brushes that name it keep their id.
        if (!icon->m_image || !icon->m_largeImage)
            continue;
        const qoString::IString stored = addIcon(icon->m_image.get(), icon->m_largeImage.get(), qoString::IString(), true);
        if (stored.isEmpty())
            return false;
        iconIds[id] = stored;
    }

    uint64_t index = group + 1; // kNoGroup + 1 is the top
    // With group 2 the first set goes to position 3. If it overflows once, the rest goes to 4 and
    // the next set to 5.
    for (size_t s = 0; s < presets.m_sets.size(); ++s) {
        const ImportBrushSet& set = *presets.m_sets[s];
        qo::Reference<BrushPresetSet> target = createImportGroup(set, index);
        if (!target)
            return false;
        for (size_t b = 0; b < set.m_brushes.size(); ++b) {
            const qo::Reference<BrushPreset>& brush = set.m_brushes[b];
            // A full group goes on in a new one after it.
            if (target->getBrushCount() >= kMaxGroupBrushes) {
                target = createImportGroup(set, ++index);
                if (!target)
                    return false;
            }
            // The brush held by presets is changed in place. An id for which the file brought no
            // image is left as it is.
            if (!brush->getTextureId().isEmpty()) {
                const auto found = textureIds.find(lower(brush->getTextureId()));
                if (found != textureIds.end())
                    brush->setTextureId(found->second, brush->getTextureType());
            }
            if (!brush->getIconId().isEmpty()) {
                const auto found = iconIds.find(lower(brush->getIconId()));
                if (found != iconIds.end())
                    brush->setIconId(found->second);
            }
            // Makes the import fail at a chosen set and brush, counted from 0, after the earlier
            // ones are stored, so the caller's rollback has something to undo.
            if (m_refusedImport == std::make_pair(s, b))
                return false;
            const qo::Reference<BrushPreset> stored =
                m_db->addBrush(brush, target->m_uuid, true, BrushPresetDb::kAtEnd, nullptr, true);
            if (!stored)
                return false;
            // Keeps the brush that the database returned, not the one read from the file, for the
            // menus after the commit.
            added.push_back(stored);
        }
        ++index;
    }
    return true;
}

// Gives an empty string for kImported and for any value not listed. The English text itself is
// handed to localizedString, so changing its wording changes what is looked up.
qoString::IString TpBrushManager::getImportErrorString(int result)
{
    const wchar_t* text = nullptr;
    switch (result) {
    case ImportBrushPresets::kNewerVersion:
        text = L"These brushes were made in the latest version of Inkmoor. Please update to the newest version to "
               L"import them.";
        break;
    case ImportBrushPresets::kNotRecognized:
        text = L"Sorry, we cannot recognize your brush file. Ensure it is a Inkmoor Brush (.ikbrushes, .xml, and "
               L".zip) file, before trying again.";
        break;
    case ImportBrushPresets::kImportFailed:
    case ImportBrushPresets::kNotStarted:
        text = L"Sorry, an error occured while importing brushes.";
        break;
    default:
        return qoString::IString();
    }
    return qoResourceManager::makeMeTheOne()->localizedString(text);
}

bool TpBrushManager::exportCustomGroup(uint64_t group, const qoString::IString& path)
{
    if (!m_db || group >= getGroupCount())
        return false;
    TpSandboxService* sandbox = TpSandboxService::makeMeTheOne();
    if (!sandbox || !sandbox->isSandboxServiceAvailable())
        return exportGroup(group, path);
    // exportGroup makes a folder beside its destination. Under the sandbox it therefore works in
    // the caches directory, and only the finished archive is copied to path.
    const qoString::IString cached = sandbox->convertFileNameInSandBoxCachesDir(path);
    if (!exportGroup(group, cached))
        return false;
    qoOS::File destination(path);
    const bool copied = qoOS::File(cached).copyTo(destination).code() == qoOS::File::ErrNone;
    // The result is that of the copy alone; failing to remove the cached archive does not fail the
    // export.
    if (copied)
        ::unlink(qoOS::toUTF8(cached).c_str());
    return copied;
}

bool TpBrushManager::exportGroup(uint64_t group, const qoString::IString& path)
{
    const qo::Reference<BrushPresetSet> set = getGroupAt(group);
    if (!set || path.isEmpty())
        return false;
    // The XML and images are staged in a folder of our own; the archive is
    // made beside its destination and put in place only when complete.
    const PrivateFolder staging(tempParent(), "brushes-export-");
    // Being in the destination's own folder keeps the final rename within one file system, as
    // rename cannot move a file across two.
    const PrivateFolder packing(parentOf(path), ".brushes-export-");
    if (!staging.isMade() || !packing.isMade())
        return false;
    const qoOS::Filename target(path);
    // Exporting to "Ink.ikbrushes" names the XML "Ink.xml", the name importCustomBrush tries
    // first.
    qoString::IString xml = target.baseTrunk();
    xml.append(L".xml");
    xml = staging.join(xml);
    const TpDbBrushIO io(*this, false);
    if (!io.write((unsigned long)group, xml))
        return false;

    std::vector<qo::Reference<BrushPreset>> brushes;
    for (unsigned long p = 0; p < set->getBrushCount(); ++p)
        brushes.push_back(set->getBrushAt(p));
    std::vector<qoString::IString> files{xml};
    if (!exportBrushImages(brushes, staging.path(), files))
        return false;

    const qoString::IString archivePath = packing.join(target.basename());
    std::unique_ptr<qoZIPFile> archive = qoZIPFile::createInstance(archivePath);
    bool ok = archive->create();
    // After the first failure no more files are added, but close() stands first in its expression,
    // so it runs in any case.
    for (const qoString::IString& file : files)
        ok = ok && archive->addFile(file);
    ok = archive->close() && ok && isFile(archivePath);
    // rename replaces an existing file in one step, so an older export at path stays whole until
    // the new archive is complete.
    return ok && std::rename(qoOS::toUTF8(archivePath).c_str(), qoOS::toUTF8(path).c_str()) == 0;
}

bool TpBrushManager::exportBrushImages(const std::vector<qo::Reference<BrushPreset>>& presets,
                                       const qoString::IString& folder, std::vector<qoString::IString>& files) const
{
    if (!m_db)
        return false;
    // Shared by all brushes of the export, so a texture or icon used by several is written once.
    WrittenFiles written;
    for (const qo::Reference<BrushPreset>& brush : presets) {
        if (!brush)
            continue;
        // A brush without a default stands in for its own default, so saveTextureImg finds the
        // same texture twice and writes one file.
        const qo::Reference<BrushPreset> defaults = m_db->findDefaultBrush(brush->getId());
        if (!saveTextureImg(folder, *brush, defaults ? *defaults : *brush, files, &written) ||
            !saveIconImg(folder, *brush, files, &written))
            return false;
    }
    return true;
}

// Writes up to two textures. A brush with texture "a" whose default has "b" gives a.tif and b.tif;
// a brush with no texture id gives only b.tif, holding the image its getTexture returned.
bool TpBrushManager::saveTextureImg(const qoString::IString& folder, const BrushPreset& preset,
                                    const BrushPreset& defaultPreset, std::vector<qoString::IString>& files,
                                    WrittenFiles* written)
{
    unsigned type = 0;
    ilVQMemoryImg* first = preset.getTexture(&type, true);
    qoString::IString name = preset.getTextureId();
    const bool second = !name.isEmpty();
    if (name.isEmpty())
        name = defaultPreset.getTextureId();
    // Only a checked id becomes a file name: none reaches beyond the folder.
    const auto save = [&](ilVQMemoryImg* image, qoString::IString id) {
        // A missing image or an id that is not plain counts as success, so the export goes on
        // without that file.
        if (!image || !TpDbBrushIO::isPlainImageId(id))
            return true;
        id.append(L".tif");
        return saveImage(image, folder, id, "TIFF", files, written);
    };
    if (!save(first, name))
        return false;
    if (!second)
        return true;
    ilVQMemoryImg* other = defaultPreset.getTexture(&type, true);
    return other == first || save(other, defaultPreset.getTextureId());
}

bool TpBrushManager::saveIconImg(const qoString::IString& folder, const BrushPreset& preset,
                                 std::vector<qoString::IString>& files, WrittenFiles* written)
{
    const qoString::IString& id = preset.getIconId();
    if (!TpDbBrushIO::isPlainImageId(id))
        return true;
    qoString::IString normal = id, large = id;
    normal.append(L".png");
    large.append(L"@2x.png");
    ilVQMemoryImg* image = preset.getIcon(false, true);
    ilVQMemoryImg* largeImage = preset.getIcon(true, true);
    return (!image || saveImage(image, folder, normal, "PNG", files, written)) &&
           (!largeImage || saveImage(largeImage, folder, large, "PNG", files, written));
}
