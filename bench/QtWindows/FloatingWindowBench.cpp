// The repaints of a 300 x 500 resizable panel at device pixel ratio 2,
// rendered into an image: (a) the whole window after a size change, which
// rebuilds its nine-slice background, and (b) the title strip after a hover
// change, which draws from the cached background; each beside a blit of the
// same pixmap area into the same image in the same run.  Targets: (a) within
// one 60 Hz frame (16.7 ms); (b) at most a quarter of (a), since only the
// region around the content and inside the update region is painted.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <vector>

#include "BenchSupport.h"
#include "TpQVerticalResizableWindow.h"
#include "TpQVerticalWindowTitle.h"
#include "TpQWindowController.h"
#include "qoMacResourceManager.h"

namespace {

class Controller : public TpQWindowController
{
public:
    explicit Controller(TpQWindow* window) : m_window(window) { window->setController(this); }
    TpQWindow* window() override { return m_window; }

private:
    TpQWindow* m_window;
};

template <class Run>
double medianOf(int runs, Run run)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto t0 = BenchSupport::Clock::now();
        run(i);
        times.push_back(BenchSupport::seconds(t0));
    }
    return BenchSupport::median(times);
}

void BM_ResizablePanelRepaint(benchmark::State& state)
{
    auto* resources = static_cast<qoMacResourceManager*>(qoResourceManager::makeMeTheOne());
    resources->setResourceFolder(qoString::IString(DEVURO_ARTWORK_FOLDER, qoString::UTF8));
    TpQVerticalResizableWindow window;
    Controller controller(&window);
    window.resize(300, 500);
    window.show();
    const qreal ratio = window.devicePixelRatioF();
    QImage image(QSize(300, 500) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    window.render(&image);
    const QRect title(window.title()->mapTo(&window, QPoint(0, 0)), window.title()->size());
    QPixmap background = window.grab();

    for (auto _ : state) {
        const double whole = medianOf(31, [&](int i) {
            window.resize(300 + (i % 2), 500);
            window.render(&image);
        });
        window.resize(300, 500);
        window.render(&image);
        const double strip = medianOf(31, [&](int i) {
            QEvent hover(i % 2 ? QEvent::Enter : QEvent::Leave);
            QApplication::sendEvent(window.title(), &hover);
            window.render(&image, title.topLeft(), QRegion(title));
        });
        const double wholeBlit = medianOf(31, [&](int) {
            QPainter painter(&image);
            painter.drawPixmap(QPoint(0, 0), background);
        });
        const double stripBlit = medianOf(31, [&](int) {
            QPainter painter(&image);
            painter.drawPixmap(title, background, QRectF(title.topLeft() * ratio, title.size() * ratio));
        });
        state.counters["a_whole_repaint_ms"] = whole * 1e3;
        state.counters["a_blit_ms"] = wholeBlit * 1e3;
        state.counters["a_ratio_to_blit"] = whole / wholeBlit;
        state.counters["b_title_repaint_ms"] = strip * 1e3;
        state.counters["b_blit_ms"] = stripBlit * 1e3;
        state.counters["b_ratio_to_blit"] = strip / stripBlit;
        state.counters["b_to_a"] = strip / whole;
        state.counters["device_pixel_ratio"] = ratio;
    }
}
BENCHMARK(BM_ResizablePanelRepaint)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Widgets on no screen, at device pixel ratio 2.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR"))
        qputenv("QT_SCALE_FACTOR", "2");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
