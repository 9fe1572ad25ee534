// Pen sample to frame on screen, in the real canvas widget (run it under
// xvfb-run with LIBGL_ALWAYS_SOFTWARE=1): a 4096 x 4096 document of 50
// layers, shown at half size in a 1500 x 900 view, takes tablet events at
// 200 Hz along the 2000-pixel stroke at radius 20 of the stroke benchmark.
// The brush is a stand-in that hands each pen sample to AddStrokePoint.
// A sample's latency runs from its delivery to the frameSwapped() of the
// first frame whose upload holds its stamps: the first frame drawn after the
// engine took the sample that found damage to upload (the damage stays until
// a frame takes it).
// "median_ms" and "p99_ms" are those latencies (goal: p99 at most 17 ms),
// split into "wait_p99_ms", from the engine taking the sample to the start
// of the frame that shows it, and "frame_p99_ms", from a frame's start to
// its swap; "interval_ms" is the median time between swaps of frames that
// uploaded damage.
// The reference of the same run is a bare GL widget of the same size that
// only clears: it is asked for a frame at each of the same samples under the
// canvas's rule of one frame a tick, so its latencies ("bare_median_ms",
// "bare_p99_ms") and frames ("bare_frame_median_ms", "bare_frame_p99_ms")
// are what Qt's composition, the GL and the X server take by themselves.
// "ratio_p99_to_bare" is the canvas's 99th percentile over the bare one's.
// A bare GL window of the same size, asked the same way ("bare_window_..."),
// shows what the widget's composition into its window costs: the window's
// frame is drawn straight into it.  A window's update() waits for the
// platform's idle delay (5 ms by default) before its frame, which a
// widget's does not: the delay is set to nothing, so that both wait by the
// same rule.
// The same samples through the engine alone (AddStrokePoint with its timed
// update into the viewer's canvas image, no view) give "engine_median_ms".

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include <GL/gl.h>

#include <QApplication>
#include <QImage>
#include <QOpenGLWidget>
#include <QOpenGLWindow>
#include <QTabletEvent>
#include <QTest>
#include <QTimer>

#include "BenchSupport.h"
#include "BrushParameters.h"
#include "LayerStack.h"
#include "PaintManager.h"
#include "StrokeParameters.h"
#include "TpCanvasNeighbours.h"
#include "TpCocoaRazereViva.h"
#include "TpCocoaTabletManager.h"
#include "TpDevuroDocument.h"
#include "TpHostCallBacks.h"
#include "TpMacRazereVivaController.h"
#include "TpPenEvent.h"
#include "agSetup.h"
#include "ilPageTileManager.h"
#include "ilPixel.h"
#include "ilSmartImage.h"

namespace {

using BenchSupport::Clock;

constexpr int kSide = 4096, kLayers = 50, kWidth = 1500, kHeight = 900;
constexpr float kScale = 0.5f, kOffsetX = 424, kOffsetY = 624;

double ms(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}

double percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

std::uint32_t premultiplied(std::mt19937& rng, std::uint32_t alpha)
{
    const auto c = [&] { return alpha ? std::uint32_t(rng() % (alpha + 1)) : 0u; };
    return c() | c() << 8 | c() << 16 | alpha << 24;
}

// The layers of the stroke benchmark: solid pages, painted pages at the centre.
qo::Reference<ilSmartImage> layerImage(std::mt19937& rng)
{
    qo::Reference<ilSmartImage> image(new ilSmartImage(ilPixel(ilUChar, 4)));
    const std::uint32_t solid = premultiplied(rng, 16 + rng() % 48);
    image->fillTile3D(0, 0, 0, kSide, kSide, 1, &solid, nullptr, nullptr);
    const int origin = 2048 - 128, side = 384;
    std::vector<std::uint32_t> painted(size_t(side) * side);
    for (std::uint32_t& p : painted)
        p = premultiplied(rng, rng() % 4 == 0 ? 0 : 64 + rng() % 192);
    image->setSubTile3D(origin, origin, 0, side, side, 1, painted.data(), origin, origin, 0, side, side, 1, nullptr);
    return image;
}

// The stroke benchmark's path in layer coordinates, with its pressure.
struct Sample
{
    float x, y, pressure;
};
std::vector<Sample> path()
{
    std::vector<Sample> out;
    for (int i = 0; i <= 500; ++i) {
        const float t = float(i) / 500.0f;
        out.push_back({1048 + 2000 * t, 2048 + 200 * std::sin(t * 12.0f), 0.3f + 0.7f * std::sin(t * 3.14159265f)});
    }
    return out;
}

struct Frame
{
    Clock::time_point painted, swapped;
};

// The widget with clocks on its frames.
class TimedCanvas : public TpCocoaRazereViva
{
public:
    TimedCanvas()
    {
        QObject::connect(this, &QOpenGLWidget::frameSwapped, [this] {
            if (m_uploading)
                m_swaps.push_back({m_paintStart, Clock::now()});
        });
    }
    // The frames that uploaded damage of the stack.
    std::vector<Frame> m_swaps;
    // How long paintGL took in those frames, in milliseconds.
    std::vector<double> m_paints;
    int m_stack = -1;

protected:
    void paintGL() override
    {
        m_paintStart = Clock::now();
        const ilPageTileManager* damage = PaintCore.GetUpdateRegions(m_stack);
        m_uploading = damage && !damage->isEmpty();
        TpCocoaRazereViva::paintGL();
        if (m_uploading)
            m_paints.push_back(ms(m_paintStart, Clock::now()));
    }

private:
    Clock::time_point m_paintStart;
    bool m_uploading = false;
};

// The references: GL surfaces at their barest, which only clear, with the
// canvas's rule that a frame asked for within the tick of the last one waits
// for the next tick.  A widget's frame is drawn into a texture that Qt then
// composes into its window; a window's frame is drawn into the window itself.
template <class Surface>
class Bare : public Surface
{
public:
    Bare()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(TpCocoaRazereViva::kTickMilliseconds);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            ++m_ticksSinceFrame;
            if (m_pending) {
                m_pending = false;
                Surface::update();
            }
        });
        QObject::connect(this, &Surface::frameSwapped, [this] { m_swaps.push_back({m_paintStart, Clock::now()}); });
        m_timer.start();
    }
    void sample()
    {
        m_samples.push_back(Clock::now());
        if (m_ticksSinceFrame < 1) {
            m_pending = true;
            return;
        }
        Surface::update();
    }
    std::vector<Clock::time_point> m_samples;
    std::vector<Frame> m_swaps;

protected:
    void paintGL() override
    {
        m_paintStart = Clock::now();
        m_ticksSinceFrame = 0;
        glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }

private:
    QTimer m_timer;
    Clock::time_point m_paintStart;
    int m_ticksSinceFrame = 1;
    bool m_pending = false;
};

class BareWidget : public Bare<QOpenGLWidget>
{
public:
    BareWidget() { setUpdateBehavior(QOpenGLWidget::NoPartialUpdate); }
};

class BareWindow : public Bare<QOpenGLWindow>
{
};

// Each sample's time to the swap of the first frame that started after it was
// taken, and the frames' own times, in milliseconds.
struct Latencies
{
    std::vector<double> latencies, waits, frames, intervals;
};
Latencies timeSamples(const std::vector<Clock::time_point>& delivered, const std::vector<Clock::time_point>& taken,
                      const std::vector<Frame>& swaps)
{
    Latencies out;
    for (size_t i = 0; i < taken.size(); ++i) {
        for (const Frame& f : swaps)
            if (f.painted >= taken[i]) {
                out.latencies.push_back(ms(delivered[i], f.swapped));
                out.waits.push_back(ms(taken[i], f.painted));
                break;
            }
    }
    for (size_t i = 0; i < swaps.size(); ++i) {
        out.frames.push_back(ms(swaps[i].painted, swaps[i].swapped));
        if (i > 0)
            out.intervals.push_back(ms(swaps[i - 1].swapped, swaps[i].swapped));
    }
    return out;
}

double percentileOr0(const std::vector<double>& v, double p)
{
    return v.empty() ? 0 : percentile(v, p);
}

// Runs the event loop until each sample is due, 5 ms apart, and hands it on.
template <class Deliver>
void paceSamples(size_t count, Deliver deliver)
{
    const Clock::time_point start = Clock::now();
    for (size_t i = 0; i < count; ++i) {
        const Clock::time_point due = start + std::chrono::microseconds(5000 * i);
        while (Clock::now() < due)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        deliver(i);
    }
}

// Shows the bare surface, asks it for a frame at each sample and hides it;
// nothing when it was never shown.
template <class Surface>
Latencies askBare(Surface& surface, size_t count)
{
    surface.m_samples.clear();
    surface.m_swaps.clear();
    surface.show();
    if (!QTest::qWaitForWindowExposed(&surface))
        return {};
    paceSamples(count, [&](size_t) { surface.sample(); });
    QTest::qWait(100);
    surface.hide();
    return timeSamples(surface.m_samples, surface.m_samples, surface.m_swaps);
}

// The brush as a stand-in: each pen sample straight to the engine, in view
// pixels, with the time it was delivered and the time the engine took it.
class StandInBrush : public TpCanvasNeighbours
{
public:
    void emitPenDown(const TpPenEvent& e) override
    {
        PaintCore.BeginBrushStroke();
        point(e);
    }
    void emitPenDrag(const TpPenEvent& e) override { point(e); }
    void emitPenUp(const TpPenEvent&) override { PaintCore.EndBrushStroke(); }
    void point(const TpPenEvent& e)
    {
        const Clock::time_point delivered = Clock::now();
        PaintCore.AddStrokePoint(e.m_x * e.m_viewScale, e.m_y * e.m_viewScale, 20 * e.m_pressure, 1, 1, 0, false,
                                 false, 1);
        m_delivered.push_back(delivered);
        m_taken.push_back(Clock::now());
    }
    std::vector<Clock::time_point> m_delivered, m_taken;
};

BrushParameters brush()
{
    BrushParameters b;
    b.color = PaintColor(0.8f, 0.3f, 0.1f, 1);
    b.profile.type = BrushProfile::eCustom;
    b.hardness = 0.5f;
    b.minRadius = 6;
    b.maxRadius = 20;
    b.minOpacity = b.maxOpacity = 1;
    return b;
}

void BM_CanvasViewLatency(benchmark::State& state)
{
    TpDevuroDocument document;
    TpMacRazereVivaController controller;
    TimedCanvas view;
    view.resize(kWidth, kHeight);
    controller.setView(&view);
    view.setController(&controller);
    view.show();
    if (!QTest::qWaitForWindowExposed(&view)) {
        state.SkipWithError("the view was never shown");
        return;
    }
    controller.init(nullptr);
    view.createCanvas(0, 0);
    document.setNewCanvasSize(kSide, kSide);
    controller.setDocument(&document, false, true);
    view.m_stack = document.GetLayerStackHandle();
    LayerStack* stack = PaintCore.GetLayerStack(view.m_stack);
    std::mt19937 rng(7);
    for (int i = 1; i < kLayers; ++i) {
        qo::Reference<ilSmartImage> image = layerImage(rng);
        stack->AddLayer(image.get(), nullptr, false, false, false, false, ShapeType(0), stack->GetLayerCount(true),
                        false, 0, 0, false, nullptr, true);
    }
    stack->SetCurrentLayer(25, false, false, true);
    LayerStackTransform transform = document.GetLayerStackTransform();
    transform.m_scaleX = transform.m_scaleY = kScale;
    transform.m_offsetX = kOffsetX;
    transform.m_offsetY = kOffsetY;
    // Unturned, as the controller zooms: no centre, so that a view pixel is
    // the scaled canvas pixel less the offset.
    transform.m_centreX = transform.m_centreY = 0;
    transform.RegenMatrix();
    document.SetLayerStackTransform(transform);
    PaintCore.SetBrushParameters(brush(), true);
    PaintCore.SetStrokeParameters(StrokeParameters());
    PaintCore.UpdateImagePlaneBits(true, true, -2, true);
    view.redrawAll();
    QTest::qWait(200);

    StandInBrush standIn;
    TpCanvasNeighbours::install(&standIn);
    const std::vector<Sample> samples = path();
    const QImage before = view.grabFramebuffer();
    // The pen's path on the view: the 2000 canvas pixels of the stroke at
    // half size, in view pixels (y up), and in Qt's points (y down).
    std::vector<Sample> screen;
    for (const Sample& s : samples)
        screen.push_back({kScale * s.x - kOffsetX, kScale * s.y - kOffsetY, s.pressure});
    auto at = [&](const Sample& s) {
        const size_t i = size_t(&s - samples.data());
        const float scale = float(view.devicePixelRatioF());
        return QPointF(screen[i].x / scale, kHeight - screen[i].y / scale);
    };
    BareWidget widget;
    widget.resize(kWidth, kHeight);
    BareWindow window;
    window.resize(kWidth, kHeight);
    for (auto _ : state) {
        view.m_swaps.clear();
        view.m_paints.clear();
        standIn.m_delivered.clear();
        standIn.m_taken.clear();
        paceSamples(samples.size(), [&](size_t i) {
            const QEvent::Type type = i == 0 ? QEvent::TabletPress : QEvent::TabletMove;
            const QPointF p = at(samples[i]);
            QTabletEvent event(type, p, view.mapToGlobal(p.toPoint()), QTabletEvent::Stylus, QTabletEvent::Pen,
                               samples[i].pressure, 0, 0, 0, 0, 0, Qt::NoModifier, 1, Qt::LeftButton, Qt::LeftButton);
            QCoreApplication::sendEvent(&view, &event);
        });
        QTabletEvent up(QEvent::TabletRelease, at(samples.back()), view.mapToGlobal(at(samples.back()).toPoint()),
                        QTabletEvent::Stylus, QTabletEvent::Pen, 0, 0, 0, 0, 0, 0, Qt::NoModifier, 1, Qt::NoButton,
                        Qt::NoButton);
        QCoreApplication::sendEvent(&view, &up);
        QTest::qWait(300);
        // Once: the stroke changed what the view shows.
        const QImage after = view.grabFramebuffer();
        int changed = 0;
        for (int y = 0; y < after.height(); y += 2)
            for (int x = 0; x < after.width(); x += 2)
                changed += after.pixel(x, y) != before.pixel(x, y);
        if (changed < 100)
            state.SkipWithError("the stroke does not show on screen");
        state.counters["pixels_changed"] = 4.0 * changed;
        const Latencies canvas = timeSamples(standIn.m_delivered, standIn.m_taken, view.m_swaps);

        // The same samples through the engine alone.
        std::vector<double> engine;
        const size_t delivered = standIn.m_delivered.size();
        TpCanvasNeighbours::install(nullptr);
        PaintCore.BeginBrushStroke();
        for (const Sample& s : screen) {
            const Clock::time_point t0 = Clock::now();
            PaintCore.AddStrokePoint(s.x, s.y, 20 * s.pressure, 1, 1, 0, false, false, 1);
            engine.push_back(ms(t0, Clock::now()));
        }
        PaintCore.EndBrushStroke();
        TpCanvasNeighbours::install(&standIn);

        // The same samples asked of the bare widget and window, in the
        // canvas's place.
        view.hide();
        const Latencies bareWidget = askBare(widget, samples.size());
        const Latencies bareWindow = askBare(window, samples.size());
        view.show();
        if (!QTest::qWaitForWindowExposed(&view)) {
            state.SkipWithError("the view was never shown again");
            break;
        }
        if (bareWidget.latencies.empty() || bareWindow.latencies.empty()) {
            state.SkipWithError("a bare surface showed no frame");
            break;
        }

        const double median = percentileOr0(canvas.latencies, 0.5), p99 = percentileOr0(canvas.latencies, 0.99);
        const double bareP99 = percentileOr0(bareWidget.latencies, 0.99);
        state.SetIterationTime(median / 1e3);
        state.counters["samples"] = double(delivered);
        state.counters["timed_samples"] = double(canvas.latencies.size());
        state.counters["frames"] = double(view.m_swaps.size());
        state.counters["median_ms"] = median;
        state.counters["p99_ms"] = p99;
        state.counters["engine_median_ms"] = percentile(engine, 0.5);
        state.counters["wait_p99_ms"] = percentileOr0(canvas.waits, 0.99);
        state.counters["frame_p99_ms"] = percentileOr0(canvas.frames, 0.99);
        state.counters["paint_p99_ms"] = percentileOr0(view.m_paints, 0.99);
        state.counters["paint_median_ms"] = percentileOr0(view.m_paints, 0.5);
        state.counters["frame_median_ms"] = percentileOr0(canvas.frames, 0.5);
        state.counters["interval_ms"] = percentileOr0(canvas.intervals, 0.5);
        state.counters["bare_median_ms"] = percentileOr0(bareWidget.latencies, 0.5);
        state.counters["bare_p99_ms"] = bareP99;
        state.counters["bare_frame_median_ms"] = percentileOr0(bareWidget.frames, 0.5);
        state.counters["bare_frame_p99_ms"] = percentileOr0(bareWidget.frames, 0.99);
        state.counters["bare_window_median_ms"] = percentileOr0(bareWindow.latencies, 0.5);
        state.counters["bare_window_p99_ms"] = percentileOr0(bareWindow.latencies, 0.99);
        state.counters["bare_window_frame_median_ms"] = percentileOr0(bareWindow.frames, 0.5);
        state.counters["bare_window_frame_p99_ms"] = percentileOr0(bareWindow.frames, 0.99);
        state.counters["ratio_p99_to_bare"] = p99 / std::max(1e-6, bareP99);
    }
    TpCanvasNeighbours::install(nullptr);
}

} // namespace

BENCHMARK(BM_CanvasViewLatency)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    TpMacGLView::setUpSharedContexts();
    qputenv("QT_QPA_UPDATE_IDLE_TIME", "0");
    QApplication application(argc, argv);
    TpCocoaTabletManager::startup();
    ag_init();
    PntCallBackInitialize();
    PaintCore.InitPaintManager();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
