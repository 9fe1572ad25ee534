/*
 * Shows panels on a real X screen and checks the pixels and positions that result. Both fixtures
 * build the toolkit with its main window, wait for that window to be exposed and keep a grab of
 * the screen; the tests then show panels over it and compare new grabs with fixed colours or with
 * that first one. Because the server answers later, many checks poll through runEventLoopUntil
 * instead of reading once. One fixture needs a compositing manager running and the other needs it
 * absent, so the two sets cannot pass in the same session.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QX11Info>

#include "PaneQtTestSupport.h"
#include "TpQDockableObject.h"
#include "TpQVerticalResizableWindow.h"
#include "TpQVerticalWindow.h"
#include "TpQVerticalWindowTitle.h"
#include "TpQWindowController.h"
#include "qoMacResourceManager.h"
#include "qoUIDockAttribute.h"
#include "qoUIWindowDockStyle.h"

// Real panels on an X server without a window manager (xvfb-run) and with a
// compositing manager, beside a main window of 1200 x 800 at (100, 100).  The
// grabs are of the whole screen, at scale 1.
namespace {

using Dock = qoUI::DockAttribute;

class Controller : public TpQWindowController
{
public:
    // Installs itself in the window, so a test only has to declare it after its panel.
    explicit Controller(TpQWindow* window) : m_window(window) { window->setController(this); }
    TpQWindow* window() override { return m_window; }

private:
    TpQWindow* m_window;
};

// A panel with the floating-window artwork that may dock inside the main
// window's left and right edges, and docks at the default position given.
class Panel : public TpQVerticalResizableWindow
{
public:
    explicit Panel(int defaultDock = 0) : m_defaultDock(defaultDock)
    {
        dockStyle()->addDockMainWnd(Dock::kInside, Dock::kLeft | Dock::kRight);
    }
    int getDefaultDockPos() const override { return m_defaultDock; }

private:
    int m_defaultDock;
};

// Window 0 is the root window, so the grab covers the whole screen. The fixed format makes pixels
// of different grabs and of the artwork comparable as QRgb.
QImage screen()
{
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_ARGB32);
}

// The artwork's pixel drawn over what was on the screen there.
QRgb over(QRgb source, QRgb below)
{
    const int a = qAlpha(source);
    // Adding 127 rounds the division to the nearest value: 200 at alpha 128 over 100 gives (25600
    // + 12700 + 127) / 255 = 150. Alpha 0 returns what was below, 255 the artwork itself.
    const auto mix = [a](int s, int b) { return (s * a + b * (255 - a) + 127) / 255; };
    return qRgb(mix(qRed(source), qRed(below)), mix(qGreen(source), qGreen(below)),
                mix(qBlue(source), qBlue(below)));
}

// Allows two steps a channel, as the compositor may round its blending differently from the sum
// above.
bool near(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) <= 2 && std::abs(qGreen(a) - qGreen(b)) <= 2 &&
           std::abs(qBlue(a) - qBlue(b)) <= 2;
}

std::string text(QRgb c)
{
    return std::to_string(qRed(c)) + "," + std::to_string(qGreen(c)) + "," + std::to_string(qBlue(c));
}

void shown(TpQWindow& window, const QRect& frame)
{
    window.setGeometry(frame);
    window.show();
    // ASSERT_TRUE leaves by a plain return, so it needs a function returning void.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
}

// Waits for the screen to show the pixel as wanted; a bound only a broken
// test reaches.
bool screenShows(const QPoint& at, const std::function<bool(QRgb)>& wanted, QRgb& seen)
{
    return runEventLoopUntil([&] {
        // The last pixel is kept for the caller, which can print it when the wait fails.
        seen = screen().pixel(at);
        return wanted(seen);
    });
}

class FloatingScreenTest : public testing::Test
{
protected:
    FloatingScreenTest()
    {
        auto* resources = static_cast<qoMacResourceManager*>(qoResourceManager::makeMeTheOne());
        resources->setResourceFolder(qoString::IString(DEVURO_ARTWORK_FOLDER, qoString::UTF8));
        EXPECT_TRUE(QTest::qWaitForWindowExposed(toolkit.mainWindow.get()));
        EXPECT_TRUE(runEventLoopUntil([] { return QX11Info::isCompositingManagerRunning(); }))
            << "the test runs with a compositing manager";
        EXPECT_EQ(QGuiApplication::primaryScreen()->devicePixelRatio(), 1);
        // Taken before a panel is shown, so it holds what the panels will later cover; the wait
        // repeats the grab until it is not null.
        runEventLoopUntil([&] { return !(before = screen()).isNull(); });
    }

    QtToolkit toolkit;
    QImage before;
};

TEST_F(FloatingScreenTest, ThePlainPanelIsARoundedGreyRectangleWithItsTitle)
{
    TpQVerticalWindow panel;
    Controller controller(&panel);
    shown(panel, QRect(400, 300, 200, 300));
    panel.title()->setText("Test");
    QRgb seen = 0;
    // The panel's middle: 400 + 100 and 300 + 150.
    EXPECT_TRUE(screenShows({500, 450}, [](QRgb c) { return c == qRgb(214, 213, 213); }, seen)) << text(seen);
    EXPECT_TRUE(screenShows({400, 300}, [&](QRgb c) { return c != qRgb(214, 213, 213); }, seen))
        << "the rounded corner shows some of what lies below: " << text(seen);
    EXPECT_EQ(screen().pixel(599, 450), qRgb(214, 213, 213)) << "the right border";
}

TEST_F(FloatingScreenTest, TheResizablePanelPaintsTheFloatingArtworkAroundItsContent)
{
    const QImage artwork = QImage(QString::fromUtf8(DEVURO_ARTWORK_FOLDER "/window_floating.png"))
                               .convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(artwork.isNull());
    Panel panel;
    Controller controller(&panel);
    const QRect frame(400, 300, 200, 300);
    shown(panel, frame);
    ASSERT_EQ(panel.contentContainer()->geometry().top(), 1 + 19) << "below the 19-point title";
    // QRect::bottom() is the last row inside the rectangle, so one more is taken off to count the
    // rows below it.
    ASSERT_EQ(panel.height() - panel.contentContainer()->geometry().bottom() - 1, 12 + 1) << "above the grip";
    // The slices' corners keep the artwork's pixels.
    const struct
    {
        const char* name;
        QPoint inWindow, inArtwork;
    } pixels[] = {
        {"top left", {2, 2}, {2, 2}},
        {"title strip's left end", {3, 12}, {3, 12}},
        {"bottom right", {197, 296}, {artwork.width() - 3, artwork.height() - 4}},
    };
    // The points keep their distance from the nearest corner in both images: (197, 296) in a 200 x
    // 300 window is 3 and 4 from the far edges, as is the artwork's point, whatever its size.
    for (const auto& p : pixels) {
        SCOPED_TRACE(p.name);
        const QPoint at = frame.topLeft() + p.inWindow;
        const QRgb expected = over(artwork.pixel(p.inArtwork), before.pixel(at));
        QRgb seen = 0;
        EXPECT_TRUE(screenShows(at, [&](QRgb c) { return near(c, expected); }, seen))
            << "seen " << text(seen) << ", artwork over the screen " << text(expected);
    }
    const QPoint content = frame.topLeft() + QPoint(100, 150);
    EXPECT_EQ(screen().pixel(content), before.pixel(content)) << "the content is not painted over";
}

TEST_F(FloatingScreenTest, APanelDockedAtTheRightEdgeMovesWithTheMainWindow)
{
    Panel docked(Dock::kRight), floating;
    Controller dockedController(&docked), floatingController(&floating);
    shown(floating, QRect(500, 300, 200, 300));
    shown(docked, QRect(700, 300, 200, 300));
    // The main window spans x 100 to 1300, so a docked panel 200 wide starts at 1100, not at the
    // 700 asked for.
    ASSERT_EQ(docked.x(), 1300 - 200) << "placed on the main window's right edge";
    ASSERT_EQ(floating.pos(), QPoint(500, 300));
    ASSERT_TRUE(docked.isDocked());
    toolkit.mainWindow->move(200, 100);
    EXPECT_TRUE(runEventLoopUntil([&] { return docked.x() == 1400 - 200; })) << docked.x();
    EXPECT_EQ(docked.y(), 300);
    EXPECT_EQ(floating.pos(), QPoint(500, 300));
}

int xdotool(const QStringList& arguments)
{
    // Blocks until xdotool ends and returns its exit code; a program that cannot be started gives
    // a negative value, so the comparison with 0 fails too.
    return QProcess::execute("xdotool", arguments);
}

TEST_F(FloatingScreenTest, ARealTitleDragMovesThePanelAndSnapsItToTheEdge)
{
    Panel panel;
    Controller controller(&panel);
    shown(panel, QRect(800, 300, 200, 300));
    ASSERT_FALSE(panel.isDocked());
    ASSERT_EQ(xdotool({"mousemove", "900", "310"}), 0);
    // The press must land on the title, so the test waits until Qt sees the pointer there.
    ASSERT_TRUE(runEventLoopUntil([] { return QCursor::pos() == QPoint(900, 310); }));
    ASSERT_EQ(xdotool({"mousedown", "1"}), 0);
    ASSERT_EQ(xdotool({"mousemove", "950", "330"}), 0);
    EXPECT_TRUE(runEventLoopUntil([&] { return panel.pos() == QPoint(850, 320); })) << panel.x() << "," << panel.y();
    // Its right edge 5 short of the main window's: the dock takes it.
    ASSERT_EQ(xdotool({"mousemove", "1195", "330"}), 0);
    // From the press at 900 the pointer has gone 295, which alone would put the panel at 1095 and
    // its right edge at 1295.
    EXPECT_TRUE(runEventLoopUntil([&] { return panel.x() == 1100; })) << panel.x();
    ASSERT_EQ(xdotool({"mouseup", "1"}), 0);
    EXPECT_TRUE(runEventLoopUntil([&] { return panel.isDocked(); }));
    EXPECT_EQ(panel.getDockPos(panel.getDefaultDockTarget()), Dock::kRight);
}

// The same server without a compositing manager: translucent pixels would
// show black, so the panels are shaped by their painting.
class WithoutCompositorTest : public testing::Test
{
protected:
    WithoutCompositorTest()
    {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(toolkit.mainWindow.get()));
        EXPECT_FALSE(QX11Info::isCompositingManagerRunning());
        runEventLoopUntil([&] { return !(before = screen()).isNull(); });
    }

    QtToolkit toolkit;
    QImage before;
};

TEST_F(WithoutCompositorTest, TheMaskHidesTheTransparentCorners)
{
    TpQVerticalWindow panel;
    Controller controller(&panel);
    shown(panel, QRect(400, 300, 200, 300));
    // Points are in the window's own coordinates; (199, 299) is its last pixel.
    EXPECT_FALSE(panel.mask().contains(QPoint(0, 0)));
    EXPECT_FALSE(panel.mask().contains(QPoint(199, 299)));
    EXPECT_TRUE(panel.mask().contains(QPoint(100, 150)));
    EXPECT_TRUE(panel.mask().contains(QPoint(100, 0))) << "the top edge's middle";
    QRgb seen = 0;
    EXPECT_TRUE(screenShows({500, 450}, [](QRgb c) { return c == qRgb(214, 213, 213); }, seen)) << text(seen);
    EXPECT_TRUE(screenShows({400, 300}, [&](QRgb c) { return c == before.pixel(400, 300); }, seen))
        << "the corner shows what lies below, not black: " << text(seen);
    panel.resize(250, 320);
    // x 240 lies outside the old width of 200, so this holds only with a mask made for the new
    // size.
    EXPECT_TRUE(panel.mask().contains(QPoint(240, 150))) << "the shape follows the size";
    EXPECT_FALSE(panel.mask().contains(QPoint(249, 319)));
}

} // namespace
