// Hot regions and the icon cells of icon pictures.

#include <gtest/gtest.h>

#include "TpBrushIconOverlay.h"
#include "TpIconImage.h"
#include "qoHotRegion.h"

namespace {

TEST(HotRegion, WhichSpotHoldsAPoint)
{
    qoHotRegion region;
    EXPECT_EQ(region.whichHotSpot(0, 0), -1) << "an empty region";
    region.addHotSpot(1, 10, 10, 5u);      // circle
    region.addHotSpot(2, 100, 100, 0u);    // circle of radius 0
    // With the edges outside, the points held are x 41 to 59 and y 41 to 49.
    region.addHotSpot(3, 40, 40, 20, 10);  // rectangle 40..60 × 40..50
    // A point would need 200 < x < 201, which no whole number meets.
    region.addHotSpot(4, 200, 200, 1, 50); // too thin to hold a point
    const struct
    {
        int x, y, id;
        const char* why;
    } cases[] = {
        {15, 10, 1, "on the rim"},      {16, 10, -1, "just outside"},    {13, 14, 1, "3-4-5 on the rim"},
        {100, 100, 2, "radius 0 centre"}, {101, 100, -1, "beside it"},     {41, 41, 3, "inside the rectangle"},
        {40, 45, -1, "its low x edge"}, {60, 45, -1, "its high x edge"}, {50, 40, -1, "its low y edge"},
        {60, 50, -1, "a corner"},       {200, 210, -1, "width 1"},       {201, 210, -1, "width 1, right"},
    };
    // The spots lie far apart, so each point tests one spot's border and never the choice between
    // two.
    for (const auto& c : cases)
        EXPECT_EQ(region.whichHotSpot(c.x, c.y), c.id) << c.why;
}

TEST(HotRegion, TheNearestCentreWinsAndTheFirstOnATie)
{
    qoHotRegion region;
    region.addHotSpot(7, 0, 0, 10u);
    region.addHotSpot(8, 0, 0, 20u);
    // Both circles measure 1 + 1 = 2 here, and the second does not replace an equal distance.
    EXPECT_EQ(region.whichHotSpot(1, 1), 7) << "same centre: the first added";
    region.addHotSpot(9, 6, 0, 10u);
    // From (5, 0) the squared distance is 25 to spots 7 and 8 but 1 to spot 9.
    EXPECT_EQ(region.whichHotSpot(5, 0), 9) << "the nearer centre, added last";
    region.addHotSpot(10, 4, 2, 6, 6); // centre (7, 5)
    // All four spots hold this point: the squared distance is 74 for 7 and 8, 26 for 9 and 0 for
    // the rectangle's centre.
    EXPECT_EQ(region.whichHotSpot(7, 5), 10);
    region.reset();
    EXPECT_EQ(region.whichHotSpot(1, 1), -1);
    region.addHotSpot(11, 0, 0, 3u);
    EXPECT_EQ(region.whichHotSpot(1, 1), 11) << "found again after a reset";
}

// Stands in for the composited picture and counts the redraws that its cell asks for.
class CountingIconImage : public TpIconImage
{
public:
    void MarkDirty() override { ++m_dirty; }
    int m_dirty = 0;
};

// The pixels are left unset, since the test compares pictures by address and reference count only.
qo::Reference<ilVQMemoryImg> picture()
{
    return qo::Reference<ilVQMemoryImg>(new ilVQMemoryImg(ilSize(4, 4, 1, 4), ilUChar, ilInterleaved));
}

TEST(BrushIconOverlay, StatesPicturesAndTheOwnersRedraws)
{
    const auto normal = picture(), over = picture(), pressed = picture();
    TpBrushIconOverlay cell(12, 3, 4, normal.get(), over.get(), pressed.get(), nullptr, 1);
    EXPECT_EQ(cell.GetImage(TpBrushIconOverlay::kRolledOver), over.get());
    EXPECT_EQ(cell.GetImage(TpBrushIconOverlay::kDisabled), nullptr) << "built without one";
    EXPECT_EQ(cell.GetImage(TpBrushIconOverlay::OOState(4)), nullptr);
    // Read just before the call, so that the comparison shows a reference gained or lost by
    // SetImage() alone.
    const int held = normal->getRefCount();
    cell.SetImage(TpBrushIconOverlay::kNormal, normal.get());
    EXPECT_EQ(normal->getRefCount(), held) << "the same picture again changes nothing";

    CountingIconImage owner;
    cell.SetImage(TpBrushIconOverlay::kDisabled, picture().get());
    cell.SetOwner__(&owner);
    EXPECT_EQ(owner.m_dirty, 0) << "neither SetImage nor SetOwner__ redraws";
    // From here the owner is set, and each change of state, place or availability must add exactly
    // one redraw.
    cell.SetState(TpBrushIconOverlay::kPressed);
    EXPECT_EQ(owner.m_dirty, 1);
    cell.SetPosition(8, 9);
    EXPECT_EQ(owner.m_dirty, 2);
    cell.SetDisabled(true);
    EXPECT_EQ(owner.m_dirty, 3);
    EXPECT_EQ(cell.GetState(), TpBrushIconOverlay::kDisabled);
    cell.SetDisabled(false);
    EXPECT_EQ(cell.GetState(), TpBrushIconOverlay::kNormal) << "enabling returns to normal, not to pressed";
    EXPECT_EQ(owner.m_dirty, 4);
    // The first SetImage() calls ran without an owner; this one has one, so the unchanged 4 shows
    // that a new picture by itself asks for no redraw.
    cell.SetImage(TpBrushIconOverlay::kNormal, picture().get());
    EXPECT_EQ(owner.m_dirty, 4);
}

} // namespace
