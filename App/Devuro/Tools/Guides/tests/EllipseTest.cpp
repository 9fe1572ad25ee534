// The ellipse guide: its geometry (snapping, outline, picture size,
// validity), its first use in the view, its handles and their resets, and a
// scale drag onto the centre, which keeps the last valid size.

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "GuideRig.h"
#include "TpActionTypes.h"
#include "TpEllipseDefinition.h"
#include "TpEllipseRenderer.h"
#include "TpEllipseTool.h"
#include "TpRecordingOverlays.h"

namespace {

// The guides record their strokes through the program's action types.
const bool sActionTypes = (TpActionTypes::registerAll(), true);

using GuideRig::Point;
using GuideRig::Rig;

// The default ellipse with its picture placed: 720 x 240 at (340, 380).
TpEllipseDefinition defaultEllipse()
{
    TpEllipseDefinition ellipse;
    ellipse.init();
    int w = 0, h = 0;
    ellipse.getEllipseSize(w, h);
    // Puts the middle of the picture on the centre (700, 500): 700 - 720 / 2 = 340 and 500 - 240 /
    // 2 = 380.
    ellipse.calculateEllipseOffset();
    return ellipse;
}

TEST(EllipseDefinition, TheDefaultEllipseAndItsPicture)
{
    const TpEllipseDefinition ellipse = defaultEllipse();
    EXPECT_FLOAT_EQ(ellipse.getCenter().x, 700);
    EXPECT_FLOAT_EQ(ellipse.getCenter().y, 500);
    // The semi-axes are 300 and 100, so the picture is 1.2 times the ellipse's 600 x 200, which
    // leaves a margin of 60 at the sides and 20 above and below.
    EXPECT_EQ(ellipse.getImageSize().x, 720);
    EXPECT_EQ(ellipse.getImageSize().y, 240);
    EXPECT_EQ(ellipse.getEllipseOffset().x, 340);
    EXPECT_EQ(ellipse.getEllipseOffset().y, 380);
    EXPECT_TRUE(ellipse.isValid());
    TpGuideOutline::Points outline;
    ellipse.getDescriptionPoints(outline);
    ASSERT_EQ(outline.size(), 217u);
    // Outline points count from the picture's corner: 660 plus the offset 340 is 1000, the right
    // end of the ellipse in the view. The last of the 217 points falls on the first again, which
    // closes the curve with 216 segments.
    EXPECT_FLOAT_EQ(outline.front().x, 660);
    EXPECT_NEAR(outline.back().x, outline.front().x, 1e-3) << "from 0 to 360 degrees";
    EXPECT_NEAR(outline.back().y, outline.front().y, 1e-3);
}

// The snapped point is where the ray from the centre through the pen meets the ellipse, not the
// nearest point of the curve. For "far off" the ray is (3000, 1000); (3000t / 300)² + (1000t /
// 100)² = 1 gives t = 0.0707, hence (212.132, 70.711) from the centre. The centre itself has no
// direction and is expected at the right end.
TEST(EllipseDefinition, SnapsAlongTheRayFromTheCentre)
{
    const TpEllipseDefinition ellipse = defaultEllipse();
    struct Case
    {
        const char* name;
        Point in, out;
    } cases[] = {
        {"right", {710, 500}, {1000, 500}},   {"above", {700, 450}, {700, 400}},
        {"below", {700, 550}, {700, 600}},    {"left", {650, 500}, {400, 500}},
        {"the centre", {700, 500}, {1000, 500}}, {"far off", {700 + 3000, 500 + 1000}, {700 + 212.132f, 500 + 70.711f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float x = c.in.x, y = c.in.y;
        ellipse.calculateSnapPoint(x, y);
        EXPECT_NEAR(x, c.out.x, 1e-2);
        EXPECT_NEAR(y, c.out.y, 1e-2);
    }
}

TEST(EllipseDefinition, AFlatEllipseIsInvalidAndLeavesPointsAlone)
{
    TpEllipseDefinition ellipse = defaultEllipse();
    // The bottom point on the centre makes the vertical semi-axis zero. The pen position is passed
    // by reference, so leaving it alone means that x and y come back as they went in.
    ellipse.setBottomPoint(Point(700, 500));
    ellipse.calculateDragHandlePosition();
    EXPECT_FALSE(ellipse.isValid());
    float x = 710, y = 520;
    ellipse.calculateSnapPoint(x, y);
    EXPECT_FLOAT_EQ(x, 710);
    EXPECT_FLOAT_EQ(y, 520);
}

TEST(EllipseTool, FirstUseCentresTheDefaultEllipseWithItsHandles)
{
    Rig rig;
    TpEllipseTool& ellipse = rig.tool<TpEllipseTool>();
    EXPECT_STREQ(ellipse.getToolNameString(), "EllipseTool");
    ellipse.performInit();
    EXPECT_EQ(TpSnapTool::activeTool(), &ellipse);
    EXPECT_EQ(ellipse.getInterpType(), 2);
    // The degree sign is written as its two UTF-8 bytes. A hex escape runs on through any hex
    // digits after it, so the character that follows must not be one; here it is a space or the
    // end of the string.
    EXPECT_EQ(ellipse.hudText(), "x, y: ( 600, 400 )    Ellipse: 20\xC2\xB0    Rotation: 0\xC2\xB0");
    const struct
    {
        TpEllipseTool::eHandles which;
        // The four outer handles stand 42 pixels beyond the ends of the semi-axes 300 and 100
        // around (600, 400): 600 + 300 + 42 = 942, 600 - 342 = 258, 400 + 142 = 542 and 400 - 142
        // = 258.
        int x, y;
    } handles[] = {{TpEllipseTool::kMove, 600, 400},       {TpEllipseTool::kRotate, 942, 400},
                   {TpEllipseTool::kScale, 258, 400},      {TpEllipseTool::kProportion, 600, 542},
                   {TpEllipseTool::kClose, 600, 258}};
    for (const auto& h : handles) {
        SCOPED_TRACE(h.which);
        ASSERT_TRUE(ellipse.handle(h.which));
        EXPECT_EQ(ellipse.handle(h.which)->position().x, h.x);
        EXPECT_EQ(ellipse.handle(h.which)->position().y, h.y);
    }
    ilVQMemoryImg* picture = ellipse.ellipseImage();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->getWidth(), 720);
    EXPECT_EQ(picture->getHeight(), 240);
    // Opaque only near the outline.
    const unsigned char* bytes = picture->getData();
    int opaque = 0, off = 0;
    for (int row = 0; row < 240; ++row)
        for (int col = 0; col < 720; ++col)
            if (bytes[(size_t(row) * 720 + col) * 4 + 3] > 0) {
                ++opaque;
                // Pixel centres scaled by the semi-axes, so that the outline lies at distance 1
                // from the middle. The tolerance of 0.12 is 36 pixels along the long axis and 12
                // along the short one.
                const double u = (col + 0.5 - 360) / 300, v = (row + 0.5 - 120) / 100;
                if (std::fabs(std::sqrt(u * u + v * v) - 1) > 0.12)
                    ++off;
            }
    // Without this lower bound an empty picture would pass the check on stray pixels.
    EXPECT_GT(opaque, 500);
    EXPECT_EQ(off, 0);

    ellipse.performExit();
    EXPECT_EQ(TpSnapTool::activeTool(), nullptr);
    ellipse.performInit();
    EXPECT_FLOAT_EQ(ellipse.definition().getCenter().x, 600) << "off and on keeps its place";
    ellipse.performExit();
}

TEST(EllipseTool, DoubleClicksMakeCirclesOfEitherSemiAxis)
{
    const struct
    {
        const char* name;
        TpEllipseTool::eHandles which;
        float radius;
    } cases[] = {{"scale handle", TpEllipseTool::kScale, 300}, {"proportion handle", TpEllipseTool::kProportion, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh rig for each case, because the first double click turns the ellipse into a
        // circle and both cases must start from the semi-axes 300 and 100.
        Rig rig;
        TpEllipseTool& ellipse = rig.tool<TpEllipseTool>();
        rig.use(ellipse);
        ellipse.performInit();
        rig.click(*ellipse.handle(c.which));
        // Time passes only as the test moves the rig's clock; 0.1 is short enough for the two
        // clicks to count as a double click.
        rig.m_clock.m_now += 0.1;
        rig.click(*ellipse.handle(c.which));
        const TpEllipseDefinition& d = ellipse.definition();
        EXPECT_FLOAT_EQ(std::fabs(d.getCenter().x - d.getLeftPoint().x), c.radius);
        EXPECT_FLOAT_EQ(std::fabs(d.getBottomPoint().y - d.getCenter().y), c.radius);
        EXPECT_NE(ellipse.hudText().find("Ellipse: 90"), std::string::npos) << ellipse.hudText();
        ellipse.performExit();
    }
}

TEST(EllipseTool, TheScaleHandleDraggedOntoTheCentreKeepsTheLastValidSize)
{
    Rig rig;
    TpEllipseTool& ellipse = rig.tool<TpEllipseTool>();
    rig.use(ellipse);
    ellipse.performInit();
    std::vector<Point> path;
    // Steps of 6 from the handle's place at 258 up to the centre at 600. That is 342 in all, more
    // than the semi-axis of 300, so the drag passes through sizes too small to be valid.
    for (int x = 258 + 6; x <= 600; x += 6)
        path.push_back(Point(float(x), 400));
    rig.drag(Point(258, 400), path);
    const TpEllipseDefinition& d = ellipse.definition();
    EXPECT_TRUE(d.isValid());
    EXPECT_GT(std::fabs(d.getCenter().x - d.getLeftPoint().x), 0);
    // Both bounds are needed: above zero shows that the collapse was refused, below 20 that the
    // size had shrunk from 300 before that.
    EXPECT_LT(std::fabs(d.getCenter().x - d.getLeftPoint().x), 20) << "it followed the pen until then";
    EXPECT_FLOAT_EQ(d.getCenter().x, 600);
    EXPECT_EQ(rig.m_hud.m_hud, "(hidden)");
    ellipse.performExit();
}

TEST(EllipseTool, DuringAStrokeTheOutlineShowsFaintlyWithoutHandles)
{
    Rig rig;
    TpRecordingOverlays overlays;
    // Installed before performInit(), so that the tool's first overlays are recorded too. The
    // recorder is a local object: the tool exits while it is still installed, and it is taken out
    // before it goes out of scope.
    TpToolOverlays::install(&overlays);
    TpEllipseTool& ellipse = rig.tool<TpEllipseTool>();
    rig.use(ellipse);
    ellipse.performInit();
    ilVQMemoryImg* full = ellipse.ellipseImage();
    ASSERT_TRUE(overlays.isOverlay(full));
    // (100, 100) is away from the handles, so the press starts a stroke instead of moving the
    // guide.
    ellipse.OnPenDown(Rig::pen(100, 100));
    ilVQMemoryImg* outline = ellipse.shownImage();
    EXPECT_NE(outline, full) << "the outline alone";
    EXPECT_TRUE(overlays.isOverlay(outline));
    EXPECT_FALSE(overlays.isOverlay(full));
    EXPECT_FLOAT_EQ(overlays.m_opacity[outline], 0.3f);
    EXPECT_FALSE(ellipse.handle(TpEllipseTool::kMove)->isVisible());
    ellipse.OnPenDrag(Rig::pen(120, 100));
    // The end of the stroke reaches the tool through the manager's signal, not through a direct
    // call as the press and the drag do.
    TpDevuroToolManager::instance()->sigPenUp.send(Rig::pen(140, 100));
    EXPECT_EQ(ellipse.shownImage(), full);
    EXPECT_TRUE(overlays.isOverlay(full));
    EXPECT_FLOAT_EQ(overlays.m_opacity[full], 1.0f);
    EXPECT_TRUE(ellipse.handle(TpEllipseTool::kMove)->isVisible());
    ellipse.performExit();
    TpToolOverlays::install(nullptr);
}

TEST(EllipseTool, TurningShowsTheMinorAxisAcrossTheViewAndHidesTheOtherHandles)
{
    Rig rig;
    TpRecordingOverlays overlays;
    TpToolOverlays::install(&overlays);
    TpEllipseTool& ellipse = rig.tool<TpEllipseTool>();
    rig.use(ellipse);
    ellipse.performInit();
    const Point rotate(942, 400);
    // The press on the rotation handle is enough to bring up the axis; no drag is needed. The axis
    // picture is as large as the view, 1200 x 800.
    ellipse.OnPenDown(Rig::pen(rotate.x, rotate.y));
    ilVQMemoryImg* axis = ellipse.axisImage();
    ASSERT_TRUE(axis);
    EXPECT_TRUE(overlays.isOverlay(axis));
    EXPECT_EQ(axis->getWidth(), 1200);
    EXPECT_EQ(axis->getHeight(), 800);
    for (TpEllipseTool::eHandles hidden : {TpEllipseTool::kScale, TpEllipseTool::kProportion, TpEllipseTool::kClose})
        EXPECT_FALSE(ellipse.handle(hidden)->isVisible());
    EXPECT_TRUE(ellipse.handle(TpEllipseTool::kMove)->isVisible());
    // Level and wider than high: the minor axis stands through the centre.
    const auto opaqueOff = [](ilVQMemoryImg* picture, double nx, double ny, double c) {
        // Counts the opaque pixels and those more than 6 pixels from the line nx * x + ny * y = c.
        // (nx, ny) must have length 1 for that to be a distance: (1, 0) with 600 is the upright
        // line x = 600, (0, 1) with 400 the level line y = 400.
        int opaque = 0, off = 0;
        const unsigned char* bytes = picture->getData();
        for (int row = 0; row < 800; ++row)
            for (int col = 0; col < 1200; ++col)
                if (bytes[(size_t(row) * 1200 + col) * 4 + 3] > 0) {
                    ++opaque;
                    if (std::fabs(nx * (col + 0.5) + ny * (row + 0.5) - c) > 6)
                        ++off;
                }
        return std::make_pair(opaque, off);
    };
    auto counted = opaqueOff(axis, 1, 0, 600);
    // Over 700 pixels in a height of 800, so the axis runs across nearly the whole view and not
    // just the ellipse.
    EXPECT_GT(counted.first, 700);
    EXPECT_EQ(counted.second, 0);

    // A quarter turn: the minor axis lies level.
    ellipse.OnPenDrag(Rig::pen(700, 658));
    // (600, 700) is straight below the centre (600, 400), a quarter turn from the handle's start
    // on its right. The picture is fetched again below, as turning may replace it.
    ellipse.OnPenDrag(Rig::pen(600, 700));
    axis = ellipse.axisImage();
    ASSERT_TRUE(axis);
    EXPECT_TRUE(overlays.isOverlay(axis));
    // Held, so that no later picture can take its address.
    const qo::Reference<ilVQMemoryImg> shownAxis(axis);
    counted = opaqueOff(axis, 0, 1, 400);
    EXPECT_GT(counted.first, 1100);
    EXPECT_EQ(counted.second, 0);

    TpDevuroToolManager::instance()->sigPenUp.send(Rig::pen(600, 700));
    EXPECT_FALSE(ellipse.axisImage());
    EXPECT_FALSE(overlays.isOverlay(axis));
    for (TpEllipseTool::eHandles shown : {TpEllipseTool::kScale, TpEllipseTool::kProportion, TpEllipseTool::kClose})
        EXPECT_TRUE(ellipse.handle(shown)->isVisible());
    ellipse.performExit();
    TpToolOverlays::install(nullptr);
}

TEST(EllipseRenderer, TheDecorativePictureLiesBehindTheOutlineScaledToTheEllipse)
{
    Rig rig;
    TpEllipseDefinition ellipse = defaultEllipse();
    TpEllipseRenderer outlineOnly(ellipse);
    // Rendered before the decorative picture is added to the resources, so this renderer finds
    // none.
    ASSERT_TRUE(outlineOnly.render());
    EXPECT_FALSE(outlineOnly.transformedImage()) << "no picture in the resources: the outline alone";

    qo::Reference<ilVQMemoryImg> source = TpGuideOutline::newPicture(1300, 1300);
    unsigned char* bytes = source->getData();
    for (int i = 0; i < 1300 * 1300; ++i) {
        // Colour and alpha get the same value, 180, which the checks below look for at the middle
        // of the ellipse.
        bytes[i * 4 + 1] = 180;
        bytes[i * 4 + 3] = 180;
    }
    rig.m_resources.add("tool_ellipse_curve.png", source);
    TpEllipseRenderer renderer(ellipse);
    qo::Reference<ilVQMemoryImg> picture = renderer.render();
    ASSERT_TRUE(picture);
    ASSERT_TRUE(renderer.transformedImage());
    EXPECT_NEAR(renderer.transformedImage()->getWidth(), 600, 2) << "scaled by 600/1300";
    EXPECT_NEAR(renderer.transformedImage()->getHeight(), 200, 2) << "scaled by 200/1300";
    // Four bytes a pixel, row 120 and column 360: the middle of the 720 x 240 picture, far inside
    // the outline.
    const unsigned char* centre = picture->getData() + (size_t(120) * 720 + 360) * 4;
    EXPECT_EQ(centre[1], 180) << "the picture shows where the outline left it transparent";
    EXPECT_EQ(picture->getData()[3], 0) << "nothing beyond the picture";
    EXPECT_EQ(source->getData()[3], 180) << "the loaded picture is left alone";

    ilVQMemoryImg* outline = renderer.renderOutline().get();
    ilVQMemoryImg* transformed = renderer.transformedImage();
    ASSERT_TRUE(outline);
    EXPECT_EQ(outline->getData()[(size_t(120) * 720 + 360) * 4 + 3], 0) << "the kept outline has no picture";
    // Fast mode must leave both kept pictures as they are: the pointers taken above are compared
    // after the next render, so building either one anew would show.
    renderer.setFastMode(true);
    qo::Reference<ilVQMemoryImg> fast = renderer.render();
    ASSERT_TRUE(fast);
    EXPECT_EQ(renderer.renderOutline().get(), outline);
    EXPECT_EQ(renderer.transformedImage(), transformed);
    EXPECT_EQ(fast->getData()[(size_t(120) * 720 + 360) * 4 + 3], 0) << "fast mode: the outline alone";
}

TEST(EllipseRenderer, TheDecorativePictureTurnsWithTheEllipse)
{
    Rig rig;
    qo::Reference<ilVQMemoryImg> source = TpGuideOutline::newPicture(1300, 1300);
    unsigned char* bytes = source->getData();
    for (int row = 0; row < 1300; ++row)
        for (int col = 0; col < 1300; ++col)
            if (std::hypot(col + 0.5 - 650, row + 0.5 - 650) < 650)
                std::fill_n(bytes + (size_t(row) * 1300 + col) * 4, 4, 255);
    rig.m_resources.add("tool_ellipse_curve.png", source);
    TpEllipseDefinition ellipse = defaultEllipse();
    ellipse.setRotation(30);
    // Follows the change of rotation, as it follows the moved bottom point in the flat ellipse's
    // test, before the definition is used.
    ellipse.calculateDragHandlePosition();
    TpEllipseRenderer renderer(ellipse);
    ASSERT_TRUE(renderer.render());
    // The tilt of a picture's opaque pixels: the sign of their x-y covariance.
    const auto tilt = [](ilVQMemoryImg* image) {
        double sxy = 0;
        const int w = image->getWidth(), h = image->getHeight();
        for (int row = 0; row < h; ++row)
            for (int col = 0; col < w; ++col)
                if (image->getData()[(size_t(row) * size_t(w) + size_t(col)) * 4 + 3] > 128)
                    sxy += (col + 0.5 - w / 2.0) * (row + 0.5 - h / 2.0);
        return sxy;
    };
    ASSERT_TRUE(renderer.transformedImage());
    const double outline = tilt(renderer.renderOutline().get()), picture = tilt(renderer.transformedImage());
    EXPECT_NE(outline, 0);
    // Only the signs are compared: the outline is a thin band and the picture a filled shape, so
    // their sums differ in size even at the same angle.
    EXPECT_GT(outline * picture, 0) << "the picture leans the way the outline does";
}

} // namespace
