/*
 * Checks the items' picture cache, the image conversion, the renderer's placement and the tooltip,
 * mostly by drawing into a QImage and reading its pixels. The fixture installs a blender that logs
 * its calls and answers with a picture coloured by state, so cache hits show as calls that were
 * not made. The blender is shared by the whole program, so it is set before each fixture test and
 * removed after it, and the log is emptied with it.
 */
#include "MarkTestApp.h"

#include "qoCocoaMarkCallbacks.h"
#include "qoCocoaMarkImageItem.h"
#include "qoCocoaMarkRender.h"
#include "qoMarkImagePairs.h"
#include "qoMarkTooltipStyle.h"

#include "ilVQMemoryImg.h"
#include "qoUserPreferenceTypes.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QPainter>

#include <string>
#include <vector>

namespace {

struct BlendCall { qoString::IString name; int state; int command; };
// Global because the blender is a plain function with no fixture to write to.
std::vector<BlendCall> gBlendCalls;

// A 40 by 30 picture whose colour tells the state.
qoMarkImagePair blendByState(const qoString::IString& name, qoMarkItem::ItemState state, int command)
{
    gBlendCalls.push_back({name, state, command});
    // The sides differ so that a mix-up of width and height would show.
    QImage image(40, 30, QImage::Format_RGBA8888_Premultiplied);
    image.fill(state == qoMarkItem::Selected ? Qt::red : state == qoMarkItem::Disabled ? Qt::gray : Qt::blue);
    return {image, QImage()};
}

// Returns a pair of null images, which is what makes loadImg() fall back to the placeholder.
qoMarkImagePair nothing(const qoString::IString&, qoMarkItem::ItemState, int) { return {}; }

class MarkImageItemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        markTestApp();
        gBlendCalls.clear();
        qoCocoaMarkCallbacks::setImageBlenderCallBack(&blendByState);
    }
    void TearDown() override { qoCocoaMarkCallbacks::setImageBlenderCallBack(nullptr); }

    std::unique_ptr<qoMarkImageItem> make(int compass = 0)
    {
        // The picture names are not opened while a blender is set, since loadImg() then leaves the
        // loader alone.
        return qoMarkImageItem::create(L"n.png", L"s.png", L"d.png", L"Undo (Ctrl+Z)", 532,
                                       qoMarkPosition(compass, 36.0f), nullptr);
    }
};

} // namespace

TEST(MarkImagePairs, BottomRowFirstBecomesTopRowFirst)
{
    qo::Reference<ilVQMemoryImg> standard(new ilVQMemoryImg(ilSize(1, 2, 1, 4), ilUChar, ilInterleaved));
    // Its pixels are left unfilled, since only its pixel ratio is checked.
    qo::Reference<ilVQMemoryImg> high(new ilVQMemoryImg(ilSize(2, 4, 1, 4), ilUChar, ilInterleaved));
    uint8_t* pixels = static_cast<uint8_t*>(standard->getData());
    const uint8_t bottom[4] = {255, 0, 0, 255}, top[4] = {0, 0, 255, 255};
    // The first four bytes are row 0, which the memory image keeps at the bottom; the next four
    // are the row above it.
    std::copy(bottom, bottom + 4, pixels);
    std::copy(top, top + 4, pixels + 4);
    const qoMarkImagePair pair = qoMarkImagePairFromMemory(standard.get(), high.get());
    ASSERT_EQ(pair.standard.size(), QSize(1, 2));
    EXPECT_EQ(pair.standard.pixelColor(0, 0), QColor(0, 0, 255)) << "top row first";
    EXPECT_EQ(pair.standard.pixelColor(0, 1), QColor(255, 0, 0));
    EXPECT_DOUBLE_EQ(pair.standard.devicePixelRatio(), 1.0);
    EXPECT_DOUBLE_EQ(pair.high.devicePixelRatio(), 2.0);
    const qoMarkImagePair none = qoMarkImagePairFromMemory(nullptr, nullptr);
    EXPECT_TRUE(none.standard.isNull() && none.high.isNull());
}

TEST_F(MarkImageItemTest, PicturesComeFromTheBlenderOncePerState)
{
    auto item = make();
    // This makes the Normal picture, the first logged call; height() then finds it in the cache.
    EXPECT_FLOAT_EQ(item->width(), 40.0f);
    EXPECT_FLOAT_EQ(item->height(), 30.0f);
    // The cast relies on create() making this platform's item class.
    auto* cocoa = static_cast<qoCocoaMarkImageItem*>(item.get());
    item->setSelectionState(qoMarkItem::Selected);
    EXPECT_EQ(cocoa->currentImage().standard.pixelColor(0, 0), QColor(Qt::red));
    item->setSelectionState(qoMarkItem::Disabled);
    EXPECT_EQ(cocoa->currentImage().standard.pixelColor(0, 0), QColor(Qt::gray));
    EXPECT_FLOAT_EQ(item->width(), 40.0f) << "the size is the normal picture's";
    cocoa->currentImage();
    // One call each for Normal, Selected and Disabled; the second width() and the repeated
    // currentImage() are answered from the cache.
    ASSERT_EQ(gBlendCalls.size(), 3u) << "each state made once";
    EXPECT_TRUE(gBlendCalls[1].name == qoString::IString(L"n.png")) << "the blender gets the normal name";
    EXPECT_EQ(gBlendCalls[1].state, qoMarkItem::Selected);
    EXPECT_EQ(gBlendCalls[1].command, 532);

    // The item is still Disabled here, so currentImage() asks for the very entry that this setter
    // may drop.
    item->setDisabledImageName(L"d.png");
    cocoa->currentImage();
    EXPECT_EQ(gBlendCalls.size(), 3u) << "the same name keeps the picture";
    item->setDisabledImageName(L"other.png");
    cocoa->currentImage();
    EXPECT_EQ(gBlendCalls.size(), 4u) << "a new name drops it";
    item->setNormalImageName(L"n.png");
    // width() reads the Normal picture whatever the state, so it alone triggers the fifth call.
    item->width();
    EXPECT_EQ(gBlendCalls.size(), 5u) << "the normal picture is always made again";
}

TEST_F(MarkImageItemTest, AMissingPictureBecomesAPlaceholder)
{
    // Replaces the fixture's blender before a picture is asked for, because a picture already
    // cached would be kept.
    qoCocoaMarkCallbacks::setImageBlenderCallBack(&nothing);
    auto item = make();
    EXPECT_GT(item->width(), 0.0f);
    EXPECT_FALSE(static_cast<qoCocoaMarkImageItem*>(item.get())->currentImage().standard.isNull());
}

TEST(MarkTooltip, BoxBesideTheItemOrLeftOfItAtTheRightEdge)
{
    // Item picture at (100, 50), 40 wide; text 60 by 14; paddings 3 and 2.
    const QRectF inside = qoCocoaMarkImageItem::tooltipBox(100, 50, 40, 60, 14, 3, 2, 320);
    EXPECT_DOUBLE_EQ(inside.left(), 100 + 40 - 5 - 3);
    EXPECT_DOUBLE_EQ(inside.width(), 66);
    // In this rectangle top() is the lower edge, so adding the height gives the upper one: 39 + 18
    // = 57.
    EXPECT_DOUBLE_EQ(inside.top() + inside.height(), 50 + 5 + 2) << "top edge, y upwards";
    EXPECT_DOUBLE_EQ(inside.height(), 18);
    // The text would run from 635 to 695, past the window's 640, so the box moves to 540.
    const QRectF atEdge = qoCocoaMarkImageItem::tooltipBox(600, 50, 40, 60, 14, 3, 2, 320);
    EXPECT_DOUBLE_EQ(atEdge.left(), 2 * 320 - 60 - 40);
}

TEST_F(MarkImageItemTest, RenderPutsTheBottomLeftCornerWithYUpwards)
{
    QImage target(100, 100, QImage::Format_RGBA8888_Premultiplied);
    target.fill(Qt::transparent);
    QPainter painter(&target);
    qoCocoaMarkRender render(painter, 50, 50, 100);
    QImage red(10, 10, QImage::Format_RGBA8888_Premultiplied);
    red.fill(Qt::red);
    render.drawImage({red, QImage()}, 5, 5);  // view rectangle x 55..65, y 55..65 upwards
    // Ended before the pixels are read, so that all drawing has reached the image.
    painter.end();
    // The square covers columns 55 to 64 and rows 35 to 44. The first two probes lie just inside
    // opposite corners, at (56, 44) and (64, 36); the last two lie one pixel above it and one to
    // its left.
    EXPECT_EQ(target.pixelColor(56, 100 - 56), QColor(Qt::red));
    EXPECT_EQ(target.pixelColor(64, 100 - 64), QColor(Qt::red));
    EXPECT_EQ(target.pixelColor(56, 100 - 66).alpha(), 0);
    EXPECT_EQ(target.pixelColor(54, 100 - 56).alpha(), 0);
}

TEST_F(MarkImageItemTest, TextDrawRepeatZeroDrawsBoxAndBorderOnly)
{
    // Stores the repeat count as a preference, which the item reads when it draws, and returns the
    // numbers of dark pixels (text) and of background pixels (box).
    auto countTextPixels = [&](int repeat) {
        *qoUserPreferenceInt::sCreate(L"MMTooltipTextDrawRepeat", 1, 0) = repeat;
        auto item = make(0);
        QImage target(300, 200, QImage::Format_RGBA8888_Premultiplied);
        target.fill(Qt::transparent);
        QPainter painter(&target);
        qoCocoaMarkRender render(painter, 100, 100, 200);
        // The target is not a widget, so the box is not fitted to a screen and the start point of
        // 0, 0 has no effect.
        item->draw(render, true, 0, 0);
        painter.end();
        int dark = 0, back = 0;
        for (int y = 0; y < target.height(); ++y)
            for (int x = 0; x < target.width(); ++x) {
                const QColor c = target.pixelColor(x, y);
                // The limit of 100 leaves out the border's grey of 194 and the blue picture, so
                // only the black text counts.
                dark += c.alpha() == 255 && c.red() < 100 && c.green() < 100 && c.blue() < 100;
                back += c == QColor(251, 251, 198);
            }
        return std::make_pair(dark, back);
    };
    const auto none = countTextPixels(0);
    const auto once = countTextPixels(1);
    // The stored value would outlast this test and change the tooltips of later ones.
    qoUserPreference::reset(L"MMTooltipTextDrawRepeat");
    EXPECT_EQ(none.first, 0) << "no text";
    EXPECT_GT(none.second, 0) << "but the box";
    EXPECT_GT(once.first, 0) << "text once";
}

// Drawn as a run draws its current item, in a menu window of 640 with the
// centre at 320: the box's background starts where the tooltip belongs.
TEST_F(MarkImageItemTest, ATooltipAtTheWindowsRightEdgeIsDrawnLeftOfTheItem)
{
    const QString text = QStringLiteral("Flip Canvas Horizontal (Ctrl+Shift+H)");
    const qoMarkTooltipStyle style = qoMarkTooltipStyle::fromPreferences();
    // Measured with the font the item will use, since the width depends on the system's tooltip
    // font.
    const float textWidth = static_cast<float>(QFontMetricsF(style.font).horizontalAdvance(text));
    const float centre = 320.0f;
    struct Case
    {
        const char* name;
        int compass;
        float distance;
        bool atEdge;
    };
    const Case cases[] = {
        {"east, near the edge", 0, 250.0f, true},
        {"west, room to the right", 8, 150.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto item = qoMarkImageItem::create(L"n.png", L"s.png", L"d.png", qoString::IString(text.toStdWString().c_str()),
                                            532, qoMarkPosition(c.compass, c.distance), nullptr);
        QImage target(640, 640, QImage::Format_RGBA8888_Premultiplied);
        target.fill(Qt::transparent);
        QPainter painter(&target);
        qoCocoaMarkRender render(painter, centre, centre, 640);
        item->draw(render, true, 0, 0);
        painter.end();

        // left() counts from the menu's centre, so the centre is added to get window coordinates.
        const float ix = item->left() + centre;
        const float w = item->width();
        const float textLeft = ix + w - 5.0f;
        // Repeats the condition in tooltipBox(), so a font that makes the text too short or too
        // long for a case fails here and not at the position check.
        ASSERT_EQ(textLeft + textWidth > 2.0f * centre, c.atEdge) << "the case is what it says";
        // The moved box starts at a position computed without padding, while the unmoved one
        // starts one padding left of the text.
        const float expected = c.atEdge ? 2.0f * centre - textWidth - w : textLeft - style.paddingH;
        // The image's width stands for no match found. Later rows are searched only left of the
        // best column so far.
        int leftmost = target.width();
        for (int y = 0; y < target.height(); ++y)
            for (int x = 0; x < leftmost; ++x)
                if (target.pixelColor(x, y) == style.backColor)
                    leftmost = x;
        ASSERT_LT(leftmost, target.width()) << "a box was drawn";
        // The text width can be fractional, so the first filled column may be up to a pixel off.
        EXPECT_NEAR(leftmost, expected, 1.0);
        if (c.atEdge) {
            // For a picture 40 wide the sum is about 640 - 40 = 600, whatever the text's width.
            EXPECT_LT(leftmost + textWidth, 2.0f * centre) << "the text stays inside the window";
        }
    }
}
