/*
 * Turns menus into lines of text, so that a test can compare a whole map with one string, and
 * points the fixture's m_io at the temporary folder.
 */
#include "MenuFileTestSupport.h"

#include "TpZaveduMMData.h"

std::string describeMenu(const std::string& key, const TpMMDefinition& definition)
{
    std::string line = key + " '" + toStd(definition.getTooltip()) + "' [";
    const qo::vector<qoString::IString>& overlays = definition.getOverlays();
    // Four empty pictures give "[|||]", while a menu without overlays gives "[]".
    for (int i = 0; i < overlays.size(); ++i)
        line += (i ? "|" : "") + toStd(overlays[i]);
    line += "]";
    for (uint32_t cmd : definition.getCmds())
        line += " " + std::to_string(cmd);
    return line;
}

std::string describeMenus(const qoPersistentDataMap& map)
{
    std::string text;
    for (qoPersistentDataMap::const_iterator it = map.begin(); it != map.end(); ++it) {
        // A null or foreign record gets a line of its own, so a comparison shows it instead of
        // passing over it.
        const TpZaveduMMData* data = dynamic_cast<const TpZaveduMMData*>(it.value());
        text += data ? describeMenu(toStd(it.key()), data->definition()) : toStd(it.key()) + " (not a menu)";
        text += "\n";
    }
    return text;
}

void MenuFileFolder::SetUp()
{
    TempTree::SetUp();
    m_io.ourSetLocation(qoOS::Filename(toIString(m_root)));
}
