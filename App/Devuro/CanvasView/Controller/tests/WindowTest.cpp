/*
 * Checks the window side of the headless controller: its frame and client area in backing pixels,
 * its opacity, and the parameters it fills in for a viewer. Each case builds a new factory,
 * neighbours and controller, in that order, so neither logs nor frames carry over. The helpers
 * turn the controller's four output arguments into one comparable value, so a mismatch is reported
 * as a whole rectangle.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StandInCanvasNeighbours.h"
#include "TestFactory.h"
#include "TpHeadlessRazereVivaController.h"
#include "ViewerParms.h"
#include "ilVQMemoryImg.h"

namespace {

using Log = std::vector<std::string>;

struct Rect
{
    int x, y, width, height;
    bool operator==(const Rect& o) const { return x == o.x && y == o.y && width == o.width && height == o.height; }
};

// Lets the test framework print a failed comparison as readable numbers instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Rect& r)
{
    return out << '(' << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ')';
}

Rect windowOf(TpRazereVivaController& c)
{
    Rect r{};
    c.getWindowRectangle(r.x, r.y, r.width, r.height);
    return r;
}

Rect clientOf(TpRazereVivaController& c)
{
    Rect r{};
    c.getClientRectangle(r.x, r.y, r.width, r.height);
    return r;
}

// Every byte of the image is 0xFF.
bool isOpaqueWhite(ilVQMemoryImg& image)
{
    // Counts four bytes a pixel in rows without padding, widened to size_t before multiplying:
    // 1000 by 800 is 3,200,000 bytes. An image of zero size passes, which is why the caller checks
    // the dimensions too.
    const ilSize size = image.getSize();
    const uint8_t* bytes = image.getData();
    for (size_t i = 0; i < size_t(size.x) * size_t(size.y) * 4; ++i)
        if (bytes[i] != 0xFF)
            return false;
    return true;
}

TEST(HeadlessControllerWindow, FramesInBackingPixelsAndOpacity)
{
    // The window is the frame times the view scale, while the client area comes from the 500 by
    // 400 view and ignores any frame set. At 1.5, a width of 301 gives 451.5 and is cut to 451,
    // and a height of 203 gives 304.5 and is cut to 304.
    const struct
    {
        const char* name;
        float viewScale;
        bool setFrame;
        Rect expectedWindow;
        Rect expectedClient;
    } cases[] = {
        {"the view's frame before any is set", 1, false, {0, 0, 500, 400}, {0, 0, 500, 400}},
        {"the view's frame on a dense screen", 2, false, {0, 0, 1000, 800}, {0, 0, 1000, 800}},
        {"a frame set in points", 1, true, {10, 20, 301, 203}, {0, 0, 500, 400}},
        {"a frame set in points, read on a dense screen", 2, true, {20, 40, 602, 406}, {0, 0, 1000, 800}},
        {"fractional pixels are cut", 1.5f, true, {15, 30, 451, 304}, {0, 0, 750, 600}},
    };
    for (const auto& c : cases) {
        TestFactory factory;
        StandInCanvasNeighbours neighbours;
        TpHeadlessRazereVivaController controller(500, 400, c.viewScale);
        if (c.setFrame) {
            controller.setWindowRectangle(10, 20, 301, 203);
            EXPECT_EQ(controller.m_log, (Log{"setWindowRectangle 10 20 301 203"})) << c.name;
        }
        EXPECT_EQ(windowOf(controller), c.expectedWindow) << c.name;
        EXPECT_EQ(clientOf(controller), c.expectedClient) << c.name;
    }

    TestFactory factory;
    StandInCanvasNeighbours neighbours;
    TpHeadlessRazereVivaController controller(500, 400);
    EXPECT_EQ(controller.getWindowVisibility(), 1) << "a window starts opaque";
    controller.setWindowVisibility(0.25f);
    // 0.25 is exact in binary, so plain equality is sound here and the value logs as "0.25".
    EXPECT_EQ(controller.getWindowVisibility(), 0.25f);
    EXPECT_EQ(controller.m_log, (Log{"setWindowVisibility 0.25"}));
}

TEST(HeadlessControllerWindow, ViewParametersForACanvas)
{
    // The size asked for counts only when both sides are usable. With 0 by 200 the height is
    // dropped too, giving 1000 by 800 and not 1000 by 200.
    const struct
    {
        const char* name;
        int width, height;
        int frameBufferWidth, frameBufferHeight;
    } cases[] = {
        {"a frame buffer of the size asked for", 300, 200, 300, 200},
        {"no size: the view's pixels", -1, -1, 1000, 800},
        {"one side missing: the view's pixels", 0, 200, 1000, 800},
    };
    for (const auto& c : cases) {
        TestFactory factory;
        StandInCanvasNeighbours neighbours;
        ViewerParms parms;
        // Only the address matters: it serves as a recognisable pointer that must come through to
        // the parameters unchanged. It is declared outside the inner block so that it is still
        // valid for the comparison after the controller is gone.
        int viewer = 0;
        {
            TpHeadlessRazereVivaController controller(500, 400, 2);
            controller.m_viewer = &viewer;
            EXPECT_TRUE(controller.GetViewParms(c.width, c.height, parms)) << c.name;
            EXPECT_EQ(controller.m_log, (Log{"GetViewParms " + std::to_string(c.width) + ' ' +
                                             std::to_string(c.height)}))
                << c.name;
        }
        // The record holds its images past the controller that made it.
        ASSERT_TRUE(parms.m_canvasImage) << c.name;
        ASSERT_TRUE(parms.m_vfbParms.m_image) << c.name;
        // Two distinct images are required; with a shared one, drawing into the frame buffer would
        // alter the canvas as well.
        EXPECT_NE(parms.m_canvasImage.get(), parms.m_vfbParms.m_image.get()) << c.name;
        const ilSize canvas = parms.m_canvasImage->getSize();
        const ilSize frameBuffer = parms.m_vfbParms.m_image->getSize();
        // The canvas image follows the view, 500 by 400 points at scale 2, whatever frame buffer
        // size was asked for.
        EXPECT_EQ(canvas.x, 1000) << c.name;
        EXPECT_EQ(canvas.y, 800) << c.name;
        EXPECT_EQ(canvas.c, 4) << c.name;
        EXPECT_EQ(frameBuffer.x, c.frameBufferWidth) << c.name;
        EXPECT_EQ(frameBuffer.y, c.frameBufferHeight) << c.name;
        EXPECT_TRUE(isOpaqueWhite(*parms.m_canvasImage)) << c.name;
        EXPECT_TRUE(isOpaqueWhite(*parms.m_vfbParms.m_image)) << c.name;
        EXPECT_EQ(parms.m_viewer, &viewer) << c.name;
        EXPECT_EQ(parms.m_nativeView, nullptr) << c.name;
    }
}

} // namespace
