#include "BrushPresetSetComposer.h"

#include "BrushPresetDb.h"

void BrushPresetSetComposer::setDatabases(BrushPresetDb* factory, BrushPresetDb* user)
{
    clear();
    m_factoryDb = factory;
    m_factorySetTable = nullptr;
    m_factoryMapTable = nullptr;
    if (factory) {
        BrushPresetSetTable& defaultSets = factory->getBrushSetFactoryDefaultsTable();
        m_factorySetTable = defaultSets.existsTable() ? &defaultSets : &factory->getBrushSetTable();
        BrushPresetSetMapTable& defaultMap = factory->getBrushSetMapFactoryDefaultsTable();
        m_factoryMapTable = defaultMap.existsTable() ? &defaultMap : &factory->getBrushSetMapTable();
    }
    m_userDb = user;
    m_userSetTable = user ? &user->getBrushSetTable() : nullptr;
    m_userMapTable = user ? &user->getBrushSetMapTable() : nullptr;
    m_userCustomBrushTable = user ? &user->getCustomBrushTable() : nullptr;
    m_userCustomBrushDefaultsTable = user ? &user->getCustomBrushDefaultsTable() : nullptr;
}

void BrushPresetSetComposer::clear() {}
