#pragma once

class BrushPresetDb;
class BrushPresetSetMapTable;
class BrushPresetSetTable;
class BrushPresetTable;

// The brush-set view of a factory database with a user database: the factory
// sets with the user's changes laid over them.  setDatabases binds the tables
// the view is made of; without a user database the composer holds no tables.
class BrushPresetSetComposer
{
public:
    // Forgets what was composed, then binds the tables: the factory's default
    // set and map tables when its file has them, else its working ones, and the
    // user database's set, map and custom brush tables.  A null database
    // unbinds its side.
    void setDatabases(BrushPresetDb* factory, BrushPresetDb* user);
    // Forgets what was composed; the bound tables stay.
    void clear();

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
