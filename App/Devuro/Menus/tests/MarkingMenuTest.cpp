/*
 * Checks that a qoMarkingMenu keeps its item descriptions and the radial menu beneath it in step.
 * Items go in through the marking menu, and the results are read both from it and from the radial
 * menu, which radialOf exposes as a TestMenu with its record of repaints.
 */
#include "SquareItem.h"

#include "qoMarkingMenu.h"

#include "qoReference.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using L = qoMarkingMenu::eLocation;

std::string utf8(const qoString::IString& text) { return qoString::IString(text).asUTF8(); }

// The names all come from the number, so a mixed-up field shows: 532 gives "label 532", "532.png",
// "532_over.png" and "532_off.png".
qoMMIconItem itemFor(unsigned int cmd)
{
    const std::wstring n = std::to_wstring(cmd);
    return qoMMIconItem(cmd, (L"label " + n).c_str(), (n + L".png").c_str(), (n + L"_over.png").c_str(),
                        (n + L"_off.png").c_str());
}

// The cast is unchecked and holds only while the menu that qoMarkMenu::create() returns in this
// test program is a TestMenu.
TestMenu& radialOf(const qoMarkingMenu& menu) { return static_cast<TestMenu&>(*menu.markingMenu()); }

// Turns the result into a std::map with int keys, so that a test can compare the whole of it with
// one literal.
std::map<int, unsigned> cmdsOf(const qoMarkingMenu& menu)
{
    qo::map<L, unsigned int> cmds;
    cmds[qoMarkingMenu::kNorth] = 999;  // emptied first
    menu.getCmds(cmds);
    std::map<int, unsigned> out;
    for (auto it = cmds.begin(); it != cmds.end(); ++it)
        out[it.key()] = it.value();
    return out;
}

} // namespace

TEST(MarkingMenu, ListOrderIsReadingOrderAndVisitingOrderIsClockwiseFromNorth)
{
    using O = std::array<L, 8>;
    EXPECT_EQ(qoMarkingMenu::kListOrder, (O{L(6), L(4), L(2), L(8), L(0), L(10), L(12), L(14)}));
    EXPECT_EQ(qoMarkingMenu::kVisitingOrder, (O{L(4), L(2), L(0), L(14), L(12), L(10), L(8), L(6)}));
}

TEST(MarkingMenu, ItemsGoToTheirCompassPointsWithTheirNamesAndCommand)
{
    qoMarkingMenu menu(nullptr);
    // An empty menu still reports its eight locations, with command 0 at each.
    EXPECT_EQ(cmdsOf(menu), (std::map<int, unsigned>{{0, 0}, {2, 0}, {4, 0}, {6, 0}, {8, 0}, {10, 0}, {12, 0},
                                                     {14, 0}}));
    menu.setItem(qoMarkingMenu::kNorth, itemFor(532));
    menu.setItem(qoMarkingMenu::kSouthWest, itemFor(533));
    EXPECT_EQ(cmdsOf(menu), (std::map<int, unsigned>{{0, 0}, {2, 0}, {4, 532}, {6, 0}, {8, 0}, {10, 533}, {12, 0},
                                                     {14, 0}}));
    auto* north = dynamic_cast<qoMarkImageItem*>(radialOf(menu).itemAtCompass(4));
    ASSERT_NE(north, nullptr);
    EXPECT_EQ(north->command(), 532);
    EXPECT_EQ(utf8(north->tooltip()), "label 532");
    EXPECT_EQ(utf8(north->normalImageName()), "532.png");
    EXPECT_EQ(utf8(north->selectedImageName()), "532_over.png");
    EXPECT_EQ(utf8(north->disabledImageName()), "532_off.png");
    EXPECT_EQ(radialOf(menu).cmdAtCompass(0), 0) << "an empty location has no radial item";

    // A second item at a location updates the radial item in place.
    radialOf(menu).clobbered.clear();
    menu.setItem(qoMarkingMenu::kNorth, itemFor(541));
    EXPECT_EQ(radialOf(menu).itemCount(), 2);
    // The same pointer as before: whoever holds the radial item keeps a valid one when its
    // description is replaced.
    EXPECT_EQ(radialOf(menu).itemAtCompass(4), north);
    EXPECT_EQ(north->command(), 541);
    EXPECT_EQ(utf8(north->tooltip()), "label 541");
    EXPECT_EQ(utf8(north->normalImageName()), "541.png");
    EXPECT_EQ(utf8(north->disabledImageName()), "541_off.png");
    // The record has the command at the time of the call, so 532 and not 541 proves that the
    // repaint was asked for before the change.
    EXPECT_EQ(radialOf(menu).clobbered, std::vector<int>{532}) << "repainted before it changed";
    EXPECT_EQ(menu.item(qoMarkingMenu::kNorth)->cmdId(), 541u);
}

TEST(MarkingMenu, AKeptItemSharesItsLabelAndOutlivesItsSource)
{
    qoMarkingMenu menu(nullptr);
    {
        auto label = std::make_shared<qoString::IString>(L"Undo (Ctrl+Z)");
        qo::Reference<qoMMIconItem> source(new qoMMIconItem(532, label, nullptr, nullptr, nullptr));
        menu.setItem(qoMarkingMenu::kEast, *source);
        // The text is changed after the copy was made, and through the source, so the copy can
        // show it only by sharing the label.
        source->setTextId(L"Undo (Ctrl+U)");
        EXPECT_EQ(utf8(*label), "Undo (Ctrl+U)");
        EXPECT_EQ(source->refCount(), 1);
        EXPECT_EQ(menu.item(qoMarkingMenu::kEast)->refCount(), 0) << "a copy has owners of its own";
    }
    // By now the source and the local label pointer are gone, and the kept copy's share alone
    // holds the label.
    const qoMMIconItem* kept = menu.item(qoMarkingMenu::kEast);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(utf8(kept->text()), "Undo (Ctrl+U)") << "the label the copy shares survives its source";
    EXPECT_TRUE(kept->icon().isEmpty()) << "missing names are empty ones";
}

TEST(MarkingMenu, EnableAndVisibilityActOnTheRadialItem)
{
    qoMarkingMenu menu(nullptr);
    menu.setItem(qoMarkingMenu::kWest, itemFor(504));
    qoMarkItem* west = radialOf(menu).itemAtCompass(8);
    menu.setItemEnable(qoMarkingMenu::kWest, false);
    EXPECT_EQ(west->selectionState(), qoMarkItem::Disabled);
    // Selecting by index overrides the disabled state, which sets up a selected item for the
    // enabling below to clear.
    radialOf(menu).selectItem(0);
    EXPECT_EQ(west->selectionState(), qoMarkItem::Selected);
    menu.setItemEnable(qoMarkingMenu::kWest, true);
    EXPECT_EQ(west->selectionState(), qoMarkItem::Normal) << "enabling clears a selection";
    menu.setItemVisible(qoMarkingMenu::kWest, false);
    EXPECT_FALSE(west->isVisible());
    // Locations without an item are left alone.
    menu.setItemEnable(qoMarkingMenu::kEast, false);
    menu.setItemVisible(qoMarkingMenu::kEast, false);
    EXPECT_EQ(radialOf(menu).itemCount(), 1);
}

TEST(MarkingMenu, LocationForTheCurrentItem)
{
    struct Case { const char* name; std::vector<L> filled; int currentIndex; L expected; };
    // In the second case the visit passes north and north-east, both filled, and stops at east. In
    // the last, no location matches a null current item, so the answer is the final fallback.
    const Case cases[] = {
        {"the current item's location", {L(4), L(2), L(10)}, 2, L(10)},
        {"no current item: the first empty location", {L(4), L(2)}, -1, L(0)},
        {"no current item, empty menu", {}, -1, L(4)},
        {"no current item, full menu: north", {L(6), L(4), L(2), L(8), L(0), L(10), L(12), L(14)}, -1, L(4)},
    };
    for (const Case& c : cases) {
        qoMarkingMenu menu(nullptr);
        // The order of filling sets the radial index, so currentIndex 2 in the first case means
        // the third entry, south-west.
        for (L location : c.filled)
            menu.setItem(location, itemFor(500 + location));
        if (c.currentIndex >= 0)
            radialOf(menu).selectItem(c.currentIndex);
        EXPECT_EQ(menu.locationForCurrentItem(), c.expected) << c.name;
    }
}

TEST(MarkingMenu, KeepsItsOwnerAndForwardsTheTooltipSwitch)
{
    // Its address merely serves as a distinct pointer to compare; the menu hands it back as it was
    // given.
    int owner = 0;
    qoMarkingMenu menu(&owner);
    EXPECT_EQ(menu.owner(), &owner);
    menu.setShowToolTip(false);
    EXPECT_FALSE(menu.markingMenu()->showToolTip());
}
