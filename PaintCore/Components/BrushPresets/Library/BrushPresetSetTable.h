#pragma once

#include <map>
#include <vector>

#include "BrushPresetSet.h"
#include "BrushPresetTableBase.h"

// A table of brush sets ("BrushSet", "BrushSetFactoryDefaults") and the sets
// read from it, in ascending order, indexed by uuid.  In a user file each
// row's `op` records the change it makes to the factory sets (the composer
// reads and writes those codes); which brushes a set holds is kept in the map
// tables.  Nothing here keeps uuids unique: callers never insert one twice.
class BrushPresetSetTable : public BrushPresetTableBase
{
public:
    static const wchar_t* const kColumns;
    using SetList = std::vector<qo::Reference<BrushPresetSet>>;

    BrushPresetSetTable();

    // Empties the list and the index; the rows stay.
    void clear() override;
    // Keeps the argument and reads the rows (_load).
    bool load(int tier) override;
    // Reads every row into the list, sorted by order; rows of files older than
    // version 100 have five columns and take the orders 1, 2, 3 ... of their
    // row order.  A table that does not exist reads as empty.
    bool _load();
    // Every row of the current layout into sets, without touching the list or
    // owning them, by descending uuid and then ascending order.
    bool load(SetList& sets) const;
    // Rewrites the table in the current layout; 0 when done, 1 on failure.
    int migrate(BrushPresetMigrateContext& context) override;

    size_t getBrushSetCount() const { return m_sets.size(); }
    qo::Reference<BrushPresetSet> getBrushSetAt(unsigned long position) const;
    qo::Reference<BrushPresetSet> findBrushSet(const qoString::IString& uuid) const;
    // The first set whose name or personal name is the text.
    qo::Reference<BrushPresetSet> findBrushSetByName(const qoString::IString& name) const;

    // kDatabase inserts the set's row, kMemory puts the set into the list
    // before position (kAtEnd or past the end appends).  With renumber the set
    // takes the order position + 1 and the sets after it move up by one, in the
    // file and in memory.
    bool createBrushSet(BrushPresetSet* set, unsigned long position, int flags, bool renumber);
    // Inserts the set's row; with fetchId the set takes the new row's id.
    bool insertBrushSetRow(BrushPresetSet* set, bool fetchId);
    // kDatabase deletes the row of the set's uuid, kMemory drops the set.
    bool deleteBrushSet(unsigned long position, int flags);
    bool deleteRecord(const qoString::IString& uuid);
    // From another table: kDatabase replaces the rows by its sets (its list
    // with fromMemory, else its rows), kMemory reads the rows again.
    bool resetTo(const BrushPresetSetTable& source, bool fromMemory, int flags);

    // Writes name, state, tier, personal name, order and op of the set's row
    // (direct), or through the table's database, which chooses the file.
    static bool saveBrushSet(BrushPresetSet& set, BrushPresetSetTable* table, bool direct);
    bool saveBrushSet(BrushPresetSet* set);
    bool saveBrushSetNewIndex(const BrushPresetSet& set, double order);
    bool updateRecordIndex(const qoString::IString& uuid, double order) const;
    bool updateRecord(const qoString::IString& uuid, int op, double order);
    // Creates the table when missing, then inserts the set's row with that op
    // and order.
    bool addRecord(const BrushPresetSet* set, int op, double order);
    // Moves the set at from before the set at to (clamped to the count) and
    // gives the sets from there on the orders of their positions, 1-based.
    bool reorder(unsigned long from, unsigned long to, int flags);

private:
    bool readSets(SetList& sets, bool currentLayout) const;
    bool updateOrder(const qoString::IString& uuid, double order) const;

    SetList m_sets;
    std::map<qoString::IString, qo::Reference<BrushPresetSet>> m_index;
    int m_loadTier = 0;
};
