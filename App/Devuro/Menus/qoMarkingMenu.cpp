/*
 * Keeps two records of a command per compass point in step: a description owned here and the
 * radial item made from it. setItem writes both, getCmds and item read the descriptions, and the
 * enable, visibility and current-item calls work on the radial menu alone.
 */
#include "qoMarkingMenu.h"

#include "qoMarkImageItem.h"

const std::array<qoMarkingMenu::eLocation, 8> qoMarkingMenu::kListOrder = {
    kNorthWest, kNorth, kNorthEast, kWest, kEast, kSouthWest, kSouth, kSouthEast};
const std::array<qoMarkingMenu::eLocation, 8> qoMarkingMenu::kVisitingOrder = {
    kNorth, kNorthEast, kEast, kSouthEast, kSouth, kSouthWest, kWest, kNorthWest};

qoMarkingMenu::qoMarkingMenu(void* owner) : m_menu(qoMarkMenu::create()), m_owner(owner)
{
}

qoMarkingMenu::~qoMarkingMenu()
{
    // The descriptions first, then the radial menu with its items.
    for (auto& each : m_items)
        each.reset();
    m_menu.reset();
}

void qoMarkingMenu::setItem(eLocation location, const qoMMIconItem& item)
{
    // The location also indexes m_items, so a value outside the array's range must stop here.
    if (location < 0 || location >= qoMarkPosition::kCompassCount)
        return;
    // The copy is made before the old description goes, so the argument may be the one kept here;
    // from then on kept is read, not item. A pointer got earlier from item() for this location
    // ends with the old description.
    m_items[location] = std::make_unique<qoMMIconItem>(item);
    const qoMMIconItem& kept = *m_items[location];
    if (qoMarkItem* radial = m_menu->itemAtCompass(location)) {
        // Clobbered while it still holds its old pictures and command, before the setters below
        // change them.
        m_menu->clobberItem(radial);
        // A radial item of another type keeps its pictures and takes just the tooltip and the
        // command.
        if (auto* image = dynamic_cast<qoMarkImageItem*>(radial)) {
            image->setNormalImageName(kept.icon());
            image->setSelectedImageName(kept.rolledOverIcon());
            image->setDisabledImageName(kept.disabledIcon());
        }
        radial->setTooltip(kept.text());
        radial->setCommand(static_cast<int>(kept.cmdId()));
        return;
    }
    m_menu->addImageItem(kept.icon(), kept.rolledOverIcon(), kept.disabledIcon(), kept.text(),
                         static_cast<int>(kept.cmdId()), location);
}

void qoMarkingMenu::setItemEnable(eLocation location, bool enable)
{
    qoMarkItem* radial = m_menu->itemAtCompass(location);
    if (!radial)
        return;
    m_menu->clobberItem(radial);
    radial->setSelectionState(enable ? qoMarkItem::Normal : qoMarkItem::Disabled);
}

void qoMarkingMenu::setItemVisible(eLocation location, bool visible)
{
    qoMarkItem* radial = m_menu->itemAtCompass(location);
    if (!radial)
        return;
    m_menu->clobberItem(radial);
    radial->setVisible(visible);
}

qoMarkingMenu::eLocation qoMarkingMenu::locationForCurrentItem() const
{
    const qoMarkItem* current = m_menu->currentItem();
    // With items at north and north-east and no current item, null matches at east, the third
    // location visited.
    for (eLocation location : kVisitingOrder)
        if (m_menu->itemAtCompass(location) == current)
            return location;
    return kNorth;
}

void qoMarkingMenu::getCmds(qo::map<eLocation, unsigned int>& cmds) const
{
    cmds.clear();
    for (eLocation location : kVisitingOrder)
        cmds[location] = m_items[location] ? m_items[location]->cmdId() : 0u;
}

void qoMarkingMenu::setShowToolTip(bool show)
{
    m_menu->setShowToolTip(show);
}

const qoMMIconItem* qoMarkingMenu::item(eLocation location) const
{
    if (location < 0 || location >= qoMarkPosition::kCompassCount)
        return nullptr;
    return m_items[location].get();
}
