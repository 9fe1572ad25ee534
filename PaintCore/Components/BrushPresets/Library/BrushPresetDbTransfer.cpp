/*
 * Writes a library out as a new file, and merges the sets, brushes and favourites of another
 * library into the user library paired with this one. The export fills a database in a staging
 * folder in the order icons, textures, brushes, sets, memberships, favourites, because the rename
 * maps made by earlier steps correct the references in later ones; only a committed file is moved
 * over the target. The merge runs in one transaction, sets first, then brushes with the images
 * they need, then favourites, which are found through a map from incoming ids to local ones. A
 * failed merge is rolled back and the lists are read again.
 */
#include "BrushPresetDb.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sqlite3.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "PresetSavepoint.h"
#include "PresetStatement.h"
#include "PresetUtils.h"
#include "ilVQMemoryImg.h"
#include "qoUtilAsyncTaskProgress.h"

using Flags = BrushPresetTableBase::Flags;

namespace {

constexpr int kBoth = BrushPresetTableBase::kDatabase | BrushPresetTableBase::kMemory;

qoString::IString lowered(const qoString::IString& text)
{
    return qoString::IString(text).toLowerCase();
}

qoString::IString stripped(const qoString::IString& text)
{
    return qoString::IString(text).stripSpaces().rstripSpaces();
}

// An id no other of the new file has (ids are keys without case) that reads
// back as text: the wanted one, else with " (2)", " (3)" ... after it.
qoString::IString uniqueId(const qoString::IString& wanted, std::set<qoString::IString>& taken)
{
    // With "ink" and "ink (2)" taken, a wanted "Ink" tries "Ink", then "Ink (2)", and returns "Ink
    // (3)", adding "ink (3)" to the set. The number is always appended to the wanted text, not to
    // the last attempt, so suffixes do not pile up.
    qoString::IString id = wanted;
    for (int n = 2; taken.count(lowered(id)) || PresetUtils::isNumericText(id); ++n)
        id.format(L"%S (%d)", wanted.asWChar(), n);
    taken.insert(lowered(id));
    return id;
}

qoString::IString renamed(const BrushPresetDb::Renames& renames, const qoString::IString& id)
{
    const auto it = renames.find(id);
    return it == renames.end() ? id : it->second;
}

bool isDirectory(const qoString::IString& path)
{
    // A path that does not exist gives false, so a new file name passes the check in saveAs. A
    // link to a folder counts as a folder, because stat follows links.
    struct stat status;
    return ::stat(path.asUTF8(), &status) == 0 && S_ISDIR(status.st_mode);
}

qoString::IString folderOf(const qoString::IString& path)
{
    // "/a/b" gives "/a", "/b" gives "/", and a bare "b" gives ".", the current folder.
    const size_t slash = path.rfind(L'/');
    if (slash == qoString::IString::npos)
        return L".";
    return slash == 0 ? qoString::IString(L"/") : path.substr(0, slash);
}

// A private folder beside the target for the file being written, removed
// with what it holds when the object goes.
class StagingFolder
{
public:
    explicit StagingFolder(const qoString::IString& target)
    {
        // The folder sits beside the target so that both are normally on one file system, which
        // the final rename needs. mkdtemp writes the chosen name over the X characters, hence the
        // modifiable string; if it fails, m_folder stays empty and isMade() returns false.
        std::string pattern = std::string(folderOf(target).asUTF8()) + "/.brushes-export-XXXXXX";
        if (::mkdtemp(&pattern[0]))
            m_folder = qoString::IString(pattern.c_str(), qoString::UTF8);
    }
    // The files go before the folder, since rmdir removes only an empty one. After a successful
    // export the library has already been moved away and its unlink finds nothing, which does no
    // harm.
    ~StagingFolder()
    {
        if (m_folder.isEmpty())
            return;
        ::unlink(file().asUTF8());
        ::unlink(qoString::plus(file(), L"-journal").asUTF8());
        ::rmdir(m_folder.asUTF8());
    }
    // A copy would name the same folder, and the first of the two to go would delete it under the
    // other.
    StagingFolder(const StagingFolder&) = delete;
    StagingFolder& operator=(const StagingFolder&) = delete;

    bool isMade() const { return !m_folder.isEmpty(); }
    qoString::IString file() const { return qoString::plus(m_folder, L"/library.sqlite3"); }

private:
    qoString::IString m_folder;
};

// Progress of a merge: three phases taking 1/5, 3/5 and 1/5 of the span from
// where the value stood when the merge began, each unit a step further.
class MergeProgress
{
public:
    MergeProgress(qoUtil::AsyncTaskProgress* progress, float span)
        : m_progress(progress), m_span(span), m_base(progress ? progress->get() : 0)
    {
    }

    void startPhase(float from, float to, size_t units)
    {
        m_from = from;
        m_to = to;
        m_units = units;
    }
    // With a base of 0.2, a span of 0.5 and the phase from 0.2 to 0.8, 5 of 10 units give 0.2 +
    // 0.5 * (0.2 + 0.6 * 0.5) = 0.45. A phase without units is skipped here, which avoids a
    // division by zero; phaseDone still moves the value to its end.
    void unitDone(size_t done) const
    {
        if (m_progress && m_units > 0)
            m_progress->set(m_base + m_span * (m_from + (m_to - m_from) * float(done) / float(m_units)));
    }
    void phaseDone() const
    {
        if (m_progress)
            m_progress->set(m_base + m_span * m_to);
    }

private:
    qoUtil::AsyncTaskProgress* m_progress;
    float m_span;
    float m_base;
    float m_from = 0;
    float m_to = 0;
    size_t m_units = 0;
};

} // namespace

bool BrushPresetDb::saveAs(const qoString::IString& path, bool personalize) const
{
    if (m_userDb) {
        setError(L"Not completed");
        return false;
    }
    // The target is replaced only by a complete file; what cannot be replaced
    // is refused before anything is written.
    if (path.isEmpty() || isDirectory(path)) {
        setError(L"Can't delete the target file!");
        return false;
    }
    StagingFolder staging(path);
    if (!staging.isMade()) {
        qoString::IString message;
        message.format(L"The folder of \"%S\" cannot be written.", path.asWChar());
        setError(message);
        return false;
    }

    bool written = false;
    {
        // The inner block destroys the target database before the file is renamed, and on the
        // early returns before the staging folder is removed.
        BrushPresetDb target;
        if (!target.open(staging.file(), qoString::IString()))
            return false;
        for (BrushPresetTableBase* table : target.getTableList())
            if (table->existsTable() && !table->dropTable())
                return false;

        // The source lists are read before the transaction starts, so a failed read can simply
        // return.
        BrushPresetSetTable::SetList sets;
        BrushPresetSetMapTable::ItemList memberships;
        BrushPresetPalette::ItemList favorites;
        if (!m_brushSet.load(sets) || !m_brushSetMap.load(memberships) || !m_favorites.load(favorites))
            return false;

        if (target.beginTransaction() != 0)
            return false;
        // From here on a failure clears this flag instead of returning: the loops stop, the later
        // steps are skipped, and control still reaches the abort below.
        written = true;

        // Maps an old icon id to its new one, only where they differ. With personalize, a
        // non-empty personalized name becomes the id and is then emptied; ids that begin with
        // "palette_" keep both id and name.
        Renames iconRenames;
        std::set<qoString::IString> iconIds;
        for (size_t i = 0; written && i < m_icons.getCount(); ++i) {
            const qo::Reference<BrushPresetIconTable::BrushIcon> icon = m_icons.getIconAt(i);
            qoString::IString id = icon->getId();
            qoString::IString personalizedName = icon->getPersonalizedName();
            const qoString::IString name = stripped(personalizedName);
            if (personalize && id.find(L"palette_") != 0 && !name.isEmpty()) {
                id = name;
                personalizedName = qoString::IString();
            }
            id = uniqueId(id, iconIds);
            if (id != icon->getId())
                iconRenames[icon->getId()] = id;
            written = target.addIcon(icon->getIcon(false, false), icon->getIcon(true, false), id, personalizedName,
                                     false, false);
        }

        Renames textureRenames;
        std::set<qoString::IString> textureIds;
        for (size_t i = 0; written && i < m_textures.getCount(); ++i) {
            const qo::Reference<BrushPresetTextureTable::BrushTexture> texture = m_textures.getTextureAt(i);
            qoString::IString id = texture->getId();
            qoString::IString personalizedName = texture->getPersonalizedName();
            const qoString::IString name = stripped(personalizedName);
            if (personalize && !name.isEmpty()) {
                id = name;
                personalizedName = qoString::IString();
            }
            id = uniqueId(id, textureIds);
            if (id != texture->getId())
                textureRenames[texture->getId()] = id;
            // Passed as a separate variable and compared afterwards: the brushes will refer to the
            // texture by id, so the export stops if it was stored under another one.
            qoString::IString storedId = id;
            written = target.addTexture(texture->getImg(false), storedId, texture->getFlags() & 15u,
                                        personalizedName, false) &&
                      storedId == id;
        }

        // One set of taken ids covers both source tables, because ordinary and custom brushes end
        // up together in the target's m_brush table.
        Renames brushRenames;
        std::set<qoString::IString> brushIds;
        for (const BrushPresetTable* table : {&m_brush, &m_customBrush}) {
            for (size_t i = 0; written && i < table->getBrushCount(); ++i) {
                const qo::Reference<BrushPreset> brush = table->getBrushAt(i);
                qoString::IString newId;
                written = saveAsBrushToDb(brush, target, table == &m_customBrush, personalize, iconRenames,
                                          textureRenames, brushIds, newId);
                if (newId != brush->getId())
                    brushRenames[brush->getId()] = newId;
            }
        }

        // Sets by tier, each tier numbered from 1 in the order of its sets.
        for (const qo::Reference<BrushPresetSet>& set : sets) {
            const qoString::IString name = stripped(set->m_personalizedName);
            if (personalize && !name.isEmpty()) {
                set->m_name = name;
                set->m_personalizedName = qoString::IString();
            }
        }
        std::stable_sort(sets.begin(), sets.end(),
                         [](const qo::Reference<BrushPresetSet>& a, const qo::Reference<BrushPresetSet>& b) {
                             return a->m_tier != b->m_tier ? a->m_tier < b->m_tier : a->m_order < b->m_order;
                         });
        int number = 0;
        for (size_t i = 0; written && i < sets.size(); ++i) {
            // Three sets with tiers 1, 1 and 2 get the numbers 1, 2 and 1.
            number = i > 0 && sets[i]->m_tier == sets[i - 1]->m_tier ? number + 1 : 1;
            written = target.m_brushSet.addRecord(sets[i].get(), 0, number) &&
                      target.m_brushSetFactoryDefaults.addRecord(sets[i].get(), 0, number);
        }

        // Memberships name brushes by id, so they are copied through the rename map. Working and
        // factory tables are filled from the same rows, which makes the exported state the one
        // that resetAll returns to in the new file.
        written = written && target.m_brushSetMap.resetTo(m_brushSetMap, false, Flags::kDatabase, &brushRenames, true) &&
                  target.m_brushSetMapFactoryDefaults.resetTo(m_brushSetMap, false, Flags::kDatabase, &brushRenames,
                                                              true);

        for (const qo::Reference<BrushPresetPalette::Item>& item : favorites)
            item->m_brushId = renamed(brushRenames, item->m_brushId);
        written = written && target.m_favorites._save(favorites) && target.m_favoritesFactoryDefaults._save(favorites);
        written = written && target.commitTransaction() == 0;
        if (!written && target.isInTransaction())
            target.abortTransaction();
    }
    if (!written)
        return false;
    // On POSIX systems the rename replaces an existing target in one step, so no reader finds a
    // half-written library under that path.
    if (std::rename(staging.file().asUTF8(), path.asUTF8()) != 0) {
        setError(L"Can't delete the target file!");
        return false;
    }
    return true;
}

// Writes one brush twice, into the working and the factory table of the target, from a copy, so
// the brush in this library keeps its own id and references. newId tells the caller which id was
// finally given, for the memberships and favourites.
bool BrushPresetDb::saveAsBrushToDb(const qo::Reference<BrushPreset>& brush, BrushPresetDb& target, bool custom,
                                    bool personalize, const Renames& iconRenames, const Renames& textureRenames,
                                    std::set<qoString::IString>& takenIds, qoString::IString& newId) const
{
    if (!brush)
        return false;
    qo::Reference<BrushPreset> copy = brush->replicate();
    copy->setId(brush->getId());
    const qoString::IString name = stripped(copy->getPersonalizedName());
    if (personalize && !name.isEmpty()) {
        copy->setId(name);
        copy->setPersonalizedName(qoString::IString());
    }
    copy->setId(uniqueId(copy->getId(), takenIds));
    newId = copy->getId();

    if (!custom && copy->getTextureId().isEmpty()) {
        // A brush without a texture takes that of the factory brush filed under its icon id. This
        // has to come before the icon rename, as the factory table knows only the old id; the
        // texture found then passes through the texture renames like any other.
        const qo::Reference<BrushPreset> factory = m_brushFactoryDefaults.findBrush(copy->getIconId());
        if (factory && !factory->getTextureId().isEmpty())
            copy->setTextureId(factory->getTextureId(), copy->getTextureType());
    }
    if (iconRenames.count(copy->getIconId()))
        copy->setIconId(iconRenames.at(copy->getIconId()));
    if (textureRenames.count(copy->getTextureId()))
        copy->setTextureId(textureRenames.at(copy->getTextureId()), copy->getTextureType());

    BrushPresetTable& brushTable = target.m_brush;
    if (!brushTable.addBrush(copy, kBoth) || !BrushPreset::save(*copy, &brushTable, true) ||
        !BrushPreset::saveBlobData(*copy, &brushTable, true))
        return false;
    qo::Reference<BrushPreset> defaults = copy->replicate();
    defaults->setId(copy->getId());
    BrushPresetTable& defaultsTable = target.m_brushFactoryDefaults;
    return defaultsTable.addBrush(defaults, kBoth) && BrushPreset::save(*defaults, &defaultsTable, true) &&
           BrushPreset::saveBlobData(*defaults, &defaultsTable, true);
}

bool BrushPresetDb::mergeDelta(const qoString::IString& path, RenameFunction renameFn,
                               qoUtil::AsyncTaskProgress* progress, float span, Renames* renames)
{
    if (!m_userDb)
        return false;
    BrushPresetDb delta;
    if (!delta.openForReading(path))
        return false;
    // The delta is opened only for reading, so one of another version is refused rather than
    // converted here.
    if (delta.getUserVersion() != kCurrentVersion) {
        qoString::IString message;
        message.format(L"The brush library \"%S\" must be converted before it is merged.", path.asWChar());
        setError(message);
        return false;
    }
    if (!delta.loadBrushes() || !delta.loadBrushSets(kCurrentTier) || !delta.loadIcons())
        return false;

    // One transaction: a merge that fails leaves nothing behind, and a retry
    // duplicates nothing.  The steps join it.
    if (beginTransaction() != 0)
        return false;
    // Collected locally and handed over only after the commit, so a failed merge leaves the
    // caller's map untouched.
    Renames ids;
    const bool merged = mergeDeltaInto(delta, renameFn, progress, span, ids) && commitTransaction() == 0;
    if (merged && renames)
        *renames = ids;
    if (!merged) {
        const qoString::IString reason = getError();
        abortTransactionAndReload();
        setError(reason);
    }
    return merged;
}

void BrushPresetDb::abortTransactionAndReload()
{
    if (isInTransaction())
        abortTransaction();
    // Memory took the steps already made; the file took none.
    m_quickSet.reset();
    if (!m_userDb) {
        reloadFromFile();
        return;
    }
    m_userDb->reloadFromFile();
    // Factory brushes stay the objects the factory sets hold.
    for (size_t i = 0; i < m_brush.getBrushCount(); ++i)
        m_brush.loadBrush(*m_brush.getBrushAt(i));
    // The composed sets draw on the user library's lists, so they are rebuilt only after those
    // have been read again.
    m_composer.setDatabases(this, m_userDb.get());
    m_composer.composeBrushSets();
}

bool BrushPresetDb::mergeDeltaInto(BrushPresetDb& delta, RenameFunction renameFn,
                                   qoUtil::AsyncTaskProgress* progress, float span, Renames& ids)
{
    MergeProgress steps(progress, span);
    BrushPresetSetTable& deltaSets = delta.m_brushSet;

    steps.startPhase(0.0f, 0.2f, deltaSets.getBrushSetCount());
    for (size_t i = 0; i < deltaSets.getBrushSetCount(); ++i) {
        const qo::Reference<BrushPresetSet> deltaSet = deltaSets.getBrushSetAt(i);
        // Sets are matched by m_name. A known set takes over the delta's personalized name, even
        // an empty one; an unknown set is created at the end. The brush phase looks its target
        // sets up by the same name, so this phase must come first.
        if (qo::Reference<BrushPresetSet> set = m_composer.findBrushSetByName(deltaSet->m_name)) {
            if (set->m_personalizedName != deltaSet->m_personalizedName) {
                set->m_personalizedName = deltaSet->m_personalizedName;
                if (!set->save())
                    return false;
            }
        } else if (!createBrushSet(deltaSet->m_name, deltaSet->m_personalizedName, qoString::IString(), kAtEnd, -1)) {
            return false;
        }
        steps.unitDone(i + 1);
    }
    steps.phaseDone();

    // Old ids to the ids the brushes have here, for the favourites.
    size_t entries = 0;
    // Counts memberships, not brushes: one that is in two sets adds two units.
    for (size_t i = 0; i < deltaSets.getBrushSetCount(); ++i)
        entries += deltaSets.getBrushSetAt(i)->getBrushCount();
    steps.startPhase(0.2f, 0.8f, entries);
    size_t handled = 0;
    for (size_t i = 0; i < deltaSets.getBrushSetCount(); ++i) {
        const qo::Reference<BrushPresetSet> deltaSet = deltaSets.getBrushSetAt(i);
        const qo::Reference<BrushPresetSet> target = m_composer.findBrushSetByName(deltaSet->m_name);
        for (unsigned long j = 0; j < deltaSet->getBrushCount(); ++j) {
            // Counted before the checks below, so skipped entries move the progress too.
            steps.unitDone(++handled);
            const qo::Reference<BrushPreset> deltaBrush = deltaSet->getBrushAt(j);
            if (!target || !deltaBrush)
                continue;
            const qoString::IString id = deltaBrush->getId();
            qo::Reference<BrushPresetSet> holder;
            // A brush already known under this id is overwritten where it is. It moves to the
            // target set only if another set holds it and the target does not contain it.
            if (qo::Reference<BrushPreset> known = m_composer.findBrush(id, holder)) {
                // The stamps come too: without them the brush would change its shape.
                known->copyFrom(deltaBrush.get(), true, false, BrushPreset::kResetAll);
                if (!known->save() || !BrushPreset::saveBlobData(*known, known->getBrushTable(), false))
                    return false;
                if (holder != target && !target->contains(id) && !m_composer.moveBrush(id, target->m_uuid, kAtEnd))
                    return false;
                ids[id] = id;
                continue;
            }
            // The images a new brush names come along when this library lacks them.
            const qoString::IString textureId = deltaBrush->getTextureId();
            // An image already present under the id is kept, so the merge does not change how
            // other local brushes that use it look. Missing images are written to the user
            // library.
            if (!textureId.isEmpty() && !existsTexture(textureId)) {
                const qo::Reference<BrushPresetTextureTable::BrushTexture> texture =
                    delta.m_textures.getTexture(textureId);
                if (texture && texture->getImg(false) &&
                    !m_userDb->m_textures.add(texture->replicate(), kBoth))
                    return false;
            }
            const qoString::IString iconId = deltaBrush->getIconId();
            if (!iconId.isEmpty() && !existsIcon(iconId)) {
                const qo::Reference<BrushPresetIconTable::BrushIcon> icon = delta.m_icons.getIcon(iconId);
                qoString::IString newIconId = iconId;
                if (icon && (icon->getIcon(false, false) || icon->getIcon(true, false)) &&
                    !m_userDb->addIcon(icon->getIcon(false, false), icon->getIcon(true, false), newIconId,
                                       icon->getPersonalizedName(), false,
                                       (icon->getFlags() & BrushPresetIconTable::kUserIcon) != 0))
                    return false;
            }
            // A brush that cannot be added leaves no rows and does not stop the merge.
            qo::Reference<BrushPreset> copy = deltaBrush->replicate();
            copy->setId(id);
            PresetSavepoint savepoint(m_userDb.get());
            if (!savepoint.isActive())
                return false;
            // The id is read from the copy after the call, as the brush may have been given
            // another one. A brush that fails gets no entry in the map, and the savepoint is
            // released only after a successful add.
            if (addBrush(copy, target->m_uuid, true, kAtEnd, nullptr, true) && savepoint.release())
                ids[id] = copy->getId();
        }
    }
    steps.phaseDone();

    const BrushPresetPalette& favorites = delta.m_favorites;
    steps.startPhase(0.8f, 1.0f, favorites.getSize());
    if (favorites.getSize() != 0) {
        // Created only when the delta has favourites; otherwise the quick set stays the one chosen
        // before.
        const qo::Reference<BrushPresetSet> customized =
            createBrushSet(L"Customized Set", qoString::IString(), qoString::IString(), kAtEnd, -1);
        if (!customized)
            return false;
        for (size_t i = 0; i < favorites.getSize(); ++i) {
            const qoString::IString id = renamed(ids, favorites.getIdAt(i));
            const qo::Reference<BrushPreset> brush = findBrush(id);
            // A favourite this library does not know, or cannot copy, is left out.
            if (brush && findDefaultBrush(id)) {
                // The first choice for the name is the brush's personalized name, then what
                // renameFn returns for the incoming id, and without a renameFn that incoming id
                // itself.
                qoString::IString name = brush->getPersonalizedName();
                if (name.isEmpty())
                    name = renameFn ? renameFn(favorites.getIdAt(i)) : favorites.getIdAt(i);
                if (!duplicateBrush(id, customized->m_uuid, name, kAtEnd, false, qoString::IString()))
                    return false;
            }
            steps.unitDone(i + 1);
        }
        m_quickSet.reset();
        if (!m_userDb->m_config.setQuickBrushSetName(L"Customized Set", kBoth))
            return false;
    }
    steps.phaseDone();
    return true;
}
