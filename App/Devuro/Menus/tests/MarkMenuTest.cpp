/*
 * Checks the geometry and selection rules of the radial menu without a window: positions, single
 * items, then whole menus of 40 by 40 square items. Pointer places are given relative to the
 * menu's centre, with y growing upwards. What the menu does is read from its current and selected
 * items and from the records that TestMenu and SquareItem keep of flag changes, repaints and
 * drawing.
 */
#include "SquareItem.h"

#include "qoMarkRender.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Swallows the drawing calls; the drawing test reads its results from the items' log and the
// menu's own record instead.
class NullRender : public qoMarkRender
{
public:
    void drawLine(float, float, float, float) override {}
    void drawBox(float, float, float, float) override {}
    void drawDefaultMenuCenter(bool) override {}
    void drawImage(const qoMarkImagePair&, float, float) override {}
    void drawTextItem(const qoMarkItem&, float, float) override {}
    void drawOptionBox(float, float, float, int) override {}
    void offset(float, float) override {}
};

// Passes on the null that addImageItem returns for a refused compass, which the adding test relies
// on.
qoMarkItem* add(qoMarkMenu& menu, int command, int compass)
{
    return menu.addImageItem(L"n.png", L"s.png", L"d.png", L"tip", command, compass);
}

void centerOf(const qoMarkItem& item, float& x, float& y)
{
    item.getCenter().getPosition(x, y);
}

} // namespace

TEST(MarkPosition, CompassPointsGiveTheirAngles)
{
    struct Case { const char* name; int compass; double angle; };
    // A compass step is pi / 8, and from 8 on a full turn is taken off: 10 gives 10 pi / 8 - 2 pi
    // = -3 pi / 4. Straight down, 17, shares south's angle but keeps its own compass value.
    const Case cases[] = {
        {"east", 0, 0.0},          {"north-east", 2, kPi / 4},   {"north", 4, kPi / 2},
        {"north-west", 6, 3 * kPi / 4}, {"west is minus pi", 8, -kPi}, {"south-west", 10, -3 * kPi / 4},
        {"south", 12, -kPi / 2},   {"east of south-east", 15, -kPi / 8}, {"straight down", 17, -kPi / 2},
        {"free", 18, 0.0},         {"out of range", 20, 0.0},    {"negative", -1, 0.0},
    };
    for (const Case& c : cases) {
        const qoMarkPosition position(c.compass, 36.0f);
        EXPECT_NEAR(position.angle(), c.angle, 1e-6) << c.name;
        EXPECT_EQ(position.compass(), c.compass) << c.name;
        EXPECT_FLOAT_EQ(position.distance(), 36.0f) << c.name;
    }
    // Stored below zero, so a pointer just short of +pi wraps round to it.
    const float west = qoMarkPosition(8, 1.0f).angle();
    EXPECT_LT(west, 0.0f);
    // The plain difference between 3.1 and -pi is about 6.24; taken from a full turn it leaves
    // 0.0416, the true gap.
    EXPECT_NEAR(2 * kPi - std::fabs(3.1 - west), 0.0416, 1e-4);
}

TEST(MarkPosition, CartesianAndRadialForms)
{
    // Two floats are x and y, while an int followed by a float is a compass point and a distance,
    // so the type of the first literal picks the constructor.
    qoMarkPosition position(0.0f, 20.0f);
    EXPECT_NEAR(position.angle(), kPi / 2, 1e-6);
    EXPECT_FLOAT_EQ(position.distance(), 20.0f);
    EXPECT_EQ(position.compass(), qoMarkPosition::kFree);

    qoMarkPosition north(4, 10.0f);
    // Moves the point to distance 5 at an angle that is no longer north's, which shows that the
    // compass is a label and not derived from the angle.
    north.setPosition(-3.0f, 4.0f);
    EXPECT_EQ(north.compass(), 4) << "setPosition keeps the compass";
    float x = 0, y = 0;
    north.getPosition(x, y);
    EXPECT_NEAR(x, -3.0f, 1e-5);
    EXPECT_NEAR(y, 4.0f, 1e-5);
    north.setRadial(1.0f, 2.0f);
    EXPECT_EQ(north.compass(), qoMarkPosition::kFree) << "setRadial frees the position";
    float angle = 0, distance = 0;
    north.getRadial(angle, distance);
    EXPECT_FLOAT_EQ(angle, 1.0f);
    EXPECT_FLOAT_EQ(distance, 2.0f);
    EXPECT_EQ(qoMarkPosition().compass(), qoMarkPosition::kFree);
}

TEST(MarkPosition, OnlyTheFourMainPointsAreNotDiagonal)
{
    for (int compass : {0, 4, 8, 12})
        EXPECT_FALSE(qoMarkPosition(compass, 1.0f).isDiagonal()) << compass;
    // 17 counts as diagonal although it points the same way as south, and so does the free
    // position.
    for (int compass : {1, 2, 3, 5, 6, 7, 9, 10, 11, 13, 14, 15, 17, 18})
        EXPECT_TRUE(qoMarkPosition(compass, 1.0f).isDiagonal()) << compass;
}

TEST(MarkItem, SelectionStateTakesTheThreeStatesOnly)
{
    SquareItem item(L"n", L"s", L"d", L"t", 1, qoMarkPosition(4, 36.0f), nullptr);
    EXPECT_TRUE(item.isDirty()) << "new";
    // A new item starts dirty, so the flag is cleared to make the next change, or the lack of one,
    // visible.
    item.setDirty(false);
    item.setSelectionState(qoMarkItem::Normal);
    EXPECT_FALSE(item.isDirty()) << "unchanged state";
    // A refused value must leave the dirty flag alone too, or it would cause a needless repaint.
    for (int bad : {-1, 3}) {
        item.setSelectionState(bad);
        EXPECT_EQ(item.selectionState(), qoMarkItem::Normal) << bad;
        EXPECT_FALSE(item.isDirty()) << bad;
    }
    item.setSelectionState(qoMarkItem::Selected);
    EXPECT_EQ(item.selectionState(), qoMarkItem::Selected);
    EXPECT_TRUE(item.isDirty());
}

TEST(MarkItem, BoundsLieAroundTheCentreEdgesIncluded)
{
    // The distance of 36 runs to the item's inner edge, not its centre: the 40 point square
    // reaches from 36 to 76 and has its centre at (56, 0).
    SquareItem item(L"n", L"s", L"d", L"t", 1, qoMarkPosition(0, 36.0f), nullptr);
    float top, left, bottom, right;
    item.getBounds(top, left, bottom, right);
    EXPECT_NEAR(left, 36.0f, 1e-4);
    EXPECT_NEAR(right, 76.0f, 1e-4);
    EXPECT_NEAR(bottom, -20.0f, 1e-4);
    EXPECT_NEAR(top, 20.0f, 1e-4);
    EXPECT_NEAR(item.left(), 36.0f, 1e-4);
    EXPECT_NEAR(item.bottom(), -20.0f, 1e-4);
    EXPECT_TRUE(item.contains(76.0f, 0.0f));
    EXPECT_TRUE(item.contains(56.0f, -20.0f));
    // Half a point past the right edge at 76 is outside, while the edge itself, tested above, is
    // inside.
    EXPECT_FALSE(item.contains(76.5f, 0.0f));
    EXPECT_FALSE(item.contains(56.0f, 20.5f));
}

TEST(MarkImageItem, NormalPictureNamesTheItem)
{
    SquareItem item(L"a.png", L"b.png", L"c.png", L"t", 1, qoMarkPosition(), nullptr);
    EXPECT_TRUE(item.name() == qoString::IString(L"a.png"));
    item.setNormalImageName(L"z.png");
    EXPECT_TRUE(item.name() == qoString::IString(L"z.png"));
    EXPECT_TRUE(item.normalImageName() == qoString::IString(L"z.png"));
    item.setSelectedImageName(L"y.png");
    EXPECT_TRUE(item.name() == qoString::IString(L"z.png")) << "other pictures do not rename";
}

TEST(MarkMenu, AddingItemsByCompass)
{
    TestMenu automatic;
    for (int command = 1; command <= 6; ++command)
        ASSERT_NE(add(automatic, command, qoMarkPosition::kFree), nullptr) << command;
    // Free items are placed clockwise from north one compass step at a time, and after 0 the count
    // wraps to 15.
    const int expected[] = {4, 3, 2, 1, 0, 15};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(automatic.item(i)->position().compass(), expected[i]) << "automatic item " << i;

    TestMenu menu;
    // Of the five adds that follow, the first alone is accepted; the refused ones must leave the
    // item count at 1.
    EXPECT_NE(add(menu, 1, 6), nullptr);
    EXPECT_EQ(add(menu, 2, 6), nullptr) << "compass taken";
    EXPECT_EQ(add(menu, 3, 16), nullptr) << "compass 16";
    EXPECT_EQ(add(menu, 4, -1), nullptr) << "negative compass";
    EXPECT_EQ(add(menu, 5, 17), nullptr) << "straight down";
    EXPECT_EQ(menu.itemCount(), 1);
    EXPECT_FLOAT_EQ(menu.item(0)->position().distance(), qoMarkMenu::gDefaultHoleRadius);
    EXPECT_EQ(menu.item(1), nullptr);
    EXPECT_EQ(menu.item(-1), nullptr);
    EXPECT_EQ(menu.cmdAtCompass(6), 1);
    // A compass point without an item gives command 0, the same value a run returns for no choice.
    EXPECT_EQ(menu.cmdAtCompass(5), 0);
    EXPECT_EQ(menu.itemAtCompass(5), nullptr);
}

TEST(MarkMenu, TightLayoutEndsWithTheFirstDiagonalItem)
{
    TestMenu menu;
    qoMarkItem* north = add(menu, 1, 4);
    float x = 0, y = 0;
    centerOf(*north, x, y);
    EXPECT_NEAR(x, 0.0f, 1e-4);
    // In the tight layout the centre lies 12 points nearer than the 56 found after the diagonal
    // item is added.
    EXPECT_NEAR(y, 44.0f, 1e-4);

    add(menu, 2, 0);
    add(menu, 3, 8);
    EXPECT_TRUE(menu.isTightLayout()) << "main points only";
    EXPECT_TRUE(menu.item(2)->isInTightPosition());

    // North-east is the first diagonal point. It moves the items already there as well, which the
    // loop and the new centre of north confirm.
    add(menu, 4, 2);
    EXPECT_FALSE(menu.isTightLayout());
    for (int i = 0; i < menu.itemCount(); ++i)
        EXPECT_FALSE(menu.item(i)->isInTightPosition()) << i;
    centerOf(*north, x, y);
    EXPECT_NEAR(x, 0.0f, 1e-4);
    EXPECT_NEAR(y, 56.0f, 1e-4);

    // South is a main point and would have fitted the tight layout, so this shows that the change
    // is not undone by later items.
    add(menu, 5, 12);
    EXPECT_FALSE(menu.item(4)->isInTightPosition()) << "tight layout ends for good";
}

// One pointer track over a menu with a single north item (tight, centre at
// (0, 44), bounds y 24 to 64), each step with what it must leave behind.
TEST(MarkMenu, SelectionAlongAPointerTrack)
{
    struct Step { const char* name; float x, y; int current; bool outOfBounds; };
    // The steps share one menu, so their order matters. (30, 10) is about 31.6 from the centre and
    // 72 degrees off north: outside the item, yet chosen by direction. At (0, 24.5) the item's own
    // bounds choose it, but the flag set at 251 stays until the pointer is back in range at 100.
    // (-100, -17.6) lies at 190 degrees, too far from north's 90.
    const Step steps[] = {
        {"inside the dead centre", 0.0f, 20.0f, 0, false},
        {"past the activation radius", 30.0f, 10.0f, 1, false},
        {"beyond the deactivation radius", 0.0f, 251.0f, 0, true},
        {"in the item's bounds below the activation radius keeps the flag", 0.0f, 24.5f, 1, true},
        {"back in range", 0.0f, 100.0f, 1, false},
        {"100 degrees off the item", -100.0f, -17.6f, 0, false},
    };
    TestMenu menu;
    add(menu, 1, 4);
    for (const Step& s : steps) {
        menu.selectItemAt(s.x, s.y, false);
        const qoMarkItem* current = menu.currentItem();
        EXPECT_EQ(current ? current->command() : 0, s.current) << s.name;
        EXPECT_EQ(menu.selectedItem(), current) << s.name;
        EXPECT_EQ(menu.isOutOfBounds(), s.outOfBounds) << s.name;
    }
    // Six steps produce two calls, so the menu reports a change of the flag and not its state at
    // each step.
    EXPECT_EQ(menu.flagCalls, (std::vector<bool>{true, false})) << "the flag is set and cleared once each";
    EXPECT_EQ(menu.item(0)->selectionState(), qoMarkItem::Normal) << "left behind";
}

TEST(MarkMenu, DirectionRules)
{
    {
        TestMenu menu;
        add(menu, 1, 0);
        const float a = static_cast<float>(100.0 * kPi / 180.0);
        menu.selectItemAt(100.0f * std::cos(a), 100.0f * std::sin(a), false);
        EXPECT_EQ(menu.currentItem(), nullptr) << "100 degrees from the only, east, item";
    }
    {
        TestMenu menu;
        add(menu, 1, 6);
        add(menu, 2, 8);
        // 3.1 is 0.74 from north-west at 3 pi / 4 and 0.04 from west across the wrap. Without the
        // wrap, west at -pi would seem 6.24 away and north-west would win.
        menu.selectItemAt(100.0f * std::cos(3.1f), 100.0f * std::sin(3.1f), false);
        ASSERT_NE(menu.currentItem(), nullptr);
        EXPECT_EQ(menu.currentItem()->command(), 2) << "just short of +pi points west";
        menu.selectItemAt(100.0f * std::cos(-3.1f), 100.0f * std::sin(-3.1f), false);
        EXPECT_EQ(menu.currentItem()->command(), 2) << "just past -pi points west";
    }
    {
        TestMenu menu;
        qoMarkItem* hidden = add(menu, 1, 4);
        hidden->setVisible(false);
        menu.selectItemAt(0.0f, 100.0f, false);
        EXPECT_EQ(menu.selectedItem(), hidden) << "an invisible item is still chosen";
    }
}

TEST(MarkMenu, OnlyUnderThePointer)
{
    TestMenu menu;
    add(menu, 1, 4);
    // (0, 100) points straight at north and would choose it by direction, but lies above the
    // item's top edge at 64.
    menu.selectItemAt(0.0f, 100.0f, true);
    EXPECT_EQ(menu.currentItem(), nullptr) << "direction is not asked";
    menu.selectItemAt(0.0f, 44.0f, true);
    EXPECT_NE(menu.currentItem(), nullptr) << "under the pointer";
    menu.hideItems();
    // With the items showing, 300 would be beyond the deactivation radius and would set the flag
    // and drop the item.
    menu.selectItemAt(0.0f, 300.0f, true);
    EXPECT_NE(menu.currentItem(), nullptr) << "nothing changes while the items are hidden";
    EXPECT_FALSE(menu.isOutOfBounds());
}

TEST(MarkMenu, DisabledItemsAreNoChoice)
{
    TestMenu menu;
    add(menu, 1, 4);
    qoMarkItem* east = add(menu, 2, 0);
    east->setSelectionState(qoMarkItem::Disabled);

    menu.selectItemAt(100.0f, 0.0f, false);
    // The current item is the one pointed at and the selected item is the choice; a disabled item
    // can be the first without being the second.
    EXPECT_EQ(menu.currentItem(), east);
    EXPECT_EQ(east->selectionState(), qoMarkItem::Disabled);
    EXPECT_EQ(menu.selectedItem(), nullptr);

    menu.selectItemAt(0.0f, 100.0f, false);
    EXPECT_EQ(east->selectionState(), qoMarkItem::Disabled) << "left, it stays disabled";
    EXPECT_EQ(menu.selectedItem()->command(), 1);

    // Drops the repaints of the pointer moves above, so the list checked below holds those of
    // selectItem alone.
    menu.clobbered.clear();
    menu.selectItem(1);
    EXPECT_EQ(menu.item(0)->selectionState(), qoMarkItem::Normal);
    EXPECT_EQ(menu.selectedItem(), east) << "chosen by index, even a disabled item is selected";
    // The record holds commands, not indices: 1 is north, left behind, and 2 is east, newly
    // selected.
    EXPECT_EQ(menu.clobbered, (std::vector<int>{1, 2})) << "the old and the new item repainted";
    menu.selectItem(5);
    EXPECT_EQ(menu.selectedItem(), east) << "an invalid index does nothing";
}

TEST(MarkMenu, DrawingOrder)
{
    std::vector<std::string> log;
    // The log is reached through a static pointer shared by the square items, so it must be set
    // back to null before the local vector goes.
    SquareItem::sm_drawLog = &log;
    TestMenu menu;
    add(menu, 1, 4);
    add(menu, 2, 0);
    NullRender render;

    menu.draw(render, true);
    // The shadows of both items come before either item, so no shadow can fall on a neighbour's
    // picture.
    EXPECT_EQ(log, (std::vector<std::string>{"shadow 1", "shadow 2", "item 1", "item 2"}));
    EXPECT_EQ(menu.drawn.size(), 1u);

    log.clear();
    menu.draw(render, false);
    EXPECT_EQ(log, (std::vector<std::string>{"item 1", "item 2"}));

    log.clear();
    menu.hideItems();
    menu.draw(render, true);
    EXPECT_TRUE(log.empty()) << "hidden items";
    EXPECT_EQ(menu.drawn.size(), 3u) << "the menu itself is always drawn";
    // The checks above are EXPECTs, which do not leave the test on failure, so a mismatch still
    // reaches this line.
    SquareItem::sm_drawLog = nullptr;
}
