/*
 * Runs panes as real Qt windows and checks their life: hidden creation, raising, moving, closing,
 * deletion, modal runs and the hand-over of the keyboard, and beside that timers, the scale
 * override, tooltips and cursors. The fixture supplies the toolkit with its main window and
 * factory, and each test makes its own panes. Much of the work finishes in the event loop, so
 * tests run pending events before they look. Blocking modal runs are ended from timers started
 * beforehand.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QWindow>

#include "CocoaPaneImpl.h"
#include "CocoaPaneView.h"
#include "PaneQtTestSupport.h"
#include "qoMacResourceManager.h"
#include "qoUICocoaFakeMainWindow.h"
#include "qoUICocoaTimer.h"
#include "qoUICocoaUtil.h"
#include "qoUICursor.h"
#include "qoUIImageUtil.h"
#include "qoUITimer.h"
#include "qoUIWindowLayoutItem.h"
#include "qoUIWindowManager.h"

namespace {

using qoUI::Rectangle;

// Counts the show events a widget gets.
class ShowCounter : public QObject
{
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The comparison adds 1 for a show event and 0 for others; returning false lets the event
        // go on to the widget.
        shows += event->type() == QEvent::Show;
        return false;
    }
    int shows = 0;
};

// Collects Qt's warnings while it lives.
class Warnings
{
public:
    // Qt's handler is a plain function with no object behind it, so the texts are static and are
    // cleared for each new instance. One instance should live at a time, since the texts are
    // shared.
    Warnings() { s_texts.clear(), m_previous = qInstallMessageHandler(&Warnings::handle); }
    // Puts the earlier handler back, so messages after this object's life go where they went
    // before.
    ~Warnings() { qInstallMessageHandler(m_previous); }
    static QStringList s_texts;

private:
    static void handle(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        // Keeps the warnings that name the scale variable. Other messages are dropped and not
        // passed to the earlier handler.
        if (type == QtWarningMsg && text.contains("IKZ_HD_FACTOR"))
            s_texts << text;
    }
    QtMessageHandler m_previous;
};
QStringList Warnings::s_texts;

class CocoaPanelWindowTest : public testing::Test
{
protected:
    QtToolkit toolkit;
};

TEST_F(CocoaPanelWindowTest, RealizingMakesAHiddenToolWindowAboveTheMainWindow)
{
    // Declared before the pane, so it outlives the panel it watches.
    ShowCounter counter;
    qo::Reference<TestPane> pane(new TestPane());
    pane->setFrame(Rectangle(200, 300, 100, 50));
    pane->realizeWindow();
    CocoaPaneImpl* panel = panelOf(*pane);
    ASSERT_NE(panel, nullptr);
    // The counter sees shows from here on; running the events then gives a delayed show its chance
    // to be counted.
    panel->installEventFilter(&counter);
    runPendingEvents();
    EXPECT_TRUE(panel->isWindow());
    EXPECT_TRUE(panel->windowFlags() & Qt::Tool);
    EXPECT_TRUE(panel->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(panel->parentWidget(), toolkit.mainWindow.get());
    // The native window must exist already although it has not been shown; its transient parent is
    // what ties it to the main window for the window system.
    ASSERT_NE(panel->windowHandle(), nullptr);
    EXPECT_EQ(panel->windowHandle()->transientParent(), toolkit.mainWindow->windowHandle());
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(counter.shows, 0) << "no flash at realization";

    pane->raiseWindow();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(counter.shows, 1);
}

TEST_F(CocoaPanelWindowTest, AClosedPaneLeavesNoWindowBehind)
{
    qo::Reference<TestPane> pane = toolkit.makePane(Rectangle(200, 300, 100, 50));
    pane->raiseWindow();
    // A QPointer becomes null when its widget is destroyed, so it can be asked after the pane has
    // gone.
    QPointer<QWidget> panel = panelOf(*pane);
    toolkit.factory->cocoaFakeMainWindow()->followMoving(panel, true, true);
    ASSERT_TRUE(toolkit.factory->cocoaFakeMainWindow()->isFollowing(panel));

    pane->closeWindow();
    EXPECT_EQ(pane->getToolkitImpl(), nullptr) << "the window heard that its implementation went";
    EXPECT_FALSE(toolkit.factory->cocoaFakeMainWindow()->isFollowing(panel)) << "the follower forgot it";
    pane = nullptr;
    // The panel's deletion may wait for the event loop, so the check for null comes after the
    // events have run.
    runPendingEvents();
    EXPECT_TRUE(panel.isNull());
    // Looks through the application's top-level widgets as well, in case a panel other than the
    // one tracked was left over.
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_EQ(dynamic_cast<CocoaPaneImpl*>(w), nullptr);
}

TEST_F(CocoaPanelWindowTest, APaneDeletedWithoutClosingTakesItsWindowAlong)
{
    qo::Reference<TestPane> pane = toolkit.makePane(Rectangle(200, 300, 100, 50));
    pane->raiseWindow();
    QPointer<QWidget> panel = panelOf(*pane);
    // Dropping the test's reference is all that happens here; no closeWindow comes before it,
    // unlike in the test above.
    pane = nullptr;
    runPendingEvents();
    EXPECT_TRUE(panel.isNull());
}

TEST_F(CocoaPanelWindowTest, LateReportsOfEarlierMovesLeaveThePaneWhereItWasLastPut)
{
    qo::Reference<TestPane> pane = toolkit.makePane(Rectangle(200, 300, 100, 50));
    pane->raiseWindow();
    runPendingEvents();
    QWidget* panel = panelOf(*pane);
    // Three steps of a drag, asked before the server reports any.
    const int steps[] = {220, 240, 260};
    for (int x : steps)
        pane->setFrame(Rectangle(x, 300, 100, 50));
    // The server's reports come in order, each setting the panel where that
    // step put it, as Qt does with a late report.
    for (int x : steps) {
        // The panel is set back to an earlier step while the pane was last put at 260. The report
        // of 220 must not become the pane's frame, or a drag would jump backwards.
        panel->setGeometry(qoUICocoaUtil::toQtRect(Rectangle(x, 300, 100, 50)));
        runPendingEvents();
        EXPECT_EQ(pane->getFrame(), Rectangle(260, 300, 100, 50)) << "the report of " << x << " put the pane back";
    }

    // A move nobody asked of it (a window manager's) is taken.
    panel->move(panel->pos() + QPoint(0, 30));
    runPendingEvents();
    // Qt's y grows downwards, so moving the panel 30 down lowers the pane's bottom from 300 to 270
    // if the window system follows the request exactly. Comparing with the panel's actual geometry
    // holds either way.
    EXPECT_EQ(pane->getFrame(), qoUICocoaUtil::fromQtRect(panel->geometry()));
    // Makes sure that the move happened at all; the line above would pass if neither side had
    // changed.
    EXPECT_NE(pane->getFrame(), Rectangle(260, 300, 100, 50));
}

TEST_F(CocoaPanelWindowTest, APaneThatHadTheKeyboardHandsItBackToTheMainWindowAsItHides)
{
    // The main window has to be visible, as a hidden one could not be made active when the pane
    // hides.
    toolkit.mainWindow->show();
    qo::Reference<TestPane> pane = toolkit.makePane(Rectangle(200, 300, 100, 50));
    pane->raiseWindow();
    runPendingEvents();
    ASSERT_EQ(QApplication::activeWindow(), panelOf(*pane)) << "raised, the pane takes the keyboard";

    pane->hideWindow();
    runPendingEvents();
    EXPECT_EQ(QApplication::activeWindow(), toolkit.mainWindow.get());
    // The application itself must stay active, so the keyboard did not go to another program in
    // between.
    EXPECT_EQ(QGuiApplication::applicationState(), Qt::ApplicationActive);
}

TEST_F(CocoaPanelWindowTest, ModalRunsEndWithTheirCode)
{
    // Stopping returns the code it is given, aborting returns 0 and closing returns -1, so a
    // caller can tell these ends apart by the result.
    struct Case
    {
        const char* name;
        std::function<void(TestPane&)> end;
        int result;
    } cases[] = {
        {"stopped with 7", [](TestPane& p) { p.stopModalWindow(7); }, 7},
        {"aborted", [](TestPane& p) { p.abortModalWindow(); }, 0},
        {"closed", [](TestPane& p) { p.closeWindow(); }, -1},
    };
    for (const Case& c : cases) {
        // A fresh pane for each row, since the last row closes its pane.
        qo::Reference<TestPane> pane = toolkit.makePane(Rectangle(200, 300, 100, 50));
        pane->setModal(true);
        qo::Reference<qoUI::Timer> timer(new qoUI::Timer(0.01));
        // Ties the row's ending to the timer's signal. It holds a plain pointer to the pane, which
        // lives to the end of the loop's pass.
        struct Ender
        {
            void fired(qoUI::Timer*) { end(*pane); }
            std::function<void(TestPane&)> end;
            TestPane* pane;
            qoRTB::SignalClient client;
        } ender{c.end, pane.get(), {}};
        timer->sigFired.addCallback(new qoRTB::FunctionArgMember<qoUI::Timer*, Ender>(&ender, &Ender::fired),
                                    ender.client);
        // Started before the modal run because raiseModalWindow does not return until the run
        // ends; the timer firing within it is what ends it.
        timer->start();
        EXPECT_EQ(pane->raiseModalWindow(), c.result) << c.name << ": a toolkit timer fired inside the run";
        runPendingEvents();
    }
}

TEST_F(CocoaPanelWindowTest, ANestedModalPaneKeepsItsInput)
{
    qo::Reference<TestPane> parent = toolkit.makePane(Rectangle(200, 300, 200, 150));
    qo::Reference<TestPane> child = toolkit.makePane(Rectangle(220, 320, 100, 50), parent.get());
    parent->setModal(true);
    child->setModal(true);
    // 99 is not a code used here, so a child's run that never returned a result would show.
    int childResult = 99;
    // The outer shot fires inside the parent's run. It queues the inner shot first and then starts
    // the child's run, which blocks, so the inner one fires within that. The click and code 3 end
    // the child, and then code 1 ends the parent.
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(0, [&] {
            // The click goes to the native window and not to the widget, so it passes Qt's check
            // for windows blocked by a modal one, as real input does.
            QWindow* window = panelOf(*child)->windowHandle();
            QTest::mousePress(window, Qt::LeftButton, {}, QPoint(10, 10));
            QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(10, 10));
            child->stopModalWindow(3);
        });
        childResult = child->raiseModalWindow();
        parent->stopModalWindow(1);
    });
    EXPECT_EQ(panelOf(*child)->parentWidget(), panelOf(*parent));
    EXPECT_EQ(parent->raiseModalWindow(), 1);
    EXPECT_EQ(childResult, 3);
    // Other mouse events may come before the click, so at least two are asked for and the last two
    // are looked at. The assertion also keeps the index below in range.
    ASSERT_GE(child->mouseEvents.size(), 2u) << "the inner modal pane took the click";
    EXPECT_TRUE(child->mouseEvents[child->mouseEvents.size() - 2].isInitialPress());
    EXPECT_TRUE(child->mouseEvents.back().isFinalRelease());
    EXPECT_TRUE(parent->mouseEvents.empty());
}

TEST_F(CocoaPanelWindowTest, TimersRestartAndFireOnTheNextPass)
{
    int fired = 0;
    // Counts through a pointer to the test's variable, so the total can be read without the
    // object.
    struct Counter
    {
        void fired(qoUI::Timer*) { ++*count; }
        int* count;
        qoRTB::SignalClient client;
    } counter{&fired, {}};
    qo::Reference<qoUI::Timer> timer(new qoUI::Timer(0));
    timer->sigFired.addCallback(new qoRTB::FunctionArgMember<qoUI::Timer*, Counter>(&counter, &Counter::fired),
                                counter.client);
    timer->start();
    // The second start must restart the same timer: two timers would count 2.
    timer->start();
    runEventLoopUntil([&] { return fired > 0; });
    // Two more passes, so a second or repeated firing would have shown up before the count is
    // checked.
    runPendingEvents();
    runPendingEvents();
    EXPECT_EQ(fired, 1) << "one QTimer, restarted";

    // A timer that goes from its own signal is let go safely.
    struct Dropper
    {
        // Lets go of the test's reference to the timer while its signal is still being sent.
        void fired(qoUI::Timer*) { *timer = nullptr; }
        qo::Reference<qoUI::Timer>* timer;
        qoRTB::SignalClient client;
    } dropper{&timer, {}};
    timer->sigFired.addCallback(new qoRTB::FunctionArgMember<qoUI::Timer*, Dropper>(&dropper, &Dropper::fired),
                                dropper.client);
    timer->start();
    // The wait ends when the reference is empty, which shows that the signal was delivered. The
    // events after it bring out anything the dropped timer left queued.
    EXPECT_TRUE(runEventLoopUntil([&] { return !timer; }));
    runPendingEvents();
}

TEST_F(CocoaPanelWindowTest, TheScaleOverrideIsAWholeFactorOrNothing)
{
    // 1 and 2 are taken as they stand. 1.5 and 3 give 2 with a warning, while zero, negative
    // numbers and text that is not wholly a number, such as "2x", give 1 with a warning.
    struct Case
    {
        const char* text;
        float scale;
        bool warns;
    } cases[] = {{"2", 2.0f, false}, {"1", 1.0f, false}, {"1.5", 2.0f, true}, {"3", 2.0f, true},
                 {"0", 1.0f, true},  {"-1", 1.0f, true}, {"abc", 1.0f, true}, {"2x", 1.0f, true}};
    for (const Case& c : cases) {
        Warnings warnings;
        // The variable must be set before the pane is made, as that is when it is read. It is
        // removed straight after, so later panes do not see it.
        qputenv("IKZ_HD_FACTOR", c.text);
        qo::Reference<TestPane> pane = toolkit.makePane(Rectangle(200, 300, 100, 50));
        qunsetenv("IKZ_HD_FACTOR");
        EXPECT_EQ(pane->scaleFactor(), c.scale) << c.text;
        EXPECT_EQ(!Warnings::s_texts.isEmpty(), c.warns) << c.text;
        // The image is in pixels: 100 points at scale 2 are 200.
        EXPECT_EQ(viewOf(*pane)->image()->width(), int(100 * c.scale)) << c.text;
    }
}

TEST_F(CocoaPanelWindowTest, TooltipsShowTheItemsTips)
{
    qo::Reference<TestPane> pane = toolkit.makePane(Rectangle(200, 300, 100, 50));
    qo::Reference<qoUI::WindowLayoutItem> tipped(new qoUI::WindowLayoutItem("tipped"));
    qo::Reference<qoUI::WindowLayoutItem> plain(new qoUI::WindowLayoutItem("plain"));
    // The tipped item covers 0 to 40 across and the plain one 60 to 100, so hovering at 10 and at
    // 70 hits one each.
    tipped->setFrame(Rectangle(0, 0, 40, 50))->setTip(L"Close");
    plain->setFrame(Rectangle(60, 0, 40, 50));
    pane->rootLayout()->addItem(tipped.get());
    pane->rootLayout()->addItem(plain.get());
    pane->raiseWindow();
    CocoaPaneView* view = viewOf(*pane);
    // Sends the tooltip event directly instead of waiting for Qt's hover delay, and returns an
    // empty string when no tip is visible.
    auto hover = [&](QPoint at) {
        QHelpEvent help(QEvent::ToolTip, at, view->mapToGlobal(at));
        QApplication::sendEvent(view, &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    EXPECT_EQ(hover(QPoint(10, 10)), "Close");
    // The result is not used, because Qt may hide the earlier tip with a delay; the wait below
    // checks that it goes.
    hover(QPoint(70, 10));
    EXPECT_TRUE(runEventLoopUntil([] { return !QToolTip::isVisible(); }, 5000))
        << "an item without a tip shows nothing";
    tipped->setTip(L"Close the pane");
    pane->refreshTip();
    EXPECT_EQ(hover(QPoint(10, 10)), "Close the pane");
    // The tooltip belongs to the application and not to the pane, so it is hidden before the test
    // ends.
    QToolTip::hideText();
}

// Adds a raised pane whose cursor hook sets the cursor under test, and the resource folder that
// image cursors are loaded from. The folder is set before any cursor is made.
class CursorTest : public CocoaPanelWindowTest
{
protected:
    CursorTest() : pane(toolkit.makePane(Rectangle(200, 300, 100, 50)))
    {
        auto* resources = static_cast<qoMacResourceManager*>(qoResourceManager::makeMeTheOne());
        resources->setResourceFolder(qoString::IString(PANE_RESOURCES, qoString::UTF8));
        pane->raiseWindow();
        view = viewOf(*pane);
    }

    // The cursor is set as the pane serves a press.
    void setOnPress(qoUI::Cursor* cursor)
    {
        // The hook holds a plain pointer to the cursor and is cleared after the click, so a later
        // event cannot call it for a cursor that has gone.
        pane->cursorUpdate = [cursor] { cursor->set(); };
        QTest::mousePress(view, Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(10, 10));
        pane->cursorUpdate = nullptr;
    }

    qo::Reference<TestPane> pane;
    CocoaPaneView* view;
};

TEST_F(CursorTest, KindsGiveTheirShapes)
{
    const std::pair<qoUI::Cursor::ECursorKind, Qt::CursorShape> kinds[] = {
        {qoUI::Cursor::kArrow, Qt::ArrowCursor},          {qoUI::Cursor::kCross, Qt::CrossCursor},
        {qoUI::Cursor::kIBeam, Qt::IBeamCursor},          {qoUI::Cursor::kPointHand, Qt::PointingHandCursor},
        {qoUI::Cursor::kLeftRightResize, Qt::SizeHorCursor}, {qoUI::Cursor::kUpDownResize, Qt::SizeVerCursor},
    };
    for (const auto& kind : kinds) {
        setOnPress(toolkit.factory->createCursor(kind.first));
        EXPECT_EQ(view->cursor().shape(), kind.second) << kind.first;
    }
    qoUI::Cursor* dont = toolkit.factory->createCursor(qoUI::Cursor::kDont);
    // Asking twice must give the same object, so callers share one cursor for a kind.
    EXPECT_EQ(toolkit.factory->createCursor(qoUI::Cursor::kDont), dont) << "cached";
    setOnPress(dont);
    // Qt reports this shape for cursors made from an image, so the picture and the hot spot are
    // checked too.
    EXPECT_EQ(view->cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(view->cursor().pixmap().size(), QSize(16, 16)) << "dontCursor.png";
    EXPECT_EQ(view->cursor().hotSpot(), QPoint(7, 7));
    EXPECT_EQ(dont->getSize(), qoLinear::Tuple2(16, 16)) << "the size is learnt from the image";
}

TEST_F(CursorTest, AnImageCursorKeepsItsScaleAndHotSpot)
{
    // 32 pixels at scale 2 are 16 points. The hot spot is given in points already and must stay
    // (3, 5), not be doubled.
    qo::Reference<qoUI::Image> image = qoUIImageUtil::create(32, 32);
    image->setScaleFactor(2);
    qo::Reference<qoUI::Cursor> cursor(new qoUI::Cursor(L"test.image", image.get(), qoLinear::Tuple2(3, 5)));
    setOnPress(cursor.get());
    EXPECT_EQ(view->cursor().pixmap().devicePixelRatio(), 2.0);
    EXPECT_EQ(view->cursor().hotSpot(), QPoint(3, 5));
    EXPECT_EQ(cursor->getSize(), qoLinear::Tuple2(16, 16)) << "in points";
}

TEST_F(CursorTest, AFileCursorThatCannotLoadLeavesThePreviousOne)
{
    // A cross is set first because it differs from the default arrow, so keeping the previous
    // cursor can be told from falling back to the default.
    setOnPress(toolkit.factory->createCursor(qoUI::Cursor::kCross));
    qoUI::Cursor* missing = toolkit.factory->createCursor(L"noSuchCursor.png", qoLinear::Tuple2(1, 1));
    setOnPress(missing);
    // Checked after the cursor was used, when the attempt to load the file has been made.
    EXPECT_FALSE(missing->isValid());
    EXPECT_EQ(view->cursor().shape(), Qt::CrossCursor);
}

} // namespace
