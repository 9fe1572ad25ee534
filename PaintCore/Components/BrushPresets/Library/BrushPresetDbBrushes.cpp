/*
 * Looks up and changes the brushes and brush sets of a library, keeping the file and the in-memory
 * lists in step. With a user database attached, most changes go to the composer, which presents
 * factory and user sets as one. Otherwise a change runs here in two passes: the rows inside a
 * transaction, then the same calls with the memory flag once the commit has succeeded. A user
 * database runs the same code with m_hostDb set, and then leaves the factory-default tables alone.
 * The first save of a factory brush puts a copy with the same id into the user file, and a full
 * reset deletes that copy again.
 */
#include "BrushPresetDb.h"

#include <set>

#include "BrushPresetEngine.h"
#include "PresetTransaction.h"

using Flags = BrushPresetTableBase::Flags;

namespace {

// For calls that write the file and change memory in one go, where no transaction is opened here
// to separate the two.
constexpr int kBoth = BrushPresetTableBase::kDatabase | BrushPresetTableBase::kMemory;

// The brush as a reset to its defaults leaves it: the chosen column groups
// come from the defaults, and the stamps with the parameters, since a reset
// that drops them would lose the brush's shape.
qo::Reference<BrushPreset> resetForm(const BrushPreset& brush, const BrushPreset& defaults, bool keepPersonalizedName,
                                     BrushPreset::BrushResetType type)
{
    // Works on a replica, so the brush itself stays as it is until writeReset has committed the
    // result. The id is set explicitly because the replica is saved in place of the brush.
    qo::Reference<BrushPreset> reset = brush.replicate();
    reset->setId(brush.getId());
    reset->resetTo(&defaults, keepPersonalizedName, type);
    // writeReset saves the stamps whatever the type is, so a reset that leaves the parameters out
    // must carry the brush's own stamps, or the save would write others over them.
    reset->copyStamps(BrushPreset::isResetType(type, BrushPreset::kResetParameters) ? defaults : brush);
    return reset;
}

} // namespace

// Without a generator the result is empty and not a bare "Custom_", so callers can test for
// failure with isEmpty().
qoString::IString BrushPresetDb::newCustomId()
{
    const qoString::IString id = createUuid();
    return id.isEmpty() ? id : qoString::plus(L"Custom_", id);
}

bool BrushPresetDb::chooseBrushId(BrushPreset& brush, bool custom)
{
    // With custom false, a brush with id "Ink" keeps it, one with no id but the name "Ink" gets
    // the id "Ink", and one with neither gets a "Custom_" id. With custom true any id the brush
    // came with is replaced, so a user brush can't take the id of an existing one.
    if (!custom && !brush.getId().isEmpty())
        return true;
    if (!custom && !brush.getName().isEmpty()) {
        brush.setId(brush.getName());
        return true;
    }
    const qoString::IString id = newCustomId();
    if (id.isEmpty())
        return false;
    brush.setId(id);
    return true;
}

qo::Reference<BrushPreset> BrushPresetDb::findBrush(const qoString::IString& id) const
{
    // The user database goes first because its copy of a changed built-in brush has the same id as
    // the factory brush and has to hide it.
    if (m_userDb) {
        if (qo::Reference<BrushPreset> brush = m_userDb->findBrush(id))
            return brush;
    }
    if (qo::Reference<BrushPreset> brush = m_brush.findBrush(id))
        return brush;
    return m_customBrush.findBrush(id);
}

qo::Reference<BrushPreset> BrushPresetDb::_findBrush(const qoString::IString& id, int flags) const
{
    // Flags 3 asks both tables. The order is the reverse of findBrush, which makes a difference
    // only for an id held by both.
    if (flags & 1) {
        if (qo::Reference<BrushPreset> brush = m_customBrush.findBrush(id))
            return brush;
    }
    return (flags & 2) ? m_brush.findBrush(id) : nullptr;
}

qo::Reference<BrushPreset> BrushPresetDb::findDefaultBrush(const qoString::IString& id) const
{
    // Only the custom defaults of the user database are asked: _addBrushToTables writes no factory
    // copies there, so those of built-in brushes come from this object's own tables below.
    if (m_userDb) {
        if (qo::Reference<BrushPreset> brush = m_userDb->m_customBrushDefaults.findBrush(id))
            return brush;
    }
    return _findDefaultBrush(id, 3);
}

qo::Reference<BrushPreset> BrushPresetDb::_findDefaultBrush(const qoString::IString& id, int flags) const
{
    if (flags & 1) {
        if (qo::Reference<BrushPreset> brush = m_customBrushDefaults.findBrush(id))
            return brush;
    }
    return (flags & 2) ? m_brushFactoryDefaults.findBrush(id) : nullptr;
}

qo::Reference<BrushPreset> BrushPresetDb::createBrush(BrushPreset::MediaType mediaType,
                                                      const qoString::IString& setUuid,
                                                      const qoString::IString& personalizedName,
                                                      unsigned long position, const qoString::IString& iconId)
{
    if (!m_sUuidCreator)
        return nullptr;
    // The set is looked up in the view that will take the brush: the composed one with a user
    // database, else this object's own table.
    const qo::Reference<BrushPresetSet> set =
        m_userDb ? m_composer.findBrushSet(setUuid) : m_brushSet.findBrushSet(setUuid);
    if (!set)
        return nullptr;
    const qoString::IString id = newCustomId();
    qo::Reference<BrushPreset> brush = BrushPresetEngine::createDefaultBrush(mediaType, true);
    if (id.isEmpty() || !brush)
        return nullptr;
    brush->setId(id);
    // A new brush is edited through its plain parameters; a smear keeps its
    // medium, whose sliders it has no raw form for.
    if (mediaType == BrushPreset::Smear)
        brush->setCustomizable(true);
    else
        brush->setMediaType(BrushPreset::kUnsetMediaType);
    brush->setPersonalizedName(personalizedName);
    if (!iconId.isEmpty())
        brush->setIconId(iconId);
    // Standing alone, the null defaults make _addBrushToTables copy the defaults row from the
    // brush itself, so a later reset returns to the brush as created here.
    const bool added = m_userDb ? m_composer.addBrush(brush, setUuid, true, position, false, nullptr)
                                : _addBrushToTables(brush, setUuid, true, position, false, nullptr, 0, -1);
    return added ? brush : nullptr;
}

qo::Reference<BrushPreset> BrushPresetDb::addBrush(const qo::Reference<BrushPreset>& brush,
                                                   const qoString::IString& setUuid, bool custom,
                                                   unsigned long position, const qo::Reference<BrushPreset>& defaults,
                                                   bool inTransaction)
{
    if (!m_userDb)
        return _addBrush(brush, setUuid, custom, position, true, inTransaction, defaults.get());
    // The id is settled before the composer sees the brush; _addBrush does the same for itself on
    // the other path.
    if (!brush || !chooseBrushId(*brush, custom))
        return nullptr;
    return m_composer.addBrush(brush, setUuid, custom, position, inTransaction, defaults) ? brush : nullptr;
}

qo::Reference<BrushPreset> BrushPresetDb::_addBrush(const qo::Reference<BrushPreset>& brush,
                                                    const qoString::IString& setUuid, bool custom,
                                                    unsigned long position, bool checkSet, bool inTransaction,
                                                    BrushPreset* defaults)
{
    if (!brush || !chooseBrushId(*brush, custom))
        return nullptr;
    // saveBrush and saveBrushBlobData turn this check off, because the user copy they store is
    // given no set.
    if (checkSet && !m_brushSet.findBrushSet(setUuid))
        return nullptr;
    // Returns the object already in the lists, not the one passed in, and leaves its defaults
    // alone. This concerns ids the caller kept, since a custom brush has just been given a new
    // one. In a user database the search covers that database's own tables, so a factory brush
    // counts as unknown until its copy is stored.
    if (const qo::Reference<BrushPreset> known = findBrush(brush->getId()))
        return _addBrushToBrushSetTable(known, setUuid, false, position, inTransaction) ? known : nullptr;
    return _addBrushToTables(brush, setUuid, custom, position, inTransaction, defaults, 0, -1) ? brush : nullptr;
}

bool BrushPresetDb::_addBrushToTables(const qo::Reference<BrushPreset>& brush, const qoString::IString& setUuid,
                                      bool custom, unsigned long position, bool inTransaction, BrushPreset* defaults,
                                      int op, double order)
{
    if (!brush)
        return false;
    // The brush and its defaults go into a matching pair of tables, the pair that _deleteBrush and
    // the reset functions later choose by isCustom().
    BrushPresetTable& table = custom ? m_customBrush : m_brush;
    BrushPresetTable& defaultsTable = custom ? m_customBrushDefaults : m_brushFactoryDefaults;
    // The factory copies of built-in brushes live in the host, where there is one.
    const bool withDefaults = custom || !m_hostDb;
    // The factory-default set may hold fewer brushes than the working one.
    unsigned long factoryPosition = position;
    // Example: the working set holds 10 brushes and the factory set 4. Position 7 is past the
    // factory set's end and becomes kAtEnd, while position 4, just behind its last brush, is kept.
    // When the factory table has no such set, the position is passed on unchanged.
    if (const qo::Reference<BrushPresetSet> factorySet = m_brushSetFactoryDefaults.findBrushSet(setUuid))
        if (position != kAtEnd && position > factorySet->getBrushCount())
            factoryPosition = kAtEnd;

    // With inTransaction the caller already has a transaction open, so the memory pass below runs
    // before that caller's own commit. A caller that then gives up needs abortTransactionAndReload
    // to bring the lists back.
    PresetTransaction transaction(*this, inTransaction);
    if (!transaction.isOpen())
        return false;
    // Remembered so that a failure can put it back: a brush left pointing at a table that holds no
    // row for it would send later saves to the wrong place.
    BrushPresetTable* const formerTable = brush->getBrushTable();
    qo::Reference<BrushPreset> defaultsRow;
    // The chain stops at the first failing step, and then the commit below isn't reached, so no
    // half-written brush stays in the file.
    bool written = table.addBrush(brush, Flags::kDatabase) && BrushPreset::save(*brush, &table, true) &&
                   BrushPreset::saveBlobData(*brush, &table, true);
    if (written && withDefaults) {
        // A separate object, so that later edits of the brush in memory don't reach its defaults.
        // It gets the brush's id because findDefaultBrush looks it up by that, and the defaults
        // passed in may carry none, as those from duplicateBrush do.
        defaultsRow = new BrushPreset(nullptr);
        defaultsRow->copyFrom(defaults ? defaults : brush.get(), true, false, BrushPreset::kResetAll);
        defaultsRow->setId(brush->getId());
        written = defaultsTable.addBrush(defaultsRow, Flags::kDatabase) &&
                  BrushPreset::save(*defaultsRow, &defaultsTable, true) &&
                  BrushPreset::saveBlobData(*defaultsRow, &defaultsTable, true);
    }
    // Without a set the brush is stored but joins nothing, which is how the user copy of a factory
    // brush is made. The op and order given apply to the working membership alone; the
    // factory-default one is written with 0 and -1.
    if (written && !setUuid.isEmpty()) {
        written = m_brushSetMap.insertAt(brush.get(), setUuid, position, Flags::kDatabase, op, order) &&
                  (m_hostDb || m_brushSetMapFactoryDefaults.insertAt(brush.get(), setUuid, factoryPosition,
                                                                     Flags::kDatabase, 0, -1));
    }
    if (!written || !transaction.commit()) {
        brush->setBrushTable(formerTable);
        return false;
    }

    // The file is already committed here, so the memory steps don't stop at a failure: each call
    // stands left of "&& shown" and runs even when an earlier one returned false.
    bool shown = table.addBrush(brush, Flags::kMemory);
    if (defaultsRow)
        shown = defaultsTable.addBrush(defaultsRow, Flags::kMemory) && shown;
    if (!setUuid.isEmpty()) {
        shown = m_brushSetMap.insertAt(brush.get(), setUuid, position, Flags::kMemory, op, order) && shown;
        if (!m_hostDb)
            shown = m_brushSetMapFactoryDefaults.insertAt(brush.get(), setUuid, factoryPosition, Flags::kMemory, 0,
                                                          -1) &&
                    shown;
    }
    return shown;
}

bool BrushPresetDb::_addBrushToBrushSetTable(const qo::Reference<BrushPreset>& brush, const qoString::IString& setUuid,
                                             bool, unsigned long position, bool inTransaction)
{
    if (!brush)
        return false;
    // No set to join counts as success, so _addBrush can hand back a known brush when no set is
    // named.
    if (setUuid.isEmpty())
        return true;
    // The same adjustment as in _addBrushToTables: a position beyond the end of the factory set
    // becomes kAtEnd.
    unsigned long factoryPosition = position;
    if (const qo::Reference<BrushPresetSet> factorySet = m_brushSetFactoryDefaults.findBrushSet(setUuid))
        if (position != kAtEnd && position > factorySet->getBrushCount())
            factoryPosition = kAtEnd;
    PresetTransaction transaction(*this, inTransaction);
    if (!transaction.isOpen() || !m_brushSetMap.insertAt(brush.get(), setUuid, position, Flags::kDatabase, 0, -1) ||
        (!m_hostDb &&
         !m_brushSetMapFactoryDefaults.insertAt(brush.get(), setUuid, factoryPosition, Flags::kDatabase, 0, -1)) ||
        !transaction.commit())
        return false;
    // Both lists are updated whatever the first call returns, because the rows are already
    // committed; the result is combined only afterwards.
    const bool shown = m_brushSetMap.insertAt(brush.get(), setUuid, position, Flags::kMemory, 0, -1);
    return (m_hostDb ||
            m_brushSetMapFactoryDefaults.insertAt(brush.get(), setUuid, factoryPosition, Flags::kMemory, 0, -1)) &&
           shown;
}

qo::Reference<BrushPreset> BrushPresetDb::duplicateBrush(const qoString::IString& sourceId,
                                                         const qoString::IString& setUuid,
                                                         const qoString::IString& personalizedName,
                                                         unsigned long position, bool customizable,
                                                         const qoString::IString& iconId)
{
    const qoString::IString newId = newCustomId();
    if (newId.isEmpty())
        return nullptr;
    const qo::Reference<BrushPreset> source = findBrush(sourceId);
    // The defaults are only tested for, not copied: those of the new brush are made from the copy
    // itself further down.
    if (!source || !findDefaultBrush(sourceId))
        return nullptr;
    qo::Reference<BrushPreset> copy(new BrushPreset(nullptr));
    copy->copyFrom(source.get(), true, false, BrushPreset::kResetAll);
    copy->setPersonalizedName(personalizedName);
    copy->setId(newId);
    if (customizable) {
        copy->setCustomizable(true);
        if (!iconId.isEmpty() && m_icons.exists(iconId))
            copy->setIconId(iconId);
        if (copy->getMediaType() != BrushPreset::Smear)
            copy->setMediaType(BrushPreset::kUnsetMediaType);
        copy->setRadiusRange(BrushPreset::s_RADIUS_RANGE);
    }
    // Taken after all the changes above, so a reset of the duplicate brings back its own name,
    // icon, medium and radius range as made here, not those of the source.
    qo::Reference<BrushPreset> defaults(new BrushPreset(nullptr));
    defaults->copyFrom(copy.get(), true, false, BrushPreset::kResetAll);
    const bool added = m_userDb ? m_composer.addBrush(copy, setUuid, true, position, false, defaults)
                                : _addBrushToTables(copy, setUuid, true, position, false, defaults.get(), 0, -1);
    return added ? copy : nullptr;
}

bool BrushPresetDb::deleteBrush(const qoString::IString& id)
{
    return m_userDb ? m_composer.deleteBrush(id) : _deleteBrush(id, false);
}

bool BrushPresetDb::_deleteBrush(const qoString::IString& id, bool keepMemberships)
{
    // A user database holds only the factory brushes the user changed, so a brush it lacks is
    // looked up in the host. The reference keeps the brush alive through both passes, the second
    // of which takes it out of the lists.
    qo::Reference<BrushPreset> brush = findBrush(id);
    if (!brush && m_hostDb)
        brush = m_hostDb->_findBrush(id, 3);
    if (!brush)
        return false;
    PresetTransaction transaction(*this, false);
    if (!transaction.isOpen() || !_deleteBrush(brush, keepMemberships, Flags::kDatabase) || !transaction.commit())
        return false;
    return _deleteBrush(brush, keepMemberships, Flags::kMemory);
}

// Runs once with the database flag and once with the memory flag. It opens no transaction, so the
// caller has to hold one around the database pass.
bool BrushPresetDb::_deleteBrush(const qo::Reference<BrushPreset>& brush, bool keepMemberships, int flags)
{
    if (!brush)
        return false;
    const qoString::IString id = brush->getId();
    // A built-in brush keeps its factory copy, from which a reset restores it;
    // the factory file itself is never written.
    const bool deleted = brush->isCustom()
                             ? m_customBrush.deleteBrush(id, flags) && m_customBrushDefaults.deleteBrush(id, flags)
                             : m_brush.deleteBrush(id, flags);
    // No single set is named here, so the brush leaves them all; _deleteBrushSet passes a set's
    // uuid when a brush is to leave only that one.
    return deleted && (keepMemberships || m_brushSetMap.deleteItem(id, qoString::IString(), flags));
}

// Saves the reset form through the brush's table and copies it into the brush only after the
// commit, so a failure leaves the user's edits in memory. The brush is changed in place, so the
// sets that hold it show the reset without being touched. A brush without a table can't be reset.
bool BrushPresetDb::writeReset(BrushPreset& brush, BrushPreset& reset)
{
    BrushPresetTable* table = brush.getBrushTable();
    if (!table)
        return false;
    PresetTransaction transaction(*this, false);
    if (!transaction.isOpen() || !BrushPreset::save(reset, table, true) ||
        !BrushPreset::saveBlobData(reset, table, true) || !transaction.commit())
        return false;
    brush.copyFrom(&reset, true, false, BrushPreset::kResetAll);
    return true;
}

bool BrushPresetDb::resetBrush(const qoString::IString& id, bool keepPersonalizedName,
                               BrushPreset::BrushResetType type)
{
    // A reset may need the factory defaults and the composed view, and both belong to the host.
    if (m_hostDb)
        return m_hostDb->resetBrush(id, keepPersonalizedName, type);
    if (!m_userDb) {
        const qo::Reference<BrushPreset> brush = _findBrush(id, 3);
        const qo::Reference<BrushPreset> defaults = _findDefaultBrush(id, 3);
        return brush && defaults &&
               writeReset(*brush, *resetForm(*brush, *defaults, keepPersonalizedName, type));
    }

    BrushPresetDb& user = *m_userDb;
    // Only the user database is searched, so a factory brush that has no user copy yields false.
    const qo::Reference<BrushPreset> brush = user._findBrush(id, 3);
    if (!brush)
        return false;
    if (brush->isCustom()) {
        const qo::Reference<BrushPreset> defaults = user.m_customBrushDefaults.findBrush(id);
        // Called on this object although the row is in the user file: transactions run on the
        // innermost database, and the brush's own table decides where the row goes.
        return defaults && writeReset(*brush, *resetForm(*brush, *defaults, keepPersonalizedName, type));
    }
    if (type == BrushPreset::kResetAll) {
        // The user's copy goes; the factory brush takes its place again.
        if (!user._deleteBrush(id, true))
            return false;
        if (const qo::Reference<BrushPreset> factory = m_brush.findBrush(id)) {
            // Edits may still sit in the factory brush in memory, so it is brought back to its
            // defaults there. Nothing is saved, as the factory file is opened read-only.
            if (const qo::Reference<BrushPreset> defaults = _findDefaultBrush(id, 3))
                factory->copyFrom(resetForm(*factory, *defaults, true, type).get(), true, false, type);
            // The composed sets still hold the user copy just deleted; without this they would go
            // on showing it.
            m_composer.replaceBrush(factory);
        }
        return true;
    }
    // A partial reset of a changed built-in brush is kept in the user file
    // like every other reset.
    const qo::Reference<BrushPreset> defaults = _findDefaultBrush(id, 3);
    return !defaults || writeReset(*brush, *resetForm(*brush, *defaults, keepPersonalizedName, type));
}

bool BrushPresetDb::saveBrush(BrushPreset& brush, const BrushPresetTable* table)
{
    // Also the path taken inside a user database, which has no user database of its own.
    if (!m_userDb)
        return BrushPreset::save(brush, table, true);
    // The user copy is saved through its own table and not the one passed in, which may belong to
    // the read-only factory file.
    if (const qo::Reference<BrushPreset> found = m_userDb->findBrush(brush.getId()))
        return BrushPreset::save(*found, found->getBrushTable(), true);
    // A built-in brush changed for the first time: the user file gets a copy,
    // and only once it has one does the factory brush show its factory values
    // again, so that a failed copy loses no change.
    qo::Reference<BrushPreset> copy = brush.replicate();
    // The copy has to share the factory brush's id, since that is how findBrush finds it ahead of
    // the factory brush and how later saves find it again.
    copy->setId(brush.getId());
    // Stored as a built-in brush without a set, so it goes to the user file's "Brush" table and
    // adds no membership.
    if (!m_userDb->_addBrush(copy, qoString::IString(), false, kAtEnd, false, false, nullptr))
        return false;
    if (table)
        table->loadBrush(brush);
    m_composer.replaceBrush(copy);
    return true;
}

bool BrushPresetDb::saveBrushBlobData(BrushPreset& brush, const BrushPresetTable* table)
{
    if (!m_userDb)
        return BrushPreset::saveBlobData(brush, table, true);
    if (const qo::Reference<BrushPreset> found = m_userDb->findBrush(brush.getId()))
        return BrushPreset::saveBlobData(*found, found->getBrushTable(), true);
    // Adding the copy writes plain columns and stamps together. Whichever of the two saves comes
    // first therefore makes a complete user copy, and the other one then finds it above.
    qo::Reference<BrushPreset> copy = brush.replicate();
    copy->setId(brush.getId());
    if (!m_userDb->_addBrush(copy, qoString::IString(), false, kAtEnd, false, false, nullptr))
        return false;
    m_composer.replaceBrush(copy);
    return true;
}

size_t BrushPresetDb::getBrushSetCount() const
{
    return m_userDb ? m_composer.getBrushSetCount() : m_brushSet.getBrushSetCount();
}

qo::Reference<BrushPresetSet> BrushPresetDb::getBrushSetAt(unsigned long index) const
{
    return m_userDb ? m_composer.getBrushSetAt(index) : m_brushSet.getBrushSetAt(index);
}

qo::Reference<BrushPresetSet> BrushPresetDb::findBrushSetByName(const qoString::IString& name) const
{
    if (m_userDb) {
        if (qo::Reference<BrushPresetSet> set = m_composer.findBrushSetByName(name))
            return set;
    }
    // Reached with a user database too, when the composed view has no set of that name.
    return m_brushSet.findBrushSetByName(name);
}

qo::Reference<BrushPresetSet> BrushPresetDb::createBrushSet(const qoString::IString& name,
                                                            const qoString::IString& personalizedName,
                                                            const qoString::IString& uuid, unsigned long position,
                                                            int tier)
{
    const qoString::IString setUuid = uuid.isEmpty() ? createUuid() : uuid;
    const qoString::IString setName = name.isEmpty() ? newCustomId() : name;
    if (setUuid.isEmpty() || setName.isEmpty())
        return nullptr;
    qo::Reference<BrushPresetSet> set(new BrushPresetSet(setUuid, setName, -1, qoString::IString()));
    set->m_personalizedName = personalizedName;
    // Standing for "current tier", -1 is replaced by m_tierValue, which is 0 until the sets are
    // loaded.
    set->m_tier = tier == -1 ? m_tierValue : tier;
    if (m_userDb)
        return m_composer.createBrushSet(set.get(), position, kBoth) ? set : nullptr;

    // The factory-default table gets an equal set of its own.
    qo::Reference<BrushPresetSet> factorySet = m_hostDb ? nullptr : set->clone();
    // The working and the factory-default rows are written in one transaction, so a reset never
    // finds a set in only one of the tables because a write failed halfway.
    PresetTransaction transaction(*this, false);
    if (!transaction.isOpen() || !m_brushSet.createBrushSet(set.get(), position, Flags::kDatabase, true) ||
        (factorySet &&
         !m_brushSetFactoryDefaults.createBrushSet(factorySet.get(), position, Flags::kDatabase, true)) ||
        !transaction.commit())
        return nullptr;
    const bool shown = m_brushSet.createBrushSet(set.get(), position, Flags::kMemory, true);
    if (factorySet && !m_brushSetFactoryDefaults.createBrushSet(factorySet.get(), position, Flags::kMemory, true))
        return nullptr;
    return shown ? set : nullptr;
}

bool BrushPresetDb::deleteBrushSet(unsigned long index, bool withBrushes)
{
    return m_userDb ? m_composer.deleteBrushSet(index, withBrushes) : _deleteBrushSet(index, withBrushes);
}

bool BrushPresetDb::_deleteBrushSet(unsigned long index, bool withBrushes)
{
    const qo::Reference<BrushPresetSet> set = m_brushSet.getBrushSetAt(index);
    if (!set)
        return false;
    // With its brushes, a set takes along only those no other set holds; the
    // others just leave it.
    std::vector<qo::Reference<BrushPreset>> own;
    std::vector<qoString::IString> shared;
    // A brush listed twice in the set is taken once; a second delete of the same id could fail and
    // undo the whole change.
    std::set<qoString::IString> seen;
    // Without withBrushes the loop doesn't run, both lists stay empty, and the pass below deletes
    // just the set.
    for (unsigned long i = 0; withBrushes && i < set->getBrushCount(); ++i) {
        const qo::Reference<BrushPreset> brush = set->getBrushAt(i);
        if (!brush)
            return false;
        const qoString::IString id = brush->getId();
        if (!seen.insert(id).second)
            continue;
        // Example: the set to delete holds "Pen" and "Ink", and another set holds "Ink" too. "Pen"
        // lands in own and loses its row, defaults and memberships; "Ink" lands in shared and
        // loses only its membership in this set.
        bool elsewhere = false;
        for (unsigned long s = 0; s < m_brushSet.getBrushSetCount() && !elsewhere; ++s) {
            const qo::Reference<BrushPresetSet> other = m_brushSet.getBrushSetAt(s);
            elsewhere = other != set && other->contains(id);
        }
        if (elsewhere)
            shared.push_back(id);
        else
            own.push_back(brush);
    }
    // Run once for the file and once for memory. The lists are gathered beforehand because the
    // memory pass changes the sets they are read from, and the set goes last, so the index still
    // names it in both passes.
    auto pass = [&](int flags) {
        for (const qo::Reference<BrushPreset>& brush : own)
            if (!_deleteBrush(brush, false, flags))
                return false;
        for (const qoString::IString& id : shared)
            if (!m_brushSetMap.deleteItem(id, set->m_uuid, flags))
                return false;
        return m_brushSet.deleteBrushSet(index, flags);
    };
    PresetTransaction transaction(*this, false);
    if (!transaction.isOpen() || !pass(Flags::kDatabase) || !transaction.commit())
        return false;
    return pass(Flags::kMemory);
}

bool BrushPresetDb::moveBrush(const qoString::IString& id, unsigned long setIndex, unsigned long position)
{
    if (m_userDb)
        return m_composer.moveBrush(id, setIndex, position);
    qo::Reference<BrushPreset> brush = findBrush(id);
    if (!brush && m_hostDb)
        brush = m_hostDb->_findBrush(id, 3);
    if (!brush || setIndex >= m_brushSet.getBrushSetCount())
        return false;
    // The first set in list order that holds the brush is the source. A brush that is in several
    // sets leaves only that one.
    qo::Reference<BrushPresetSet> source;
    for (unsigned long s = 0; s < m_brushSet.getBrushSetCount() && !source; ++s)
        if (m_brushSet.getBrushSetAt(s)->contains(id))
            source = m_brushSet.getBrushSetAt(s);
    if (!source)
        return false;
    const qo::Reference<BrushPresetSet> target = m_brushSet.getBrushSetAt(setIndex);
    if (source == target) {
        // Positions mean "before the brush now there". For a brush at index 2, position 3 is the
        // place it already has, and so is kAtEnd for the last brush; both succeed without a write.
        const unsigned long current = source->getIndexOfBrush(id);
        if ((position == kAtEnd && current + 1 == source->getBrushCount()) || position == current + 1)
            return true;
    }

    PresetTransaction transaction(*this, false);
    if (!transaction.isOpen())
        return false;
    if (source == target) {
        return m_brushSetMap.moveItem(id, source->m_uuid, position, Flags::kDatabase, 0, 0, 0) &&
               transaction.commit() && m_brushSetMap.moveItem(id, source->m_uuid, position, Flags::kMemory, 0, 0, 0);
    }
    if (!m_brushSetMap.deleteItem(id, source->m_uuid, Flags::kDatabase) ||
        !m_brushSetMap.insertAt(brush.get(), target->m_uuid, position, Flags::kDatabase, 0, -1) ||
        !transaction.commit())
        return false;
    // The brush is inserted even when the removal reports a failure, because the file already
    // holds the move; the result then tells of the failure.
    const bool removed = m_brushSetMap.deleteItem(id, source->m_uuid, Flags::kMemory);
    return m_brushSetMap.insertAt(brush.get(), target->m_uuid, position, Flags::kMemory, 0, -1) && removed;
}

bool BrushPresetDb::reorderBrushSet(unsigned long index, unsigned long newPosition)
{
    // The quick set is named by the first set while no name is stored: the
    // name is stored before the first set can change.
    BrushPresetConfig& config = m_userDb ? m_userDb->m_config : m_config;
    // Resolved before anything moves, because getQuickBrushSetName falls back on the first set.
    // With sets "Basic" and "Ink" and no name stored, moving "Ink" to the front would otherwise
    // turn it into the quick set. An empty result means there is nothing to store.
    const qoString::IString pinned =
        config.getQuickBrushSetName().isEmpty() ? getQuickBrushSetName() : qoString::IString();
    if (m_userDb) {
        // The composer writes in a transaction of its own.
        if (!m_composer.reorderBrushSet(index, newPosition))
            return false;
        // The name found above is stored only after the reorder has succeeded, so a failed reorder
        // leaves the settings as they were.
        return pinned.isEmpty() || config.setQuickBrushSetName(pinned, kBoth);
    }
    // The name and the new order are committed together, so the file can't end up with one and not
    // the other.
    PresetTransaction transaction(*this, false);
    if (!transaction.isOpen() || (!pinned.isEmpty() && !config.setQuickBrushSetName(pinned, Flags::kDatabase)) ||
        !m_brushSet.reorder(index, newPosition, Flags::kDatabase) || !transaction.commit())
        return false;
    if (!pinned.isEmpty())
        config.setQuickBrushSetName(pinned, Flags::kMemory);
    return m_brushSet.reorder(index, newPosition, Flags::kMemory);
}

bool BrushPresetDb::saveBrushSet(BrushPresetSet& set, BrushPresetSetTable* table)
{
    if (!m_userDb)
        return BrushPresetSetTable::saveBrushSet(set, table, true);
    // The composed set with the same uuid is the one saved; a uuid the composed view doesn't know
    // yields false.
    const qo::Reference<BrushPresetSet> composed = m_composer.findBrushSet(set.m_uuid);
    return composed && m_composer.saveBrushSet(composed.get());
}

qoString::IString BrushPresetDb::getQuickBrushSetName() const
{
    // The first composed set comes before this object's own stored name, so with a user database
    // the name in the factory settings counts only when the view is empty or its first set has no
    // name.
    if (m_userDb) {
        qoString::IString name = m_userDb->m_config.getQuickBrushSetName();
        if (!name.isEmpty())
            return name;
        if (m_composer.getBrushSetCount() > 0) {
            name = m_composer.getBrushSetAt(0)->m_name;
            if (!name.isEmpty())
                return name;
        }
    }
    const qoString::IString name = m_config.getQuickBrushSetName();
    // A user database returns its stored name even when it is empty; falling back on a first set
    // is left to the host, which sees the composed order.
    if (!name.isEmpty() || m_hostDb || m_brushSet.getBrushSetCount() == 0)
        return name;
    return m_brushSet.getBrushSetAt(0)->m_name;
}

qo::Reference<BrushPresetSet> BrushPresetDb::getQuickBrushSet() const
{
    if (m_quickSet)
        return m_quickSet;
    const qoString::IString name = getQuickBrushSetName();
    if (name.isEmpty())
        return nullptr;
    qo::Reference<BrushPresetSet> set = m_userDb ? m_composer.findBrushSetByName(name) : nullptr;
    if (!set)
        set = m_brushSet.findBrushSetByName(name);
    // A search that found nothing stores null, so the next call searches again instead of
    // remembering the miss.
    m_quickSet = set;
    return set;
}

bool BrushPresetDb::setQuickBrushSetName(const qoString::IString& name)
{
    BrushPresetConfig& config = m_userDb ? m_userDb->m_config : m_config;
    // Dropped before the name changes, or getQuickBrushSet would go on returning the set resolved
    // under the old name.
    m_quickSet.reset();
    return config.setQuickBrushSetName(name, kBoth);
}
