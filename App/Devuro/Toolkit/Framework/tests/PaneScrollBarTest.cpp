/*
 * Builds a scroll bar inside a pane and checks which images its parts name, which of them are
 * tiled and which density is loaded at each scale. Most checks need no drawing: they read the item
 * reps once the bar has been updated. The scale test alone runs an update pass into an image and
 * looks at a pixel. All bars of a test share the fixture's pane, so tests that build several empty
 * its layout after each one.
 */
#include <gtest/gtest.h>

#include <string>

#include "PaneFrameworkTestSupport.h"
#include "TpPane.h"
#include "TpPaneGenericItemRep.h"
#include "TpPaneScrollBar.h"
#include "qoUIImageUtil.h"
#include "qoUIWindowRootLayout.h"

namespace {

using qoUI::Rectangle;
using qoUI::WindowLayoutItem;
using State = qoUI::WindowLayoutItemRep;

qoString::IString wide(const char* text)
{
    return qoString::IString(text, qoString::UTF8);
}

// Reads the image name for the normal state whatever state the rep is in. A part without such a
// rep answers "(no rep)", so that a missing rep cannot pass for a rep that names no image.
std::string normalImageOf(WindowLayoutItem* part)
{
    auto* rep = TpPaneGenericItemRep::asMe(part->itemRep());
    return rep ? rep->imageName(State::kNormal).asUTF8(nullptr) : "(no rep)";
}

// Answers false for a part without a rep as well as for an untiled one, so a false result says
// something about tiling only when the rep is known to exist.
bool tiled(WindowLayoutItem* part)
{
    auto* rep = qoUI::GenericLayoutItemRep::asGenericLayoutItemRep(part->itemRep());
    return rep && rep->isTiledImage();
}

class PaneScrollBarTest : public PaneFixture
{
protected:
    // A bar of 200 over content of 400 in a pane, its parts made.
    qo::Reference<TpPaneScrollBar> bar(qoUI::WindowLayout::EPlacementKind kind, const char* background[4])
    {
        qo::Reference<TpPaneScrollBar> b(new TpPaneScrollBar(pane.get(), "bar", kind));
        // A null array skips the call entirely, which is how tests ask for a bar whose background
        // names were never set.
        if (background)
            b->setBackgroundImages(wide(background[0]), wide(background[1]), wide(background[2]),
                                   wide(background[3]));
        b->setShowArrow(true);
        b->setSize(200);
        // Twice the bar's size, so that the content does not fit and there is something to scroll.
        b->setContentSize(400);
        b->setPos(0, 0);
        pane->rootLayout()->addItem(b.get());
        // Comes after the arrows, sizes, images and layout are in place, because the tests read
        // the bar's parts as soon as this helper returns.
        b->update();
        return b;
    }

    qo::Reference<TpPane> pane{new TpPane()};
};

TEST_F(PaneScrollBarTest, EachPartGetsItsImagesByOrientation)
{
    const struct {
        const char* name;
        qoUI::WindowLayout::EPlacementKind kind;
        // The begin, middle and finish images belong to the slider: top to bottom in a vertical
        // bar, left to right in a horizontal one.
        const char *home, *end, *begin, *middle, *finish;
    } cases[] = {
        {"vertical", qoUI::WindowLayout::kVertical, "scrollbar_up.png", "scrollbar_down.png", "scrollbar_vdrg_top.png",
         "scrollbar_vdrg_mid.png", "scrollbar_vdrg_btm.png"},
        {"horizontal", qoUI::WindowLayout::kHorizontal, "scrollbar_left.png", "scrollbar_right.png",
         "scrollbar_hdrg_left.png", "scrollbar_hdrg_mid.png", "scrollbar_hdrg_right.png"},
    };
    for (const auto& c : cases) {
        qo::Reference<TpPaneScrollBar> b = bar(c.kind, nullptr);
        EXPECT_EQ(normalImageOf(b->homeArrow()), c.home) << c.name;
        EXPECT_EQ(normalImageOf(b->endArrow()), c.end) << c.name;
        EXPECT_EQ(normalImageOf(b->sliderBegin()), c.begin) << c.name;
        EXPECT_EQ(normalImageOf(b->sliderMiddle()), c.middle) << c.name;
        EXPECT_EQ(normalImageOf(b->sliderEnd()), c.finish) << c.name;
        EXPECT_EQ(normalImageOf(b->sliderContainer()), "") << c.name << ": the track has none";
        EXPECT_TRUE(tiled(b->sliderMiddle())) << c.name;
        // The image name checked above has already shown that this part has a rep, so false here
        // really means untiled.
        EXPECT_FALSE(tiled(b->sliderBegin())) << c.name;
        EXPECT_EQ(std::string(b->homeArrow()->itemRep()->name().asChar()), "ScrollBar.homeRep") << c.name;
        // The next case adds its bar to the same layout, so this one is taken out first.
        pane->rootLayout()->removeAllItems();
    }
}

TEST_F(PaneScrollBarTest, OnlyAVerticalBarGivenAllFourBackgroundNamesHasABackground)
{
    const char* four[4] = {"back.png", "back_over.png", "back_pressed.png", "back_disabled.png"};
    const char* three[4] = {"back.png", "back_over.png", "back_pressed.png", ""};
    const struct {
        const char* name;
        qoUI::WindowLayout::EPlacementKind kind;
        const char** names;
        const char* background;
    } cases[] = {
        {"vertical, four names", qoUI::WindowLayout::kVertical, four, "back.png"},
        {"vertical, three names", qoUI::WindowLayout::kVertical, three, ""},
        {"horizontal, four names", qoUI::WindowLayout::kHorizontal, four, "(no rep)"},
    };
    for (const auto& c : cases) {
        qo::Reference<TpPaneScrollBar> b = bar(c.kind, c.names);
        EXPECT_EQ(normalImageOf(b.get()), c.background) << c.name;
        // The horizontal bar is left out because it has no rep to ask. The vertical bar's rep is
        // tiled in both of its cases, even where it names no image.
        if (c.kind == qoUI::WindowLayout::kVertical) {
            EXPECT_TRUE(tiled(b.get())) << c.name;
        }
        pane->rootLayout()->removeAllItems();
    }
}

TEST_F(PaneScrollBarTest, CallingInitRepsAgainKeepsTheRepsAndTheirTiling)
{
    qo::Reference<TpPaneScrollBar> b = bar(qoUI::WindowLayout::kVertical, nullptr);
    qoUI::WindowLayoutItemRep* middle = b->sliderMiddle()->itemRep();
    // Leaves the rep in a state other than normal before the second call, so that the call meets a
    // rep in use and not one fresh from its creation.
    b->sliderMiddle()->itemRep()->setState(State::kOver);
    b->initReps();
    // Compares pointers: a rep that had been replaced by an equal one would fail here, although
    // its image and tiling matched.
    EXPECT_EQ(b->sliderMiddle()->itemRep(), middle);
    EXPECT_TRUE(tiled(b->sliderMiddle()));
    EXPECT_EQ(normalImageOf(b->sliderMiddle()), "scrollbar_vdrg_mid.png");
}

TEST_F(PaneScrollBarTest, AtScale2TheBarLoadsTheHighDensityImages)
{
    // The two files differ in size, 14 and 28, so the width of the loaded image tells which of
    // them was taken.
    resources.add("scrollbar_up.png", patternImage(14, 14, 1));
    resources.add("scrollbar_up@2x.png", patternImage(28, 28, 2));
    qo::Reference<TpPaneScrollBar> b = bar(qoUI::WindowLayout::kVertical, nullptr);
    pane->rootLayout()->setSize(16, 200);
    for (int scale : {1, 2}) {
        pane->setScaleFactor(float(scale));
        // One bar serves both scales. Its arrow is reset before each pass so that the image
        // checked below is one obtained at the current scale.
        b->homeArrow()->itemRep()->reset();
        // The layout of 16 x 200 in device pixels, which is 32 x 400 at scale 2.
        qo::Reference<qoUI::Image> image = qoUIImageUtil::create(16 * scale, 200 * scale);
        // Sets a known mode before the pass. At scale 2 the pass must still find the 28 pixel
        // image and leave this mode as it was, which the last check of the loop confirms.
        resources.setHDMode(kNormalResolution);
        runUpdatePass(*pane, image.get(), {});
        ASSERT_NE(b->homeArrow()->itemRep()->currentImage(), nullptr);
        EXPECT_EQ(b->homeArrow()->itemRep()->currentImage()->width(), 14 * scale);
        // The home arrow stands at (1, 17).
        EXPECT_EQ(pixelAt(image.get(), 1 * scale, 17 * scale), cornerColour(scale)) << scale;
        EXPECT_EQ(resources.mode(), kNormalResolution) << "restored";
    }
}

} // namespace
