// The perspective guides' point handle: hovering, locking and the dead zone
// of its drag, as the pen reaches it through a real canvas view.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GuideRig.h"
#include "TpActionTypes.h"
#include "TpVanishPointManip.h"

namespace {

// Runs while this file's statics are initialised, so the action types are registered before a test
// body builds its rig. The comma operator drops the call's result and leaves true.
const bool sActionTypes = (TpActionTypes::registerAll(), true);

// A square picture of 21 pixels, distinct per state by its first byte.
qo::Reference<ilVQMemoryImg> picture(unsigned char mark)
{
    qo::Reference<ilVQMemoryImg> image = TpGuideOutline::newPicture(21, 21);
    // Four bytes a pixel make 1764 bytes; the mark then replaces only the first of them.
    std::fill_n(image->getData(), 21 * 21 * 4, 255);
    image->getData()[0] = mark;
    return image;
}

// A handle with index 4, centred on (100, 100) and shown in the base rig's view. Its signals
// append to one string, so a test checks their order and number as well as their arguments. The
// base is built first and destroyed last, so what it holds outlives the handle.
struct HandleRig : GuideRig::Rig
{
    HandleRig()
    {
        // The marks that shownMark gives back: 1 for the plain handle, 2 for the lit one, 3 for
        // the locked one.
        m_resources.add("tool_handle.png", picture(1));
        m_resources.add("tool_handle_over.png", picture(2));
        m_resources.add("persp_vp_lock.png", picture(3));
        using Says = qoRTB::FunctionArgMember<unsigned int, HandleRig>;
        m_handle.sigHighlighted.addCallback(new Says(this, &HandleRig::highlighted), m_client);
        m_handle.sigUnhighlighted.addCallback(new Says(this, &HandleRig::unhighlighted), m_client);
        m_handle.sigDragBegin.addCallback(new Says(this, &HandleRig::begin), m_client);
        m_handle.sigDragEnd.addCallback(new Says(this, &HandleRig::end), m_client);
        m_handle.sigDragging.addCallback(
            new qoRTB::Function3ArgsMember<unsigned int, TpVanishPointManip::Point, unsigned int, HandleRig>(
                this, &HandleRig::dragging),
            m_client);
        m_handle.setPosition(TpVanishPointManip::Point(100, 100));
        m_handle.show();
    }
    // The mark of the picture the view shows for the handle.
    int shownMark()
    {
        // Walks the overlays until the view has no more, which gives -1. The handle is known only
        // by its width of 21, so another overlay of that width would be taken for it.
        for (int i = 0;; ++i) {
            ilVQMemoryImg* image = nullptr;
            TpLSVBase::Offset offset;
            ilTile bounds;
            float opacity = 0;
            int z = 0;
            if (!m_viewer->getManipOverlay(i, image, offset, bounds, opacity, z))
                return -1;
            if (image && image->getWidth() == 21)
                return image->getData()[0];
        }
    }
    void highlighted(unsigned int index) { m_log += "highlighted " + std::to_string(index) + "; "; }
    void unhighlighted(unsigned int index) { m_log += "unhighlighted " + std::to_string(index) + "; "; }
    void begin(unsigned int index) { m_log += "begin " + std::to_string(index) + "; "; }
    void end(unsigned int index) { m_log += "end " + std::to_string(index) + "; "; }
    void dragging(unsigned int index, TpVanishPointManip::Point offset, unsigned int)
    {
        // The casts cut off fractions, so an offset of 1.5 would be logged as 1.
        m_log += "dragging " + std::to_string(index) + " by " + std::to_string(int(offset.x)) + "," +
                 std::to_string(int(offset.y)) + "; ";
    }
    static TpPenEvent at(float x, float y, float scale = 1)
    {
        return TpPenEvent(x, y, 0.5f, 0, 90, 0, 0, TpPenEvent::kInputStylus, scale);
    }

    qoRTB::SignalClient m_client;
    TpVanishPointManip m_handle{4};
    std::string m_log;
};

TEST(VanishPointHandle, ADragBeginsOnlyOnceThePenHasMovedAWholePixel)
{
    HandleRig rig;
    ASSERT_TRUE(rig.m_handle.isShown());
    // The press is off the centre by (4, -3), so the offsets below show that movement counts from
    // the press and not from the handle's centre.
    EXPECT_TRUE(rig.m_handle.onPenDown(HandleRig::at(104, 97)));
    EXPECT_TRUE(rig.m_handle.onPenDrag(HandleRig::at(104.5f, 97.5f))) << "taken";
    EXPECT_EQ(rig.m_log, "") << "but nothing said";
    EXPECT_TRUE(rig.m_handle.onPenDrag(HandleRig::at(105, 97)));
    EXPECT_EQ(rig.m_log, "begin 4; dragging 4 by 1,0; ");
    // Already 1.5 pixels from the press but only half a pixel from the last reported point: the
    // log below has no entry for it.
    EXPECT_TRUE(rig.m_handle.onPenDrag(HandleRig::at(105.5f, 97.5f)));
    // From the press at (104, 97) to (119, 90) is 15, -7.
    EXPECT_TRUE(rig.m_handle.onPenDrag(HandleRig::at(119, 90)));
    rig.m_handle.onPenUp(HandleRig::at(119, 90));
    EXPECT_EQ(rig.m_log, "begin 4; dragging 4 by 1,0; dragging 4 by 15,-7; end 4; ")
        << "the offset is the whole movement since the press";

    // A press beside the handle takes nothing.
    rig.m_log.clear();
    // The picture reaches 10 pixels to each side of its centre, so x = 111 is the first whole
    // pixel outside. With no press taken, the long drag and the release stay silent too.
    EXPECT_FALSE(rig.m_handle.onPenDown(HandleRig::at(111, 100)));
    EXPECT_FALSE(rig.m_handle.onPenDrag(HandleRig::at(130, 100)));
    rig.m_handle.onPenUp(HandleRig::at(130, 100));
    EXPECT_EQ(rig.m_log, "");
}

TEST(VanishPointHandle, HoveringLightsTheHandleUnlessItIsLocked)
{
    HandleRig rig;
    EXPECT_EQ(rig.shownMark(), 1);
    // Off by 10 on both axes, about 14 in a straight line, and still a hit: the area is the
    // picture's square, not a circle.
    EXPECT_TRUE(rig.m_handle.onPenMoveInAir(HandleRig::at(110, 90))) << "10 pixels from the centre of 21";
    EXPECT_EQ(rig.shownMark(), 2);
    // A second hover inside is taken but adds no second "highlighted" to the log.
    EXPECT_TRUE(rig.m_handle.onPenMoveInAir(HandleRig::at(101, 101)));
    EXPECT_FALSE(rig.m_handle.onPenMoveInAir(HandleRig::at(111, 100)));
    EXPECT_EQ(rig.m_log, "highlighted 4; unhighlighted 4; ");
    EXPECT_EQ(rig.shownMark(), 1);

    rig.m_log.clear();
    rig.m_handle.setLocked(true);
    EXPECT_EQ(rig.shownMark(), 3);
    EXPECT_TRUE(rig.m_handle.onPenMoveInAir(HandleRig::at(100, 100))) << "the hover is taken";
    EXPECT_FALSE(rig.m_handle.onPenMoveInAir(HandleRig::at(150, 100)));
    EXPECT_EQ(rig.m_log, "") << "but a locked handle is never lit";
    EXPECT_EQ(rig.shownMark(), 3);
    // The pen was last seen outside, at (150, 100), so unlocking brings back the plain picture and
    // not the lit one.
    rig.m_handle.setLocked(false);
    EXPECT_EQ(rig.shownMark(), 1);
}

TEST(VanishPointHandle, PenEventsAreTestedInScreenPixelsAndAHiddenHandleTakesNone)
{
    HandleRig rig;
    rig.m_handle.setPosition(TpVanishPointManip::Point(20, 20));
    EXPECT_TRUE(rig.m_handle.onPenDown(HandleRig::at(10, 10, 2))) << "(10, 10) at view scale 2 is (20, 20)";
    rig.m_handle.onPenUp(HandleRig::at(10, 10, 2));
    // Scaled, this is (40, 40), 20 pixels off the centre; unscaled it would have been a hit.
    EXPECT_FALSE(rig.m_handle.onPenDown(HandleRig::at(20, 20, 2)));

    rig.m_handle.hide();
    EXPECT_FALSE(rig.m_handle.isShown());
    EXPECT_EQ(rig.shownMark(), -1) << "the overlay is gone";
    // At scale 1 this is the handle's exact centre, so only its being hidden can make these calls
    // return false.
    EXPECT_FALSE(rig.m_handle.onPenDown(HandleRig::at(20, 20)));
    EXPECT_FALSE(rig.m_handle.onPenMoveInAir(HandleRig::at(20, 20)));
    EXPECT_FALSE(rig.m_handle.onPenDrag(HandleRig::at(20, 20)));
}

} // namespace
