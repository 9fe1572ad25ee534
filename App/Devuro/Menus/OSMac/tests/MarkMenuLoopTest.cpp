/*
 * Drives the mark menu through its blocking event loop and checks which command comes back. The
 * fixture builds the menu over a shown window; a test posts mouse, pen or key events from a timer
 * that fires inside the menu's loop, then reads the result once the blocking call returns. Host
 * window, button probe and image callback are static settings of the menu's classes, so they
 * outlive a test unless they are cleared. One test needs no fixture and checks only the arithmetic
 * that places the menu's square on a screen.
 */
#include "MarkTestApp.h"

#include "qoCocoaMarkCallbacks.h"
#include "qoCocoaMarkImageItem.h"
#include "qoCocoaMarkMenu.h"
#include "qoCocoaMarkMenuView.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QTabletEvent>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <functional>
#include <vector>

namespace {

// Makes an item's picture in memory, ignoring name and size: a 40x40 square, red when selected and
// blue in the other states. The second picture of the pair stays null.
qoMarkImagePair square(const qoString::IString&, qoMarkItem::ItemState state, int)
{
    QImage image(40, 40, QImage::Format_RGBA8888_Premultiplied);
    image.fill(state == qoMarkItem::Selected ? Qt::red : Qt::blue);
    return {image, QImage()};
}

// A probe answer of false means that no button is held.
bool buttonUp() { return false; }

// A shown window with a menu of eight items at the principal points, each
// with its compass index + 100 as command.  The events of a run are posted
// from inside its loop.
struct ApplicationFirst
{
    ApplicationFirst() { markTestApp(); }
};

// Base classes are built before members, so ApplicationFirst has made the QApplication by the time
// m_window is constructed. A QWidget built without an application aborts the program.
class MarkMenuLoopTest : public ::testing::Test, private ApplicationFirst
{
public:
    void SetUp() override
    {
        markTestApp();
        qoCocoaMarkCallbacks::setImageBlenderCallBack(&square);
        m_window.resize(800, 800);
        m_window.show();
        // The posted events go to m_window, so it is named as host here. Tests that want the host
        // found from the press set this back to null first.
        qoCocoaMarkMenu::setHostWindow(&m_window);
        m_menu = qoMarkMenu::create();
        // The compass counts sixteenths of a turn from the right, counter-clockwise on the screen:
        // 0 is right, 4 up, 6 up and left, 12 down. Commands follow the compass and not the order
        // of adding, so the first item gives 106 and the fifth gives 100.
        for (int compass : {6, 4, 2, 8, 0, 10, 12, 14})
            m_menu->addImageItem(L"n.png", L"s.png", L"d.png", L"tip", 100 + compass, compass);
    }
    void TearDown() override
    {
        // TearDown runs before the fixture's members are destroyed, so the static host is cleared
        // while m_window still exists.
        qoCocoaMarkMenu::setHostWindow(nullptr);
        qoCocoaMarkMenu::setButtonProbe(nullptr);
        qoCocoaMarkCallbacks::setImageBlenderCallBack(nullptr);
    }

    QPoint centre() const { return m_window.mapToGlobal(QPoint(400, 400)); }

    // Posts a left-button event at an offset from the press point, y down. The event must come
    // from new, since Qt's queue takes ownership and deletes it after delivery. Events posted to
    // one window at equal priority arrive in the order of posting, which keeps moves ahead of
    // their release.
    void postMouse(QEvent::Type type, const QPoint& offset)
    {
        const QPoint global = centre() + offset;
        const QPoint local = m_window.mapFromGlobal(global);
        // Qt's button state is the one after the event, so a release reports no button held while
        // its own button is still the left one.
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QApplication::postEvent(&m_window, new QMouseEvent(type, local, local, global, Qt::LeftButton, buttons,
                                                           Qt::NoModifier));
    }

    // The pen's counterpart of postMouse, with the same offsets and the same rule for the buttons
    // held after a release.
    void postTablet(QEvent::Type type, const QPoint& offset)
    {
        const QPointF global = centre() + offset;
        const QPointF local = m_window.mapFromGlobal(global.toPoint());
        QApplication::postEvent(&m_window, new QTabletEvent(type, local, global, QTabletEvent::Stylus,
                                                            QTabletEvent::Pen, 0.5, 0, 0, 0.0, 0.0, 0,
                                                            Qt::NoModifier, 1, Qt::LeftButton,
                                                            type == QEvent::TabletRelease ? Qt::NoButton
                                                                                          : Qt::LeftButton));
    }

    // Runs the menu with `inside` called once its loop is running.
    int run(std::function<void()> inside, bool preview = true)
    {
        // A zero timer fires only when an event loop runs, and the next call starts that loop.
        // Lambdas may capture a test's locals by reference, because this call blocks until the
        // menu is done.
        QTimer::singleShot(0, &m_window, inside);
        return m_menu->commandSelectedByUser(centre().x(), centre().y(), preview);
    }

    QWidget m_window;
    // Declared after m_window and so destroyed before it.
    std::unique_ptr<qoMarkMenu> m_menu;
};

} // namespace

TEST_F(MarkMenuLoopTest, AMouseFlickChoosesItsDirection)
{
    const int command = run([&] {
        for (int step = 1; step <= 4; ++step)
            postMouse(QEvent::MouseMove, QPoint(-14 * step, -14 * step));  // up and left, y down
        // The release repeats the last move's point, 4 * -14 = -56 on both axes, so the direction
        // at the release is that of the flick.
        postMouse(QEvent::MouseButtonRelease, QPoint(-56, -56));
    });
    // Up and left is compass 6, hence 100 + 6.
    EXPECT_EQ(command, 106);
    // The selection does not outlast the run, although a command was chosen.
    EXPECT_EQ(m_menu->selectedItem(), nullptr);
}

TEST_F(MarkMenuLoopTest, APenFlickChoosesItsDirection)
{
    const int command = run([&] {
        for (int step = 1; step <= 4; ++step)
            postTablet(QEvent::TabletMove, QPoint(0, 20 * step));  // down
        postTablet(QEvent::TabletRelease, QPoint(0, 80));
    });
    EXPECT_EQ(command, 112);
}

// Ends the run in four ways other than a release. In each case the pointer has first moved 80 to
// the right, towards the item with command 100, so a result of 0 shows that the run was abandoned
// and that the item pointed at was not taken.
TEST_F(MarkMenuLoopTest, ARunWithoutReleaseEnds)
{
    struct Case { const char* name; std::function<void(MarkMenuLoopTest&)> post; bool buttonUp = false; };
    const Case cases[] = {
        {"Escape", [](MarkMenuLoopTest& t) {
             t.postMouse(QEvent::MouseMove, QPoint(80, 0));
             QApplication::postEvent(&t.m_window, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
         }},
        {"focus lost", [](MarkMenuLoopTest& t) {
             t.postMouse(QEvent::MouseMove, QPoint(80, 0));
             // Posted to the application object and not to the window, as is the pen's leaving of
             // proximity below: neither event belongs to one widget.
             QApplication::postEvent(qApp, new QEvent(QEvent::ApplicationDeactivate));
         }},
        {"pen out of proximity", [](MarkMenuLoopTest& t) {
             t.postTablet(QEvent::TabletMove, QPoint(80, 0));
             QApplication::postEvent(qApp, new QTabletEvent(QEvent::TabletLeaveProximity, QPointF(), QPointF(),
                                                            QTabletEvent::Stylus, QTabletEvent::Pen, 0, 0, 0, 0,
                                                            0, 0, Qt::NoModifier, 1, Qt::NoButton,
                                                            Qt::NoButton));
         }},
        {"no button down at a poll", [](MarkMenuLoopTest& t) { t.postMouse(QEvent::MouseMove, QPoint(80, 0)); },
         true},
    };
    for (const Case& c : cases) {
        // The field c.buttonUp decides, the free function of the same name is what gets installed.
        // The other cases run without a probe, so that only their own event can account for the
        // end.
        qoCocoaMarkMenu::setButtonProbe(c.buttonUp ? &buttonUp : nullptr);
        const int command = run([&] { c.post(*this); });
        EXPECT_EQ(command, 0) << c.name;
        EXPECT_EQ(m_menu->selectedItem(), nullptr) << c.name;
        // Cleared inside the loop as well as in TearDown, so that the probe cannot reach a later
        // case.
        qoCocoaMarkMenu::setButtonProbe(nullptr);
    }
}

// The menu's square around the press moves inside the screen of the press,
// whole, and is cut only by a screen smaller than itself; a window's edge
// does not enter.
TEST(MarkMenuView, TheSquareIsMovedInsideTheScreenNotCut)
{
    const QRect screen(0, 0, 1600, 1000);
    struct Case { const char* name; QRect screen; QPoint press; QRect square; };
    // The square has a side of 640 and starts 320 left of and above the press. A press at 800,500
    // gives 480,180. At x 1590 the left side would be 1270, but the last place that fits is 1600 -
    // 640 = 960. On the screen 600 high the height shrinks to 600 while the width stays 640.
    const Case cases[] = {
        {"in the middle", screen, QPoint(800, 500), QRect(480, 180, 640, 640)},
        {"near the left edge", screen, QPoint(100, 500), QRect(0, 180, 640, 640)},
        {"near the right edge", screen, QPoint(1590, 500), QRect(960, 180, 640, 640)},
        {"near the top edge", screen, QPoint(800, 30), QRect(480, 0, 640, 640)},
        {"near the bottom edge", screen, QPoint(800, 990), QRect(480, 360, 640, 640)},
        {"in the top-left corner", screen, QPoint(0, 0), QRect(0, 0, 640, 640)},
        {"in the bottom-right corner", screen, QPoint(1599, 999), QRect(960, 360, 640, 640)},
        {"at a window's right edge mid-screen", screen, QPoint(999, 500), QRect(679, 180, 640, 640)},
        {"on a second screen, near its left edge", QRect(1600, 0, 1280, 1024), QPoint(1610, 500),
         QRect(1600, 180, 640, 640)},
        {"on a screen above the first, near its top", QRect(0, -900, 1440, 900), QPoint(700, -880),
         QRect(380, -900, 640, 640)},
        {"on a screen lower than the square", QRect(0, 0, 800, 600), QPoint(400, 500), QRect(80, 0, 640, 600)},
    };
    for (const Case& c : cases) {
        const QRect square = qoCocoaMarkMenuView::squareOnScreen(c.screen, c.press);
        EXPECT_EQ(square, c.square) << c.name;
        EXPECT_TRUE(c.screen.contains(square)) << c.name;
    }
}

// Pressed at the edge of a small window, as on a set's button at the brush
// library's right edge, the menu's window stands out of that window and
// holds every item; at the screen's edge it stays inside the screen.  Its
// centre is under the press either way.
TEST_F(MarkMenuLoopTest, AMenuAtItsWindowsEdgeShowsEveryItemAndStaysOnTheScreen)
{
    // With no host named, the menu has to find the panel from the press position.
    qoCocoaMarkMenu::setHostWindow(nullptr);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    struct Case { const char* name; QRect panel; QPoint press; bool wholeMenuOnScreen; };
    const Case cases[] = {
        {"at the window's right edge", QRect(300, 200, 200, 200), QPoint(199, 100), true},
        {"at the window's left edge", QRect(300, 200, 200, 200), QPoint(0, 100), true},
        {"at the window's top-left corner", QRect(300, 200, 200, 200), QPoint(0, 0), true},
        {"at the window's and the screen's right edge", QRect(screen.right() - 199, 200, 200, 200),
         QPoint(199, 100), false},
        {"at the window's and the screen's top edge", QRect(300, screen.top(), 200, 200), QPoint(100, 0), false},
    };
    for (const Case& c : cases) {
        QWidget panel;
        panel.setGeometry(c.panel);
        panel.show();
        panel.activateWindow();
        // Lets the show and the activation take effect before the press point is mapped and the
        // menu looks for its host.
        QApplication::processEvents();
        const QPoint press = panel.mapToGlobal(c.press);
        QRect shown;
        QPoint centre;
        std::vector<QRectF> items;
        // Measures from inside the run, while the menu's view can be found under the panel, and
        // keeps plain values for the checks made after the run.
        QTimer::singleShot(0, &panel, [&] {
            if (auto* view = panel.findChild<qoCocoaMarkMenuView*>()) {
                shown = QRect(view->mapToGlobal(QPoint(0, 0)), view->size());
                const float cx = view->run().centerX(), cy = view->run().centerY();
                // The run's centre is measured upwards from the view's bottom, so y is turned over
                // against the view's height.
                centre = shown.topLeft() + QPoint(int(cx), view->height() - int(cy));
                for (int i = 0; i < m_menu->itemCount(); ++i) {
                    float top = 0, left = 0, bottom = 0, right = 0;
                    // Bounds are relative to the run's centre with y up, so top is the larger
                    // number; subtracting it gives the smaller global y and the rectangle keeps a
                    // positive height.
                    m_menu->item(i)->getBounds(top, left, bottom, right);
                    // To global coordinates, y down.
                    items.emplace_back(QPointF(shown.left() + cx + left, shown.top() + view->height() - cy - top),
                                       QPointF(shown.left() + cx + right,
                                               shown.top() + view->height() - cy - bottom));
                }
            }
            // Posted even when no view was found, since otherwise nothing here would end the
            // blocking call.
            QApplication::postEvent(&panel, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        });
        EXPECT_EQ(m_menu->commandSelectedByUser(press.x(), press.y(), true), 0) << c.name;
        // An empty rectangle means that the timer found no view, and the checks below would then
        // compare unset values.
        ASSERT_FALSE(shown.isEmpty()) << c.name;
        EXPECT_TRUE(screen.contains(shown)) << c.name << ": the menu's window at " << shown.x() << "," << shown.y();
        EXPECT_EQ(centre, press) << c.name;
        ASSERT_EQ(items.size(), 8u) << c.name;
        for (const QRectF& item : items) {
            if (c.wholeMenuOnScreen) {
                EXPECT_TRUE(QRectF(shown).contains(item))
                    << c.name << ": an item at " << item.x() << "," << item.y() << " of " << item.width() << "x"
                    << item.height() << " outside the menu's window at " << shown.x() << "," << shown.y() << " of "
                    << shown.width() << "x" << shown.height();
            }
        }
    }
}

// The window that took the press gets its release too, inside the run.
TEST_F(MarkMenuLoopTest, TheReleaseAlsoReachesItsWindow)
{
    struct Releases : QObject
    {
        int count = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            // Adds 1 for a release and 0 for other events. Returning false lets the event go on to
            // the window.
            count += event->type() == QEvent::MouseButtonRelease;
            return false;
        }
    } releases;
    m_window.installEventFilter(&releases);
    const int command = run([&] {
        postMouse(QEvent::MouseMove, QPoint(0, -80));
        postMouse(QEvent::MouseButtonRelease, QPoint(0, -80));
    });
    m_window.removeEventFilter(&releases);
    EXPECT_EQ(command, 104);
    EXPECT_EQ(releases.count, 1);
}

TEST_F(MarkMenuLoopTest, ThePressesWindowHostsTheMenuThoughAnotherIsActive)
{
    // A panel beside the active window, as a pane beside the main window.
    m_window.move(400, 0);
    // Spans x 0 to 299, clear of m_window, which was moved to x 400, so the press point lies over
    // the panel alone.
    QWidget panel;
    panel.setGeometry(0, 0, 300, 300);
    panel.show();
    m_window.activateWindow();
    QApplication::processEvents();
    qoCocoaMarkMenu::setHostWindow(nullptr);
    const QPoint press = panel.mapToGlobal(QPoint(150, 150));
    QWidget* host = nullptr;
    QTimer::singleShot(0, &panel, [&] {
        if (QWidget* view = panel.findChild<qoCocoaMarkMenuView*>())
            host = view->parentWidget();
        // The events are built by hand because postMouse sends to m_window. The point is 80 above
        // the press, which is compass 4 and command 104.
        const QPoint at(150, 150 - 80);
        QApplication::postEvent(&panel, new QMouseEvent(QEvent::MouseMove, at, at, panel.mapToGlobal(at),
                                                        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
        QApplication::postEvent(&panel, new QMouseEvent(QEvent::MouseButtonRelease, at, at, panel.mapToGlobal(at),
                                                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    });
    const int command = m_menu->commandSelectedByUser(press.x(), press.y(), true);
    EXPECT_EQ(host, &panel);
    EXPECT_EQ(command, 104);
}

TEST_F(MarkMenuLoopTest, AClickWithPreviewShowsTheItemsAndChoosesNothing)
{
    bool shown = false;
    const int command = run([&] {
        postMouse(QEvent::MouseButtonRelease, QPoint(0, 0));
        // Looks 50 ms after the release was posted. The flag can turn true only if the run is
        // still going then, so the test also shows that a click without movement leaves the menu
        // open.
        QTimer::singleShot(50, &m_window, [&] { shown = m_menu->areItemsShowing(); });
    });
    EXPECT_EQ(command, 0);
    EXPECT_TRUE(shown);
}

// The menu's window as drawn once the items show: eight squares round the centre,
// the one under the pointer in its selected colour, and the line to the
// pointer.  The tooltip's text is compared apart, so no font comes in.
TEST_F(MarkMenuLoopTest, TheDrawnMenuMatchesItsStoredPicture)
{
    m_menu->setShowToolTip(false);
    QImage drawn;
    QString tooltip;
    const int command = run([&] {
        postMouse(QEvent::MouseMove, QPoint(60, 0));
        // Leaves 300 ms for the items to show and the pointer's item to become current. The
        // release is posted only after the grab, so the run cannot end before the picture is
        // taken.
        QTimer::singleShot(300, &m_window, [&] {
            auto* view = m_window.findChild<qoCocoaMarkMenuView*>();
            if (view)
                drawn = view->grab().toImage().convertToFormat(QImage::Format_RGBA8888_Premultiplied);
            if (auto* item = dynamic_cast<qoCocoaMarkImageItem*>(m_menu->currentItem()))
                tooltip = item->tooltipText();
            postMouse(QEvent::MouseButtonRelease, QPoint(60, 0));
        });
    });
    EXPECT_EQ(command, 100);
    EXPECT_EQ(tooltip, QString("tip"));
    ASSERT_FALSE(drawn.isNull());
    const QString path = QString(MARK_MENU_DATA) + "/menu-items-showing.png";
    // With the variable set, the new drawing replaces the stored picture and is then compared with
    // itself, so such a run renews the picture and does not test the drawing.
    if (std::getenv("DEVURO_WRITE_GOLDEN"))
        drawn.save(path);
    const QImage golden = QImage(path).convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    // A stored picture that could not be read has size 0x0 and stops here. Equal sizes also keep
    // the loops below inside both images.
    ASSERT_EQ(golden.size(), drawn.size());
    double difference = 0;
    for (int y = 0; y < golden.height(); ++y)
        for (int x = 0; x < golden.width() * 4; ++x)
            difference += std::abs(golden.constScanLine(y)[x] - drawn.constScanLine(y)[x]);
    // The mean difference per channel byte may be at most 1 of 255. A 40x40 picture has 6400
    // bytes, so its differences may add up to 6400: slight changes at edges pass, a wrongly
    // coloured square of some size does not.
    EXPECT_LE(difference / (golden.width() * golden.height() * 4.0), 1.0);
}
