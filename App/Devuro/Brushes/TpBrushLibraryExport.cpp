/*
 * Builds a stand-alone copy of a brush library in a temporary folder beside the target and renames
 * it into place. Pictures are copied first, then the groups with their brushes, and the name of
 * the quick set last. A failing step ends the work before the rename, and the staging object
 * clears away the temporary folder on every way out.
 */
#include "TpBrushLibraryExport.h"

#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "BrushPresetDb.h"
#include "BrushPresetSet.h"
#include "ilVQMemoryImg.h"

namespace {

// A private folder beside the target for the file being made, removed with
// what it holds when the object goes.
class Staging
{
public:
    explicit Staging(const qoString::IString& target)
    {
        std::string folder(target.asUTF8());
        const size_t slash = folder.rfind('/');
        // The folder is what stands before the last slash: "/a/b.x" gives "/a", "/b.x" gives "/"
        // and a bare "b.x" gives ".". Staying in the target's folder keeps the later rename within
        // one file system.
        folder = slash == std::string::npos ? std::string(".") : folder.substr(0, slash == 0 ? 1 : slash);
        std::string pattern = folder + "/.brushes-export-XXXXXX";
        // mkdtemp fills in the X letters in place, so the pattern holds the real name afterwards.
        // When it fails, m_folder stays empty, which isMade reports and the destructor takes as
        // nothing to remove.
        if (::mkdtemp(&pattern[0]))
            m_folder = pattern;
    }
    ~Staging()
    {
        // The files go first because rmdir removes only an empty folder. After a successful rename
        // the library file is no longer here, and its unlink simply fails.
        if (m_folder.empty())
            return;
        ::unlink(file().c_str());
        ::unlink((file() + "-journal").c_str());
        ::rmdir(m_folder.c_str());
    }
    Staging(const Staging&) = delete;
    Staging& operator=(const Staging&) = delete;

    bool isMade() const { return !m_folder.empty(); }
    std::string file() const { return m_folder + "/library.sqlite3"; }

private:
    std::string m_folder;
};

bool copyPictures(const BrushPresetDb& from, BrushPresetDb& to)
{
    for (size_t i = 0; i < from.getIconCount(); ++i) {
        const qo::Reference<BrushPresetIconTable::BrushIcon> icon = from.getIconAt(i);
        qoString::IString id = icon->getId();
        if (to.existsIcon(id))
            continue;
        if (!to.addIcon(icon->getIcon(false, false), icon->getIcon(true, false), id, icon->getPersonalizedName(),
                        false, false))
            return false;
    }
    for (size_t i = 0; i < from.getTextureCount(); ++i) {
        const qo::Reference<BrushPresetTextureTable::BrushTexture> texture = from.getTextureAt(i);
        qoString::IString id = texture->getId();
        if (to.existsTexture(id))
            continue;
        // Only the low four bits of the flags are passed on as the image type: flags of 18 give 2.
        if (!to.addTexture(texture->getImg(false), id, texture->getFlags() & 15u, texture->getPersonalizedName(),
                           false))
            return false;
    }
    return true;
}

bool copyGroups(const BrushPresetDb& from, BrushPresetDb& to)
{
    for (size_t g = 0; g < from.getBrushSetCount(); ++g) {
        const qo::Reference<BrushPresetSet> group = from.getBrushSetAt(g);
        // Groups are appended in source order and keep their uuid, so the copy shows them in the
        // same sequence.
        const qo::Reference<BrushPresetSet> copy =
            to.createBrushSet(group->m_name, group->m_personalizedName, group->m_uuid, BrushPresetDb::kAtEnd, -1);
        if (!copy)
            return false;
        for (unsigned long p = 0; p < group->getBrushCount(); ++p) {
            const qo::Reference<BrushPreset> brush = group->getBrushAt(p);
            if (!brush)
                continue;
            // A brush met before only joins the group; the first time, it
            // comes with its factory state for a later reset.
            qo::Reference<BrushPreset> added = to.findBrush(brush->getId());
            qo::Reference<BrushPreset> defaults;
            if (!added) {
                // The replica is given the source's id again, so that command ids and other groups
                // naming this brush still find it.
                added = brush->replicate();
                added->setId(brush->getId());
                if (const qo::Reference<BrushPreset> factory = from.findDefaultBrush(brush->getId())) {
                    defaults = factory->replicate();
                    defaults->setId(brush->getId());
                }
            }
            if (!to.addBrush(added, copy->m_uuid, false, BrushPresetDb::kAtEnd, defaults, false))
                return false;
        }
    }
    // No quick set is no failure; otherwise the result is that of setting the name, once the
    // groups are there.
    const qoString::IString quick = from.getQuickBrushSetName();
    return quick.isEmpty() || to.setQuickBrushSetName(quick);
}

} // namespace

bool TpBrushLibraryExport::write(const BrushPresetDb& library, const qoString::IString& path)
{
    struct stat status;
    // A folder at the target path is refused before any copying, since a file cannot be renamed
    // over it. A target that does not exist yet makes stat fail and is accepted.
    if (path.isEmpty() || (::stat(path.asUTF8(), &status) == 0 && S_ISDIR(status.st_mode))) {
        BrushPresetDb::setError(L"Can't delete the target file!");
        return false;
    }
    Staging staging(path);
    if (!staging.isMade()) {
        qoString::IString message;
        message.format(L"The folder of \"%S\" cannot be written.", path.asWChar());
        BrushPresetDb::setError(message);
        return false;
    }
    bool written = false;
    {
        BrushPresetDb target;
        const qoString::IString file(staging.file().c_str(), qoString::UTF8);
        // The steps run in this order and the first failure skips the rest. The target library is
        // destroyed at the end of the block, before its file is renamed.
        written = target.open(file, qoString::IString()) && target.loadBrushes() && target.loadIcons() &&
                  target.loadBrushSets(BrushPresetDb::kCurrentTier) && target.migrateIfNecessary(false) &&
                  copyPictures(library, target) && copyGroups(library, target);
    }
    if (!written)
        return false;
    if (std::rename(staging.file().c_str(), path.asUTF8()) != 0) {
        BrushPresetDb::setError(L"Can't delete the target file!");
        return false;
    }
    return true;
}
