/*
 * Tests the image helpers on small images whose pixels can be worked out by hand, and the point
 * conversions on a real widget. A global environment sets up Qt with a scale factor of two before
 * any test runs, which the widget test depends on. Loading is tested with files written to a
 * temporary folder that the resource manager is pointed at.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include <QApplication>
#include <QImage>
#include <QWidget>

#include "CocoaHDImageUtil.h"
#include "HDImageUtil.h"
#include "ImageBlenderUtil.h"
#include "NineGrid.h"
#include "StandInViewNeighbours.h"
#include "TempTree.h"
#include "ThreeGrid.h"
#include "qoMacResourceManager.h"

namespace {

// The high-resolution paths run on a screen of two backing pixels a point.
class HighResolutionScreen : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // A platform chosen from outside is respected; otherwise Qt runs without a display.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // Must be set before the application is made, because Qt reads the factor when it starts.
        qputenv("QT_SCALE_FACTOR", "2");
        if (!QCoreApplication::instance())
            sm_application = new QApplication(sm_argc, sm_argv);
    }

private:
    static QApplication* sm_application;
    // QApplication keeps a reference to the count and uses the argument array for as long as it
    // lives, so both are static and not locals of SetUp.
    static int sm_argc;
    static char* sm_argv[2];
};

QApplication* HighResolutionScreen::sm_application = nullptr;
int HighResolutionScreen::sm_argc = 1;
char* HighResolutionScreen::sm_argv[2] = {const_cast<char*>("ViewHDImageTests"), nullptr};
::testing::Environment* const sm_environment = ::testing::AddGlobalTestEnvironment(new HighResolutionScreen);

// An image whose pixel (x, y) is a word of its own.
qo::Reference<ilVQMemoryImg> numbered(int width, int height)
{
    // Opaque, with x in the second byte and y in the lowest, so pixel (9, 8) is 0xff000908. The
    // words stay distinct while both sides are at most 256.
    qo::Reference<ilVQMemoryImg> image(new ilVQMemoryImg(ilSize(width, height, 1, 4), ilUChar, ilInterleaved));
    std::uint32_t* pixels = reinterpret_cast<std::uint32_t*>(image->getData());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[x + y * width] = 0xff000000u | std::uint32_t(x << 8) | std::uint32_t(y);
    return image;
}

std::uint32_t at(ilVQMemoryImg* image, int x, int y)
{
    // Rows are taken to follow one another without padding, as in numbered().
    return reinterpret_cast<const std::uint32_t*>(image->getData())[x + y * image->getWidth()];
}

TEST(HDImage, DoubleSizeNames)
{
    struct Case
    {
        const wchar_t* name;
        const wchar_t* doubled;
    };
    // With several dots the last one counts. The final three names have no place for the suffix
    // and must come back unchanged.
    const Case cases[] = {
        {L"Nub.png", L"Nub@2x.png"},
        {L"DevuroZavedu.png", L"DevuroZavedu@2x.png"},
        {L"brush.tip.png", L"brush.tip@2x.png"},
        {L".png", L".png"},
        {L"", L""},
        {L"NoDot", L"NoDot"},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(HDImageUtil::name2x(c.name) == qoString::IString(c.doubled))
            << HDImageUtil::name2x(c.name).asUTF8();
}

TEST(HDImage, AViewScaleAboveOneIsHighResolution)
{
    StandInViewNeighbours neighbours;
    // 1.5 shows that the limit is anything above one and not a scale of two.
    for (float scale : {1.0f, 1.5f, 2.0f}) {
        neighbours.m_viewScale = scale;
        EXPECT_EQ(HDImageUtil::isRazereVivaHD(), scale > 1) << scale;
        EXPECT_EQ(HDImageUtil::currentRazereVivaMode(), scale > 1 ? kHighResolution : kNormalResolution) << scale;
    }
}

class HDImageLoading : public TempTree
{
protected:
    void SetUp() override
    {
        // The base makes the temporary folder, so it must run before the folder is given to the
        // resource manager.
        TempTree::SetUp();
        m_manager = static_cast<qoMacResourceManager*>(qoResourceManager::makeMeTheOne());
        m_manager->setResourceFolder(wide(""));
    }

    void writeImage(const std::string& name, int width, int height, QRgb colour)
    {
        QImage image(width, height, QImage::Format_RGBA8888);
        image.fill(colour);
        ASSERT_TRUE(image.save(QString::fromStdString(path(name)), "PNG"));
    }

    qoMacResourceManager* m_manager = nullptr;
};

TEST_F(HDImageLoading, TheDoubleSizeFileOrTheOrdinaryOneDoubled)
{
    writeImage("Knob.png", 3, 2, qRgba(255, 0, 0, 255));
    // 5 x 5 is deliberately not twice 3 x 2, so the size alone tells whether this file was used or
    // the ordinary one doubled.
    writeImage("Knob@2x.png", 5, 5, qRgba(0, 0, 255, 255));
    writeImage("Nub.png", 3, 2, qRgba(0, 255, 0, 255));

    qo::Reference<ilVQMemoryImg> knob = HDImageUtil::loadImageHD(L"Knob.png");
    ASSERT_TRUE(knob);
    EXPECT_EQ(knob->getWidth(), 5) << "the double-size file unchanged";
    EXPECT_EQ(knob->getHeight(), 5);

    qo::Reference<ilVQMemoryImg> nub = HDImageUtil::loadImageHD(L"Nub.png");
    ASSERT_TRUE(nub);
    EXPECT_EQ(nub->getWidth(), 6);
    EXPECT_EQ(nub->getHeight(), 4);
    // The last pixel of the doubled image, opaque green, so the tile was filled to its far corner.
    EXPECT_EQ(at(nub.get(), 5, 3), 0xff00ff00u);

    EXPECT_FALSE(HDImageUtil::loadImageHD(L"Missing.png"));
}

TEST(HDImage, BlendingAndFading)
{
    qo::Reference<ilVQMemoryImg> bottom = numbered(4, 4);
    qo::Reference<ilVQMemoryImg> top(new ilVQMemoryImg(ilSize(2, 2, 1, 4), ilUChar, ilInterleaved));
    const std::uint32_t halfRed = 0x80000080u; // premultiplied red at half alpha
    top->fillTile3D(0, 0, 0, 2, 2, 1, &halfRed, nullptr, nullptr);
    qo::Reference<ilVQMemoryImg> blended = ImageBlenderUtil::blendWith(top.get(), bottom.get());
    ASSERT_TRUE(blended);
    EXPECT_NE(blended.get(), bottom.get());
    EXPECT_EQ(at(bottom.get(), 1, 1), 0xff000101u) << "the bottom image is not touched";
    const std::uint32_t over = at(blended.get(), 1, 1);
    // Red is the lowest byte: 128 from the top plus what is left of the bottom's 1, which integer
    // division makes 0. The tolerance of one allows for the painter's rounding.
    EXPECT_NEAR(int(over & 0xff), 0x80 + 1 * 127 / 255, 1);
    EXPECT_EQ(over >> 24, 0xffu);
    EXPECT_EQ(at(blended.get(), 3, 3), at(bottom.get(), 3, 3)) << "outside the top image";
    EXPECT_FALSE(ImageBlenderUtil::blendWith(nullptr, bottom.get()));

    struct Case
    {
        float opacity;
        int byte;
    };
    // The expected bytes are the opacities times 255, rounded, so a half is 128.
    for (const Case& c : {Case{1.0f, 255}, Case{0.0f, 0}, Case{0.5f, 128}}) {
        qo::Reference<ilVQMemoryImg> faded = ImageBlenderUtil::setOpacityTo(bottom.get(), c.opacity);
        ASSERT_TRUE(faded);
        const std::uint32_t pixel = at(faded.get(), 3, 2);
        EXPECT_NEAR(int(pixel >> 24), 255 * c.byte / 255, 1) << c.opacity;
        // The second byte of pixel (3, 2) holds its x of 3; at half opacity 3 * 128 / 255 gives 1.
        EXPECT_NEAR(int((pixel >> 8) & 0xff), 3 * c.byte / 255, 1) << c.opacity;
    }
    EXPECT_FALSE(ImageBlenderUtil::setOpacityTo(nullptr, 0.5f));
}

TEST(HDImage, GridsKeepTheirCaps)
{
    qo::Reference<ilVQMemoryImg> source = numbered(12, 10);
    unsigned caps[2] = {4, 4};
    qo::Reference<ilVQMemoryImg> wide = ThreeGrid::sliceHorizontal(source.get(), caps, 30);
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->getWidth(), 30);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(at(wide.get(), x, y), at(source.get(), x, y)) << x << ", " << y;
            // The right cap: its four columns start at 30 - 4 = 26 in the result and at 12 - 4 = 8
            // in the source.
            EXPECT_EQ(at(wide.get(), 26 + x, y), at(source.get(), 8 + x, y)) << x << ", " << y;
        }
    }
    // Caps of zero are valid and stretch the whole image.
    unsigned none[2] = {0, 0};
    qo::Reference<ilVQMemoryImg> stretched = ThreeGrid::sliceHorizontal(source.get(), none, 24);
    ASSERT_TRUE(stretched);
    EXPECT_EQ(stretched->getWidth(), 24);
    // 16 would fit the width of 30 but not the source's 12, so there is no middle to stretch.
    unsigned tooWide[2] = {8, 8};
    EXPECT_FALSE(ThreeGrid::sliceHorizontal(source.get(), tooWide, 30));

    // Unequal caps: the centre still begins right after the left cap.
    unsigned xCaps[2] = {2, 3}, yCaps[2] = {2, 3};
    // Height before width: the result is 40 wide and 25 high.
    qo::Reference<ilVQMemoryImg> frame = NineGrid::sliceImage(source.get(), xCaps, yCaps, 25, 40);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->getWidth(), 40);
    EXPECT_EQ(frame->getHeight(), 25);
    struct Corner
    {
        int tx, ty, sx, sy, w, h;
    };
    // Left 2, right 3 wide; the band from row 0 is 3 high, the last 2.
    const Corner corners[] = {{0, 0, 0, 0, 2, 3}, {37, 0, 9, 0, 3, 3}, {0, 23, 0, 8, 2, 2}, {37, 23, 9, 8, 3, 2}};
    for (const Corner& c : corners)
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                EXPECT_EQ(at(frame.get(), c.tx + x, c.ty + y), at(source.get(), c.sx + x, c.sy + y))
                    << c.tx + x << ", " << c.ty + y;
    EXPECT_EQ(at(frame.get(), 2, 3), at(source.get(), 2, 3)) << "the centre's first pixel";
    // The source's centre is 12 - 2 - 3 = 7 wide, so seven columns on the pattern starts again
    // with the same pixel.
    EXPECT_EQ(at(frame.get(), 2 + 7, 3), at(source.get(), 2, 3)) << "repeated, not scaled";
}

TEST(HDImage, PointsAndBackingPixelsOfAView)
{
    QWidget view;
    view.resize(100, 50);
    // Everything below assumes a ratio of two, so the test stops here if the environment's scale
    // factor did not take effect.
    ASSERT_EQ(view.devicePixelRatioF(), 2.0);
    EXPECT_EQ(CocoaHDImageUtil::convertRectToBacking(&view, QRectF(1, 2, 10, 20)), QRectF(2, 4, 20, 40));
    EXPECT_EQ(CocoaHDImageUtil::convertRectFromBacking(&view, QRectF(2, 4, 20, 40)), QRectF(1, 2, 10, 20));
    EXPECT_EQ(CocoaHDImageUtil::convertPointToBacking(&view, QPointF(3, 4)), QPointF(6, 8));
    EXPECT_FLOAT_EQ(CocoaHDImageUtil::viewScale(&view), 2.0f);
    EXPECT_EQ(CocoaHDImageUtil::convertRectToBacking(nullptr, QRectF(1, 2, 10, 20)), QRectF());
    EXPECT_FLOAT_EQ(CocoaHDImageUtil::viewScale(nullptr), 1.0f);
}

} // namespace
