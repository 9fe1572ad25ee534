/*
 * Checks the whole library picture: the standard group, the panel below it and the custom group,
 * with their tabs, family bar, arrows, tooltips and colourless swatch. The picture is laid out
 * from the presets and from state kept in the library, so a test changes one of those and then
 * calls reset or refresh before it looks at the layout again. Clicks are played as a pair:
 * SetPressedMenu for the press and ResetTavixButton for the release that carries it out.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MarkerTestSupport.h"
#include "TpBrushIconOverlay.h"
#include "TpBrushSet.h"
#include "TpTavixColorBar.h"
#include "TpTavixColorGroup.h"
#include "TpTavixColorlessBar.h"
#include "TpTavixGroup.h"
#include "TpTavixLibraryImage.h"
#include "TpTavixPreset.h"
#include "TpTavixPresets.h"

namespace {

// The library over the placeholder tables, with a picture for every part.
class LibraryImage : public MarkerFolderTest
{
protected:
    void SetUp() override
    {
        MarkerFolderTest::SetUp();
        // Cell pictures exist in both sizes, so scale 1 and scale 2 each find their own; the
        // arrows below have only the plain size.
        for (const char* name : {"palette_tavix_normal_mask.png", "palette_tavix_color.png",
                                 "palette_tavix_color_rollover.png", "palette_tavix_color_pressed.png"})
            m_resources.setImage(name, solidPicture(32, 32, 0xFF000000u));
        for (const char* name : {"palette_tavix_normal_mask@2x.png", "palette_tavix_color@2x.png",
                                 "palette_tavix_color_rollover@2x.png", "palette_tavix_color_pressed@2x.png"})
            m_resources.setImage(name, solidPicture(64, 64, 0xFF000000u));
        m_resources.setImage("palette_arrowUp.png", solidPicture(15, 10, 0xFF000000u));
        m_resources.setImage("palette_arrowDown.png", solidPicture(15, 10, 0xFF000000u));
        m_resources.setImage("tavix_color_0.png", solidPicture(32, 32, 0xFF000000u));
        // As wide as the library, 146, and its height of 30 is the first term of the total height
        // checked below.
        m_resources.setImage("Tavix_brand.png", solidPicture(146, 30, 0xFF000000u));
        m_presets = std::make_unique<TpTavixPresets>();
        m_library = std::make_unique<FakeLibrary>(*m_presets);
    }
    // The picture is initialised before its first refresh. The fixture owns it, so the returned
    // reference holds until the next build.
    TpTavixLibraryImage& build(int scale = 1)
    {
        m_image = std::make_unique<TpTavixLibraryImage>(*m_library, scale);
        m_image->InitTavixLibrary();
        m_image->refresh();
        return *m_image;
    }
    void pushCustom(int n)
    {
        // Cycles through the nine ids 20002 to 20010, leaving out the colourless 20001. Repeats
        // are kept: 21 pushes give 21 colours.
        for (int i = 0; i < n; ++i)
            m_presets->PushCustomPreset(20002 + i % 9);
    }

    // The order counts: members are destroyed from the last up, so the picture goes before the
    // library and the library before the presets.
    MarkerResources m_resources;
    std::unique_ptr<TpTavixPresets> m_presets;
    std::unique_ptr<FakeLibrary> m_library;
    std::unique_ptr<TpTavixLibraryImage> m_image;
};

} // namespace

TEST_F(LibraryImage, GroupHeightsFollowTheirTabAndTheirColours)
{
    TpTavixLibraryImage& image = build();
    EXPECT_EQ(image.contentWidth(), 146);
    EXPECT_EQ(image.standardGroup()->contentWidth(), 146);
    // Nine rows come to 9 * 32 + 8 * 3 = 312; with 23, 65 and 22 added the group is 422 high, the
    // figure used in the total below.
    EXPECT_EQ(image.standardGroup()->visibleContentHeight(), 9 * 32 + 8 * 3 + 23 + 65 + 22);
    // 16 places in 4 columns are 4 rows: 4 * 32 + 3 * 3 + 23 = 160.
    EXPECT_EQ(image.customGroup()->visibleContentHeight(), 160) << "16 places without colours";
    EXPECT_EQ(image.contentHeight(), 30 + 422 + 80 + 160);

    // Design has 24 places, so its group shrinks to 6 rows. The 21 custom colours need 6 rows as
    // well, the last one holding a single colour.
    m_presets->selectSubGroupByIndex(0, m_presets->GetGroup(qoString::IString(TpTavixPresets::TAB_DESIGN)));
    pushCustom(21);
    image.reset();
    EXPECT_EQ(image.standardGroup()->visibleContentHeight(), 6 * 32 + 5 * 3 + 23 + 65 + 22);
    EXPECT_EQ(image.customGroup()->visibleContentHeight(), 6 * 32 + 5 * 3 + 23);
    EXPECT_EQ(image.customGroup()->cells()->total(), 21);

    *m_library->m_standardGroupCollapsed = true;
    image.reset();
    // Only the title strip is left, without the tabs and bars.
    EXPECT_EQ(image.standardGroup()->visibleContentHeight(), 17);
}

TEST_F(LibraryImage, ACollapsedGroupAnswersOnlyForItsArrow)
{
    *m_library->m_standardGroupCollapsed = true;
    TpTavixLibraryImage& image = build();
    TpTavixColorGroup* group = image.standardGroup();
    // The standard group starts right under the 30 units of the brand picture.
    const int top = image.contentHeight() - 30;
    int hits = 0;
    for (int y = top - 200; y <= top; ++y)
        for (int x = 0; x < 146; x += 3) {
            const int id = image.getHotSpotId(x, y);
            // The sweep goes 200 down, far past the strip of 17, and so also meets the panel that
            // has moved up; pointInGroup keeps its hot spots out of the count.
            if (id > 0 && !group->isArrow(id) && group->pointInGroup(x, y))
                ++hits;
        }
    EXPECT_EQ(hits, 0);
    // 30 below the top is already past the collapsed strip.
    EXPECT_EQ(image.getTabletIndex(10, top - 30), TpTavixLibraryImage::kInfoTablet) << "the panel right below";
}

TEST_F(LibraryImage, AtScaleTwoTheTabsAreHalvesOfTheGroup)
{
    TpTavixLibraryImage& image = build(2);
    TpTavixColorGroup* group = image.standardGroup();
    for (bool design : {false, true}) {
        SCOPED_TRACE(design ? "Design" : "Illustration");
        TpBrushIconOverlay* tab = group->tab(design);
        ASSERT_NE(tab, nullptr);
        // 146 pixels at scale 2 are 73 units, half of the group's 146, so Design starts at x 73.
        EXPECT_EQ(tab->GetImage(TpBrushIconOverlay::kNormal)->getSize().x, 146);
        EXPECT_EQ(tab->m_x, design ? 73 : 0);
        // Tab ids are offset by twice the group number, like the arrow ids; the standard group is
        // number 1, hence + 2.
        const int id = static_cast<int>(design ? TpTavixColorGroup::kDesignTabId + 2 : TpTavixColorGroup::kIllustrationTabId + 2);
        int found = 0;
        for (const qoHotSpot& spot : group->hotRegion().spots())
            if (static_cast<int>(spot.m_id) == id) {
                ++found;
                EXPECT_EQ(spot.m_x, tab->m_x - 3);
                // 73 plus 3 on each side. The spots of the two tabs overlap a little, so the point
                // checked below lies well inside its tab.
                EXPECT_EQ(spot.m_width, 79);
                EXPECT_EQ(spot.m_height, 24);
            }
        EXPECT_EQ(found, 1);
        EXPECT_EQ(image.getHotSpotId(tab->m_x + 30, tab->m_y + 10), id);
    }
}

TEST_F(LibraryImage, TabsAndTheFamilyBarChangeWhatTheGroupShows)
{
    TpTavixLibraryImage& image = build();
    TpTavixColorGroup* group = image.standardGroup();
    const int illustration = static_cast<int>(TpTavixColorGroup::kIllustrationTabId + 2);
    const int design = static_cast<int>(TpTavixColorGroup::kDesignTabId + 2);

    image.SetPressedMenu(1, illustration);
    EXPECT_TRUE(m_library->m_groupTabPressed);
    // Illustration is already the current tab, so its release leaves tab 1 in place.
    image.ResetTavixButton(1, illustration);
    EXPECT_EQ(m_presets->currentTab(), 1) << "the current tab again changes nothing";

    image.SetPressedMenu(1, design);
    EXPECT_TRUE(image.ResetTavixButton(1, design));
    EXPECT_EQ(m_presets->currentTab(), 2);
    image.reset();
    // The number of places follows the tab while the number of colours follows the chosen family:
    // 24 places, of which Cool fills 2.
    EXPECT_EQ(group->getCapacity(), 24);
    EXPECT_EQ(group->cells()->total(), 2) << "Design's first family, Cool";

    // The family bar: three families on 138 units.
    const int bar = static_cast<int>(TpTavixColorBar::kBarId + 2);
    ASSERT_TRUE(image.isColorBarID(bar));
    // The bar starts at x 4 and each family takes 138 / 3 = 46, so 4 + 92 + 1 = 97 falls just
    // inside the third family, index 2.
    m_library->m_colorBarX = 4 + 2 * 46 + 1;
    image.SetPressedMenu(1, bar);
    EXPECT_TRUE(m_library->m_groupColorBarPressed);
    EXPECT_TRUE(image.ResetTavixButton(1, bar));
    image.reset();
    EXPECT_EQ(m_presets->GetGroup(qoString::IString(TpTavixPresets::TAB_DESIGN))->getSelectIndex(), 2);
    // The family index is expected to be the same in both tabs, not just in the one shown.
    EXPECT_EQ(m_presets->GetGroup(qoString::IString(TpTavixPresets::TAB_ILLUSTRATION))->getSelectIndex(), 2);
    EXPECT_EQ(group->cells()->total(), 3) << "Pale";
}

TEST_F(LibraryImage, ArrowsCollapseAndRecordIt)
{
    TpTavixLibraryImage& image = build();
    // The up arrow of tablet 3: two ids per tablet, with the up arrow one above the down arrow.
    const int up = static_cast<int>(TpBrushTablet::kArrowDownId + 1 + 2 * 3);
    ASSERT_NE(image.getHotSpot(up), nullptr);
    image.SetPressedMenu(3, up);
    EXPECT_TRUE(image.ResetTavixButton(3, up));
    // The release only sets the flag in the library; the layout follows at the reset.
    EXPECT_TRUE(*m_library->m_customGroupCollapsed);
    image.reset();
    EXPECT_EQ(image.customGroup()->visibleContentHeight(), 17);
}

TEST_F(LibraryImage, TooltipsNameTheNumberAndTheColour)
{
    // The custom colour is a copy of 20002, whose number and name the last check expects. It has
    // to be there before build, which gathers the tooltips.
    pushCustom(1);
    build();
    std::vector<std::string> texts;
    for (const Tip& tip : m_library->tips.tips)
        texts.push_back(tip.text);
    auto has = [&](const std::string& text) { return std::find(texts.begin(), texts.end(), text) != texts.end(); };
    EXPECT_TRUE(has("B01\nFrost Blue")) << "a standard colour";
    EXPECT_TRUE(has("Illustration color set"));
    EXPECT_TRUE(has("Hide Color Set"));
    const TpTavixPreset* copy = m_presets->GetGroup(qoString::IString(L"Custom"))->GetPresetByIndex(0);
    // The copy has a command id of its own, yet its display name comes from the colour it was made
    // from.
    EXPECT_EQ(m_image->customGroup()->presetDisplayName(static_cast<int>(copy->GetCommandID())).asUTF8(),
              std::string("B01\nFrost Blue")) << "a custom colour: its base colour";
}

TEST_F(LibraryImage, TheColourlessSwatchIsDisabledWhileColourlessBlendingIsNotAvailable)
{
    TpTavixLibraryImage& image = build();
    TpTavixColorlessBar* bar = image.standardGroup()->getColorlessBar();
    ASSERT_NE(bar, nullptr);
    // No brush has been attached yet, so the swatch is disabled and has no hot spot, neither by
    // position nor by id.
    EXPECT_EQ(bar->overlay()->GetState(), TpBrushIconOverlay::kDisabled);
    const TpBrushIconOverlay* swatch = bar->overlay();
    EXPECT_EQ(image.getHotSpotId(swatch->m_x + 5, swatch->m_y + 5), -1);
    EXPECT_EQ(image.getHotSpot(20001), nullptr);

    MarkerBrush brush;
    m_library->setColorlessBrush(&brush);
    m_library->enableColorlessMode(true, false);
    // The state changes at once; the hot spot is looked for only after the refresh.
    EXPECT_EQ(bar->overlay()->GetState(), TpBrushIconOverlay::kNormal);
    image.refresh();
    EXPECT_EQ(image.getHotSpotId(swatch->m_x + 5, swatch->m_y + 5), 20001);
    // The brush is a local and the library outlives it, so it is detached before the test returns.
    m_library->setColorlessBrush(nullptr);
}
