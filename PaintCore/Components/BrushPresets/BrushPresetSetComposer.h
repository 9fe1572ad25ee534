#pragma once

#include "BrushPreset.h"
#include "BrushPresetSet.h"

class BrushPresetDb;
class BrushPresetSetMapTable;
class BrushPresetSetTable;
class BrushPresetTable;

// The brush-set view of a factory database with a user database: the factory
// sets with the user's changes laid over them.  setDatabases binds the tables
// the view is made of; without a user database the composer holds no tables.
// Every edit of sets and memberships of such a library is carried out here,
// as change rows of the user file.  Composing and the edits are not built
// yet: they answer as an unbound composer does, with nothing composed.
class BrushPresetSetComposer
{
public:
    // Positions: kAtEnd, or any position past the end, is the end.
    static constexpr unsigned long kAtEnd = ~0UL;

    // Forgets what was composed, then binds the tables: the factory's default
    // set and map tables when its file has them, else its working ones, and the
    // user database's set, map and custom brush tables.  A null database
    // unbinds its side.
    void setDatabases(BrushPresetDb* factory, BrushPresetDb* user);
    // Forgets what was composed; the bound tables stay.
    void clear();

    // Builds the composed sets from both databases.
    void composeBrushSets();
    size_t getBrushSetCount() const;
    qo::Reference<BrushPresetSet> getBrushSetAt(unsigned long index) const;
    qo::Reference<BrushPresetSet> findBrushSet(const qoString::IString& uuid) const;
    // By name, not by personal name.
    qo::Reference<BrushPresetSet> findBrushSetByName(const qoString::IString& name) const;
    // The first composed set that yields the brush goes to set.
    qo::Reference<BrushPreset> findBrush(const qoString::IString& id, qo::Reference<BrushPresetSet>& set);

    bool createBrushSet(BrushPresetSet* set, unsigned long position, int flags);
    bool saveBrushSet(BrushPresetSet* set);
    bool reorderBrushSet(unsigned long from, unsigned long to);
    bool deleteBrushSet(unsigned long index, int unused);
    bool addBrush(const qo::Reference<BrushPreset>& preset, const qoString::IString& setUuid, bool custom,
                  unsigned long position, bool inTransaction, const qo::Reference<BrushPreset>& defaults);
    bool deleteBrush(const qoString::IString& brushId);
    bool moveBrush(const qoString::IString& brushId, unsigned long setIndex, unsigned long position);
    bool moveBrush(const qoString::IString& brushId, const qoString::IString& setUuid, unsigned long position);
    // Lets the composed sets hold this preset for its id.
    void replaceBrush(const qo::Reference<BrushPreset>& preset);

    BrushPresetDb* getFactoryDb() const { return m_factoryDb; }
    BrushPresetSetTable* getFactorySetTable() const { return m_factorySetTable; }
    BrushPresetSetMapTable* getFactoryMapTable() const { return m_factoryMapTable; }
    BrushPresetDb* getUserDb() const { return m_userDb; }
    BrushPresetSetTable* getUserSetTable() const { return m_userSetTable; }
    BrushPresetSetMapTable* getUserMapTable() const { return m_userMapTable; }
    BrushPresetTable* getUserCustomBrushTable() const { return m_userCustomBrushTable; }
    BrushPresetTable* getUserCustomBrushDefaultsTable() const { return m_userCustomBrushDefaultsTable; }

private:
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
