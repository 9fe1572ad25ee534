#pragma once

#include <string>

#include "TempTree.h"
#include "TpZaveduMMIO.h"
#include "qoPersistentDataMap.h"

class TpMMDefinition;

// One line per menu of the map, in key order:
// "MM0 'tooltip' [normal|disabled|rolledOver|pressed] 1 2 3 4 5 6 7 8".
std::string describeMenus(const qoPersistentDataMap& map);
std::string describeMenu(const std::string& key, const TpMMDefinition& definition);

// A temporary folder with the menus file's reader and writer pointed into it.
class MenuFileFolder : public TempTree
{
protected:
    void SetUp() override;

    std::string filePath() const { return path("ZaveduMMDefinition.xml"); }

    TpZaveduMMIO m_io;
};
