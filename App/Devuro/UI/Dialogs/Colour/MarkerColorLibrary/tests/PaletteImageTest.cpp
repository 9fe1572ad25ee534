/*
 * Exercises the base palette on its own, with plain numbered tablets instead of marker colours.
 * The tests follow its layout from the bottom up, the way rolled-over, pressed and pending states
 * pass between cells and arrows, and when it composites its picture. Tablets are added after
 * Init() and get their final places in refresh(), so hot spots are looked up after that.
 */
#include <cstring>
#include <memory>

#include <gtest/gtest.h>

#include "MarkerTestSupport.h"
#include "TpBrushIconOverlay.h"
#include "TpColor.h"
#include "TpPaletteImage.h"

namespace {

// Red and blue are both 0, so the word reads the same in either channel order.
constexpr uint32_t kGreen = 0xFF00FF00u;

// The base palette (three columns of 40) holding two tablets of two cells,
// ids 1, 2 and 3, 4, laid out under the top bar.
class PaletteImage : public testing::Test
{
protected:
    void SetUp() override
    {
        m_palette.Init();
        for (int t = 0; t < 2; ++t) {
            auto tablet = std::make_unique<NumberedTablet>(t, 0, 0, 40, 40, 2, 3, 1, TpBrushTablet::kArrowCentred);
            tablet->addCell(2 * t + 1, m_cell.get());
            tablet->addCell(2 * t + 2, m_cell.get());
            // Ownership passes to the palette in the next step; this plain pointer stays usable as
            // long as the palette keeps the tablet.
            m_tablets[t] = tablet.get();
            ASSERT_TRUE(m_palette.addTablet(std::move(tablet)));
        }
        m_palette.refresh();
    }
    // Finds any hot spot by its id; the tests use it for the cells 1 to 4.
    TpBrushIconOverlay* cell(int id) { return m_palette.getHotSpot(id); }
    // The up arrow of tablet t (both are expanded).
    int arrow(int t) const { return static_cast<int>(TpBrushTablet::kArrowDownId) + 1 + 2 * t; }

    MarkerResources m_resources;
    qo::Reference<ilVQMemoryImg> m_cell = solidPicture(40, 40, kGreen);
    TpPaletteImage m_palette{1};
    NumberedTablet* m_tablets[2] = {};
};

} // namespace

TEST(PaletteImageAlone, WithoutTabletsItIsTheTopBarAndHoldsNoPoint)
{
    MarkerResources resources;
    TpPaletteImage palette(1);
    palette.Init();
    EXPECT_EQ(palette.contentHeight(), 26);
    for (int y : {-5, 0, 13, 26, 40})
        EXPECT_EQ(palette.getTabletIndex(10, y), -1) << y;
    // With null the result is true even though nothing changes, so it cannot be read as "something
    // was rolled over before".
    EXPECT_TRUE(palette.SetRollOverMenu(nullptr)) << "also with nothing rolled over";
    EXPECT_FALSE(palette.SetActiveGroup(0));
}

TEST_F(PaletteImage, TabletsStackUnderTheTopBarAndOnlyTheirWidthCounts)
{
    // Two cells fit in one row of three columns, so a tablet is one cell height of 40 plus 23,
    // that is 63.
    const int tabletHeight = 40 + 23;
    EXPECT_EQ(m_palette.contentHeight(), 26 + 2 * tabletHeight);
    EXPECT_EQ(m_palette.contentWidth(), 3 * 43);
    // Heights count from the bottom, so the tablet added first lies highest: it covers 63 to 126
    // and the second 0 to 63. The top bar takes the 26 above, up to 152.
    const int firstTop = 2 * tabletHeight, secondTop = tabletHeight;
    struct Case { const char* name; int x, y, index; };
    const Case cases[] = {
        {"first tablet's title", 10, firstTop - 5, 0},  {"second tablet's cells", 10, secondTop - 30, 1},
        {"left of the palette", -1, secondTop - 30, -1}, {"right of the palette", 3 * 43 + 1, secondTop - 30, -1},
        {"in the top bar", 10, firstTop + 10, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(m_palette.getTabletIndex(c.x, c.y), c.index) << c.name;
    int x, y;
    // Index 1 is the second cell of the second tablet, so its id is 4; adding 20 moves from the
    // cell's corner to its middle.
    m_tablets[1]->getBrushPosition(0, secondTop, 1, x, y);
    EXPECT_EQ(m_palette.getHotSpotId(x + 20, y + 20), 4);
    EXPECT_FALSE(m_palette.isAllowEdit(arrow(1)));
    EXPECT_FALSE(m_palette.isAllowEdit(-2));
    EXPECT_TRUE(m_palette.isAllowEdit(4));
}

TEST_F(PaletteImage, RollOverFollowsThePointerButNotOntoThePressedCell)
{
    EXPECT_TRUE(m_palette.SetRollOverMenu(cell(1)));
    EXPECT_EQ(cell(1)->GetState(), TpBrushIconOverlay::kRolledOver);
    // The same cell again is no change, so the result is false.
    EXPECT_FALSE(m_palette.SetRollOverMenu(cell(1)));
    EXPECT_TRUE(m_palette.SetRollOverMenu(cell(2)));
    EXPECT_EQ(cell(1)->GetState(), TpBrushIconOverlay::kNormal);
    // A press also ends the rollover, here that of cell 2. The pressed cell then refuses to be
    // rolled over, and clearing the rollover leaves its pressed state alone.
    EXPECT_TRUE(m_palette.SetPressedMenu(0, 3));
    EXPECT_EQ(m_palette.rolledOver(), nullptr);
    EXPECT_FALSE(m_palette.SetRollOverMenu(cell(3)));
    EXPECT_TRUE(m_palette.SetRollOverMenu(nullptr));
    EXPECT_EQ(cell(3)->GetState(), TpBrushIconOverlay::kPressed);
}

TEST_F(PaletteImage, PressesAndReleasesOfCellsAndArrows)
{
    EXPECT_TRUE(m_palette.SetPressedMenu(0, 1));
    EXPECT_FALSE(m_palette.SetPressedMenu(0, 1)) << "already pressed";
    EXPECT_FALSE(m_palette.pendingRelease()) << "a cell waits for no release";
    // Cells act on the press, so there is no release to handle; arrows, below, act on the release.
    EXPECT_FALSE(m_palette.ResetButton(1));

    // An arrow press leaves the pressed cell in its state.
    EXPECT_TRUE(m_palette.SetPressedMenu(1, arrow(1)));
    EXPECT_EQ(cell(1)->GetState(), TpBrushIconOverlay::kPressed);
    // pressed() moves on to the arrow although cell 1 still looks pressed: a cell's state and the
    // palette's pressed item are separate things.
    EXPECT_EQ(m_palette.pressed(), m_palette.getHotSpot(arrow(1)));
    EXPECT_TRUE(m_palette.pendingRelease());
    EXPECT_TRUE(m_palette.ResetButton(arrow(1)));
    // The pointer is still over the arrow when it is released, so the arrow becomes rolled over
    // instead of returning to normal.
    EXPECT_EQ(m_palette.rolledOver(), m_palette.getHotSpot(arrow(1)));
    EXPECT_EQ(m_palette.getHotSpot(arrow(1))->GetState(), TpBrushIconOverlay::kRolledOver);
    EXPECT_EQ(m_palette.pressed(), nullptr);

    // Pressing the pressed arrow again still waits for its release.
    EXPECT_TRUE(m_palette.SetPressedMenu(1, arrow(1)));
    EXPECT_TRUE(m_palette.ResetButton(arrow(1)));
    EXPECT_FALSE(m_palette.SetPressedMenu(1, 99)) << "no such id";
    // The release was already used up above, and the unknown id 99 started no new one.
    EXPECT_FALSE(m_palette.ResetButton(arrow(1))) << "nothing pending";
}

TEST_F(PaletteImage, GetImageCompositesOnlyAfterAChangeAndForceUpdateAlways)
{
    qo::Reference<ilVQMemoryImg> view = solidPicture(m_palette.imageWidth(), m_palette.imageHeight(), 0);
    m_palette.SetImage(view.get());
    m_palette.ForceUpdate(1);
    // Row 126 is the lowest of the top bar and carries its line. The bar's background starts one
    // row up, and the row below is the first tablet's top line.
    const int top = m_palette.contentHeight() - 26;
    EXPECT_EQ(pixelAt(view.get(), 0, top), TpColor::GetPackedForBlender(TpPaletteImage::kClrLineToolbar));
    EXPECT_EQ(pixelAt(view.get(), 0, top + 1), TpColor::GetPackedForBlender(TpPaletteImage::kClrBkgdButtonArea));
    EXPECT_EQ(pixelAt(view.get(), 0, top - 1), TpColor::GetPackedForBlender(TpBrushTablet::kClrLineColor));
    int x, y;
    m_tablets[0]->getBrushPosition(0, top, 0, x, y);
    EXPECT_EQ(pixelAt(view.get(), x + 1, y + 1), kGreen);

    // A value the palette would not draw, written over the first pixel: if it survives, nothing
    // was composited, and if it is gone, the picture was drawn again.
    const uint32_t scribble = 0x12345678u;
    std::memcpy(view->getData(), &scribble, 4);
    EXPECT_EQ(pixelAt(m_palette.GetImage().get(), 0, 0), scribble) << "nothing changed, nothing drawn";
    m_palette.MarkDirty();
    EXPECT_NE(pixelAt(m_palette.GetImage().get(), 0, 0), scribble);
    std::memcpy(view->getData(), &scribble, 4);
    // Nothing was marked dirty since the last drawing, so the redraw comes from ForceUpdate alone.
    m_palette.ForceUpdate(1);
    EXPECT_NE(pixelAt(view.get(), 0, 0), scribble);
}
