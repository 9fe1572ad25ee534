// How long a radial menu takes to open: from the press handed to the menu
// to the end of the overlay's first paint (the line, or the items of a
// preview run), cold (item pictures made) and warm (cached).  Beside it the
// same eight pictures and line drawn with QPainter straight into a 640 by 640
// image.  "ratio_to_direct" is the menu's median over the direct drawing's;
// one 60 Hz frame is 16.7 ms.

#include "BenchSupport.h"

#include "qoCocoaMarkCallbacks.h"
#include "qoCocoaMarkMenu.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

QImage picture(const QColor& colour)
{
    QImage image(40, 40, QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(colour);
    painter.drawEllipse(QRectF(1, 1, 38, 38));
    return image;
}

qoMarkImagePair blend(const qoString::IString&, qoMarkItem::ItemState state, int)
{
    return {picture(state == qoMarkItem::Selected ? Qt::red : Qt::blue), QImage()};
}

std::unique_ptr<qoMarkMenu> eightItemMenu()
{
    auto menu = qoMarkMenu::create();
    for (int compass : {6, 4, 2, 8, 0, 10, 12, 14})
        menu->addImageItem(L"n.png", L"s.png", L"d.png", L"tip", 100 + compass, compass);
    return menu;
}

// Notes the end of the overlay's first paint and then ends the run.
class FirstPaint : public QObject
{
public:
    BenchSupport::Clock::time_point end;
    bool seen = false;
    const qoMarkMenu* waitForItems = nullptr;  // a preview run: the paint with the items

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() != QEvent::Paint || m_inside || seen || !widget || !widget->parentWidget())
            return false;
        if (waitForItems && !waitForItems->areItemsShowing())
            return false;
        m_inside = true;
        QCoreApplication::sendEvent(watched, event);
        m_inside = false;
        end = BenchSupport::Clock::now();
        seen = true;
        QApplication::postEvent(widget, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        return true;
    }

private:
    bool m_inside = false;
};

using BenchSupport::median;

double directDrawingMs()
{
    const QImage normal = picture(Qt::blue), selected = picture(Qt::red);
    std::vector<double> times;
    for (int i = 0; i < 50; ++i) {
        const auto start = BenchSupport::Clock::now();
        QImage target(640, 640, QImage::Format_RGBA8888_Premultiplied);
        target.fill(Qt::transparent);
        QPainter painter(&target);
        painter.setRenderHint(QPainter::Antialiasing);
        for (int k = 0; k < 8; ++k) {
            const double angle = k * 3.14159265358979 / 4;
            painter.drawImage(QPointF(300 + 56 * std::cos(angle), 300 - 56 * std::sin(angle)),
                              k == 0 ? selected : normal);
        }
        painter.setPen(QPen(QColor(0, 85, 164), 2, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(320, 320), QPointF(400, 320));
        painter.end();
        benchmark::DoNotOptimize(target.constBits());
        times.push_back(BenchSupport::seconds(start) * 1e3);
    }
    return median(times);
}

void BM_MarkMenuOpen(benchmark::State& state)
{
    const bool warm = state.range(0) != 0;
    const bool preview = state.range(1) != 0;
    QWidget window;
    window.resize(800, 800);
    window.show();
    qoCocoaMarkMenu::setHostWindow(&window);
    qoCocoaMarkCallbacks::setImageBlenderCallBack(&blend);
    auto menu = eightItemMenu();
    const QPoint press = window.mapToGlobal(QPoint(400, 400));
    std::vector<double> times;
    for (auto _ : state) {
        for (int i = 0; i < 20; ++i) {
            if (!warm)
                menu = eightItemMenu();
            FirstPaint paint;
            if (preview) {
                // A click: the items show at its release.
                paint.waitForItems = menu.get();
                const QPoint local(400, 400);
                QApplication::postEvent(&window, new QMouseEvent(QEvent::MouseButtonRelease, local, local, press,
                                                                 Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
            }
            qApp->installEventFilter(&paint);
            const auto start = BenchSupport::Clock::now();
            menu->commandSelectedByUser(press.x(), press.y(), preview);
            qApp->removeEventFilter(&paint);
            if (paint.seen)
                times.push_back(std::chrono::duration<double, std::milli>(paint.end - start).count());
        }
        const double ms = times.empty() ? 0.0 : median(times);
        state.SetIterationTime(ms / 1e3);
        state.counters["ms"] = ms;
        state.counters["ratio_to_direct"] = ms / std::max(1e-6, directDrawingMs());
    }
    qoCocoaMarkCallbacks::setImageBlenderCallBack(nullptr);
    qoCocoaMarkMenu::setHostWindow(nullptr);
}

} // namespace

BENCHMARK(BM_MarkMenuOpen)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"warm", "preview"})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
