/*
 * Checks placing, dragging, docking, resizing, hiding and freeing of panels on the offscreen
 * platform's 800 x 600 screen. Mouse events are built by hand and sent to a grip widget; the
 * window either consumes them or lets them through, and the grip's counter tells which. The window
 * reports to a controller that counts the calls. Frames come in two forms, Qt rectangles with y
 * growing down and toolkit rectangles with y growing up, so some expected values are flipped.
 * Later fixtures go through TpQWindowMgr's slots, and the last tests through the stored layout and
 * the layout helpers.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>

#include "PaneFrameworkTestSupport.h"
#include "TpQDockableObject.h"
#include "TpQScaleFactorChangedEvent.h"
#include "TpQWindow.h"
#include "TpQWindowController.h"
#include "TpQWindowMgr.h"
#include "TpPane.h"
#include "TpPaneMgr.h"
#include "TpQHUDText.h"
#include <QLabel>
#include <QMainWindow>
#include "TpHeadlessRazereVivaController.h"
#include "TpModelessDialogManager.h"
#include "TpTestQWindow.h"
#include "TpQVerticalWindowResizeGrip.h"
#include "qoUIDockAttribute.h"
#include "qoUIFakeMainWindow.h"
#include "qoUIWindowDockStyle.h"

namespace {

using qoUI::DockAttribute;
using qoUI::Rectangle;

// What the window tells its controller.
class CountingController : public TpQWindowController
{
public:
    // Only remembers the window; the caller still has to pass the controller to setController.
    explicit CountingController(TpQWindow* window) : m_window(window) {}
    TpQWindow* window() override { return m_window; }
    void updateImage() override { ++imageUpdates; }
    void onClose() override { ++closes; }
    void storeFrameInfo() override { ++stores; }
    void hide() override
    {
        ++hides;
        // The base class does the hiding, so a test sees both the count and the window gone.
        TpQWindowController::hide();
    }

    int imageUpdates = 0, closes = 0, stores = 0, hides = 0;

private:
    TpQWindow* m_window;
};

// A grip that counts the mouse events the window lets through to it.
class Grip : public QWidget
{
public:
    using QWidget::QWidget;
    int reached = 0;

protected:
    bool event(QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease:
            // Counted before Qt handles it, and whether or not the widget accepts it, so the count
            // says only that the event arrived.
            ++reached;
            break;
        default:
            break;
        }
        return QWidget::event(e);
    }
};

// A panel with a title strip that moves it above its content and a bottom
// bar that resizes it, the bar's outer 35 points being its corners.
class GripWindow : public TpQWindow
{
public:
    static constexpr int kCorner = 35;

    GripWindow() { setResizable(true, true); }

    Grip* title = nullptr;
    Grip* bar = nullptr;
    int defaultDockPos = 0;

    int getDefaultDockPos() const override { return defaultDockPos; }
    // The point is in screen coordinates, like geometry(). For a window at x 100 and 200 wide the
    // left corner is x below 135, the right one x above 264, because right() is 299.
    bool isHLeftResizeGrip(QPoint& p) override { return p.x() < geometry().left() + kCorner; }
    bool isHRightResizeGrip(QPoint& p) override { return p.x() > geometry().right() - kCorner; }

protected:
    // Runs on the first show, not in the constructor, so title and bar are null until then. The
    // base class goes first; the grips are registered last, when they exist. The title then moves
    // the window and the bar resizes it.
    void init() override
    {
        TpQWindow::init();
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        title = new Grip(this);
        title->setFixedHeight(titleBarHeight());
        m_contentContainer = new QWidget(this);
        bar = new Grip(this);
        bar->setFixedHeight(resizeBarHeight());
        column->addWidget(title);
        column->addWidget(m_contentContainer, 1);
        column->addWidget(bar);
        addGripWidget(title);
        addVResizeGrip(bar);
    }
};

// Whether the window consumed the event.
bool send(Grip* target, QEvent::Type type, QPoint screen, Qt::MouseButton button = Qt::LeftButton)
{
    // sendEvent delivers before it returns, so an unchanged count means that the window stopped
    // the event on its way to the grip.
    const int reached = target->reached;
    const QPointF local = target->mapFromGlobal(screen);
    const QPointF inWindow = target->window()->mapFromGlobal(screen);
    // Follows Qt's convention: a move has no button of its own but lists those held, and a release
    // no longer lists the one let go.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, local, inWindow, screen, type == QEvent::MouseMove ? Qt::NoButton : button, held,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
    return target->reached == reached;
}

// The toolkit's main window over the whole offscreen screen (800 x 600), a
// panel of 200 x 300 that may dock inside its four edges, and the panel's
// counting controller.
class FloatingWindowTest : public PaneFixture
{
protected:
    FloatingWindowTest()
    {
        main->setFrame(Rectangle(0, 0, 800, 600));
        window.setController(&controller);
        window.dockStyle()->addDockMainWnd(DockAttribute::kInside, DockAttribute::kTop | DockAttribute::kBottom |
                                                                       DockAttribute::kLeft | DockAttribute::kRight);
        window.setMinimumSize(150, 100);
        window.setMaximumSize(350, 400);
        window.setGeometry(100, 100, 200, 300);
    }

    void showAt(const QRect& frame)
    {
        window.setGeometry(frame);
        window.show();
        // The first show may place the window itself; setting the frame again makes the test start
        // from exactly this one.
        window.setGeometry(frame);
    }

    GripWindow window;
    CountingController controller{&window};
};

TEST_F(FloatingWindowTest, AToolkitFrameIsTheQtFrameWithYFlippedOnThePrimaryScreen)
{
    const int h = QGuiApplication::primaryScreen()->geometry().height();
    const QRect qt(120, 40, 200, 300);
    // The flipped y is that of the lower edge: 40 + 300 = 340 down from the top, so 260 up from
    // the bottom of a screen 600 high.
    EXPECT_EQ(TpQWindow::dockFrame(qt), Rectangle(120, h - 340, 200, 300));
    EXPECT_EQ(TpQWindow::qtFrame(TpQWindow::dockFrame(qt)), qt);
    EXPECT_EQ(TpQWindow::getMainWindowTopLeftScreenPos(), QPoint(0, h - 600));
}

TEST_F(FloatingWindowTest, APlacedWindowIsKeptInsideTheScreen)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_EQ(area, QRect(0, 0, 800, 600)) << "the offscreen platform's one screen";
    const struct
    {
        const char* name;
        QRect frame, kept;
    } cases[] = {
        {"inside", QRect(100, 100, 200, 300), QRect(100, 100, 200, 300)},
        {"far off, negative", QRect(-5000, 90000, 200, 300), QRect(0, 300, 200, 300)},
        {"never placed", QRect(32767, 32767, 200, 300), QRect(600, 300, 200, 300)},
        {"over the right edge", QRect(700, 50, 200, 300), QRect(600, 50, 200, 300)},
        {"larger than the screen", QRect(-10, -10, 1000, 700), QRect(0, 0, 800, 600)},
    };
    // The nearest edge wins: y 90000 becomes 600 - 300 = 300, x 32767 becomes 800 - 200 = 600. A
    // frame larger than the screen is cut to the screen's size, so it can start at 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TpQWindow::keptOnScreen(c.frame), c.kept);
    }
    window.setGeometry(-5000, 90000, 200, 300);
    window.show();
    EXPECT_EQ(window.geometry(), QRect(0, 300, 200, 300));
    EXPECT_EQ(window.dockProxy()->getFrame(), TpQWindow::dockFrame(QRect(0, 300, 200, 300)));
}

TEST_F(FloatingWindowTest, TheFirstShowBuildsAndPlacesOnce)
{
    EXPECT_FALSE(window.realized());
    EXPECT_EQ(window.title, nullptr);
    window.show();
    EXPECT_TRUE(window.realized());
    EXPECT_TRUE(window.isVisible());
    QWidget* title = window.title;
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(window.focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(window.windowFlags() & Qt::Tool);
    window.QWidget::hide();
    window.show();
    EXPECT_EQ(window.title, title) << "built once";
}

TEST_F(FloatingWindowTest, ATitleDragMovesByThePointerDelta)
{
    showAt(QRect(100, 100, 200, 300));
    // The title gets the press and the release, while moves during a drag are kept from it.
    const QPoint press = window.title->mapToGlobal(QPoint(50, 5));
    EXPECT_FALSE(send(window.title, QEvent::MouseButtonPress, press));
    EXPECT_TRUE(send(window.title, QEvent::MouseMove, press + QPoint(30, 40)));
    EXPECT_EQ(window.geometry(), QRect(130, 140, 200, 300));
    EXPECT_EQ(window.dockProxy()->getFrame(), TpQWindow::dockFrame(QRect(130, 140, 200, 300)));
    // The pointer has come back towards the press: the window stands 20 and 10 from its start, not
    // from its last place.
    EXPECT_TRUE(send(window.title, QEvent::MouseMove, press + QPoint(20, 10)));
    EXPECT_EQ(window.pos(), QPoint(120, 110));
    const int stores = controller.stores;
    EXPECT_FALSE(send(window.title, QEvent::MouseButtonRelease, press + QPoint(20, 10)));
    EXPECT_EQ(controller.stores, stores + 1);
    EXPECT_FALSE(send(window.title, QEvent::MouseMove, press)) << "no drag after the release";
    EXPECT_EQ(window.pos(), QPoint(120, 110));
}

TEST_F(FloatingWindowTest, ASnapHoldsTheAnchorUntilTheOffsetOvercomesIt)
{
    // The right edge docks within 8 points of the main window's (x 800): a
    // window of 200 snaps to x 600.
    showAt(QRect(585, 100, 200, 300));
    const QPoint press(600, 105);
    send(window.title, QEvent::MouseButtonPress, press);
    // The snap measures from an anchor, the pointer at the last free step. 605 is free, as 790 is
    // 10 from the edge. 608 would give 593 and an edge at 793, 7 away, so the window jumps to 600
    // and the anchor stays at 605. 614 is 9 past it, more than 8, which gives 600 + 9 = 609; the
    // anchor is then 614, and 615 adds 1.
    const struct
    {
        int pointerX, windowX;
        const char* why;
    } steps[] = {
        {605, 590, "right edge at 790: free"},
        {608, 600, "snapped: moved 10 for 3"},
        {611, 600, "6 from the held anchor: still in the snap"},
        {614, 609, "9 from the held anchor: free again"},
        {615, 610, "and measured from the new anchor"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.why);
        send(window.title, QEvent::MouseMove, QPoint(s.pointerX, 105));
        EXPECT_EQ(window.x(), s.windowX);
        EXPECT_EQ(window.y(), 100);
    }
}

TEST_F(FloatingWindowTest, AVerticalSnapMovesTheWayOfTheScreen)
{
    // Its bottom 5 above the main window's bottom edge: a point down snaps
    // it onto the edge.
    showAt(QRect(300, 295, 200, 300));
    const QPoint press(400, 300);
    send(window.title, QEvent::MouseButtonPress, press);
    // One point down puts the bottom at 596, 4 from the edge at 600, so the window goes to y 300.
    // With the toolkit's y growing up, a wrong sign would send it up instead.
    send(window.title, QEvent::MouseMove, press + QPoint(0, 1));
    EXPECT_EQ(window.geometry(), QRect(300, 300, 200, 300));
}

TEST_F(FloatingWindowTest, AMoveBelowTheToleranceMovesNothing)
{
    showAt(QRect(100, 100, 200, 300));
    const QPoint press(150, 105);
    send(window.title, QEvent::MouseButtonPress, press);
    // A move to the press point itself has no offset and must not disturb the anchor: the next one
    // still counts its 5 from the press.
    send(window.title, QEvent::MouseMove, press);
    EXPECT_EQ(window.pos(), QPoint(100, 100));
    send(window.title, QEvent::MouseMove, press + QPoint(5, 0));
    EXPECT_EQ(window.pos(), QPoint(105, 100)) << "measured from the press";
}

TEST_F(FloatingWindowTest, TheBottomBarAndItsCornersResizeWithinTheLimits)
{
    const QRect start(100, 100, 200, 300); // right 299, bottom 399
    const struct
    {
        const char* name;
        QPoint press, to;
        QRect frame;
    } cases[] = {
        {"left corner keeps the right edge", {110, 395}, {90, 415}, QRect(80, 100, 220, 320)},
        {"left corner at the minimum width", {110, 395}, {310, 395}, QRect(150, 100, 150, 300)},
        {"right corner keeps the left edge", {290, 395}, {320, 405}, QRect(100, 100, 230, 310)},
        {"right corner at the maximum width", {290, 395}, {590, 395}, QRect(100, 100, 350, 300)},
        {"the bar keeps the width", {200, 395}, {260, 425}, QRect(100, 100, 200, 330)},
        {"past the maximum height", {200, 395}, {200, 995}, QRect(100, 100, 200, 400)},
        {"past the minimum height", {200, 395}, {200, -300}, QRect(100, 100, 200, 100)},
    };
    // Every case starts again from the same frame. The corner pressed fixes the opposite edge: a
    // left drag of 200 would leave no width, so the minimum of 150 holds and the left edge stops
    // at 300 - 150 = 150. On the bar between the corners x is ignored. 600 down stops at height
    // 400, 695 up at 100.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        showAt(start);
        EXPECT_TRUE(send(window.bar, QEvent::MouseButtonPress, c.press));
        EXPECT_TRUE(send(window.bar, QEvent::MouseMove, c.to));
        EXPECT_EQ(window.geometry(), c.frame);
        const int stores = controller.stores;
        EXPECT_TRUE(send(window.bar, QEvent::MouseButtonRelease, c.to));
        EXPECT_EQ(controller.stores, stores + 1);
        EXPECT_FALSE(send(window.bar, QEvent::MouseMove, c.press)) << "the resize ended";
        EXPECT_EQ(window.geometry(), c.frame);
    }
}

TEST_F(FloatingWindowTest, ARightPressOnTheBarIsSwallowedAndStartsNothing)
{
    showAt(QRect(100, 100, 200, 300));
    EXPECT_TRUE(send(window.bar, QEvent::MouseButtonPress, QPoint(200, 395), Qt::RightButton));
    EXPECT_FALSE(send(window.bar, QEvent::MouseMove, QPoint(200, 450)));
    EXPECT_EQ(window.geometry(), QRect(100, 100, 200, 300));
    const int stores = controller.stores;
    EXPECT_TRUE(send(window.bar, QEvent::MouseButtonRelease, QPoint(200, 450), Qt::RightButton));
    EXPECT_EQ(controller.stores, stores) << "only the left button's release stores";
}

TEST_F(FloatingWindowTest, OnlyADefaultDockPositionFromOneTo255DocksAtPlacement)
{
    const struct
    {
        int position;
        bool docks;
    } cases[] = {{0, false}, {-1, false}, {256, false}, {1000, false}, {1, true}, {4, true}, {8, true}, {255, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        // A new window for each case, because docking by the default position happens at
        // placement, during the first show.
        GripWindow fresh;
        CountingController freshController(&fresh);
        fresh.setController(&freshController);
        fresh.dockStyle()->addDockMainWnd(DockAttribute::kInside, 0xff);
        fresh.defaultDockPos = c.position;
        int docks = 0;
        qoRTB::SignalClient client;
        struct Count
        {
            int* n;
            void on(DockAttribute*, bool) { ++*n; }
        } count{&docks};
        fresh.dockProxy()->sigDocked.addCallback(
            new qoRTB::Function2ArgsMember<DockAttribute*, bool, Count>(&count, &Count::on), client);
        fresh.setGeometry(300, 150, 200, 300);
        fresh.show();
        EXPECT_EQ(fresh.isDocked(), c.docks);
        EXPECT_EQ(docks, c.docks ? 1 : 0);
        // Positions 4 and 8 are single side edges whose x is known: 0 for the left, 800 - 200 =
        // 600 for the right. The others are checked for docking alone.
        if (c.position == 4 || c.position == 8) {
            EXPECT_EQ(fresh.getDockPos(main), c.position);
            EXPECT_EQ(fresh.x(), c.position == 4 ? 0 : 600) << "on the main window's edge";
        }
    }
}

TEST_F(FloatingWindowTest, AWindowDockedToTheMainWindowMovesWithIt)
{
    GripWindow floating;
    CountingController floatingController(&floating);
    floating.setController(&floatingController);
    floating.setGeometry(200, 100, 200, 300);
    floating.show();
    // Must be set before the show, which does the docking: x goes from 300 to 800 - 200 = 600.
    window.defaultDockPos = DockAttribute::kRight;
    window.setGeometry(300, 150, 200, 300);
    window.show();
    ASSERT_EQ(window.pos(), QPoint(600, 150));
    const int stores = controller.stores;
    main->setFrame(Rectangle(100, 0, 800, 600));
    EXPECT_EQ(window.pos(), QPoint(700, 150));
    EXPECT_GT(controller.stores, stores) << "the new place is stored";
    EXPECT_EQ(floating.pos(), QPoint(200, 100));
}

TEST_F(FloatingWindowTest, MinimisingHidesOnlyTheShownPanelsUntilRestored)
{
    GripWindow hidden;
    CountingController hiddenController(&hidden);
    hidden.setController(&hiddenController);
    hidden.show();
    // Built but hidden before the minimising: restoring must bring back only what the minimising
    // itself hid.
    hidden.QWidget::hide();
    window.show();
    for (TpQWindow* w : {static_cast<TpQWindow*>(&window), static_cast<TpQWindow*>(&hidden)})
        w->onMainWindowMinimized(true);
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(hidden.isVisible());
    for (TpQWindow* w : {static_cast<TpQWindow*>(&window), static_cast<TpQWindow*>(&hidden)})
        w->onMainWindowMinimized(false);
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(hidden.isVisible());
}

TEST_F(FloatingWindowTest, TheFirstPaintUpdatesTheImagesOnceAndPostsTheScaleEvent)
{
    struct ScaleEvents : QObject
    {
        int seen = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            // The comparison adds 1 for a scale event; returning false lets the event go on to the
            // window.
            seen += e->type() == TpQScaleFactorChangedEvent::type();
            return false;
        }
    } events;
    window.installEventFilter(&events);
    window.show();
    // grab() renders the window at once, and sendPostedEvents delivers the posted scale events, so
    // both counts are settled without running the event loop.
    window.grab();
    QCoreApplication::sendPostedEvents(&window, TpQScaleFactorChangedEvent::type());
    EXPECT_EQ(controller.imageUpdates, 1);
    EXPECT_EQ(events.seen, 1);
    window.grab();
    QCoreApplication::sendPostedEvents(&window, TpQScaleFactorChangedEvent::type());
    EXPECT_EQ(controller.imageUpdates, 1) << "the same scale";
    EXPECT_EQ(events.seen, 1);
    // Calls the handler directly with the same screen, so the scale has not changed and the update
    // comes from the screen change alone.
    window.screenChanged(QGuiApplication::primaryScreen());
    EXPECT_EQ(controller.imageUpdates, 2) << "a new screen always checks";
}

TEST_F(FloatingWindowTest, QtNeverClosesThePanel)
{
    window.show();
    // The close is refused but still reported to the controller, and the panel stays.
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(controller.closes, 1);
    // Called by name through the meta-object, so the slot need not be accessible here; the window
    // then hides through its controller.
    QMetaObject::invokeMethod(&window, "closeButtonClicked");
    EXPECT_EQ(controller.hides, 1);
    EXPECT_FALSE(window.isVisible());
}

// A manager of the test's own whose panels are grip windows with counting
// controllers, made by the creators registered for slots 1 and 14.
class WindowSlotsTest : public PaneFixture
{
protected:
    WindowSlotsTest()
    {
        // The creator captures this and records what it makes: the controllers are owned here, the
        // windows only watched by QPointer, as the manager may delete them first.
        for (int slot : {int(TpQWindowMgr::kBrushPalette), int(TpQWindowMgr::kBrushEditorDialog)})
            manager.registerCreator(slot, [this] {
                auto* made = new GripWindow();
                controllers.push_back(std::make_unique<CountingController>(made));
                made->setController(controllers.back().get());
                windows.emplace_back(made);
                return made;
            });
    }

    // What closeAll did not free.
    ~WindowSlotsTest() override
    {
        // Runs before the members go, so a window is deleted while its controller still exists. A
        // QPointer whose window is gone gives null, which delete accepts.
        for (const QPointer<TpQWindow>& window : windows)
            delete window.data();
    }

    TpQWindowMgr manager;
    std::vector<std::unique_ptr<CountingController>> controllers;
    std::vector<QPointer<TpQWindow>> windows;
};

TEST_F(WindowSlotsTest, AnAccessorMakesItsHiddenWindowOnceAndNullWithoutACreator)
{
    TpQWindow* palette = manager.brushPaletteQWindow();
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(manager.brushPaletteQWindow(), palette);
    EXPECT_EQ(manager.window(TpQWindowMgr::kBrushPalette), palette);
    EXPECT_FALSE(palette->isVisible());
    EXPECT_FALSE(palette->realized());
    EXPECT_NE(manager.brushEditorDialogQWindow(), palette);
    // Three calls for the palette and one for the editor made two windows, so each creator ran
    // once.
    EXPECT_EQ(windows.size(), 2u);
    for (TpQWindow* none : {manager.brushLibraryQWindow(), manager.colorEditorWindow(), manager.window(0),
                            manager.window(16), manager.window(-1)})
        EXPECT_EQ(none, nullptr);
    EXPECT_FALSE(manager.registerCreator(16, [] { return nullptr; }));
    EXPECT_FALSE(manager.registerCreator(-1, [] { return nullptr; }));
}

TEST_F(WindowSlotsTest, CloseAllClosesOnlyTheWindowsShownOnce)
{
    manager.brushPaletteQWindow()->show();
    // Made but not shown, so it has nothing to close, yet closeAll frees it as well.
    manager.brushEditorDialogQWindow();
    manager.closeAll();
    EXPECT_EQ(controllers[0]->closes, 1);
    EXPECT_EQ(controllers[1]->closes, 0) << "never realized";
    EXPECT_TRUE(windows[0].isNull() && windows[1].isNull()) << "windows of no parent are freed";
}

TEST_F(WindowSlotsTest, MinimisingReachesEveryPanel)
{
    TpQWindow* palette = manager.brushPaletteQWindow();
    palette->show();
    manager.onMainWindowMinimized(true);
    EXPECT_FALSE(palette->isVisible());
    manager.onMainWindowMinimized(false);
    EXPECT_TRUE(palette->isVisible());
}

TEST_F(WindowSlotsTest, TheScaleBeforeTheFirstShowIsThePrimaryScreensAtEitherScale)
{
    const QByteArray scale = qgetenv("QT_SCALE_FACTOR");
    // Qt reads the same variable for its own scaling, so the test can run at another scale; unset
    // means 1.
    const float expected = scale.isEmpty() ? 1.0f : scale.toFloat();
    TpQWindow* palette = manager.brushPaletteQWindow();
    EXPECT_EQ(controllers[0]->scaleFactor(), expected);
    palette->show();
    EXPECT_EQ(controllers[0]->scaleFactor(), float(palette->devicePixelRatio()));
}

TEST_F(WindowSlotsTest, TheTestPanelStandsRightOfTheStoredBrushPalette)
{
    // The layout is one object shared through theOne(), so what is stored here would reach later
    // tests; the end of the test puts back 32767, the value for never placed.
    TpModelessDialogManager& layout = TpModelessDialogManager::theOne();
    const struct
    {
        const char* name;
        QPoint position;
        QSize size;
        QRect frame;
    } cases[] = {
        {"beside the palette at its size", {300, 100}, {200, 400}, QRect(500, 100, 200, 400)},
        {"never placed: placed when shown", {32767, 32767}, {32767, 32767}, QRect(0, 0, 120, 200)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        layout.setBrushPalettePosition(c.position.x(), c.position.y());
        layout.setBrushPaletteSize(c.size.width(), c.size.height());
        TpQWindowMgr fresh;
        TpQWindow* test = fresh.testQWindow();
        ASSERT_NE(dynamic_cast<TpTestQWindow*>(test), nullptr);
        // Deletes the window at the end of the case, before the manager that made it.
        std::unique_ptr<TpQWindow> owned(test);
        EXPECT_EQ(fresh.testQWindow(), test);
        EXPECT_FALSE(test->isVisible());
        EXPECT_FALSE(test->isHResizable());
        EXPECT_TRUE(test->isVResizable());
        // Only a stored place gives a known frame before the show: a palette at x 300 and 200 wide
        // puts this window at 500, with the same top and size. The other row is checked only for
        // lying on the screen once shown.
        if (c.position.x() != 32767) {
            EXPECT_EQ(test->geometry(), c.frame);
        }
        CountingController controller(test);
        test->setController(&controller);
        test->show();
        EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(test->geometry()));
        auto* grip = test->findChild<TpQVerticalWindowResizeGrip*>();
        EXPECT_NE(grip, nullptr) << "resizable by its bottom bar";
    }
    layout.setBrushPalettePosition(32767, 32767);
    layout.setBrushPaletteSize(32767, 32767);
}

// The heads-up text keeps clear of the tool bar pane: 60 below the main
// window's top, or 60 above its bottom while the bar lies in its upper half.
class HUDTextByTheToolBarTest : public PaneFixture
{
protected:
    HUDTextByTheToolBarTest()
    {
        main->setFrame(Rectangle(0, 0, 800, 600));
        window.resize(800, 600);
        window.show();
        manager.setMainWindow(&window);
        TpPaneMgr::instance().registerCreator(TpPaneMgr::kToolPane, [] { return qo::Reference<TpPane>(new TpPane()); });
    }
    // Closes the manager's windows while the main window it was given still exists.
    ~HUDTextByTheToolBarTest() override { manager.closeAll(); }

    int labelTop()
    {
        TpQHUDText* hud = manager.hudTextWidget();
        hud->setText(qoString::IString("Zoom: 100%", qoString::UTF8));
        hud->show();
        return hud->label()->y();
    }

    QMainWindow window;
    TpQWindowMgr manager;
};

TEST_F(HUDTextByTheToolBarTest, TheLabelKeepsClearOfTheToolBar)
{
    EXPECT_EQ(labelTop(), 60) << "no tool bar";
    TpPane* bar = TpPaneMgr::instance().toolPane();
    ASSERT_NE(bar, nullptr);
    // Realizing the pane does not show it, so the text still ignores it; only after raiseWindow
    // does the bar count.
    bar->realizeWindow();
    bar->setFrame(Rectangle(0, 560, 800, 40));
    EXPECT_EQ(labelTop(), 60) << "a hidden tool bar";
    bar->raiseWindow();
    const struct
    {
        double y;
        int top;
    } cases[] = {{560, 540}, {301, 540}, {300, 60}, {0, 60}};
    // The bar's y is its lower edge counted from the bottom. Above the middle, at 301, the label
    // moves to 600 - 60 = 540; at exactly 300 it returns to 60, although the bar itself, 40 high,
    // lies above the middle.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.y);
        bar->setFrame(Rectangle(0, c.y, 800, 40));
        EXPECT_EQ(labelTop(), c.top);
    }
}

// A place kept "in the canvas view" comes back where it was stored, also on a
// screen of two pixels a point: the view answers in pixels, is asked in points.
TEST(FloatingWindowLayouts, APlaceKeptInTheViewComesBackAtEveryDensity)
{
    for (const float scale : {1.0f, 2.0f}) {
        TpHeadlessRazereVivaController view(400, 300, scale);
        TpModelessDialogManager& layout = TpModelessDialogManager::theOne();
        layout.setToolOptionsPanelPosition(120, 45);
        int x = 0, y = 0;
        layout.getToolOptionsPanelPosition(x, y);
        // At scale 2 a missing conversion between pixels and points would show as a factor of two,
        // such as 240 or 60 instead of 120.
        EXPECT_EQ(x, 120) << scale;
        EXPECT_EQ(y, 45) << scale;
    }
}

TEST(FloatingWindowLayouts, AStoredSizeIsTakenOnlyWhenTheWindowCanHaveIt)
{
    QWidget window;
    window.setMinimumSize(150, 100);
    window.resize(300, 400);
    const struct
    {
        const char* name;
        QSize stored, taken;
    } cases[] = {
        {"a size it can have", {200, 250}, {200, 250}},
        {"narrower than its minimum", {100, 250}, {300, 400}},
        {"lower than its minimum", {200, 50}, {300, 400}},
        {"never placed", {32767, 32767}, {300, 400}},
    };
    // One side under the minimum refuses the whole size, so {200, 50} does not even keep its
    // width. 32767 lies within a QWidget's default limits, so those alone would let it through.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TpTestQWindow::storedFrame(QPoint(5, 6), c.stored, window), QRect(QPoint(5, 6), c.taken));
    }
}

TEST(FloatingWindowLayouts, RemovingALayoutDeletesItsWidgetsAndNestedLayouts)
{
    QWidget host;
    auto* outer = new QVBoxLayout(&host);
    auto* inner = new QHBoxLayout();
    outer->addLayout(inner);
    QPointer<QWidget> a = new QWidget(&host), b = new QWidget(&host);
    outer->addWidget(a);
    inner->addWidget(b);
    QPointer<QWidget> kept = new QWidget(&host);
    // A layout without a parent, so the test can delete it by hand; the widget belongs to host and
    // outlives it.
    auto* cleared = new QVBoxLayout();
    cleared->addWidget(kept);
    TpQWindow::clearlayout(cleared);
    EXPECT_EQ(cleared->count(), 0);
    EXPECT_FALSE(kept.isNull()) << "clearing deletes nothing";
    delete cleared;
    // Deletes the nested layout with b as well as a; the QPointers turn null, and the host is left
    // without a layout.
    TpQWindow::removeLayout(outer);
    EXPECT_EQ(host.layout(), nullptr);
    EXPECT_TRUE(a.isNull());
    EXPECT_TRUE(b.isNull());
    // Both helpers must accept null.
    TpQWindow::removeLayout(nullptr);
    TpQWindow::clearlayout(nullptr);
}

} // namespace
