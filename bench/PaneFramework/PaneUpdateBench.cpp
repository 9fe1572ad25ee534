// The update pass of a pane of 450 x 820 points at scale 2 (900 x 1640
// pixels) over a nine-slice background with 60 items: 15 images, 15 tiled
// images, 15 translucent colours and 15 texts.  Timed (a) for the whole pane
// and (b) for one dirty rectangle of 40 x 40 points, each against QPainter
// drawing the same pictures into a QImage of the same size in the same run
// (with a clip for (b)).  Targets: (a) within one 60 Hz frame, 16.7 ms; (b)
// at most a twentieth of (a), as only the dirty part is drawn.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <vector>

#include "BenchSupport.h"
#include "TpPane.h"
#include "TpPaneGenericItemRep.h"
#include "TpPaneItemColorRep.h"
#include "TpPaneNineSliceRep.h"
#include "TpPanTextItem.h"
#include "qoMacResourceManager.h"
#include "qoUIImageUtil.h"
#include "qoUILayoutItemVisitContext.h"
#include "qoUIWindowRootLayout.h"

namespace {

// Sizes and frames are in points, and every place that touches pixels multiplies by kScale itself.
// kScale is a float, so sizes handed to an image or a QRect are cast back to int.
constexpr int kWidth = 450, kHeight = 820;
constexpr float kScale = 2;

qoString::IString wide(const char* text)
{
    return qoString::IString(text, qoString::UTF8);
}

class BenchPane : public TpPane
{
public:
    BenchPane()
    {
        rootLayout()->setSize(kWidth, kHeight);
        auto* background = new TpPaneNineSliceRep("backgroundRep", wide("window_floating.png"), {}, {}, {});
        const unsigned xs[2] = {4, 4}, ys[2] = {20, 13};
        background->setSliceParam(xs, ys);
        add(qoUI::Rectangle(0, 0, kWidth, kHeight), background);
        // i % 4 picks both the column and the kind of item, so each column holds 15 items of one
        // kind. The steps of 110 and 52 exceed the 100 x 40 frame, so no two items overlap. The
        // last one, i = 59, lies at (340, 748) and ends at (440, 788), inside the pane.
        for (int i = 0; i < 60; ++i) {
            const qoUI::Rectangle frame(10 + (i % 4) * 110, 20 + (i / 4) * 52, 100, 40);
            switch (i % 4) {
            case 0:
                add(frame, new TpPaneGenericItemRep("imageRep", wide("window_resize.png"), {}, {}, {}));
                break;
            case 1: {
                auto* tiles = new TpPaneGenericItemRep("tilesRep", wide("tool_pane_background.png"), {}, {}, {});
                tiles->setImageDrawKind(qoUI::GenericLayoutItemRep::kTiled);
                add(frame, tiles);
                break;
            }
            case 2:
                add(frame, new TpPaneItemColorRep("colourRep", PaintColor(0.1f, 0.3f, 0.4f, 0.5f)));
                break;
            default: {
                qo::Reference<TpPanTextItem> text(new TpPanTextItem("text"));
                text->setFrame(frame);
                text->setText(wide("Layer with a name"), 12, TpPanTextItem::TextAlignment::kAlignLeft);
                rootLayout()->addItem(text.get());
            }
            }
        }
        setScaleFactor(kScale);
    }

    void add(const qoUI::Rectangle& frame, qoUI::WindowLayoutItemRep* rep)
    {
        qo::Reference<qoUI::WindowLayoutItem> item(new qoUI::WindowLayoutItem("item"));
        item->setFrame(frame);
        item->setItemRep(rep);
        rootLayout()->addItem(item.get());
    }
};

// The pass as the pane's view runs it: the dirty part cleared, then the walk.
void pass(BenchPane& pane, qoUI::Image* image, const qo::vector<qoUI::Rectangle>& dirty)
{
    // Without clearing first, the translucent colours would blend over the previous pass and grow
    // denser with every run.
    qo::Reference<qoUI::Color> clear = qoUI::Color::fromRGBA(0, 0, 0, 0);
    // An empty list stands for the whole pane: the entire image is cleared here and the loop below
    // does nothing. Otherwise each rectangle is scaled from points to pixels, so (200, 400, 40,
    // 40) clears (400, 800, 80, 80).
    if (dirty.empty())
        qoUIImageUtil::fillColor(image, clear.get(), true);
    for (const qoUI::Rectangle& r : dirty)
        qoUIImageUtil::fillColor(image, clear.get(),
                                 qoUI::Rectangle(r.x() * kScale, r.y() * kScale, r.width() * kScale,
                                                 r.height() * kScale),
                                 true);
    qo::Reference<qoUI::WindowUpdateContext> ctx(new qoUI::WindowUpdateContext(&pane));
    ctx->setImage(image);
    // The context gets the rectangles in points, unlike the fills above.
    ctx->dirtyRects() = dirty;
    pane.visit(ctx.get());
}

// The pictures the pane's reps show, as QPainter draws them: the images,
// and the translucent colours.
struct Picture
{
    QRectF pixels; // y down
    QImage image;
    bool tiled = false;
    QColor colour;
};

// Call it after a first pass, since it reads the images the reps hold at that moment.
std::vector<Picture> picturesOf(BenchPane& pane)
{
    std::vector<Picture> pictures;
    for (const qo::Reference<qoUI::WindowLayoutItem>& item : pane.rootLayout()->items()) {
        const qoUI::Rectangle f = item->getFrame();
        Picture p;
        // Layout y runs up from the bottom edge and QPainter's runs down from the top, so the
        // frame's upper edge becomes the pixel top. The first item, (10, 20, 100, 40), gives x =
        // 20, y = (820 - 20 - 40) * 2 = 1520 and a size of 200 x 80.
        p.pixels = QRectF(f.x() * kScale, (kHeight - f.y() - f.height()) * kScale, f.width() * kScale,
                          f.height() * kScale);
        qoUI::WindowLayoutItemRep* rep = item->itemRep();
        if (qoUI::Image* image = rep->currentImage()) {
            ilVQMemoryImg* memory = image->memImg();
            // This QImage only wraps the rep's memory. Mirroring puts the rows in top-down order
            // and yields pixels of the picture's own, and the conversion gives them the format of
            // the reference image, so drawing need not convert them each time.
            p.image = QImage(static_cast<const uchar*>(memory->getData()), memory->getWidth(), memory->getHeight(),
                             QImage::Format_RGBA8888_Premultiplied)
                          .mirrored()
                          .convertToFormat(QImage::Format_ARGB32_Premultiplied);
            auto* generic = qoUI::GenericLayoutItemRep::asGenericLayoutItemRep(rep);
            p.tiled = generic && generic->isTiledImage();
        }
        // An item with neither image nor colour is still appended. Its null image and invalid
        // QColor make paint() pass over it.
        if (qoUI::Color* colour = rep->currentColor()) {
            int c[4];
            colour->values().toInts(c, 1.0);
            p.colour = QColor(c[0], c[1], c[2], c[3]);
        }
        pictures.push_back(p);
    }
    return pictures;
}

void paint(QImage& target, const std::vector<Picture>& pictures, const QRect* clip)
{
    QPainter painter(&target);
    if (clip) {
        painter.setClipRect(*clip);
        // Source mode replaces the pixels. Under SourceOver a transparent fill would change
        // nothing, and the last run's colours would remain.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(*clip, Qt::transparent);
    } else {
        target.fill(Qt::transparent);
    }
    // Needed after the clip branch, where Source mode would make translucent pictures overwrite
    // the background instead of blending.
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    for (const Picture& p : pictures) {
        if (!p.image.isNull()) {
            // Tiles repeat over the item's whole area, while a plain image is placed at its top
            // left corner in its own pixel size.
            if (p.tiled)
                painter.drawTiledPixmap(p.pixels, QPixmap::fromImage(p.image));
            else
                painter.drawImage(p.pixels.topLeft(), p.image);
        }
        if (p.colour.isValid())
            painter.fillRect(p.pixels, p.colour);
    }
}

// Keeps the smallest time, as interruptions and cold caches can only lengthen a run. runs must be
// at least 1, or the starting value of 1e9 comes back.
template <class Run>
double bestOf(int runs, Run run)
{
    double best = 1e9;
    for (int i = 0; i < runs; ++i) {
        const double t0 = BenchSupport::threadSeconds();
        run();
        best = std::min(best, BenchSupport::threadSeconds() - t0);
    }
    return best;
}

void BM_PaneUpdatePass(benchmark::State& state)
{
    auto* resources = static_cast<qoMacResourceManager*>(qoResourceManager::makeMeTheOne());
    resources->setResourceFolder(wide(DEVURO_ARTWORK_FOLDER));
    qo::Reference<BenchPane> pane(new BenchPane());
    qo::Reference<qoUI::Image> image = qoUIImageUtil::create(int(kWidth * kScale), int(kHeight * kScale));
    image->setScaleFactor(kScale);
    pass(*pane, image.get(), {}); // loads the images, slices and texts once
    const std::vector<Picture> pictures = picturesOf(*pane);
    QImage reference(int(kWidth * kScale), int(kHeight * kScale), QImage::Format_ARGB32_Premultiplied);
    qo::vector<qoUI::Rectangle> dirty;
    // Crosses four items: 29 and 33 (tiled) and 30 and 34 (colours), besides the background. No
    // text or plain image is touched.
    dirty.append(qoUI::Rectangle(200, 400, 40, 40));
    // The same rectangle in QPainter's pixels: 440 is its upper edge, 400 + 40, so the clip is
    // (400, 760, 80, 80). Change both together.
    const QRect clip(int(200 * kScale), int((kHeight - 440) * kScale), int(40 * kScale), int(40 * kScale));

    for (auto _ : state) {
        const double whole = bestOf(10, [&] { pass(*pane, image.get(), {}); });
        const double part = bestOf(50, [&] { pass(*pane, image.get(), dirty); });
        const double painterWhole = bestOf(10, [&] { paint(reference, pictures, nullptr); });
        const double painterPart = bestOf(50, [&] { paint(reference, pictures, &clip); });
        state.counters["whole_ms"] = whole * 1e3;
        state.counters["dirty_40x40_ms"] = part * 1e3;
        state.counters["qpainter_whole_ms"] = painterWhole * 1e3;
        state.counters["qpainter_dirty_ms"] = painterPart * 1e3;
        state.counters["ratio_whole_to_qpainter"] = whole / painterWhole;
        state.counters["ratio_dirty_to_qpainter"] = part / painterPart;
        state.counters["frame_budget_used"] = whole / (1.0 / 60);
        state.counters["dirty_share_of_whole"] = part / whole;
    }
}
// One iteration is enough, as it already holds 10 + 50 + 10 + 50 timed runs. The results are in
// the counters, not in the benchmark's own time.
BENCHMARK(BM_PaneUpdatePass)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Must precede the application object, which picks its platform plugin when constructed. A
    // platform already named in the environment is kept.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
