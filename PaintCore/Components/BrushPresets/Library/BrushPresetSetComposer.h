#pragma once

#include <map>
#include <vector>

#include "BrushPreset.h"
#include "BrushPresetSet.h"
#include "qoReferenceCount.h"

class BrushPresetDb;
class BrushPresetSetMapTable;
class BrushPresetSetTable;
class BrushPresetTable;

// The brush-set view of a factory database with a user database: the factory
// sets with the user's changes laid over them.  setDatabases binds the tables
// the view is made of; without a user database the composer holds no tables,
// composes nothing and refuses every edit.
//
// Every edit of sets and memberships of such a library is carried out here,
// as change rows of the user file with an op code (sets: 1 made by the user,
// 2 factory set deleted, 3 moved, 4 edited in place; memberships: 1 added,
// 2 removed, 3 moved in, 4 unchanged), in a transaction of the user file,
// and only after its commit in the composed view.  A new element takes the
// midpoint of its neighbours' orders; when that comes too close to one of
// them, the adjustable run around it is spread evenly again, in a savepoint
// of its own.  Orders of factory sets and memberships are never rewritten.
class BrushPresetSetComposer
{
public:
    // Positions: kAtEnd, or any position past the end, is the end.
    static constexpr unsigned long kAtEnd = ~0UL;

    // The op under which each brush is in one set now; a brush missing from
    // the map, or a set without a map, counts as op 0.
    class BrushOperationMap : public qo::ReferenceCount
    {
    public:
        std::map<qoString::IString, int> m_ops;
    };

    // Forgets what was composed, then binds the tables: the factory's default
    // set and map tables when its file has them, else its working ones, and the
    // user database's set, map and custom brush tables.  A null database
    // unbinds its side.
    void setDatabases(BrushPresetDb* factory, BrushPresetDb* user);
    // Forgets what was composed; the bound tables stay.
    void clear();

    // Builds the composed sets from both databases: clones of the factory sets
    // showing the user's copies of their brushes, then the user's set rows and
    // membership rows, as the user file holds them, applied by their ops.
    void composeBrushSets();
    size_t getBrushSetCount() const { return m_sets.size(); }
    qo::Reference<BrushPresetSet> getBrushSetAt(unsigned long index) const;
    qo::Reference<BrushPresetSet> findBrushSet(const qoString::IString& uuid) const;
    // By name, not by personal name.
    qo::Reference<BrushPresetSet> findBrushSetByName(const qoString::IString& name) const;
    // The first composed set that yields the brush goes to set.
    qo::Reference<BrushPreset> findBrush(const qoString::IString& id, qo::Reference<BrushPresetSet>& set);

    // A user set (op 1) before the set at position.
    bool createBrushSet(BrushPresetSet* set, unsigned long position, int flags);
    // An unchanged factory set gets a row with op 4; another set's row is rewritten.
    bool saveBrushSet(BrushPresetSet* set);
    // Moves the set at from before the set at to.  A set that would not move
    // gives true with nothing written.
    bool reorderBrushSet(unsigned long from, unsigned long to);
    bool deleteBrushSet(unsigned long index, int unused);
    // Writes the brush to the user file (op 1 in the set) and shows it in the set.
    bool addBrush(const qo::Reference<BrushPreset>& preset, const qoString::IString& setUuid, bool custom,
                  unsigned long position, bool inTransaction, const qo::Reference<BrushPreset>& defaults);
    // Takes the brush out of the first composed set that holds it.
    bool deleteBrush(const qoString::IString& brushId);
    // Into the set at setIndex, before the brush at position, out of the first
    // set that holds it.
    bool moveBrush(const qoString::IString& brushId, unsigned long setIndex, unsigned long position);
    bool moveBrush(const qoString::IString& brushId, const qoString::IString& setUuid, unsigned long position);
    // Lets the first composed set that holds the preset's id hold this preset.
    void replaceBrush(const qo::Reference<BrushPreset>& preset);

    // Steps of the edits.  Flags: kDatabase writes the user file, kMemory the view.
    bool deleteBrushes(BrushPresetSet* set, int flags);
    bool deleteBrush(BrushPresetSet* set, BrushPreset* preset, int op, int flags);
    // Spread the adjustable run around the element at position evenly again.
    void adjustBrushSetOrders(unsigned long position);
    void adjustBrushOrders(BrushPresetSet* set, unsigned long position);

    BrushPresetDb* getFactoryDb() const { return m_factoryDb; }
    BrushPresetSetTable* getFactorySetTable() const { return m_factorySetTable; }
    BrushPresetSetMapTable* getFactoryMapTable() const { return m_factoryMapTable; }
    BrushPresetDb* getUserDb() const { return m_userDb; }
    BrushPresetSetTable* getUserSetTable() const { return m_userSetTable; }
    BrushPresetSetMapTable* getUserMapTable() const { return m_userMapTable; }
    BrushPresetTable* getUserCustomBrushTable() const { return m_userCustomBrushTable; }
    BrushPresetTable* getUserCustomBrushDefaultsTable() const { return m_userCustomBrushDefaultsTable; }

private:
    // The op of the brush in the set (0 when none is recorded).
    int getBrushOp(const qoString::IString& setUuid, const qoString::IString& brushId) const;
    BrushOperationMap& operationsOf(const qoString::IString& setUuid);
    void dropBrushOp(const qoString::IString& setUuid, const qoString::IString& brushId);
    // Whether the membership's order belongs to the factory (op 0 or 4 in the user file).
    bool isFixedBrush(const BrushPresetSet& set, const qoString::IString& brushId) const;

    std::vector<qo::Reference<BrushPresetSet>> m_sets; // ascending order
    std::map<qoString::IString, qo::Reference<BrushPresetSet>> m_setsByUuid;
    std::map<qoString::IString, qo::Reference<BrushOperationMap>> m_operations; // by set uuid

    // None owned.
    BrushPresetDb* m_factoryDb = nullptr;
    BrushPresetSetTable* m_factorySetTable = nullptr;
    BrushPresetSetMapTable* m_factoryMapTable = nullptr;
    BrushPresetDb* m_userDb = nullptr;
    BrushPresetSetTable* m_userSetTable = nullptr;
    BrushPresetSetMapTable* m_userMapTable = nullptr;
    BrushPresetTable* m_userCustomBrushTable = nullptr;
    BrushPresetTable* m_userCustomBrushDefaultsTable = nullptr;
};
