/*
 * Runs the menu against real X11 input: xdotool presses the button on a shown window, the press
 * handler opens the menu, and a second xdotool process drags and releases while the menu's loop
 * runs. The handler blocks until the menu ends and then stores the command, which the test waits
 * for.
 */
#include "qoCocoaMarkCallbacks.h"
#include "qoCocoaMarkMenu.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QProcess>
#include <QTimer>
#include <QWidget>

namespace {

qoMarkImagePair square(const qoString::IString&, qoMarkItem::ItemState, int)
{
    QImage image(40, 40, QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::blue);
    return {image, QImage()};
}

// Opens the menu from its press handler, as the canvas does, and starts the
// rest of the gesture once the menu's loop runs.
class PressWindow : public QWidget
{
public:
    qoMarkMenu* menu = nullptr;
    QStringList gesture;
    // Negative until the handler has its result; 0 would already be an answer, that of a run that
    // chose nothing.
    int command = -1;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        // Set before the blocking call, since code after it would run too late. The process is
        // detached so that the menu's loop stays free to receive the drag.
        QTimer::singleShot(0, this, [this] { QProcess::startDetached("xdotool", gesture); });
        command = menu->commandSelectedByUser(event->globalPos().x(), event->globalPos().y(), true);
    }
};

} // namespace

TEST(MarkMenuX11, ARealDragUpAndLeftChoosesNorthWest)
{
    int argc = 1;
    char name[] = "marktests";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    qoCocoaMarkCallbacks::setImageBlenderCallBack(&square);
    auto menu = qoMarkMenu::create();
    for (int compass : {6, 4, 2, 8, 0, 10, 12, 14})
        menu->addImageItem(L"n.png", L"s.png", L"d.png", L"tip", 100 + compass, compass);

    PressWindow window;
    window.menu = menu.get();
    window.setGeometry(100, 100, 800, 800);
    window.show();
    window.activateWindow();
    QElapsedTimer waited;
    waited.start();
    while (!window.isActiveWindow() && waited.elapsed() < 20000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);

    const QPoint centre = window.mapToGlobal(QPoint(400, 400));
    auto at = [&](int dx, int dy) {
        return QStringList{"mousemove", QString::number(centre.x() + dx), QString::number(centre.y() + dy)};
    };
    // One xdotool call takes the commands in sequence: three moves up and left, then the release
    // of button 1.
    window.gesture = at(-20, -20) + at(-40, -40) + at(-60, -60) + QStringList{"mouseup", "1"};
    QProcess press;
    press.start("xdotool", at(0, 0) + QStringList{"mousedown", "1"});
    // This wait does not deliver window events, so the press is handled in the loop below.
    ASSERT_TRUE(press.waitForFinished(60000));
    ASSERT_EQ(press.exitCode(), 0);
    waited.restart();
    while (window.command < 0 && waited.elapsed() < 60000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_EQ(window.command, 106);
    qoCocoaMarkCallbacks::setImageBlenderCallBack(nullptr);
}
