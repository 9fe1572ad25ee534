/*
 * Checks which pixels the different reps show for a state, a size and a density. Images are
 * registered under names in the fixture's resources; a rep is then updated, directly or by a pass
 * over a whole pane, and its current image is compared with the source pixels. Expected values are
 * worked out by small helpers that repeat the painter's arithmetic on premultiplied colours. Load
 * counts tell whether an image was kept or built again, so they are cleared before the part that
 * matters. Image pointers belong to the rep and are fetched anew after an update that may rebuild
 * it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "PaneFrameworkTestSupport.h"
#include "TpPane.h"
#include "TpPaneGenericItemRep.h"
#include "TpPaneItemBlendingRep.h"
#include "TpPaneItemColorRep.h"
#include "TpPaneNineSliceRep.h"
#include "TpPaneResources.h"
#include "TpPanImageItem.h"
#include "TpPanImageItemRep.h"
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

// A channel times an opacity byte, as the painter scales it.
int scaled(int channel, int opacity)
{
    // Adding 127 before the division rounds to the nearest whole number: 200 at 95 is 19000 / 255
    // = 74.5, which gives 75, where plain division would give 74.
    return (channel * opacity + 127) / 255;
}

// Premultiplied "over".
Rgba over(Rgba top, Rgba bottom)
{
    // The top colour is added unscaled because it already contains its alpha. With {40, 80, 120,
    // 160} over {0, 0, 200, 255} the bottom is scaled by 95, giving {40, 80, 195, 255}. The sum
    // fits a byte as long as no channel exceeds its pixel's alpha.
    auto mix = [&](int t, int b) { return uint8_t(t + scaled(b, 255 - top.a)); };
    return Rgba{mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b), mix(top.a, bottom.a)};
}

// Allows a difference of 1 in each channel, so that rounding in a different order does not count
// as a mismatch.
void expectNear(Rgba actual, Rgba expected, const std::string& what)
{
    EXPECT_NEAR(actual.r, expected.r, 1) << what << ": " << actual << " for " << expected;
    EXPECT_NEAR(actual.g, expected.g, 1) << what << ": " << actual << " for " << expected;
    EXPECT_NEAR(actual.b, expected.b, 1) << what << ": " << actual << " for " << expected;
    EXPECT_NEAR(actual.a, expected.a, 1) << what << ": " << actual << " for " << expected;
}

class PaneRepsTest : public PaneFixture
{
protected:
    PaneRepsTest()
    {
        // An icon with translucent pixels, and its backgrounds.
        resources.add("icon.png", makeImage(6, 6, [](int x, int y) {
            // Alternates by the parity of x + y, so (0, 0) is opaque and (1, 0) translucent. Both
            // kinds are needed: a background shows only through the translucent ones.
            return (x + y) % 2 ? Rgba{40, 80, 120, 160} : Rgba{200, 100, 50, 255};
        }));
        resources.add("over.png", solidImage(6, 6, Rgba{0, 0, 200, 255}));
        resources.add("normal.png", patternImage(6, 6, 1));
    }

    // The rep's current image after an update of an item of that size.
    static ilVQMemoryImg* showing(qoUI::WindowLayoutItemRep* rep, State::EState state, int w = 6, int h = 6)
    {
        // The item lives only for this call, while the image returned belongs to the rep. The
        // caller must hold a reference to the rep for as long as it reads the pixels.
        qo::Reference<WindowLayoutItem> item(new WindowLayoutItem("item"));
        item->setSize(w, h);
        item->setItemRep(rep);
        // The state is set before the update, which picks the image to build by it.
        rep->setState(state);
        rep->update(item.get());
        qoUI::Image* image = rep->currentImage();
        return image ? image->memImg() : nullptr;
    }
};

TEST_F(PaneRepsTest, EachRepShowsItsStatesImage)
{
    qo::Reference<ilVQMemoryImg> icon = resources.loadImage(wide("icon.png"), true);
    qo::Reference<ilVQMemoryImg> normal = resources.loadImage(wide("normal.png"), true);
    qo::Reference<ilVQMemoryImg> overBackground = resources.loadImage(wide("over.png"), true);
    const struct {
        const char* name;
        // Makes a fresh rep for each case, so no image or state is carried over. The loop takes
        // the bare pointer into a reference at once.
        std::function<qoUI::WindowLayoutItemRep*()> make;
        State::EState state;
        // The pixel expected at (x, y), or null for no image at all.
        std::function<Rgba(int x, int y)> expected;
    } cases[] = {
        {"generic with only a normal name, disabled",
         [] { return new TpPaneGenericItemRep("g", wide("normal.png"), {}, {}, {}); }, State::kDisabled,
         [&](int x, int y) {
             // A rep without a disabled image shows its normal one at opacity 128, about half.
             // Alpha is scaled with the colours because the pixels are premultiplied: 200 becomes
             // 100 and 255 becomes 128.
             const Rgba p = pixelAt(normal.get(), x, y);
             return Rgba{uint8_t(scaled(p.r, 128)), uint8_t(scaled(p.g, 128)), uint8_t(scaled(p.b, 128)),
                         uint8_t(scaled(p.a, 128))};
         }},
        {"generic with only a normal name, over",
         [] { return new TpPaneGenericItemRep("g", wide("normal.png"), {}, {}, {}); }, State::kOver,
         [&](int x, int y) { return pixelAt(normal.get(), x, y); }},
        {"generic without names, normal", [] { return new TpPaneGenericItemRep("g"); }, State::kNormal, nullptr},
        {"generic without names, disabled", [] { return new TpPaneGenericItemRep("g"); }, State::kDisabled, nullptr},
        {"generic naming a missing image", [] { return new TpPaneGenericItemRep("g", wide("none.png"), {}, {}, {}); },
         State::kNormal, nullptr},
        {"blending, normal", [] { return new TpPaneItemBlendingRep("b", wide("icon.png"), wide("over.png"), {}); },
         State::kNormal, [&](int x, int y) { return pixelAt(icon.get(), x, y); }},
        {"blending, disabled", [] { return new TpPaneItemBlendingRep("b", wide("icon.png"), wide("over.png"), {}); },
         State::kDisabled,
         [&](int x, int y) {
             // The blending rep dims further than the generic one, to 77 of 255 or about 0.3, so a
             // channel of 200 becomes 60.
             const Rgba p = pixelAt(icon.get(), x, y);
             return Rgba{uint8_t(scaled(p.r, 77)), uint8_t(scaled(p.g, 77)), uint8_t(scaled(p.b, 77)),
                         uint8_t(scaled(p.a, 77))};
         }},
        {"blending, over", [] { return new TpPaneItemBlendingRep("b", wide("icon.png"), wide("over.png"), {}); },
         State::kOver,
         [&](int x, int y) { return over(pixelAt(icon.get(), x, y), pixelAt(overBackground.get(), x, y)); }},
        {"blending, pressed without a background: the icon",
         [] { return new TpPaneItemBlendingRep("b", wide("icon.png"), wide("over.png"), {}); }, State::kPressed,
         [&](int x, int y) { return pixelAt(icon.get(), x, y); }},
        {"image item rep, over without an over image",
         [] {
             // The image names go in through setImages rather than the constructor, so this rep
             // needs a longer lambda.
             auto* rep = new TpPanImageItemRep("i");
             rep->setImages(wide("normal.png"), {}, {}, {});
             return rep;
         },
         State::kOver, [&](int x, int y) { return pixelAt(normal.get(), x, y); }},
    };
    for (const auto& c : cases) {
        qo::Reference<qoUI::WindowLayoutItemRep> rep(c.make());
        ilVQMemoryImg* shown = showing(rep.get(), c.state);
        // A nullptr in the table makes an empty std::function, which tests false and stands for a
        // rep that must show no image.
        if (!c.expected) {
            EXPECT_EQ(shown, nullptr) << c.name;
            continue;
        }
        ASSERT_NE(shown, nullptr) << c.name;
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x)
                expectNear(pixelAt(shown, x, y), c.expected(x, y), std::string(c.name) + " at " +
                                                                       std::to_string(x) + ", " + std::to_string(y));
    }
}

TEST_F(PaneRepsTest, ANineSliceRepIsRebuiltOnlyWhenItsSizeInPixelsChanges)
{
    resources.add("frame.png", patternImage(20, 30, 2));
    resources.add("frame@2x.png", patternImage(40, 60, 3));
    qo::Reference<ilVQMemoryImg> source = resources.loadImage(wide("frame@2x.png"), true);
    // Forgets the load made for the comparison above, so that the counts below come from the rep
    // alone.
    resources.clearLoads();
    qo::Reference<TpPaneNineSliceRep> rep(new TpPaneNineSliceRep("n", wide("frame.png"), {}, {}, {}));
    // The slices are in points. At density 2 the 4 at either side become 8 pixels, the top 5
    // become 10 and the bottom 3 become 6.
    const unsigned xs[2] = {4, 4}, ys[2] = {5, 3}; // top 5, bottom 3 points
    rep->setSliceParam(xs, ys);
    qo::Reference<WindowLayoutItem> item(new WindowLayoutItem("item"));
    item->setSize(100, 20);
    item->setItemRep(rep.get());

    // Stays in force to the end of the case, so each update below measures in pixels of this
    // density: 100 points give 200.
    TpHDModeScope density(2);
    rep->update(item.get());
    EXPECT_EQ(rep->currentImage()->width(), 200);
    EXPECT_EQ(resources.loads("frame.png"), 1);
    // Neither the size nor the density changed, so this update must not ask for the image again.
    rep->update(item.get());
    EXPECT_EQ(resources.loads("frame.png"), 1) << "same size: kept";

    item->setSize(120, 20);
    rep->update(item.get());
    // Fetched after the update, since the change from 200 to 240 pixels makes the rep replace its
    // image.
    ilVQMemoryImg* shown = rep->currentImage()->memImg();
    ASSERT_EQ(rep->currentImage()->width(), 240);
    EXPECT_EQ(rep->currentImage()->height(), 40);
    EXPECT_EQ(resources.loads("frame.png"), 2) << "rebuilt once";
    // The corners keep their pixels: 8 wide, 6 high at the bottom and 10 at the top.
    for (int y : {0, 5})
        for (int x : {0, 7})
            EXPECT_EQ(pixelAt(shown, x, y), pixelAt(source.get(), x, y)) << "bottom left " << x << ", " << y;
    // The top right corner starts at x 232 and y 30 in the 240 x 40 image, and at 32 and 50 in the
    // 40 x 60 source. This explains the offsets: 232 - 200 = 32 and 30 + 20 = 50.
    for (int y : {30, 39})
        for (int x : {232, 239})
            EXPECT_EQ(pixelAt(shown, x, y), pixelAt(source.get(), x - 200, y + 20)) << "top right " << x << ", " << y;

    rep->setState(State::kOver);
    rep->update(item.get());
    EXPECT_EQ(resources.loads("frame.png"), 2) << "an over state without a name shows the normal image";
}

TEST_F(PaneRepsTest, ColourRepsTakeEachChannelTimes255Rounded)
{
    // 0.5 times 255 is 127.5 and gives 128, and 0.25 gives 63.75 and so 64; cutting the fraction
    // off would give 127 and 63.
    const struct {
        float channel;
        int byte;
    } cases[] = {{1.0f, 255}, {0.5f, 128}, {0.0f, 0}, {0.25f, 64}};
    for (const auto& c : cases) {
        qo::Reference<TpPaneItemColorRep> rep(new TpPaneItemColorRep("c"));
        const PaintColor colour(c.channel, c.channel, c.channel, 1.0f);
        rep->setColors(colour, colour, colour, colour);
        // The item is given no size, as a colour rep has to deliver its colour without one.
        qo::Reference<WindowLayoutItem> item(new WindowLayoutItem("item"));
        rep->update(item.get());
        int values[4] = {};
        ASSERT_NE(rep->currentColor(), nullptr);
        rep->currentColor()->values().toInts(values, 1.0);
        EXPECT_EQ(values[0], c.byte) << c.channel;
        EXPECT_EQ(values[3], 255);
    }
}

// Resources that are missing, or images of no pixels, draw nothing and are
// never sliced or tiled.
TEST_F(PaneRepsTest, MissingAndEmptyImagesDrawNothing)
{
    resources.add("empty.png", solidImage(0, 0, Rgba{}));
    resources.add("thin.png", solidImage(0, 5, Rgba{}));
    qo::Reference<TpPane> pane(new TpPane());
    pane->rootLayout()->setSize(60, 20);
    const unsigned slices[2] = {2, 2};
    for (const char* name : {"empty.png", "thin.png", "missing.png"}) {
        // Held by bare pointers here. Each rep is kept alive by the item it is set on, and that
        // item by the root layout, once the local reference to it is gone.
        auto* nine = new TpPaneNineSliceRep("nine", wide(name), {}, {}, {});
        nine->setSliceParam(slices, slices);
        auto* tiled = new TpPaneGenericItemRep("tiled", wide(name), {}, {}, {});
        tiled->setImageDrawKind(qoUI::GenericLayoutItemRep::kTiled);
        qoUI::WindowLayoutItemRep* reps[] = {nine, tiled, new TpPaneGenericItemRep("plain", wide(name), {}, {}, {}),
                                             new TpPaneItemBlendingRep("blend", wide(name), wide(name), {})};
        for (int i = 0; i < 4; ++i) {
            qo::Reference<WindowLayoutItem> item(new WindowLayoutItem("item"));
            // Places the four items side by side, 15 apart and 12 wide, so the last ends at 57
            // within the 60 of the target.
            item->setFrame(Rectangle(i * 15, 0, 12, 12));
            item->setItemRep(reps[i]);
            pane->rootLayout()->addItem(item.get());
            // The blending rep is put in the over state so that it has to combine two unusable
            // images. The others go through the disabled state, which has to dim an image that is
            // not there.
            reps[i]->setState(i == 3 ? State::kOver : State::kDisabled);
        }
        qo::Reference<qoUI::Image> target = qoUIImageUtil::create(60, 20);
        runUpdatePass(*pane, target.get(), {});
        // An ink box of no width means that the pass left the target blank.
        EXPECT_EQ(inkBox(target->memImg()).width(), 0) << name;
        for (qoUI::WindowLayoutItemRep* rep : reps)
            EXPECT_EQ(rep->currentImage(), nullptr) << name << " " << rep->name().asChar();
        // Must come after the checks above, because removing the items gives up the references
        // that keep the reps alive. It also leaves the pane empty for the next name.
        pane->rootLayout()->removeAllItems();
    }
}

TEST_F(PaneRepsTest, AGenericRepIsBroughtUpToDateWithoutAnItemForDrawingElsewhere)
{
    qo::Reference<TpPaneGenericItemRep> rep(new TpPaneGenericItemRep("g", wide("normal.png"), {}, {}, {}));
    rep->setState(State::kDisabled);
    // Does the work of an update without being given an item, so the current image can be read
    // straight afterwards.
    rep->resetDirty();
    EXPECT_FALSE(rep->isDirty());
    ASSERT_NE(rep->currentImage(), nullptr);
    // The image for the current state is the very object being shown, not a copy of it.
    EXPECT_EQ(rep->memImage(State::kDisabled).get(), rep->currentImage()->memImg());
    // Here a missing image is reported as null, although showing the over state falls back to the
    // normal image. A caller drawing elsewhere has to handle that itself.
    EXPECT_EQ(rep->memImage(State::kOver), nullptr) << "no over image of its own";
    EXPECT_NE(rep->memImage(State::kNormal), nullptr);
}

// After a scale change every rep of the pane loads its images again, in the
// new density: the "@2x" images have corner colours of their own.
TEST_F(PaneRepsTest, AfterAScaleChangeEveryRepReloadsItsImagesAtTheNewDensity)
{
    for (const char* name : {"g", "n", "b", "i"}) {
        // The last argument sets the corner colours apart, so a single corner pixel tells which of
        // the two files was loaded.
        resources.add(std::string(name) + ".png", patternImage(12, 12, 1));
        resources.add(std::string(name) + "@2x.png", patternImage(24, 24, 2));
    }
    qo::Reference<TpPane> pane(new TpPane());
    pane->rootLayout()->setSize(100, 20);
    pane->realizeWindow();
    auto* nine = new TpPaneNineSliceRep("nRep", wide("n.png"), {}, {}, {});
    const unsigned slices[2] = {2, 2};
    nine->setSliceParam(slices, slices);
    qo::Reference<TpPanImageItem> image(new TpPanImageItem("image"));
    image->setImages(wide("i.png"), {}, {}, {});
    // The image item brings a rep of its own, so the loop below merely sets that rep on it again.
    qoUI::WindowLayoutItemRep* reps[] = {new TpPaneGenericItemRep("gRep", wide("g.png"), {}, {}, {}), nine,
                                         new TpPaneItemBlendingRep("bRep", wide("b.png"), {}, {}), image->itemRep()};
    for (int i = 0; i < 4; ++i) {
        // The fourth place takes the image item itself. The cast gives both branches of the
        // conditional one pointer type, without which it would not compile.
        qo::Reference<WindowLayoutItem> item(i == 3 ? static_cast<WindowLayoutItem*>(image.get())
                                                    : new WindowLayoutItem("item"));
        item->setFrame(Rectangle(i * 20, 0, 12, 12));
        item->setItemRep(reps[i]);
        pane->rootLayout()->addItem(item.get());
    }
    // The pass at scale 1 comes first so that the reps already hold images when the scale changes;
    // starting at 2 would not show that old ones are replaced.
    for (int scale : {1, 2}) {
        pane->setScaleFactor(float(scale));
        qo::Reference<qoUI::Image> target = qoUIImageUtil::create(100 * scale, 20 * scale);
        runUpdatePass(*pane, target.get(), {});
        for (qoUI::WindowLayoutItemRep* rep : reps) {
            ASSERT_NE(rep->currentImage(), nullptr) << rep->name().asChar();
            // The width alone is not proof, since the plain image stretched to double size would
            // be 24 wide too. The corner colour below settles that the "@2x" image was loaded.
            EXPECT_EQ(rep->currentImage()->width(), 12 * scale) << rep->name().asChar();
            EXPECT_EQ(pixelAt(rep->currentImage(), 0, 0), cornerColour(scale)) << rep->name().asChar();
        }
    }
}

} // namespace
