/*
 * Binds the set, map and custom brush tables of a factory and a user database and hands them out
 * through the header's getters. Only setDatabases changes state; the other methods here give fixed
 * answers (0, null or false) whatever is bound. The pointers lead into the two database objects,
 * so they hold only as long as those live, and a change of database needs a new call.
 */
#include "BrushPresetSetComposer.h"

#include "BrushPresetDb.h"

void BrushPresetSetComposer::setDatabases(BrushPresetDb* factory, BrushPresetDb* user)
{
    clear();
    m_factoryDb = factory;
    // Reset first, so a null factory leaves no pointer from an earlier binding.
    m_factorySetTable = nullptr;
    m_factoryMapTable = nullptr;
    if (factory) {
        BrushPresetSetTable& defaultSets = factory->getBrushSetFactoryDefaultsTable();
        // Sets and map are chosen separately and only at this moment: a file with default sets but
        // no default map pairs the default sets with the working map. A table created later is not
        // picked up until the next binding.
        m_factorySetTable = defaultSets.existsTable() ? &defaultSets : &factory->getBrushSetTable();
        BrushPresetSetMapTable& defaultMap = factory->getBrushSetMapFactoryDefaultsTable();
        m_factoryMapTable = defaultMap.existsTable() ? &defaultMap : &factory->getBrushSetMapTable();
    }
    m_userDb = user;
    // Bound without asking whether the table exists in the file, unlike the factory side, so a
    // non-null pointer does not prove that there is one.
    m_userSetTable = user ? &user->getBrushSetTable() : nullptr;
    m_userMapTable = user ? &user->getBrushSetMapTable() : nullptr;
    m_userCustomBrushTable = user ? &user->getCustomBrushTable() : nullptr;
    m_userCustomBrushDefaultsTable = user ? &user->getCustomBrushDefaultsTable() : nullptr;
}

void BrushPresetSetComposer::clear() {}

void BrushPresetSetComposer::composeBrushSets() {}

size_t BrushPresetSetComposer::getBrushSetCount() const
{
    return 0;
}

qo::Reference<BrushPresetSet> BrushPresetSetComposer::getBrushSetAt(unsigned long) const
{
    return nullptr;
}

qo::Reference<BrushPresetSet> BrushPresetSetComposer::findBrushSet(const qoString::IString&) const
{
    return nullptr;
}

qo::Reference<BrushPresetSet> BrushPresetSetComposer::findBrushSetByName(const qoString::IString&) const
{
    return nullptr;
}

// The set argument is left as the caller passed it.
qo::Reference<BrushPreset> BrushPresetSetComposer::findBrush(const qoString::IString&, qo::Reference<BrushPresetSet>&)
{
    return nullptr;
}

bool BrushPresetSetComposer::createBrushSet(BrushPresetSet*, unsigned long, int)
{
    return false;
}

bool BrushPresetSetComposer::saveBrushSet(BrushPresetSet*)
{
    return false;
}

bool BrushPresetSetComposer::reorderBrushSet(unsigned long, unsigned long)
{
    return false;
}

bool BrushPresetSetComposer::deleteBrushSet(unsigned long, int)
{
    return false;
}

bool BrushPresetSetComposer::addBrush(const qo::Reference<BrushPreset>&, const qoString::IString&, bool, unsigned long,
                                      bool, const qo::Reference<BrushPreset>&)
{
    return false;
}

bool BrushPresetSetComposer::deleteBrush(const qoString::IString&)
{
    return false;
}

bool BrushPresetSetComposer::moveBrush(const qoString::IString&, unsigned long, unsigned long)
{
    return false;
}

bool BrushPresetSetComposer::moveBrush(const qoString::IString&, const qoString::IString&, unsigned long)
{
    return false;
}

void BrushPresetSetComposer::replaceBrush(const qo::Reference<BrushPreset>&) {}
