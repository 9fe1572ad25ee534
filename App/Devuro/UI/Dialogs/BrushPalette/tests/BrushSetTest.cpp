/*
 * Checks what the brush set promises about capacity, ownership and lookup, using cells built with
 * null for their pointer arguments. An accepted cell moves out of the caller's handle and becomes
 * the current one, while a refused cell stays in the handle and changes nothing in the set.
 */
#include <memory>

#include <gtest/gtest.h>

#include "TpBrushIconOverlay.h"
#include "TpBrushSet.h"

namespace {

std::unique_ptr<TpBrushIconOverlay> cell(unsigned int id)
{
    return std::make_unique<TpBrushIconOverlay>(id, 0, 0, nullptr, nullptr, nullptr, nullptr, 1);
}

// The handle is local, so a refused cell is destroyed on return. A test that needs the refused
// cell afterwards calls addBrush itself.
bool add(TpBrushSet& set, unsigned int id)
{
    std::unique_ptr<TpBrushIconOverlay> c = cell(id);
    return set.addBrush(c);
}

} // namespace

TEST(BrushSet, AFullSetRefusesTheCellAndLeavesItToTheCaller)
{
    TpBrushSet set(3);
    for (unsigned int id = 1; id <= 3; ++id) {
        ASSERT_TRUE(add(set, id));
        EXPECT_EQ(set.current(), set.total() - 1);
    }
    std::unique_ptr<TpBrushIconOverlay> fourth = cell(4);
    EXPECT_FALSE(set.addBrush(fourth));
    ASSERT_NE(fourth, nullptr);
    EXPECT_EQ(set.total(), 3);
    EXPECT_EQ(set.current(), 2);
    EXPECT_EQ(set.getBrush(4), nullptr);

    // Emptying puts the current position at -1 and makes room again, so the cell refused above is
    // now taken and becomes position 0.
    EXPECT_TRUE(set.cleanUp());
    EXPECT_EQ(set.total(), 0);
    EXPECT_EQ(set.current(), -1);
    EXPECT_EQ(set.getBrush(1), nullptr);
    EXPECT_TRUE(set.addBrush(fourth));
    EXPECT_EQ(fourth, nullptr);
    EXPECT_EQ(set.current(), 0);
}

TEST(BrushSet, CellsAreFoundByPositionAndById)
{
    TpBrushSet set(4);
    add(set, 7);
    add(set, 9);
    add(set, 7);
    // An expectedId of -1 stands for a null result, so hits and misses share one comparison.
    struct Case { const char* name; int index; int expectedId; };
    const Case cases[] = {
        {"before the first", -1, -1}, {"first", 0, 7}, {"last", 2, 7}, {"at total()", 3, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TpBrushIconOverlay* found = set.getBrushByIndex(c.index);
        EXPECT_EQ(found ? static_cast<int>(found->GetId()) : -1, c.expectedId);
    }
    // Two cells of one id: the id finds the later one, both stay in order.
    EXPECT_EQ(set.getBrush(7), set.getBrushByIndex(2));
    EXPECT_EQ(set.getBrush(9), set.getBrushByIndex(1));
    EXPECT_EQ(set.getBrush(8), nullptr);
}

TEST(BrushSet, LoweringTheCapacityKeepsTheCellsAndRefusesMore)
{
    TpBrushSet set(3);
    add(set, 1);
    add(set, 2);
    set.setCapacity(1);
    EXPECT_EQ(set.total(), 2);
    EXPECT_NE(set.getBrushByIndex(1), nullptr);
    // Two cells already exceed the capacity of 1, so the third is refused and the current position
    // stays at 1.
    EXPECT_FALSE(add(set, 3));
    EXPECT_EQ(set.current(), 1);
}
