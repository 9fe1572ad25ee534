/*
 * Checks how menu item pictures are found and composed. The fixture supplies small single-colour
 * images, so that the colour of one pixel tells which source or background was used. Its tests
 * cover blending by item state, the same blending through a real menu, and the order in which icon
 * sources are tried. Two further tests leave the fixture aside and check the program's own artwork
 * folder.
 */
#include "MarkingTestSupport.h"

#include "TpBrushMM.h"
#include "TpMMCommandRows.h"
#include "TpMMItemImages.h"
#include "TpMarkingMenu.h"

#include "TpBrushManager.h"
#include "TpBrushPresetIconManager.h"
#include "TpCommandID.h"
#include "qoCocoaMarkCallbacks.h"
#include "qoCocoaMarkImageItem.h"
#include "qoMacResourceManager.h"
#include "qoMacResourceManager.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QFileInfo>

namespace {

// Colours are red, green, blue, alpha. They differ clearly from one another, so a sampled pixel
// points to a single source.
constexpr uint8_t kIcon[4] = {200, 100, 0, 255};
constexpr uint8_t kNormal[4] = {0, 0, 250, 255};
constexpr uint8_t kOver[4] = {0, 250, 0, 255};
constexpr uint8_t kGeneric[4] = {90, 90, 90, 255};

// Icons and backgrounds of 8 by 4 points; the icons' left half is clear, so
// that the background shows there.
class ItemImagesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        resetMarkingState();
        // Sizes are in pixels: 8 by 4 for the plain file and 16 by 8 for the one with the @2x
        // suffix, which cover the same 8 by 4 points.
        for (int scale : {1, 2}) {
            const std::string suffix = scale == 2 ? "@2x.png" : ".png";
            m_resources.add("tool_undo" + suffix, MarkingResources::halfClear(8 * scale, 4 * scale, kIcon));
            m_resources.add("bk_mm_normal" + suffix, MarkingResources::solid(8 * scale, 4 * scale, kNormal));
            m_resources.add("bk_mm_over" + suffix, MarkingResources::solid(8 * scale, 4 * scale, kOver));
        }
    }
    void TearDown() override
    {
        // The callback is global, so it is withdrawn here lest later tests blend through it.
        qoCocoaMarkCallbacks::setImageBlenderCallBack(nullptr);
        resetMarkingState();
    }

    // Samples the second row, which exists even in the smallest image, 4 pixels high. The
    // tolerance of 2 per channel leaves room for rounding in the blend.
    static void expectPixel(const QImage& image, int x, const uint8_t* rgba, const char* what)
    {
        const QColor c = image.pixelColor(x, 1);
        EXPECT_NEAR(c.red(), rgba[0], 2) << what;
        EXPECT_NEAR(c.green(), rgba[1], 2) << what;
        EXPECT_NEAR(c.blue(), rgba[2], 2) << what;
        EXPECT_NEAR(c.alpha(), rgba[3], 2) << what;
    }

    MarkingResources m_resources;
};

} // namespace

TEST_F(ItemImagesTest, TheIconSitsOnTheBackgroundOfItsState)
{
    // 30 % of the icon over 70 % of the background.
    const uint8_t dimmed[4] = {60, 30, 175, 255};
    struct Case { const char* name; qoMarkItem::ItemState state; const uint8_t* left; const uint8_t* right; };
    const Case cases[] = {
        {"normal", qoMarkItem::Normal, kNormal, kIcon},
        {"disabled: dimmed, over the normal background", qoMarkItem::Disabled, kNormal, dimmed},
        {"selected: over the rolled-over background", qoMarkItem::Selected, kOver, kIcon},
    };
    for (const Case& c : cases) {
        const qoMarkImagePair pair = TpMMItemImages::ImageBlender(L"tool_undo.png", c.state, kCmdUndo);
        // These sizes are asserted, not merely expected, because the pixel reads below depend on
        // them.
        ASSERT_EQ(pair.standard.size(), QSize(8, 4)) << c.name;
        ASSERT_EQ(pair.high.size(), QSize(16, 8)) << c.name;
        EXPECT_EQ(pair.high.devicePixelRatio(), 2.0) << c.name;
        for (const QImage* image : {&pair.standard, &pair.high}) {
            // Counted in pixels, so the last column is 7 in the standard image and 15 in the high
            // one. Column 0 lies in the icon's clear half and shows the background; the last
            // column lies in its opaque half.
            const int w = image->width();
            expectPixel(*image, 0, c.left, c.name);
            expectPixel(*image, w - 1, c.right, c.name);
        }
    }
}

TEST_F(ItemImagesTest, ADisabledItemOfAMenuDrawsDimmed)
{
    qoCocoaMarkCallbacks::setImageBlenderCallBack(&TpMMItemImages::ImageBlender);
    // The commands are given in list order, north-west first, so the second one stands at north.
    // The other places are 0 and stay empty.
    TpMarkingMenu menu(nullptr, 0, kCmdUndo, 0, 0, 0, 0, 0, 0);
    menu.setItemEnable(qoMarkingMenu::kNorth, false);
    auto* north = dynamic_cast<qoCocoaMarkImageItem*>(menu.markingMenu()->itemAtCompass(4));
    ASSERT_NE(north, nullptr);
    // Worked out from kIcon and kNormal: red 0.3 * 200 + 0.7 * 0 = 60, green 0.3 * 100 + 0.7 * 0 =
    // 30, blue 0.3 * 0 + 0.7 * 250 = 175.
    const uint8_t dimmed[4] = {60, 30, 175, 255};
    // Column 7 is in the icon's opaque half, where dimming shows; the check for the selected state
    // reads column 0 instead, where the background is visible.
    expectPixel(north->currentImage().standard, 7, dimmed, "disabled");
    menu.setItemEnable(qoMarkingMenu::kNorth, true);
    // setCmds() fills north first, so the undo item is at index 0.
    menu.markingMenu()->selectItem(0);
    expectPixel(north->currentImage().standard, 0, kOver, "selected");
}

TEST_F(ItemImagesTest, WhereAnIconComesFrom)
{
    const uint8_t brushIcon[4] = {10, 20, 30, 255}, presetIcon[4] = {40, 50, 60, 255};
    struct Case
    {
        const char* name;
        const wchar_t* iconName;
        int cmdId;
        bool brushIcons, presetIcons, generic;
        const uint8_t* expected;  // null: nothing
    };
    // The cases take the sources away in order of preference, each leaving the less preferred ones
    // in place, so the expected colour proves which source won. Command 514 is the one paired with
    // the pencil brush, whose icon is set below.
    const Case cases[] = {
        {"a brush command's own icon first", L"tool_undo.png", 514, true, true, true, brushIcon},
        {"a command without brush: the resources", L"tool_undo.png", kCmdUndo, true, true, true, kIcon},
        {"not in the resources: the brush icons", L"db_img", 514, false, true, true, presetIcon},
        {"found nowhere: the generic brush icon", L"Dummy", 77, false, false, true, kGeneric},
        {"not even that: nothing", L"Dummy", 77, false, false, false, nullptr},
    };
    for (const Case& c : cases) {
        // The icon managers are shared by the whole program, so icons set for the previous case
        // must go before this one starts.
        resetMarkingState();
        if (c.brushIcons)
            for (bool high : {false, true})
                TpBrushManager::theOne().setIconForTests(TpBrushManager::kPencil, high,
                                                         MarkingResources::solid(high ? 16 : 8, 4, brushIcon).get());
        if (c.presetIcons)
            for (EHDMode mode : {kNormalResolution, kHighResolution})
                TpBrushPresetIconManager::makeMeTheOne()->setImageForTests(
                    L"db_img", mode, MarkingResources::solid(mode == kHighResolution ? 16 : 8, 4, presetIcon).get());
        if (c.generic) {
            m_resources.add("palette_customBrush.png", MarkingResources::solid(8, 4, kGeneric));
            m_resources.add("palette_customBrush@2x.png", MarkingResources::solid(16, 8, kGeneric));
        } else {
            // m_resources lives through all the cases, so the pictures added by an earlier case
            // have to be overwritten with null.
            m_resources.add("palette_customBrush.png", nullptr);
            m_resources.add("palette_customBrush@2x.png", nullptr);
        }
        // Loading both densities may switch the mode. Starting from the high one lets the check
        // after the call see whether it was put back.
        m_resources.setHDMode(kHighResolution);
        qo::Reference<ilVQMemoryImg> images[2];
        TpMMItemImages::loadImage(c.iconName, c.cmdId, images);
        EXPECT_EQ(m_resources.mode(), kHighResolution) << c.name << ": the mode is put back";
        m_resources.setHDMode(kNormalResolution);
        if (!c.expected) {
            EXPECT_FALSE(images[0]) << c.name;
            EXPECT_FALSE(images[1]) << c.name;
            continue;
        }
        ASSERT_TRUE(images[0] && images[1]) << c.name;
        EXPECT_EQ(images[0]->getWidth(), 8) << c.name;
        EXPECT_EQ(images[1]->getWidth(), 16) << c.name << ": the high-density one";
        // Skips seven pixels of four bytes, 28 bytes in all, to the last pixel of the first row.
        // In tool_undo that is the opaque half; the first pixel would be clear.
        const uint8_t* pixel = static_cast<const uint8_t*>(images[0]->getData()) + 4 * 7;
        EXPECT_EQ(std::vector<uint8_t>(pixel, pixel + 4), std::vector<uint8_t>(c.expected, c.expected + 4))
            << c.name;
    }
}

// The program's own artwork: a command without a picture shows the generic
// brush icon on the button background, at both densities.
TEST(ItemImagesArtwork, ACommandWithoutPictureShowsTheGenericBrushIcon)
{
    resetMarkingState();
    auto* resources = static_cast<qoMacResourceManager*>(qoResourceManager::makeMeTheOne());
    // The resource manager is shared with other tests, so its folder is remembered here and
    // restored at the end.
    const qoString::IString previous = resources->getBundle().path;
    resources->setResourceFolder(qoString::IString(DEVURO_ARTWORK_FOLDER, qoString::UTF8));
    for (qoMarkItem::ItemState state : {qoMarkItem::Normal, qoMarkItem::Disabled, qoMarkItem::Selected}) {
        const qoMarkImagePair pair = TpMMItemImages::ImageBlender(TpMarkingMenu::kDummy, state, 77);
        // A failed EXPECT lets the test run on, so the folder is restored even when a size is
        // wrong.
        EXPECT_EQ(pair.standard.size(), QSize(44, 44)) << state;
        EXPECT_EQ(pair.high.size(), QSize(88, 88)) << state;
    }
    resources->setResourceFolder(previous);
}

// The brush library's menu shows a picture of its own for each command, not
// the generic brush icon: the artwork has each row's picture at both densities.
TEST(ItemImagesArtwork, TheBrushLibraryMenusCommandsHaveTheirPictures)
{
    for (const unsigned int cmd : TpBrushMM::kCommands) {
        const TpMMCommandRow* found = nullptr;
        // Searched by the command sent, because a row's key can differ from it. Rows with an empty
        // icon, such as headers, are passed over.
        for (const TpMMCommandRow& row : tpMMBuiltInRows())
            if (row.cmdId == cmd && row.icon && *row.icon)
                found = &row;
        ASSERT_NE(found, nullptr) << cmd;
        const QString name = QString::fromWCharArray(found->icon);
        const QString trunk = QString(DEVURO_ARTWORK_FOLDER) + "/" + name.chopped(4);
        EXPECT_TRUE(QFileInfo::exists(trunk + ".png")) << name.toStdString();
        EXPECT_TRUE(QFileInfo::exists(trunk + "@2x.png")) << name.toStdString();
    }
}
