#pragma once

#include "qoMMIconItem.h"
#include "qoMarkMenu.h"

#include "qoMap.h"

#include <array>
#include <memory>

// A radial menu of up to eight commands at the principal compass points,
// whose items show command pictures with the command's label as tooltip.  It
// keeps its own copy of each item description beside the radial menu's item
// made from it.  Main thread only.
class qoMarkingMenu
{
public:
    // Compass indices of the radial menu.
    enum eLocation {
        kEast = 0,
        kNorthEast = 2,
        kNorth = 4,
        kNorthWest = 6,
        kWest = 8,
        kSouthWest = 10,
        kSouth = 12,
        kSouthEast = 14,
    };
    // Eight commands handed over as a list come in reading order of a 3 by 3
    // grid without its centre: north-west, north, north-east, west, east,
    // south-west, south, south-east.
    static const std::array<eLocation, 8> kListOrder;
    // Locations visited one by one go clockwise from north.
    static const std::array<eLocation, 8> kVisitingOrder;

    // Empty; the owner is kept for whoever asks, not used.
    explicit qoMarkingMenu(void* owner);
    virtual ~qoMarkingMenu();
    qoMarkingMenu(const qoMarkingMenu&) = delete;
    qoMarkingMenu& operator=(const qoMarkingMenu&) = delete;

    // Puts a copy of the item at the location, updating the radial item there
    // or adding one.
    void setItem(eLocation location, const qoMMIconItem& item);
    // A disabled item draws dimmed and cannot be chosen; enabling also
    // clears a selection.  No item, no effect.
    void setItemEnable(eLocation location, bool enable);
    // A hidden item is not drawn but can still be chosen by direction.
    void setItemVisible(eLocation location, bool visible);
    // Where the radial menu's current item is, in visiting order; with no
    // current item, the first location without an item; north when nothing
    // matches.
    eLocation locationForCurrentItem() const;
    // The radial menu, to run it (commandSelectedByUser) and to reach its
    // items.
    qoMarkMenu* markingMenu() const { return m_menu.get(); }
    // Empties the map and enters the command at each of the eight locations,
    // 0 where there is none.
    void getCmds(qo::map<eLocation, unsigned int>& cmds) const;
    void setShowToolTip(bool show);

    // The item description at a location, null when there is none.
    const qoMMIconItem* item(eLocation location) const;
    void* owner() const { return m_owner; }

private:
    std::unique_ptr<qoMarkMenu> m_menu;
    // By compass index; only the even ones are used.
    std::array<std::unique_ptr<qoMMIconItem>, qoMarkPosition::kCompassCount> m_items;
    void* m_owner;
};
