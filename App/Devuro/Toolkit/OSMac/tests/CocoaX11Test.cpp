#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QMenuBar>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <QX11Info>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "CocoaPaneImpl.h"
#include "CocoaPaneView.h"
#include "MainWindowNotificationCenter.h"
#include "PaneQtTestSupport.h"
#include "qoUICocoaFakeMainWindow.h"
#include "qoUICocoaUtil.h"
#include "qoUIWindowDockTargets.h"
#include "qoUIWindowPosDockAlg.h"
#include "qoUIWindowPosLimitedAlg.h"

// Real windows on an X server without a window manager (xvfb-run, a screen
// of 1600 x 1000): the main window stays at (100, 100, 1200, 800), which is
// (100, 100, 1200, 800) in the toolkit's space too.
namespace {

using Dock = qoUI::DockAttribute;
using qoUI::Rectangle;

class CocoaX11Test : public testing::Test
{
protected:
    CocoaX11Test()
    {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(toolkit.mainWindow.get()));
        follower = toolkit.factory->cocoaFakeMainWindow();
    }

    // A shown pane with docking, at the frame; docked where its frame meets
    // a dock of the style.
    qo::Reference<TestPane> pane(const Rectangle& frame, int color, Dock::EDockKind kind, int positions)
    {
        qo::Reference<TestPane> p(new TestPane());
        p->setRootColor(color >> 16 & 255, color >> 8 & 255, color & 255, 255);
        p->setParent(toolkit.fakeMain.get());
        p->posAlgs().add(new qoUI::WindowPosDockAlg());
        if (positions)
            p->dockStyle()->addDockMainWnd(kind, positions);
        p->setFrame(frame);
        p->realizeWindow();
        p->raiseWindow();
        p->setFrame(frame);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(panelOf(*p)));
        return p;
    }

    QtToolkit toolkit;
    qoUI::CocoaFakeMainWindow* follower;
};

TEST_F(CocoaX11Test, TheMainWindowsFrameIsItsClientArea)
{
    EXPECT_EQ(toolkit.fakeMain->getFrame(), Rectangle(100, 100, 1200, 800));
    EXPECT_EQ(toolkit.fakeMain->barHeight(), toolkit.mainWindow->menuBar()->height() + 1);
}

TEST_F(CocoaX11Test, MovingTheMainWindowMovesOnlyDockedPanes)
{
    qo::Reference<TestPane> docked = pane(Rectangle(1200, 400, 100, 200), 0x00ff00, Dock::kInside, Dock::kRight);
    qo::Reference<TestPane> floating = pane(Rectangle(500, 400, 100, 200), 0x0000ff, Dock::kInside, 0);
    ASSERT_NE(toolkit.fakeMain->dockedTargets()->findDockAttribute(docked.get()), nullptr);
    EXPECT_TRUE(follower->isFollowing(panelOf(*docked)));

    toolkit.mainWindow->move(200, 100);
    EXPECT_TRUE(runEventLoopUntil([&] { return toolkit.fakeMain->getFrame().x() == 200; }));
    EXPECT_EQ(docked->getFrame(), Rectangle(1300, 400, 100, 200));
    EXPECT_TRUE(runEventLoopUntil([&] { return panelOf(*docked)->geometry() == QRect(1300, 400, 100, 200); }));
    EXPECT_EQ(floating->getFrame(), Rectangle(500, 400, 100, 200));
    EXPECT_EQ(panelOf(*floating)->geometry(), QRect(500, 400, 100, 200));
}

TEST_F(CocoaX11Test, MinimisingHidesExactlyTheVisiblePanes)
{
    std::vector<bool> told;
    qoUI::CocoaFakeMainWindow::setMinimizedHandler([&](bool minimized) { told.push_back(minimized); });
    qo::Reference<TestPane> shown = pane(Rectangle(300, 300, 100, 100), 0xff0000, Dock::kInside, 0);
    qo::Reference<TestPane> hidden = pane(Rectangle(500, 300, 100, 100), 0xff0000, Dock::kInside, 0);
    hidden->hideWindow();

    toolkit.mainWindow->setWindowState(Qt::WindowMinimized);
    EXPECT_FALSE(shown->isVisible());
    EXPECT_FALSE(panelOf(*shown)->isVisible());
    toolkit.mainWindow->setWindowState(Qt::WindowNoState);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_TRUE(panelOf(*shown)->isVisible());
    EXPECT_FALSE(hidden->isVisible()) << "a pane hidden before stays hidden";
    EXPECT_FALSE(panelOf(*hidden)->isVisible());
    EXPECT_EQ(told, (std::vector<bool>{true, false}));
}

TEST_F(CocoaX11Test, DeactivationHidesFloatingPanesAndDetachesDockedOnes)
{
    qo::Reference<TestPane> docked = pane(Rectangle(1200, 400, 100, 200), 0x00ff00, Dock::kInside, Dock::kRight);
    qo::Reference<TestPane> floating = pane(Rectangle(500, 400, 100, 200), 0x0000ff, Dock::kInside, 0);
    MainWindowNotificationCenter* center = follower->notificationCenter();

    center->onApplicationStateChanged(Qt::ApplicationInactive);
    EXPECT_FALSE(panelOf(*floating)->isVisible());
    EXPECT_FALSE(panelOf(*docked)->isVisible()) << "detached, so it hides too";
    EXPECT_FALSE(follower->isFollowing(panelOf(*docked)));
    EXPECT_TRUE(docked->isVisible()) << "the toolkit still counts it shown";

    center->onApplicationStateChanged(Qt::ApplicationActive);
    EXPECT_TRUE(panelOf(*floating)->isVisible());
    EXPECT_TRUE(panelOf(*docked)->isVisible());
    EXPECT_TRUE(follower->isFollowing(panelOf(*docked))) << "attached again above the main window";
}

TEST_F(CocoaX11Test, AWindowThatIsNotAPaneFollowsAndFloatsOnTop)
{
    QWidget floating(toolkit.mainWindow.get(), Qt::Tool);
    floating.setGeometry(400, 400, 80, 80);
    floating.show();
    follower->followMovingForNonFramework(&floating, true, true);
    EXPECT_TRUE(follower->isFollowing(&floating));
    follower->followMovingForNonFramework(&floating, false, true);
    EXPECT_FALSE(follower->isFollowing(&floating));
    EXPECT_TRUE(floating.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(floating.isVisible());
    follower->notificationCenter()->onApplicationStateChanged(Qt::ApplicationInactive);
    EXPECT_FALSE(floating.isVisible()) << "detached, it hides while the application is inactive";
    follower->notificationCenter()->onApplicationStateChanged(Qt::ApplicationActive);
    EXPECT_TRUE(floating.isVisible());
}

// A main window that keeps its width a multiple of 100.
class SnappingMainWindow : public qoUI::FakeMainWindow
{
public:
    bool handleResize(const Rectangle& requested, Rectangle& out) override
    {
        out = Rectangle(requested.x(), requested.y(), double(int(requested.width()) / 100 * 100), requested.height());
        return true;
    }
};

TEST_F(CocoaX11Test, SmallFramesAreNotPassedOnAndResizesAsAdjusted)
{
    qo::Reference<SnappingMainWindow> main(new SnappingMainWindow());
    toolkit.factory->setFakeMainWindow(main.get());
    follower->init(toolkit.mainWindow.get());
    follower->updateFrame(QRect(100, 100, 1250, 800), true);
    EXPECT_EQ(main->getFrame(), Rectangle(100, 100, 1200, 800)) << "applied as adjusted";
    follower->updateFrame(QRect(100, 100, 19, 800), false);
    follower->updateFrame(QRect(100, 100, 800, 19), true);
    EXPECT_EQ(main->getFrame(), Rectangle(100, 100, 1200, 800)) << "under 20 x 20: not passed on";
    toolkit.factory->setFakeMainWindow(toolkit.fakeMain.get());
}

// The root window as another X client reads it, while this process keeps
// serving the X server: the client's PNG, or its output piped through the
// converter.
QImage readByXClient(const QString& program, const QStringList& arguments, const QString& converter = QString(),
                     const QStringList& converterArguments = QStringList())
{
    QProcess client, convert;
    QProcess* last = &client;
    if (!converter.isEmpty()) {
        client.setStandardOutputProcess(&convert);
        convert.start(converter, converterArguments);
        last = &convert;
    }
    client.start(program, arguments);
    runEventLoopUntil([&] { return last->state() == QProcess::NotRunning; }, 60000);
    return QImage::fromData(last->readAllStandardOutput(), "PNG");
}

QRgb rgbAt(const QImage& image, const QPoint& at)
{
    return image.pixel(at) & 0xffffff;
}

// The whole root window, read by Qt and by the X tools, shows a pane docked
// at the inside top left on the first row under the menu bar.
TEST_F(CocoaX11Test, ADockedPaneSitsUnderTheMenuBar)
{
    Rectangle region;
    ASSERT_TRUE(qoUI::WindowPosLimitedAlg::mainWndInsideDockRegion(region));
    const Rectangle frame(region.x(), region.y() + region.height() - 120, 200, 120);
    qo::Reference<TestPane> docked = pane(frame, 0x12ab34, Dock::kInside, Dock::kTopLeft);
    ASSERT_NE(toolkit.fakeMain->dockedTargets()->findDockAttribute(docked.get()), nullptr);
    runEventLoopUntil([&] { return !viewOf(*docked)->updatePending(); });
    QTest::qWait(0);
    QCoreApplication::processEvents();

    const int menuBottom = toolkit.mainWindow->menuBar()->geometry().bottom();
    const QPoint topLeft(100, 100 + menuBottom + 1);
    const QPoint above = topLeft - QPoint(0, 1), left = topLeft - QPoint(1, 0), inside(700, 500);
    const QRgb pane = qRgb(0x12, 0xab, 0x34) & 0xffffff;

    QImage byQt;
    runEventLoopUntil([&] {
        byQt = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        return rgbAt(byQt, topLeft) == pane;
    }, 5000);
    EXPECT_EQ(rgbAt(byQt, topLeft), pane);
    EXPECT_NE(rgbAt(byQt, above), pane) << "the menu bar's last row";
    EXPECT_NE(rgbAt(byQt, left), pane);

    // The root as ImageMagick's X reader takes it, one image of the server.
    const QImage byImport = readByXClient("import-im6.q16", {"-silent", "-window", "root", "png:-"});
    ASSERT_EQ(byImport.size(), QSize(1600, 1000));
    EXPECT_EQ(rgbAt(byImport, topLeft), pane);
    EXPECT_EQ(rgbAt(byImport, above), rgbAt(byQt, above));
    EXPECT_EQ(rgbAt(byImport, left), rgbAt(byQt, left));
    EXPECT_EQ(rgbAt(byImport, inside), rgbAt(byQt, inside));

    // xwd's dump agrees around the pane.  Where the windows have colormaps of
    // their own, as Qt's always have, xwd puts its dump together window by
    // window and leaves black every window that lies wholly inside one
    // beneath it, as this pane does; the server's root holds the pane all the
    // same, as both readings above show.
    const QImage byXwd = readByXClient("xwd", {"-root", "-silent"}, "convert-im6.q16", {"xwd:-", "png:-"});
    ASSERT_EQ(byXwd.size(), QSize(1600, 1000));
    EXPECT_EQ(rgbAt(byXwd, above), rgbAt(byQt, above));
    EXPECT_EQ(rgbAt(byXwd, left), rgbAt(byQt, left));
    EXPECT_EQ(rgbAt(byXwd, inside), rgbAt(byQt, inside));
}

// The top-level windows, bottom to top as the X server stacks them.
std::vector<xcb_window_t> stackingOrder()
{
    xcb_connection_t* connection = QX11Info::connection();
    const std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, xcb_window_t(QX11Info::appRootWindow())), nullptr),
        &std::free);
    if (!tree)
        return {};
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    return {children, children + xcb_query_tree_children_length(tree.get())};
}

// What the original platform's window levels do, with no window manager to
// honour the hint: a docked pane attached again when the application comes
// back (raised over the main window) stays under the windows that float on
// top, which keep their own order.
TEST_F(CocoaX11Test, WindowsOnTopStayAboveADockedPaneAttachedAgain)
{
    qo::Reference<TestPane> docked = pane(Rectangle(1200, 400, 100, 200), 0x00ff00, Dock::kInside, Dock::kRight);
    ASSERT_TRUE(follower->isFollowing(panelOf(*docked)));
    const auto onTop = [](const QRect& frame) {
        auto window = std::make_unique<QWidget>(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint);
        window->setGeometry(frame);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return window;
    };
    const std::unique_ptr<QWidget> lower = onTop(QRect(1240, 420, 100, 100));
    const std::unique_ptr<QWidget> upper = onTop(QRect(1270, 450, 100, 100));
    const auto place = [](const QWidget* window) {
        const std::vector<xcb_window_t> order = stackingOrder();
        return std::find(order.begin(), order.end(), xcb_window_t(window->winId())) - order.begin();
    };
    ASSERT_LT(place(panelOf(*docked)), place(lower.get()));
    ASSERT_LT(place(lower.get()), place(upper.get()));

    follower->notificationCenter()->onApplicationStateChanged(Qt::ApplicationInactive);
    follower->notificationCenter()->onApplicationStateChanged(Qt::ApplicationActive);
    ASSERT_TRUE(follower->isFollowing(panelOf(*docked)));
    ASSERT_TRUE(panelOf(*docked)->isVisible());

    EXPECT_LT(place(toolkit.mainWindow.get()), place(panelOf(*docked))) << "the pane is above the main window";
    EXPECT_LT(place(panelOf(*docked)), place(lower.get())) << "the pane covers a window on top";
    EXPECT_LT(place(lower.get()), place(upper.get())) << "the windows on top changed their order";
}

// Real pointer input through the X server's test extension.
TEST_F(CocoaX11Test, RealPointerInputReachesThePane)
{
    qo::Reference<TestPane> p = pane(Rectangle(400, 400, 200, 100), 0x808080, Dock::kInside, 0);
    const QPoint at(400 + 20, 1000 - 500 + 30);
    QProcess xdotool;
    xdotool.start("xdotool", {"mousemove", QString::number(at.x()), QString::number(at.y()), "mousedown", "1",
                              "mousemove", QString::number(at.x() + 40), QString::number(at.y()), "mouseup", "1"});
    ASSERT_TRUE(xdotool.waitForFinished(60000));
    ASSERT_EQ(xdotool.exitCode(), 0);
    auto has = [&](int newButton, int buttons) {
        for (const qoUI::MouseEvent& e : p->mouseEvents)
            if (e.newButton() == newButton && e.getButtons() == buttons)
                return true;
        return false;
    };
    EXPECT_TRUE(runEventLoopUntil([&] { return has(1, 0); }));
    EXPECT_TRUE(has(1, 1)) << "the press";
    EXPECT_TRUE(has(0, 1)) << "the drag";
    const qoUI::MouseEvent& press = *std::find_if(p->mouseEvents.begin(), p->mouseEvents.end(),
                                                  [](const qoUI::MouseEvent& e) { return e.newButton() == 1; });
    EXPECT_EQ(press.getLocalXY(), qoLinear::Point2(20, 70));
    EXPECT_EQ(press.getScreenXY(), qoLinear::Point2(420, 470));
}

} // namespace
