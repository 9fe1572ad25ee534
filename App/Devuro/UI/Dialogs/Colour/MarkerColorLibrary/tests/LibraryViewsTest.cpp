/*
 * Draws the current-colour panel, the brand picture and the colourless bar into memory pictures,
 * then checks single pixels and asks which id answers at a point. Their artwork comes from a
 * MarkerResources standing in for the process-wide resource manager, so one exists before a view
 * is built. Rows count upwards and a view is placed by its top edge: the panel at 200, 80 high,
 * covers rows 120 to 199. After a change of selection the panel has to be rendered and its hot
 * spots reset again, which draw() does together.
 */
#include <memory>

#include <gtest/gtest.h>

#include "ImageBlender.h"
#include "MarkerTestSupport.h"
#include "TpBrushIconOverlay.h"
#include "TpColor.h"
#include "TpCurrentColorInfoView.h"
#include "TpTavixBrandView.h"
#include "TpTavixColorBar.h"
#include "TpTavixColorlessBar.h"
#include "TpTavixGroup.h"
#include "TpTavixPreset.h"
#include "TpTavixPresets.h"

namespace {

// The three low bytes are equal, so comparisons do not depend on the order of the colour channels.
constexpr uint32_t kOpaque = 0xFF808080u;

// The current-colour panel of a library 146 wide at (0, 200), 80 high, with
// pictures of every part it draws.
class CurrentColourPanel : public MarkerFolderTest
{
protected:
    void SetUp() override
    {
        MarkerFolderTest::SetUp();
        m_resources.setImage("Tavix_mask_large.png", solidPicture(46, 46, 0xFF000000u));
        m_resources.setImage("Current_color_preview.png", solidPicture(46, 46, 0));
        m_resources.setImage("preview_arrow.png", solidPicture(8, 6, kOpaque));
        m_presets = std::make_unique<TpTavixPresets>();
        m_library = std::make_unique<FakeLibrary>(*m_presets);
        m_panel = std::make_unique<TpCurrentColorInfoView>(2, 0, 200, 146, 80, *m_library);
        m_panel->init();
    }
    // The target is not cleared between calls, so a second draw in one test lands on top of the
    // first.
    void draw()
    {
        qo::Reference<ImageBlender> blender(new ImageBlender(m_target.get()));
        blender->SetBlendFunc(ImageBlender::kOver);
        m_panel->render(0, 200, blender.get(), m_target.get());
        m_panel->setPosition(0, 200);
        m_panel->resetHotSpots(m_library.get());
    }

    MarkerResources m_resources;
    std::unique_ptr<TpTavixPresets> m_presets;
    std::unique_ptr<FakeLibrary> m_library;
    std::unique_ptr<TpCurrentColorInfoView> m_panel;
    qo::Reference<ilVQMemoryImg> m_target = solidPicture(146, 220, 0);
};

} // namespace

TEST_F(CurrentColourPanel, WithoutASelectionNothingAnswersAndTheLineIsDrawn)
{
    draw();
    EXPECT_EQ(m_panel->getHotSpotId(20, 180), -1);
    EXPECT_EQ(m_panel->getComplemantaryColorBar(), nullptr);
    EXPECT_EQ(pixelAt(m_target.get(), 3, 120),
              TpColor::GetPackedForBlender(PaintColor(140 / 255.0f, 140 / 255.0f, 140 / 255.0f, 1)));
}

TEST_F(CurrentColourPanel, TheSelectedColourShowsItsSwatchAndItsComplementaryColours)
{
    struct Case { const char* name; unsigned int id; int segments; };
    const Case cases[] = {{"Sky Blue has none", 20003, 0}, {"Frost Blue has five", 20002, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_presets->selectPreset(m_presets->GetPreset(c.id, true));
        draw();
        EXPECT_EQ(m_panel->previewedColorId(), static_cast<int>(c.id));
        EXPECT_EQ(m_panel->getHotSpotId(20, 180), static_cast<int>(c.id)) << "the large swatch";
        EXPECT_EQ(m_panel->getComplemantaryColorBar() != nullptr, c.segments > 0);
        // The large swatch's colour, laid behind an empty base through an opaque mask.
        EXPECT_EQ(pixelAt(m_target.get(), 20, 180), TpColor::GetPacked(m_presets->GetPreset(c.id, true)->GetColor()));
    }
    // The loop ended on Frost Blue, so the panel still holds its bar; with the two cases swapped
    // there would be none here.
    TpTavixColorBar* bar = m_panel->getComplemantaryColorBar();
    ASSERT_NE(bar, nullptr);
    const int barId = static_cast<int>(TpTavixColorBar::kBarId + 2 * 2);
    EXPECT_EQ(m_panel->getHotSpot(barId), bar->overlay());

    // A press on the third segment takes Y01; its release selects it.
    m_library->m_complementaryBarX = 4 + 2 * 28 + 1;
    // The press is at 61, one unit inside the third segment: 4 of margin and two segments of 28
    // end at 60.
    EXPECT_TRUE(m_panel->isNeedUpdateAfterClick(barId));
    const TpTavixPreset* lemon =
        m_presets->GetGroup(qoString::IString(TpTavixPresets::TAB_ILLUSTRATION))->GetPreset(qoString::IString(L"Y01"));
    EXPECT_EQ(m_library->m_complementaryColorId, static_cast<int>(lemon->GetCommandID()));
    // The argument is the bar's id, not a colour's; which colour was meant comes from what the
    // press left in the library.
    m_panel->updateTabletData(barId);
    EXPECT_EQ(m_presets->currentPreset(), lemon);
}

TEST_F(CurrentColourPanel, InColourlessModeNothingAnswers)
{
    MarkerBrush brush;
    m_library->setColorlessBrush(&brush);
    m_library->show();
    // A colour is selected before the colourless preset 20001, so the panel is not silent merely
    // because nothing was ever chosen.
    m_library->setSelected(20002, 1);
    m_library->setSelected(20001, 1);
    ASSERT_TRUE(m_library->isColorlessModeActive());
    draw();
    EXPECT_EQ(m_panel->getHotSpotId(20, 180), -1);
    // The brush is local while the library lives on in the fixture, so its pointer is withdrawn
    // before the brush goes.
    m_library->setColorlessBrush(nullptr);
}

TEST(BrandView, ThePictureSitsUnderTheTopAndAMissingOneDrawsNothing)
{
    MarkerResources resources;
    qo::Reference<ilVQMemoryImg> target = solidPicture(146, 40, 0);
    qo::Reference<ImageBlender> blender(new ImageBlender(target.get()));
    // No picture is registered yet, so loadImage returns an empty reference. The second view is
    // built after setImage, which keeps the test independent of when a view asks for its picture.
    TpTavixBrandView missing(0, 0, 40, 146, 30, qoString::IString(L"Tavix_brand.png"));
    missing.render(0, 40, blender.get(), target.get());
    EXPECT_EQ(pixelAt(target.get(), 3, 10), 0u) << "not even its line";

    resources.setImage("Tavix_brand.png", solidPicture(146, 30, kOpaque));
    TpTavixBrandView brand(0, 0, 40, 146, 30, qoString::IString(L"Tavix_brand.png"));
    EXPECT_EQ(brand.contentHeight(), 30);
    EXPECT_FALSE(brand.allowEdit());
    brand.render(0, 40, blender.get(), target.get());
    // Of the view's rows 10 to 39, the top one shows the picture and the lowest its line; row 9 is
    // already outside.
    EXPECT_EQ(pixelAt(target.get(), 3, 39), kOpaque);
    EXPECT_EQ(pixelAt(target.get(), 3, 10),
              TpColor::GetPackedForBlender(PaintColor(110 / 255.0f, 110 / 255.0f, 110 / 255.0f, 1)));
    EXPECT_EQ(pixelAt(target.get(), 3, 9), 0u);
}

TEST(ColourlessBar, ItsSwatchIsTheColourlessPresetsHotSpot)
{
    MarkerResources resources;
    resources.setImage("tavix_color_0.png", solidPicture(32, 32, kOpaque));
    TpBrushTablet group(1, 0, 300, 32, 32, 4, 4, 0, TpBrushTablet::kArrowCentred);
    TpTavixColorlessBar bar(40, 40, &group, 20001, 1);
    bar.setPosition(0, 200);
    bar.resetHotSpots(nullptr);
    // The bar puts its swatch among the hot spots of the tablet it was built with, so the tablet
    // is asked, not the bar.
    EXPECT_EQ(group.getHotSpotId(4, 205), 20001);
    EXPECT_EQ(group.getHotSpotId(3 + 34, 205), -1);
    EXPECT_TRUE(bar.isColorlessBlenderSelected(20001));
    EXPECT_FALSE(bar.isColorlessBlenderSelected(20002));
}
