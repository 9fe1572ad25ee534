/*
 * Checks what a pane paints, pixel by pixel, which items it paints at all, and in which image
 * density and on which thread the work runs. DrawingPane supplies a fixed scene, the fixture
 * registers its images at both densities, and runUpdatePass draws the scene into an image; an
 * empty list of rectangles there means a whole redraw. Two tests use small panes of their own
 * instead of the scene, and the last one looks at recorded platform calls and posted tasks rather
 * than at pixels.
 */
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "PaneFrameworkTestSupport.h"
#include "TpPane.h"
#include "TpPaneGenericItemRep.h"
#include "TpPaneItemColorRep.h"
#include "TpPaneNineSliceRep.h"
#include "TpPanTextItem.h"
#include "qoUIImageUtil.h"
#include "qoUILayoutItemVisitContext.h"
#include "qoUIWindowRootLayout.h"

namespace {

using qoUI::Rectangle;
using qoUI::WindowLayoutItem;

qoString::IString wide(const char* text)
{
    return qoString::IString(text, qoString::UTF8);
}

// A pane of 120 x 80 holding a plain image, a tiled image, a nine-slice
// frame, a text, a translucent colour over several of them and a colour
// reaching past the left edge.  It records which items have parts to draw.
class DrawingPane : public TpPane
{
public:
    DrawingPane()
    {
        rootLayout()->setSize(120, 80);
        add("plain", Rectangle(5, 5, 20, 15), new TpPaneGenericItemRep("plainRep", wide("plain.png"), {}, {}, {}));
        auto* tiled = new TpPaneGenericItemRep("tiledRep", wide("tile.png"), {}, {}, {});
        tiled->setImageDrawKind(qoUI::GenericLayoutItemRep::kTiled);
        add("tiled", Rectangle(30, 5, 50, 20), tiled);
        auto* frame = new TpPaneNineSliceRep("frameRep", wide("frame.png"), {}, {}, {});
        const unsigned slices[2] = {3, 3};
        frame->setSliceParam(slices, slices);
        add("frame", Rectangle(5, 30, 40, 30), frame);
        text = new TpPanTextItem("text");
        text->setSize(60, 20)->setPos(50, 40);
        text->setText(wide("Hello panes"), 12, TpPanTextItem::TextAlignment::kAlignLeft);
        rootLayout()->addItem(text.get());
        // This spans x 20 to 70 and y 12 to 37, so it crosses the plain image, the tiled image and
        // the frame, but ends above the text, which starts at y 40.
        add("colour", Rectangle(20, 12, 50, 25),
            new TpPaneItemColorRep("colourRep", PaintColor(0.25f, 0, 0.25f, 0.5f)));
        add("left", Rectangle(-10, 65, 30, 10), new TpPaneItemColorRep("leftRep", PaintColor(0, 0.5f, 0, 1)));
        add("gone", Rectangle(-40, 70, 30, 5), new TpPaneItemColorRep("goneRep", PaintColor(0, 0, 1, 1)));
    }

    WindowLayoutItem* add(const char* name, const Rectangle& frame, qoUI::WindowLayoutItemRep* rep)
    {
        qo::Reference<WindowLayoutItem> item(new WindowLayoutItem(name));
        item->setFrame(frame);
        item->setItemRep(rep);
        rootLayout()->addItem(item.get());
        return item.get();
    }

    bool onCalcItemDrawRects(qoUI::WindowUpdateContext* ctx, const WindowLayoutItem* item,
                             qo::vector<Rectangle>& out) override
    {
        // Each pass overwrites the entry, so the map tells about the last pass in which the item
        // was asked.
        const bool any = TpPane::onCalcItemDrawRects(ctx, item, out);
        drawn[item->name().asChar()] = any;
        return any;
    }

    qo::Reference<TpPanTextItem> text;
    std::map<std::string, bool> drawn;
};

class PaneDrawingTest : public PaneFixture
{
protected:
    PaneDrawingTest()
    {
        // The last argument runs from 2 to 7 without a repeat, so no two of the six images are
        // made alike, and the tile of 7 x 5 becomes 14 x 10 at @2x.
        for (int scale : {1, 2}) {
            const std::string suffix = scale == 2 ? "@2x.png" : ".png";
            resources.add("plain" + suffix, patternImage(20 * scale, 15 * scale, 1 + scale));
            resources.add("tile" + suffix, patternImage(7 * scale, 5 * scale, 3 + scale));
            resources.add("frame" + suffix, patternImage(12 * scale, 12 * scale, 5 + scale));
        }
    }

    qo::Reference<DrawingPane> realizedPane(float scale)
    {
        qo::Reference<DrawingPane> pane(new DrawingPane());
        pane->realizeWindow();
        pane->setScaleFactor(scale);
        return pane;
    }

    static qo::Reference<qoUI::Image> imageFor(const TpPane& pane)
    {
        const float s = pane.scaleFactor();
        // The pane is measured in points and the image in pixels: at scale 2 the 120 x 80 pane
        // needs 240 x 160.
        qo::Reference<qoUI::Image> image = qoUIImageUtil::create(int(120 * s), int(80 * s));
        image->setScaleFactor(s);
        return image;
    }
};

TEST_F(PaneDrawingTest, APartialRedrawGivesTheWholeRedrawsPixelsInsideItsRectanglesAndNothingElse)
{
    const Rgba sentinel{1, 2, 3, 255};
    // The fixed seed makes a failing trial come back with the same rectangles on the next run.
    std::mt19937 random(77);
    for (float scale : {1.0f, 2.0f}) {
        SCOPED_TRACE(scale == 1 ? "scale 1" : "scale 2");
        qo::Reference<DrawingPane> pane = realizedPane(scale);
        qo::Reference<qoUI::Image> whole = imageFor(*pane);
        runUpdatePass(*pane, whole.get(), {});
        // Two blank images would also agree, so the reference must first be shown to hold
        // something.
        ASSERT_NE(inkBox(whole->memImg()).width(), 0) << "the whole redraw drew";
        ASSERT_NE(inkBox(pane->text->textRep()->currentImage()->memImg()).width(), 0) << "and the text has ink";

        for (int trial = 0; trial < 30; ++trial) {
            qo::vector<Rectangle> dirty;
            const int count = 1 + int(random() % 4);
            // Origins run from -5 to 119 across and -5 to 79 down, sizes from 1 to 60 and 1 to 40,
            // so the one to four rectangles may overlap each other and stick out of the pane on
            // any side.
            for (int i = 0; i < count; ++i)
                dirty.append(Rectangle(int(random() % 125) - 5, int(random() % 85) - 5, 1 + int(random() % 60),
                                       1 + int(random() % 40)));
            qo::Reference<qoUI::Image> partial = imageFor(*pane);
            qo::Reference<qoUI::Color> fill = qoUI::Color::fromRGBA(sentinel.r, sentinel.g, sentinel.b, sentinel.a);
            qoUIImageUtil::fillColor(partial.get(), fill.get(), true);
            runUpdatePass(*pane, partial.get(), dirty);

            int wrong = 0;
            for (int y = 0; y < partial->height() && wrong < 5; ++y) {
                for (int x = 0; x < partial->width() && wrong < 5; ++x) {
                    bool inside = false;
                    // Rectangles are half open and in points: at scale 2, one with x 3 and width 4
                    // covers the pixels 6 to 13. Lying in one of them is enough.
                    for (const Rectangle& d : dirty)
                        inside = inside || (x >= d.x() * scale && x < (d.x() + d.width()) * scale &&
                                            y >= d.y() * scale && y < (d.y() + d.height()) * scale);
                    const Rgba expected = inside ? pixelAt(whole.get(), x, y) : sentinel;
                    if (pixelAt(partial.get(), x, y) != expected) {
                        ++wrong;
                        ADD_FAILURE() << "trial " << trial << " pixel (" << x << ", " << y << ") "
                                      << (inside ? "inside" : "outside") << ": " << pixelAt(partial.get(), x, y)
                                      << " instead of " << expected;
                    }
                }
            }
        }
    }
}

TEST_F(PaneDrawingTest, ATiledImageContinuesItsPatternFromTheItemsOrigin)
{
    qo::Reference<DrawingPane> pane = realizedPane(1);
    qo::Reference<qoUI::Image> image = imageFor(*pane);
    // The dirty rectangle starts away from a tile boundary. Pixel (41, 9) is 11 across and 4 down
    // from the item's origin, so it must show tile pixel (4, 4); a pattern begun at the dirty
    // rectangle would show (0, 0) there.
    runUpdatePass(*pane, image.get(), {Rectangle(41, 9, 3, 2)});
    qo::Reference<ilVQMemoryImg> tile = patternImage(7, 5, 4);
    // The tiled item starts at (30, 5); the colour item lies over none of these.
    for (int y = 9; y < 11; ++y)
        for (int x = 41; x < 44; ++x)
            EXPECT_EQ(pixelAt(image.get(), x, y), pixelAt(tile.get(), (x - 30) % 7, (y - 5) % 5)) << x << ", " << y;
}

TEST_F(PaneDrawingTest, ItemsWhollyLeftOfThePaneAndSliversOfHalfAPointAreNotDrawn)
{
    qo::Reference<DrawingPane> pane = realizedPane(1);
    qo::Reference<qoUI::Image> image = imageFor(*pane);
    runUpdatePass(*pane, image.get(), {});
    EXPECT_FALSE(pane->drawn["gone"]) << "x + width below 0";
    EXPECT_TRUE(pane->drawn["left"]) << "partly inside";
    // This pixel lies in the visible part of the left item, whose green of 0.5 becomes 128 after
    // rounding.
    EXPECT_EQ(pixelAt(image.get(), 0, 67), (Rgba{0, 128, 0, 255}));

    // The item's right edge is at 25, so a dirty rectangle starting at 24.5 overlaps it by 0.5,
    // which is still too little, while 24.4 gives 0.6 and is drawn. The expected part is the
    // overlap moved back by the item's origin: 24.4 - 5 is 19.4.
    const struct {
        const char* name;
        Rectangle dirty;
        bool drawn;
        Rectangle part; // in the item's space
    } cases[] = {
        {"overlap of 0.5 wide", Rectangle(24.5, 0, 10, 30), false, Rectangle()},
        {"overlap of 0.6 wide", Rectangle(24.4, 0, 10, 30), true, Rectangle(19.4, 0, 0.6, 15)},
        {"inside the item", Rectangle(8, 8, 2, 2), true, Rectangle(3, 3, 2, 2)},
        {"around the item", Rectangle(0, 0, 100, 100), true, Rectangle(0, 0, 20, 15)},
        {"elsewhere", Rectangle(60, 60, 5, 5), false, Rectangle()},
    };
    for (const auto& c : cases) {
        qo::Reference<qoUI::WindowUpdateContext> ctx(new qoUI::WindowUpdateContext(pane.get()));
        ctx->dirtyRects().append(c.dirty);
        qo::vector<Rectangle> parts;
        EXPECT_EQ(TpPane::calcItemDrawRects(ctx.get(), Rectangle(5, 5, 20, 15), parts), c.drawn) << c.name;
        if (c.drawn && parts.size() == 1) {
            // 24.4 and 0.6 have no exact binary form, hence the tolerance.
            EXPECT_NEAR(parts[0].x(), c.part.x(), 1e-9) << c.name;
            EXPECT_NEAR(parts[0].width(), c.part.width(), 1e-9) << c.name;
            EXPECT_EQ(parts[0].height(), c.part.height()) << c.name;
        }
    }
}

TEST_F(PaneDrawingTest, ARepWithAnImageAndAColourShowsTheColourOverTheImage)
{
    resources.add("red.png", solidImage(10, 10, Rgba{255, 0, 0, 255}));
    qo::Reference<TpPane> pane(new TpPane());
    pane->rootLayout()->setSize(10, 10);
    qo::Reference<TpPaneGenericItemRep> rep(new TpPaneGenericItemRep("bothRep", wide("red.png"), {}, {}, {}));
    // The components are already multiplied by alpha. Over opaque red the result keeps 255 * (1 -
    // 128 / 255) = 127 of the red and adds the blue unscaled as 128; multiplying by alpha once
    // more would give about 64.
    qo::Reference<qoUI::Color> blue = qoUI::Color::fromRGBA(0, 0, 128, 128);
    rep->setColors(blue.get(), nullptr, nullptr, nullptr);
    qo::Reference<WindowLayoutItem> item(new WindowLayoutItem("both"));
    item->setFrame(Rectangle(0, 0, 10, 10));
    item->setItemRep(rep.get());
    pane->rootLayout()->addItem(item.get());
    qo::Reference<qoUI::Image> image = qoUIImageUtil::create(10, 10);
    runUpdatePass(*pane, image.get(), {});
    const Rgba p = pixelAt(image.get(), 4, 4);
    // Blue at half its alpha over opaque red.
    EXPECT_NEAR(p.r, 127, 1);
    EXPECT_EQ(p.g, 0);
    EXPECT_EQ(p.b, 128);
    EXPECT_EQ(p.a, 255);
}

// Records the resource manager's density whenever its item is brought up to
// date, and throws on demand.
class DensityRep : public qoUI::GenericLayoutItemRep
{
public:
    DensityRep() : GenericLayoutItemRep("densityRep") {}
    void update(const WindowLayoutItem* item) override
    {
        modes.push_back(qoResourceManager::makeMeTheOne()->mode());
        markDirty();
        GenericLayoutItemRep::update(item);
        // The throw comes after the mode is noted, so the failing case still has a density to
        // compare.
        if (fail)
            throw std::runtime_error("rep failed");
    }
    std::vector<EHDMode> modes;
    bool fail = false;
};

TEST_F(PaneDrawingTest, EachItemIsUpdatedInTheDensityOfThePaneAndTheModeIsRestoredAfterwards)
{
    // In every row the caller's mode differs from the pane's, otherwise neither the switch nor the
    // way back would show.
    const struct {
        const char* name;
        float scale;
        EHDMode before, during;
        bool fails;
    } cases[] = {
        {"scale 2", 2, kNormalResolution, kHighResolution, false},
        {"scale 1 inside a high-density caller", 1, kHighResolution, kNormalResolution, false},
        {"scale 2, an update that throws", 2, kNormalResolution, kHighResolution, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        qo::Reference<TpPane> pane(new TpPane());
        pane->rootLayout()->setSize(20, 20);
        pane->setScaleFactor(c.scale);
        qo::Reference<DensityRep> first(new DensityRep()), second(new DensityRep());
        second->fail = c.fails;
        for (DensityRep* rep : {first.get(), second.get()}) {
            qo::Reference<WindowLayoutItem> item(new WindowLayoutItem("item"));
            item->setFrame(Rectangle(0, 0, 10, 10));
            item->setItemRep(rep);
            pane->rootLayout()->addItem(item.get());
        }
        resources.setHDMode(c.before);
        qo::Reference<qoUI::Image> image = qoUIImageUtil::create(40, 40);
        if (c.fails)
            EXPECT_THROW(runUpdatePass(*pane, image.get(), {}), std::runtime_error);
        else
            runUpdatePass(*pane, image.get(), {});
        EXPECT_EQ(first->modes, std::vector<EHDMode>{c.during});
        EXPECT_EQ(second->modes, std::vector<EHDMode>{c.during});
        // This is reached after the throwing case too, so the mode must be put back while the
        // exception leaves the pass.
        EXPECT_EQ(resources.mode(), c.before) << "restored";
    }
}

TEST_F(PaneDrawingTest, RedrawsAskedForFromAnotherThreadReachThePaneOnlyOnTheGuiThread)
{
    qo::Reference<DrawingPane> pane = realizedPane(1);
    pane->raiseWindow();
    WindowLayoutItem* item = pane->text.get();
    // Realizing and raising may have left calls of their own; taking them empties the record, so
    // what follows belongs to the redraws alone.
    factory->takeCalls();
    std::thread worker([&] {
        pane->updateItem(item, false, false);
        pane->updateRect(Rectangle(1, 2, 3, 4), false);
    });
    // After the join the worker has done all it will do, so an empty record is conclusive; its
    // requests wait until runPosted.
    worker.join();
    EXPECT_TRUE(factory->takeCalls().empty()) << "nothing touched the platform from the worker";

    EXPECT_EQ(factory->runPosted(), 2);
    // The calls come in the order they were asked for, and the item's redraw has turned into its
    // frame, 60 x 20 at (50, 40).
    EXPECT_EQ(factory->takeCalls(),
              (std::vector<std::string>{"setUpdateNeedImpl 0 50 40 60 20", "setUpdateNeedImpl 0 1 2 3 4"}));

    // A redraw posted for an item that has left the pane, or by a pane that
    // has gone, does nothing.
    std::thread late([&] { pane->updateItem(item, false, false); });
    late.join();
    // The pane's text member still refers to the item, so the pointer stays valid after the
    // removal from the layout.
    pane->rootLayout()->removeItem(item);
    EXPECT_EQ(factory->runPosted(), 1);
    EXPECT_TRUE(factory->takeCalls().empty());
    std::thread gone([&] { pane->updateRect(Rectangle(1, 2, 3, 4), false); });
    gone.join();
    // The pane goes while its request is still queued. The task counts as run all the same, but
    // must notice that the pane is gone instead of using it.
    pane = nullptr;
    EXPECT_EQ(factory->runPosted(), 1);
    EXPECT_TRUE(factory->takeCalls().empty());
}

} // namespace
