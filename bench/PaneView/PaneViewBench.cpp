// Redraws of a pane's view: a 450 x 820 window at scale 2 (the scale
// override) with 60 items in a grid of 6 x 10, which the window's update hook
// fills with their colours where the pass is dirty.  Timed from the mark to
// the end of the blit into a QImage through the view's render:
// - BM_WholeWindow: the whole window marked;
// - BM_DirtyRect: one 40 x 40 rectangle marked.
// Each is measured against a plain QPainter fill of the same area into a
// QImage of the same format in the same run ("ratio_to_fill").  Targets: the
// whole window within one 60 Hz frame (16.7 ms), and the rectangle at most a
// twentieth of it ("share_of_whole" of 0.05 or less), which shows that only
// the dirty part is cleared, drawn and blitted.  Times are the best of
// several runs in wall-clock time, on the offscreen platform unless the
// environment names another.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <memory>

#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>

#include "BenchSupport.h"
#include "CocoaPaneImpl.h"
#include "CocoaPaneView.h"
#include "ilVQMemoryImg.h"
#include "qoReference.h"
#include "qoUIColor.h"
#include "qoUICocoaFactory.h"
#include "qoUICocoaFakeMainWindow.h"
#include "qoUICocoaPanelWindow.h"
#include "qoUIFakeMainWindow.h"
#include "qoUIGenericLayoutItemRep.h"
#include "qoUIImage.h"
#include "qoUIImageUtil.h"
#include "qoUILayoutItemVisitContext.h"
#include "qoUIPanelWindow.h"
#include "qoUIWindowLayoutItem.h"
#include "qoUIWindowRootLayout.h"

namespace {

using qoUI::Rectangle;

constexpr int kWidth = 450, kHeight = 820, kScale = 2;
constexpr int kColumns = 6, kRows = 10;
constexpr int kRuns = 30;
// The dirty rectangle (toolkit space, y up), across two items.
const Rectangle kDirty(100, 300, 40, 40);

// Item i's colour, one of its own.
QRgb itemRgb(int i)
{
    return qRgb(40 * (i % kColumns), 25 * (i / kColumns), 255 - 4 * i);
}

class ColoredItem : public qoUI::WindowLayoutItem
{
public:
    explicit ColoredItem(int index)
        : qoUI::WindowLayoutItem("bench.item"),
          color(qoUI::Color::fromRGBA(qRed(itemRgb(index)), qGreen(itemRgb(index)), qBlue(itemRgb(index)), 255))
    {
    }
    qo::Reference<qoUI::Color> color;
};

// Its update hook fills each item with its colour, inside the pass's dirty
// rectangles (all of the item when the whole window is dirty).
class GridWindow : public qoUI::PanelWindow
{
public:
    GridWindow()
    {
        qo::Reference<qoUI::GenericLayoutItemRep> rep(new qoUI::GenericLayoutItemRep("bench.root"));
        qo::Reference<qoUI::Color> background = qoUI::Color::fromRGBA(60, 60, 60, 255);
        rep->setColors(background.get(), nullptr, nullptr, nullptr);
        rootLayout()->setItemRep(rep.get());
        const double w = double(kWidth) / kColumns, h = double(kHeight) / kRows;
        for (int i = 0; i < kColumns * kRows; ++i) {
            qo::Reference<ColoredItem> item(new ColoredItem(i));
            item->setFrame(Rectangle(i % kColumns * w, i / kColumns * h, w, h));
            rootLayout()->addItem(item.get());
        }
    }

    bool onUpdate(qoUI::WindowUpdateContext* ctx, qoUI::WindowLayoutItem* item) override
    {
        auto* colored = dynamic_cast<ColoredItem*>(item);
        if (!colored)
            return qoUI::PanelWindow::onUpdate(ctx, item);
        const float s = scaleFactor();
        auto fill = [&](const Rectangle& r) {
            qoUIImageUtil::fillColor(ctx->image(), colored->color.get(),
                                     Rectangle(r.x() * s, r.y() * s, r.width() * s, r.height() * s), true);
        };
        const Rectangle frame = item->getFrame();
        if (ctx->dirtyRects().empty())
            fill(frame);
        Rectangle part;
        for (const Rectangle& dirty : ctx->dirtyRects())
            if (frame.intersect(dirty, part))
                fill(part);
        return true;
    }
};

// The toolkit on Qt with a main window and the shown grid window.
struct Setup
{
    Setup()
    {
        qputenv("IKZ_HD_FACTOR", QByteArray::number(kScale));
        factory = qoUI::CocoaFactory::install();
        mainWindow = std::make_unique<QMainWindow>();
        mainWindow->menuBar()->addMenu(QStringLiteral("File"));
        mainWindow->setGeometry(100, 100, 1200, 900);
        mainWindow->show();
        fakeMain = new qoUI::FakeMainWindow();
        factory->setFakeMainWindow(fakeMain.get());
        factory->cocoaFakeMainWindow()->init(mainWindow.get());
        window = new GridWindow();
        window->setFrame(Rectangle(200, 100, kWidth, kHeight));
        window->realizeWindow();
        window->raiseWindow();
        view = static_cast<qoUI::CocoaPanelWindow*>(window->getToolkitImpl())->panel()->paneView();
        settle();
    }

    ~Setup()
    {
        window->closeWindow();
        window = nullptr;
        factory.reset();
        fakeMain = nullptr;
        mainWindow.reset();
        settle();
    }

    // Runs everything pending: passes, and the repaints of the shown window.
    static void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::unique_ptr<qoUI::CocoaFactory> factory;
    std::unique_ptr<QMainWindow> mainWindow;
    qo::Reference<qoUI::FakeMainWindow> fakeMain;
    qo::Reference<GridWindow> window;
    CocoaPaneView* view = nullptr;
};

Setup* s_setup = nullptr;

// The blit's target: the window's pixels at scale 2.
QImage targetImage()
{
    QImage image(kWidth * kScale, kHeight * kScale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(kScale);
    image.fill(Qt::black);
    return image;
}

// A toolkit rectangle as the view's area (y down).
QRect viewArea(const Rectangle& r)
{
    return QRect(int(r.x()), kHeight - int(r.y() + r.height()), int(r.width()), int(r.height()));
}

// Marks the rectangle (empty: the whole window), runs the posted pass alone,
// and blits the area into the target.
void redraw(const Rectangle& rect, QImage& target)
{
    CocoaPaneView* view = s_setup->view;
    view->markUpdateWithRect(rect, false);
    QCoreApplication::sendPostedEvents(view, QEvent::MetaCall);
    const QRect area = rect.width() < 1 ? view->rect() : viewArea(rect);
    view->render(&target, area.topLeft(), QRegion(area));
}

double best(const std::function<void()>& run)
{
    double fastest = 1e9;
    for (int i = 0; i < kRuns; ++i) {
        const auto t0 = BenchSupport::Clock::now();
        run();
        fastest = std::min(fastest, BenchSupport::seconds(t0));
        // The shown window's own repaint, outside the time.
        Setup::settle();
    }
    return fastest;
}

double redrawSeconds(const Rectangle& rect)
{
    QImage target = targetImage();
    return best([&] { redraw(rect, target); });
}

double fillSeconds(const QRect& area)
{
    QImage target = targetImage();
    return best([&] {
        QPainter painter(&target);
        painter.fillRect(area, QColor(40, 120, 200));
    });
}

// The view does the work that is measured: at scale 2, over a sentinel in
// the pane's image, a redraw of the dirty rectangle runs its pass within the redraw,
// shows the item there, blits only that area and leaves the rest of the image
// as it was.
bool drawsOnlyTheDirtyPart()
{
    qoUI::Image* image = s_setup->view->image();
    if (s_setup->window->scaleFactor() != kScale || image->width() != kWidth * kScale)
        return false;
    qo::Reference<qoUI::Color> sentinel = qoUI::Color::fromRGBA(0, 255, 0, 255);
    qoUIImageUtil::fillColor(image, sentinel.get(), true);
    QImage target = targetImage();
    redraw(kDirty, target);
    const int x = int(kDirty.x()) * kScale, y = int(kDirty.y()) * kScale; // its lower left pixel
    const uint8_t* beside = image->memImg()->getData() + (size_t(y) * image->width() + x - 1) * 4;
    const int row = kHeight * kScale - 1 - y;
    const bool shown = target.pixel(x, row) == itemRgb(3 * kColumns + 1); // column 1, row 3
    const bool aloneBlitted = target.pixel(x - 1, row) == qRgb(0, 0, 0);
    const bool aloneDrawn = beside[0] == 0 && beside[1] == 255 && beside[2] == 0;
    return !s_setup->view->updatePending() && shown && aloneBlitted && aloneDrawn;
}

void report(benchmark::State& state, double redraw, double fill)
{
    state.counters["ms"] = redraw * 1e3;
    state.counters["fill_ms"] = fill * 1e3;
    state.counters["ratio_to_fill"] = redraw / fill;
}

void BM_WholeWindow(benchmark::State& state)
{
    if (!drawsOnlyTheDirtyPart()) {
        state.SkipWithError("the view does not redraw the dirty part alone");
        return;
    }
    for (auto _ : state) {
        const double redraw = redrawSeconds(Rectangle());
        report(state, redraw, fillSeconds(s_setup->view->rect()));
        state.counters["frame_budget_used"] = redraw / (1.0 / 60);
    }
}
BENCHMARK(BM_WholeWindow)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_DirtyRect(benchmark::State& state)
{
    if (!drawsOnlyTheDirtyPart()) {
        state.SkipWithError("the view does not redraw the dirty part alone");
        return;
    }
    for (auto _ : state) {
        const double redraw = redrawSeconds(kDirty);
        report(state, redraw, fillSeconds(viewArea(kDirty)));
        state.counters["share_of_whole"] = redraw / redrawSeconds(Rectangle());
    }
}
BENCHMARK(BM_DirtyRect)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    {
        Setup setup;
        s_setup = &setup;
        benchmark::RunSpecifiedBenchmarks();
        s_setup = nullptr;
    }
    benchmark::Shutdown();
    return 0;
}
