/*
 * Tests colour packing and the drawing buffer: which sizes are accepted, how values are limited,
 * where shapes land, and how text and value boxes are measured and placed. The shape tests draw
 * through drawn, which runs a callback on a cleared square image and returns its bytes, so two
 * drawings can be compared as plain vectors. A pixel's channel is found at 4 * (x + y * width) +
 * channel throughout. Text checks use measured sizes or loose bounds instead of fixed glyph
 * widths.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "TpColor.h"
#include "TpDrawImage.h"

namespace {

using Draw = std::function<void(TpDrawImage&)>;

const PaintColor kBlack(0, 0, 0, 1);

// The pixels of a size x size image, transparent at start, after draw runs
// between begin and end of drawing.
std::vector<std::uint8_t> drawn(int size, const Draw& draw)
{
    qo::Reference<TpDrawImage> image = TpDrawImage::Create(size, size);
    image->fillTile(0, 0, size, size, PaintColor(0, 0, 0, 0));
    image->BeginDrawing();
    draw(*image);
    image->EndDrawing();
    const std::uint8_t* pixels = image->getData();
    // The bytes are copied out because the local reference to the image ends with this function.
    return std::vector<std::uint8_t>(pixels, pixels + size * size * 4);
}

int alphaAt(const std::vector<std::uint8_t>& pixels, int size, int x, int y)
{
    return pixels[4 * (x + y * size) + 3];
}

TEST(DrawImage, APaintColourPacksIntoBytesRedGreenBlueAlpha)
{
    // The half comes out as 128: 0.5 * 255 + 0.5 is exactly 128.
    const std::uint32_t packed = TpColor::GetPacked(PaintColor(1, 0.5f, 0, 1));
    std::uint8_t bytes[4];
    // Copying the word into bytes checks the order in memory, which is what the image stores, and
    // not just the bit positions.
    std::memcpy(bytes, &packed, 4);
    EXPECT_EQ(bytes[0], 255);
    EXPECT_EQ(bytes[1], 128);
    EXPECT_EQ(bytes[2], 0);
    EXPECT_EQ(bytes[3], 255);
    EXPECT_EQ(TpColor::GetPackedForBlender(PaintColor(1, 0.5f, 0, 1)), packed);
    // NaN fails the magnitude comparison in the packing and so gives 0.
    EXPECT_EQ(TpColor::GetPacked(PaintColor(NAN, 0, 0, 0)), 0u);

    // The swizzle is shared by all paint colours, so it is switched off again at once; left on, it
    // would change the colours of the tests that run later.
    PaintColor::SetColorSwizle(true);
    const std::uint32_t swizzled = TpColor::GetPacked(PaintColor(1, 0.5f, 0, 1));
    PaintColor::SetColorSwizle(false);
    // From the top byte down: alpha 255, the red 255 in blue's place, green 128, and the blue 0 in
    // red's place.
    EXPECT_EQ(swizzled, 0xffff8000u);
}

TEST(DrawImage, ASizeBeyondTheCanvasLimitsMakesNoImage)
{
    struct Case
    {
        const char* name;
        int width, height;
        bool made;
    };
    // 65536 x 65536 is 2 to the power 32, which leaves 0 in 32 bits, and two negative sides have a
    // positive product. A check of the product alone could miss either case, so each side has to
    // be judged.
    const Case cases[] = {
        {"small", 3, 2, true},
        {"no width", 0, 10, false},
        {"negative", -4, 10, false},
        {"a side beyond the limit", 40000, 1, false},
        {"a product that wraps an int", 65536, 65536, false},
        {"both sides negative", -65536, -65536, false},
    };
    for (const Case& c : cases) {
        qo::Reference<TpDrawImage> image = TpDrawImage::Create(c.width, c.height);
        EXPECT_EQ(bool(image), c.made) << c.name;
        if (image) {
            EXPECT_EQ(image->getWidth(), c.width) << c.name;
            // The subclass's own description shows which kind of image Create hands out.
            EXPECT_STREQ(image->getDefaultDescription(), "Cocoa DrawBuffer Image") << c.name;
        }
    }
}

// Each pair of drawings must give the same pixels, or differ.
TEST(DrawImage, ValuesAreBroughtIntoTheirRangesBeforeDrawing)
{
    const TpDrawImage::Point line[] = {{4, 16}, {28, 16}};
    // The inner lambda copies width, which ends with the outer call, but refers to line, which
    // lives as long as the test.
    auto lineOf = [&line](float width) {
        return [&line, width](TpDrawImage& image) { image.PolyLine(2, line, &kBlack, width, false, nullptr, 0); };
    };
    // Radii of 10 and 4 make a turn visible; a circle would look the same at each angle.
    auto ellipseAt = [](float angle) {
        return [angle](TpDrawImage& image) {
            image.Circle(16, 16, 10, 1, 0.4f, angle, &kBlack, nullptr, 1, nullptr, 0);
        };
    };
    // A circle centred far to the left whose right edge crosses the image.
    auto circleOf = [](float radius) {
        // With the centre at x -2032, radius 2048 puts the right edge at x 16 and radius 2040 at x
        // 8, both inside the image. An unlimited radius of 5000 would reach x 2968 and leave the
        // image empty.
        return [radius](TpDrawImage& image) {
            image.Circle(16 - 2048, 16, radius, 1, 1, 0, &kBlack, nullptr, 2, nullptr, 0);
        };
    };
    struct Case
    {
        const char* name;
        Draw a, b;
        bool same;
    };
    // An ellipse turned by a further 180 degrees covers itself, so 120 and 300 must match, while
    // 400 is held to 360, a full turn. The pairs expected to differ prove that the value has an
    // effect and that the drawings are not simply both blank.
    const Case cases[] = {
        {"a line 0.1 wide is 0.5 wide", lineOf(0.1f), lineOf(0.5f), true},
        {"a line 250 wide is 100 wide", lineOf(250), lineOf(100), true},
        {"widths inside the range differ", lineOf(1), lineOf(3), false},
        {"angle 120 is drawn at 300", ellipseAt(120), ellipseAt(300), true},
        {"angle 400 is drawn unturned", ellipseAt(400), ellipseAt(0), true},
        {"angle 40 is turned", ellipseAt(40), ellipseAt(0), false},
        {"radius 5000 is drawn at 2048", circleOf(5000), circleOf(2048), true},
        {"radius 2040 differs", circleOf(2040), circleOf(2048), false},
        {"y scale 3 is drawn as 1",
         [](TpDrawImage& i) { i.Circle(16, 16, 8, 1, 3, 0, &kBlack, nullptr, 1, nullptr, 0); },
         [](TpDrawImage& i) { i.Circle(16, 16, 8, 1, 1, 0, &kBlack, nullptr, 1, nullptr, 0); }, true},
        {"a polyline of one point draws nothing",
         [&line](TpDrawImage& i) { i.PolyLine(1, line, &kBlack, 4, false, nullptr, 0); }, [](TpDrawImage&) {},
         true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(drawn(32, c.a) == drawn(32, c.b), c.same) << c.name;
}

TEST(DrawImage, FillAndOutlineOfARectangle)
{
    const PaintColor red(1, 0, 0, 1), blue(0, 0, 1, 1);
    TpDrawImage::Rect rect;
    rect.x = 8;
    rect.y = 8;
    rect.width = 16;
    rect.height = 16;
    // The three drawings share one rectangle and line width and differ only in which colours are
    // given.
    const auto both = drawn(32, [&](TpDrawImage& i) { i.Rectangle(rect, &blue, &red, 2, nullptr, 0); });
    const auto fillOnly = drawn(32, [&](TpDrawImage& i) { i.Rectangle(rect, nullptr, &red, 2, nullptr, 0); });
    const auto outline = drawn(32, [&](TpDrawImage& i) { i.Rectangle(rect, nullptr, nullptr, 2, nullptr, 0); });
    auto at = [](const std::vector<std::uint8_t>& p, int x, int y, int channel) { return p[4 * (x + y * 32) + channel]; };
    EXPECT_EQ(at(both, 16, 16, 0), 255) << "filled red";
    // Column 8 is the first one inside the rectangle, so it shows the outline when there is one
    // and the fill when there is not. That is why the same pixel has no blue in fillOnly.
    EXPECT_EQ(at(both, 8, 16, 2), 255) << "outlined blue";
    EXPECT_EQ(at(fillOnly, 8, 16, 2), 0) << "no outline";
    EXPECT_EQ(at(outline, 16, 16, 3), 0) << "not filled";
    EXPECT_EQ(at(outline, 8, 16, 3), 255) << "outlined black";

    // Dashes leave gaps in the outline.
    const float dashes[] = {4, 4};
    // Four pixels on and four off must change some of the pixels of the solid outline.
    const auto dashed = drawn(32, [&](TpDrawImage& i) { i.Rectangle(rect, nullptr, nullptr, 2, dashes, 2); });
    EXPECT_NE(dashed, outline);
}

// Memory row 0 is the bottom row on screen, and drawing y counts up from it:
// an L drawn with its foot at y 4 lies in the low rows, its stem rising.
TEST(DrawImage, ShapesLandInTheRowsTheirYNames)
{
    const TpDrawImage::Point l[] = {{4, 20}, {4, 4}, {14, 4}};
    const auto pixels = drawn(24, [&](TpDrawImage& i) { i.PolyLine(3, l, &kBlack, 2, false, nullptr, 0); });
    std::string rows;
    // Rows are written from the highest y down, so the string reads as the picture on screen.
    for (int y = 23; y >= 0; --y) {
        for (int x = 0; x < 24; ++x)
            rows += alphaAt(pixels, 24, x, y) > 127 ? '#' : '.';
        rows += '\n';
    }
    const char* expected =
        "........................\n"
        "........................\n"
        "........................\n"
        "........................\n"
        "...##...................\n"
        "...##...................\n"
        "...##...................\n"
        "...##...................\n"
        "...##...................\n"
        "...##...................\n"
        "...##...................\n"
        "...##...................\n"
        "...##...................\n"
        "...##...................\n"
        "...##...................\n"
        "...##...................\n"
        "...##...................\n"
        "...##...................\n"
        "...##...................\n"
        "...###########..........\n"
        "...###########..........\n"
        "........................\n"
        "........................\n"
        "........................\n";
    // Streaming rows prints the whole picture when the comparison fails.
    EXPECT_EQ(rows, expected) << rows;
}

TEST(DrawImage, BeginAndEndWithoutDrawingLeaveThePixels)
{
    qo::Reference<TpDrawImage> image = TpDrawImage::Create(5, 3);
    image->fillTile(0, 0, 5, 3, PaintColor(0.2f, 0.4f, 0.6f, 1));
    // Row 0 gets a colour of its own, so a begin and end that flipped the rows or swapped channels
    // would show up.
    image->fillTile(0, 0, 5, 1, PaintColor(1, 0, 0, 1));
    const std::vector<std::uint8_t> before(image->getData(), image->getData() + 5 * 3 * 4);
    image->BeginDrawing();
    image->EndDrawing();
    EXPECT_EQ(std::vector<std::uint8_t>(image->getData(), image->getData() + 5 * 3 * 4), before);
}

TEST(DrawImage, TextIsMeasuredAndPlaced)
{
    qo::Reference<TpDrawImage> image = TpDrawImage::Create(200, 40);
    const qoString::IString font(L"Arial"), text(L"Value 42");
    image->BeginDrawing();
    // An empty text must give a box without size, not the height of a blank line.
    const TpDrawImage::Rect empty = image->MeasureText(qoString::IString(), 14, &font);
    const TpDrawImage::Rect measured = image->MeasureText(text, 14, &font);
    TpDrawImage::Rect centred, right;
    // Given a rectangle to fill in, these calls only report the box: centre moves x 10 back by
    // half the width, right by all of it.
    image->Text(text, 10, 5, 14, nullptr, TpDrawImage::kAlignCentre, &font, &centred);
    image->Text(text, 10, 5, 14, nullptr, TpDrawImage::kAlignRight, &font, &right);
    image->EndDrawing();

    EXPECT_EQ(empty.width, 0.0f);
    EXPECT_EQ(empty.height, 0.0f);
    EXPECT_EQ(measured.x, 0.0f);
    EXPECT_EQ(measured.y, -2.0f);
    // Loose lower bounds, because the exact width depends on the font the system supplies.
    EXPECT_GT(measured.width, 30.0f);
    EXPECT_GT(measured.height, 10.0f);
    EXPECT_FLOAT_EQ(centred.x, 10 - measured.width / 2);
    EXPECT_FLOAT_EQ(right.x, 10 - measured.width);
    // The box lies 2 below the requested y: 5 - 2 = 3.
    EXPECT_EQ(centred.y, 3.0f);
    float first = 0, descent = 0;
    image->GetFontInformation(first, descent, &font, 20, false, false, false, false);
    EXPECT_EQ(first, -1.0f);
    // Size 20 x 0.2 is 4.
    EXPECT_FLOAT_EQ(descent, 4.0f);

    // Right-aligned text ends at the image's right edge whatever x says.
    auto rightmostInk = [&](float x) {
        qo::Reference<TpDrawImage> canvas = TpDrawImage::Create(200, 40);
        canvas->fillTile(0, 0, 200, 40, PaintColor(0, 0, 0, 0));
        canvas->BeginDrawing();
        canvas->Text(text, x, 10, 14, nullptr, TpDrawImage::kAlignRight, &font, nullptr);
        canvas->EndDrawing();
        // Stays -1 when nothing was drawn, so a blank canvas fails the check against 185 below.
        int rightmost = -1;
        for (int y = 0; y < 40; ++y)
            for (int px = 0; px < 200; ++px)
                if (canvas->getData()[4 * (px + y * 200) + 3] > 0)
                    rightmost = std::max(rightmost, px);
        return rightmost;
    };
    // The bound leaves some pixels between the last ink and the edge at 200, as a glyph need not
    // fill its box.
    EXPECT_GT(rightmostInk(0), 185);
    EXPECT_EQ(rightmostInk(0), rightmostInk(150));
}

TEST(DrawImage, AValueBoxHasRoomAroundItsText)
{
    const qoString::IString text(L"Size 120"), font(L"Arial");
    qo::Reference<TpDrawImage> scratch = TpDrawImage::Create(32, 32);
    scratch->BeginDrawing();
    // Arial at 18 is what the value box uses at scale 1, so this measurement predicts its size.
    const TpDrawImage::Rect measured = scratch->MeasureText(text, 18, &font);
    scratch->EndDrawing();

    qo::Reference<TpDrawImage> box = TpDrawImage::updateTextOverlayImage(nullptr, text, 1.0f);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->getWidth(), int(std::ceil(measured.width)) + 23);
    EXPECT_EQ(box->getHeight(), int(std::ceil(measured.height)) + 8);
    const std::uint8_t* p = box->getData();
    const int w = box->getWidth();
    EXPECT_EQ(p[3], 0) << "the corner outside the frame is clear";
    // The outline, one pixel wide on the box's edge, darkens the box there.
    EXPECT_LT(p[4 * (1 + w * (box->getHeight() / 2)) + 0], 200) << "the dark outline";
    // Pixel (2, 2) lies inside the frame but before the text's start at (4, 4), so it shows the
    // plain fill, whose blue is 235.
    EXPECT_EQ(p[4 * (2 + w * 2) + 2], 235) << "the light box";

    // Into a given image, whatever its size.
    qo::Reference<TpDrawImage> given = TpDrawImage::Create(50, 20);
    // The given image is drawn on in place and returned, so the result must be that same image and
    // keep its 50 pixels of width.
    EXPECT_EQ(TpDrawImage::updateTextOverlayImage(given.get(), text, 12, TpDrawImage::kAlignLeft), given);
    EXPECT_EQ(given->getWidth(), 50);
}

} // namespace
