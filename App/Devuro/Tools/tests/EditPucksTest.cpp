// The transform and selection pucks: how they split the middle ring into
// sectors, the pictures they show and pop, and whose tool-ring state they
// take.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "RecordingCanvasView.h"
#include "RecordingResourceManager.h"
#include "StandInViewNeighbours.h"
#include "TpCocoaLayerStackView.h"
#include "TpEditPucks.h"
#include "TpHeadlessRazereVivaController.h"
#include "ViewerParms.h"
#include "ilVQMemoryImg.h"

namespace {

// The fixture registers one picture under each of these names. A name used in a test table has to
// be listed here, or picture() gives null for it and the row would expect no picture at all.
const char* const kPictures[] = {
    "Puck_Transform_Close.png",       "Puck_Transform_Outline.png",      "Puck_Transform_Scale.png",
    "Puck_Transform_Rotate.png",      "Puck_Transform_Move.png",         "Puck_Transform_Scale_NP.png",
    "Puck_Selection_Close.png",       "Puck_Selection_Outline.png",      "Puck_Selection_Scale.png",
    "Puck_Selection_Move.png",        "Puck_Selection_Resize_Top.png",   "Puck_Selection_Resize_Right.png",
    "Puck_Selection_Resize_Bottom.png", "Puck_Selection_Resize_Left.png",
};

// The canvas feeds the viewer and the viewer is set on the controller, so a puck's drawing can be
// read back from m_viewer. Members are destroyed in reverse order, which lets the canvas outlive
// the fixture's own reference to the viewer built on its address.
class EditPucks : public ::testing::Test
{
protected:
    EditPucks() : m_canvas(800, 600)
    {
        ViewerParms parms;
        parms.m_nativeView = static_cast<TpNativeCanvasView*>(&m_canvas);
        m_viewer = qo::Reference<TpCocoaLayerStackView>(new TpCocoaLayerStackView(0, parms));
        m_view.m_viewer = static_cast<TpLSVBase*>(m_viewer.get());
        for (const char* name : kPictures) {
            // Each name gets an image object of its own, because the tests tell pictures apart by
            // address; the pixels are not looked at.
            m_pictures[name] =
                qo::Reference<ilVQMemoryImg>(new ilVQMemoryImg(ilSize(140, 140, 1, 4), ilUChar, ilInterleaved));
            m_resources.add(name, m_pictures[name]);
        }
    }

    // The area with the cursor at (dx, dy) from the centre at (400, 300).
    template <class Puck>
    int areaAt(Puck& puck, int dx, int dy)
    {
        // The offset cancels the cursor's distance from the centre. For (0, 30) the puck is
        // activated at (400, 330) with offset (0, -30), which puts its centre back at (400, 300).
        puck.setOffset(-dx, -dy);
        puck.activate(400 + dx, 300 + dy);
        // The area is read while the puck is still active. Deactivating afterwards lets a test
        // call this again on the same puck.
        const int area = puck.highlightArea();
        puck.deactivate();
        return area;
    }

    // A null name stands for "no picture" in the tables and gives a null image to compare with.
    ilVQMemoryImg* picture(const char* name) { return name ? m_pictures[name].get() : nullptr; }

    StandInViewNeighbours m_neighbours;
    RecordingResourceManager m_resources;
    std::map<std::string, qo::Reference<ilVQMemoryImg>> m_pictures;
    RecordingCanvasView m_canvas;
    TpHeadlessRazereVivaController m_view{800, 600};
    qo::Reference<TpCocoaLayerStackView> m_viewer;
};

// Area 4 is the part of the middle ring between 44 and 136 degrees, and area 2 is the rest of that
// ring. The near misses sit close to the limits: (25, 24) is at about 43.8 degrees and gives 2,
// while (24, 25) is at about 46.2 and gives 4.
TEST_F(EditPucks, TheTransformPuckScalesAlongOneAxisInTheTopSector)
{
    const struct
    {
        const char* name;
        int dx, dy; // at s = 1; doubled at s = 2
        int area;
    } cases[] = {
        {"straight above", 0, 30, 4},        {"straight below", 0, -30, 2},
        {"straight left", -30, 0, 2},        {"straight right", 30, 0, 2},
        {"just under 44 degrees", 25, 24, 2}, {"just over 44 degrees", 24, 25, 4},
        {"just under 136 degrees", -24, 25, 4}, {"just over 136 degrees", -25, 24, 2},
        {"the inner disc", 0, 10, 1},        {"the outer ring above", 0, 50, 3},
        {"the close tab", 45, 45, -1},
    };
    // At scale 2 the offsets are doubled and the same areas are expected, so the rings must grow
    // with the view scale. Straight above, for example, moves from 30 to 60 pixels.
    for (int s : {1, 2})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (s == 2 ? " at scale 2" : ""));
            // The scale is set before the puck is built, so the puck meets it from the start.
            m_neighbours.m_viewScale = float(s);
            TpTransformPuck puck;
            EXPECT_EQ(areaAt(puck, s * c.dx, s * c.dy), c.area);
        }
}

// A point exactly on a diagonal belongs to the side that ends there when going counterclockwise
// from the right: 45 degrees is still right, 135 still top, 225 still left and 315 still bottom.
TEST_F(EditPucks, TheSelectionPuckSplitsTheMiddleRingIntoFourSides)
{
    const struct
    {
        const char* name;
        int dx, dy;
        int area;
    } cases[] = {
        {"90 degrees: top", 0, 30, 4},          {"180 degrees: left", -30, 0, 7},
        {"270 degrees: bottom", 0, -30, 6},     {"0 degrees: right", 30, 0, 5},
        {"45 degrees: right", 20, 20, 5},       {"135 degrees: top", -20, 20, 4},
        {"225 degrees: left", -20, -20, 7},     {"315 degrees: bottom", 20, -20, 6},
        {"the inner disc", 5, 5, 1},            {"the outer ring", -50, 0, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TpSelectionPuck puck;
        EXPECT_EQ(areaAt(puck, c.dx, c.dy), c.area);
    }
}

// A null entry means that nothing may be shown. Zones without a pop picture of their own fall back
// to the move picture, as the rows for -1, 0 and 5 expect.
TEST_F(EditPucks, EachZoneShowsAndPopsItsPicture)
{
    const struct
    {
        int area;
        const char* puck;
        const char* outline;
        const char* pop;
    } transform[] = {
        {-1, "Puck_Transform_Close.png", nullptr, "Puck_Transform_Move.png"},
        {0, nullptr, "Puck_Transform_Outline.png", "Puck_Transform_Move.png"},
        {1, "Puck_Transform_Scale.png", nullptr, "Puck_Transform_Scale.png"},
        {2, "Puck_Transform_Rotate.png", nullptr, "Puck_Transform_Rotate.png"},
        {3, "Puck_Transform_Move.png", nullptr, "Puck_Transform_Move.png"},
        {4, "Puck_Transform_Scale_NP.png", nullptr, "Puck_Transform_Scale_NP.png"},
        {5, nullptr, nullptr, "Puck_Transform_Move.png"},
    };
    // One puck goes through all the rows, so a null row also checks that the picture of the row
    // before was taken away.
    TpTransformPuck t;
    for (const auto& c : transform) {
        SCOPED_TRACE(c.area);
        t.draw(c.area);
        // getPopImage takes no area, so the highlight has to be set to the row's area before it is
        // asked.
        t.setHighlightArea(c.area);
        EXPECT_EQ(m_viewer->puckImage(), picture(c.puck));
        EXPECT_EQ(m_viewer->puckOutlineImage(), picture(c.outline));
        EXPECT_EQ(t.getPopImage(), picture(c.pop));
    }
    const struct
    {
        int area;
        const char* puck;
        const char* pop;
    } selection[] = {
        {-1, "Puck_Selection_Close.png", "Puck_Selection_Move.png"},
        {1, "Puck_Selection_Scale.png", "Puck_Selection_Scale.png"},
        {2, nullptr, "Puck_Selection_Move.png"},
        {3, "Puck_Selection_Move.png", "Puck_Selection_Move.png"},
        {4, "Puck_Selection_Resize_Top.png", "Puck_Selection_Resize_Top.png"},
        {5, "Puck_Selection_Resize_Right.png", "Puck_Selection_Resize_Right.png"},
        {6, "Puck_Selection_Resize_Bottom.png", "Puck_Selection_Resize_Bottom.png"},
        {7, "Puck_Selection_Resize_Left.png", "Puck_Selection_Resize_Left.png"},
    };
    TpSelectionPuck p;
    for (const auto& c : selection) {
        SCOPED_TRACE(c.area);
        p.draw(c.area);
        p.setHighlightArea(c.area);
        EXPECT_EQ(m_viewer->puckImage(), picture(c.puck));
        EXPECT_EQ(m_viewer->puckOutlineImage(), nullptr);
        EXPECT_EQ(p.getPopImage(), picture(c.pop));
    }
    // Pictures are loaded once, and again after a change of resolution.
    EXPECT_EQ(m_resources.loads("Puck_Selection_Scale.png"), 1);
    // The signal goes out before the next draw, and a total of 2 after it means exactly one
    // further load.
    m_view.resolutionChanged.send();
    p.draw(1);
    EXPECT_EQ(m_resources.loads("Puck_Selection_Scale.png"), 2);
}

TEST_F(EditPucks, TheOwnerSaysWhetherThePenIsOverTheToolRing)
{
    // The lambdas capture this flag by reference, so a later change reaches pucks that already
    // exist. It is declared before them and so outlives them.
    bool overRing = true;
    TpTransformPuck owned([&] { return overRing; });
    TpSelectionPuck selection([&] { return overRing; });
    // The point (0, 30) would be area 4 by its position alone; the owner's answer comes first and
    // gives 0.
    EXPECT_EQ(areaAt(owned, 0, 30), 0);
    EXPECT_EQ(areaAt(selection, 0, 30), 0);
    overRing = false;
    EXPECT_EQ(areaAt(owned, 0, 30), 4);
    // A puck built without a callback counts as not over the ring, so position alone decides.
    TpTransformPuck unowned;
    EXPECT_EQ(areaAt(unowned, 0, 30), 4);
}

} // namespace
