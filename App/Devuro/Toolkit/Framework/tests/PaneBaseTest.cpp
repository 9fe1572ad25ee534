/*
 * Exercises the common pane behaviour through a pane with one grip and two hoverable items: the
 * close button, dragging and snapping, event deferral, default placement, showing through a
 * controller, and hover states. A test makes a pane, often binds a GripController that counts
 * closes and stores, sends it mouse events and then reads frames, item states and those counters.
 * Calls on the window implementation are logged by the fixture's factory, so a test empties the
 * log before the step it looks at. Where a drag moves the pane, its events are given in screen
 * points, because the pane's own space moves with it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PaneFrameworkTestSupport.h"
#include "TpPane.h"
#include "TpPaneController.h"
#include "TpPaneGenericItemRep.h"
#include "qoUIDockAttribute.h"
#include "qoUIFakeMainWindow.h"
#include "qoUIMouseEvent.h"
#include "qoUIWindowDockStyle.h"
#include "qoUIWindowDockTargets.h"
#include "qoUIWindowLayout.h"
#include "qoUIWindowRootLayout.h"

namespace {

using qoUI::MouseEvent;
using qoUI::Rectangle;
using qoUI::WindowLayoutItem;
using State = qoUI::WindowLayoutItemRep;
using Dock = qoUI::DockAttribute;

// A pane of 200 x 100: a grip along its top (200 x 20, holding the close
// button at (3, 3)) over two items, "a" and "b", which take hover as the
// close button does.  It docks inside the main window's top edge.
class GripPane : public TpPane
{
public:
    // The root has its size before the window is realized, so the frame is 200 x 100 without any
    // layout of the content.
    GripPane() { rootLayout()->setSize(200, 100); }

    void onInit() override
    {
        TpPane::onInit();
        grip = new qoUI::WindowLayout("grip", qoUI::WindowLayout::kHorizontal);
        grip->setHitable(true);
        grip->setSize(200, 20)->setPos(0, 80);
        grip->setItemRep(new TpPaneGenericItemRep("gripRep"));
        // Relative to the grip, whose bottom is at 80: in the pane the button covers 3 to 16
        // across and 83 to 96 up. A point at (8, 88) is therefore on the button and (100, 90) on
        // the bare grip.
        closeButton()->setPos(3, 3);
        grip->addItem(closeButton());
        a = new WindowLayoutItem("a");
        a->setSize(100, 80)->setPos(0, 0);
        a->setItemRep(new TpPaneGenericItemRep("aRep"));
        b = new WindowLayoutItem("b");
        b->setSize(100, 80)->setPos(100, 0);
        b->setItemRep(new TpPaneGenericItemRep("bRep"));
        rootLayout()->addItem(grip.get());
        rootLayout()->addItem(a.get());
        rootLayout()->addItem(b.get());
        dockStyle()->addDockMainWnd(Dock::kInside, Dock::kTop);
    }

    bool isMoveGrip(WindowLayoutItem* item) override { return item && item == grip.get(); }
    bool handleHitOverOnItem(MouseEvent& event, WindowLayoutItem* item) override
    {
        // The base goes first and takes the items it knows, such as the close button; only what it
        // leaves is tried as "a" or "b".
        if (TpPane::handleHitOverOnItem(event, item))
            return true;
        return item && (item == a.get() || item == b.get()) && defaultHitProc(&event, item, true);
    }
    bool handleHitLeaveItem(MouseEvent* event, WindowLayoutItem* item) override
    {
        if (item && (item == a.get() || item == b.get()))
            return defaultHitProc(event, item, false);
        return TpPane::handleHitLeaveItem(event, item);
    }
    bool getDefaultFrame(Rectangle& out) const override
    {
        out = defaultFrame;
        // An empty rectangle stands for no default, which is the state of a pane whose test sets
        // none.
        return !defaultFrame.isEmpty();
    }
    int getDefaultDockPos() const override { return defaultDock; }

    qo::Reference<qoUI::WindowLayout> grip;
    qo::Reference<WindowLayoutItem> a, b;
    Rectangle defaultFrame;
    int defaultDock = 0;
};

class GripController : public TpPaneController
{
public:
    explicit GripController(TpPane* pane) : m_pane(pane) { pane->setController(this); }
    TpPane* pane() override { return m_pane; }
    // Counts the request and does nothing else, so the pane is still there to be examined after
    // its close button was pressed.
    void onClose() override { ++closes; }
    void storeFrameInfo() override { ++stores; }

    int closes = 0;
    int stores = 0;

private:
    TpPane* m_pane;
};

class PaneBaseTest : public PaneFixture
{
protected:
    // A realized, shown pane at the frame.
    qo::Reference<GripPane> shownPane(const Rectangle& frame = Rectangle(300, 300, 200, 100))
    {
        qo::Reference<GripPane> pane(new GripPane());
        pane->realizeWindow();
        pane->raiseWindow();
        // Set after the window is shown, so the pane stands at the frame asked for whatever
        // realizing and raising did.
        pane->setFrame(frame);
        return pane;
    }

    // An event at a point of the pane (its own space, y up).
    static MouseEvent at(const TpPane& pane, double x, double y, int newButton, int buttons)
    {
        const Rectangle f = pane.getFrame();
        // One point in three spaces: the pane's with y up, the pane's with y down, and the
        // screen's. newButton is the button that changed, 0 for a move; buttons are those held
        // afterwards, so a release of the left one is 1, 0.
        return MouseEvent(qoLinear::Point2(x, y), qoLinear::Point2(x, f.height() - y),
                          qoLinear::Point2(f.x() + x, f.y() + y), newButton, buttons, 1, 0);
    }
    // An event at a point of the screen, seen by the pane where it is now.
    static MouseEvent onScreen(const TpPane& pane, double sx, double sy, int newButton, int buttons)
    {
        const Rectangle f = pane.getFrame();
        // Uses the pane's present frame, so it must be called anew for each step of a drag that
        // moves the pane.
        return at(pane, sx - f.x(), sy - f.y(), newButton, buttons);
    }
    static bool send(TpPane& pane, MouseEvent event) { return pane.onMouseEvent(event); }
    static void move(TpPane& pane, double x, double y) { send(pane, at(pane, x, y, 0, 0)); }

    static State::EState stateOf(WindowLayoutItem* item) { return item->itemRep()->state(); }
};

TEST_F(PaneBaseTest, TheCloseButtonIsMadeOnceAsTheDesignSaysAndTheFakeMainWindowIsTheParent)
{
    qo::Reference<GripPane> pane = shownPane();
    WindowLayoutItem* close = pane->closeButton();
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(std::string(close->name().asChar()), "Pane.closeButton");
    EXPECT_EQ(close->getFrame().getSize(), qoLinear::Tuple2(13, 13));
    EXPECT_EQ(close->tip(), qoString::IString(L"Close"));
    auto* rep = TpPaneGenericItemRep::asMe(close->itemRep());
    ASSERT_NE(rep, nullptr);
    EXPECT_EQ(std::string(rep->name().asChar()), "TpPaneClose");
    const char* names[] = {"pane_close.png", "pane_close_over.png", "pane_close_over.png", "pane_close.png"};
    // Relies on the four states being numbered 0 to 3 in the order of the names above.
    for (int s = 0; s < 4; ++s)
        EXPECT_EQ(rep->imageName(State::EState(s)), qoString::IString(names[s], qoString::UTF8)) << s;
    EXPECT_EQ(pane->parent(), main);

    // Realizing a second time must neither replace the button nor add a second docking algorithm
    // beside the one onInit registered.
    pane->closeWindow();
    pane->realizeWindow();
    EXPECT_EQ(pane->closeButton(), close) << "realized again: the same button";
    EXPECT_EQ(pane->posAlgs().count(), 1) << "and one docking algorithm";
}

TEST_F(PaneBaseTest, TheCloseButtonShowsWhileFloatingAndOverAGripWhileDocked)
{
    qo::Reference<GripPane> pane = shownPane();
    WindowLayoutItem* close = pane->closeButton();
    EXPECT_TRUE(close->isVisible()) << "floating";

    // Drops what showing the pane logged, so that the redraw found below comes from the docking
    // alone.
    factory->takeCalls();
    pane->setFrame(Rectangle(300, 678, 200, 100)); // its top on the main window's inside top
    ASSERT_EQ(pane->getDockPos(main), Dock::kTop);
    EXPECT_FALSE(close->isVisible()) << "docked";
    const std::vector<std::string> calls = factory->takeCalls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "setUpdateNeedImpl 1 0 0 0 0"), calls.end())
        << "the whole pane is redrawn";

    move(*pane, 100, 90);
    EXPECT_EQ(pane->hoverItem(), pane->grip.get());
    EXPECT_TRUE(close->isVisible()) << "over the grip";
    // Point (50, 40) is on "a", below the grip that starts at 80. The pane is still docked, so the
    // button must hide again.
    move(*pane, 50, 40);
    EXPECT_FALSE(close->isVisible()) << "off the grip";

    pane->setFrame(Rectangle(300, 300, 200, 100));
    EXPECT_EQ(pane->getDockPos(main), 0);
    EXPECT_TRUE(close->isVisible()) << "floating again";
}

TEST_F(PaneBaseTest, PressingTheCloseButtonClosesOnlyThroughAController)
{
    // Each round has its own pane, as the press leaves the button pressed in one case and normal
    // in the other.
    for (bool withController : {false, true}) {
        SCOPED_TRACE(withController ? "with a controller" : "without a controller");
        qo::Reference<GripPane> pane = shownPane();
        // Declared after the pane and so destroyed before it; its pointer to the pane never
        // outlives the pane.
        std::unique_ptr<GripController> controller;
        if (withController)
            controller = std::make_unique<GripController>(pane.get());
        WindowLayoutItem* close = pane->closeButton();
        // The button has to be hovered first: the press acts on the item under the pointer, and
        // the states below are compared with this one.
        move(*pane, 8, 88);
        ASSERT_EQ(pane->hoverItem(), close);
        EXPECT_EQ(stateOf(close), State::kOver);

        EXPECT_TRUE(send(*pane, at(*pane, 8, 88, 1, 1)));
        EXPECT_EQ(pane->getFrame(), Rectangle(300, 300, 200, 100));
        if (withController) {
            EXPECT_EQ(controller->closes, 1);
            EXPECT_EQ(stateOf(close), State::kNormal);
            EXPECT_EQ(pane->hoverItem(), nullptr);
        } else {
            EXPECT_EQ(stateOf(close), State::kPressed) << "only the press showed";
            EXPECT_EQ(pane->hoverItem(), close);
        }
    }
}

TEST_F(PaneBaseTest, EventDeferralIsOffFromThePressOnAGripToTheRelease)
{
    // Both starting values are tried, because the release must restore the earlier setting and not
    // simply switch deferral on.
    for (bool before : {true, false}) {
        SCOPED_TRACE(before ? "deferring before" : "not deferring before");
        qo::Reference<GripPane> pane = shownPane();
        GripController controller(pane.get());
        pane->enableDefer(before);
        move(*pane, 100, 90);
        send(*pane, at(*pane, 100, 90, 1, 1));
        EXPECT_FALSE(pane->deferEnabled()) << "pressed";
        // The press was at (400, 390) on the screen, so this drags the pane by (10, 5).
        send(*pane, onScreen(*pane, 410, 395, 0, 1));
        EXPECT_FALSE(pane->deferEnabled()) << "dragged";
        send(*pane, onScreen(*pane, 410, 395, 1, 0));
        EXPECT_EQ(pane->deferEnabled(), before) << "released";
        EXPECT_EQ(factory->cursorCounts().sets > 0, true) << "the pointing hand over the grip";
    }
}

TEST_F(PaneBaseTest, OnlyADragWithTheLeftButtonAloneMovesThePane)
{
    // The held buttons are a mask: 1 is the left, 4 the right, and 5 both together.
    const struct {
        const char* name;
        int pressButton, pressButtons; // the press
        int secondButton;              // a second press while the first is held, or 0
        int dragButtons;
        bool moves;
    } cases[] = {
        {"left button", 1, 1, 0, 1, true},
        {"right button", 4, 4, 0, 4, false},
        {"left, then right as well", 1, 1, 4, 5, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        qo::Reference<GripPane> pane = shownPane();
        GripController controller(pane.get());
        move(*pane, 100, 90);
        EXPECT_TRUE(send(*pane, at(*pane, 100, 90, c.pressButton, c.pressButtons)));
        if (c.secondButton) {
            EXPECT_TRUE(send(*pane, at(*pane, 100, 90, c.secondButton, c.dragButtons)));
        }
        // The event is consumed in all three cases; only the frame and the number of stores tell
        // whether it moved the pane.
        EXPECT_TRUE(send(*pane, onScreen(*pane, 420, 395, 0, c.dragButtons))) << "taken";
        // From (400, 390) to (420, 395) is 20 across and 5 up, added to the corner at (300, 300).
        EXPECT_EQ(pane->getFrame(), c.moves ? Rectangle(320, 305, 200, 100) : Rectangle(300, 300, 200, 100));
        EXPECT_EQ(controller.stores, c.moves ? 1 : 0) << "a move stores through the controller";
    }
}

// The main window's inside top line is at 778; a pane whose top comes within
// 8 of it while dragged lands on it.
TEST_F(PaneBaseTest, ADragNearTheMainWindowsEdgeSnapsOntoIt)
{
    qo::Reference<GripPane> pane = shownPane(Rectangle(300, 670, 200, 100));
    GripController controller(pane.get());
    move(*pane, 100, 90);
    send(*pane, at(*pane, 100, 90, 1, 1)); // on the screen at (400, 760)

    // The pointer rose by 3, which would put the top at 773. That is 5 from the line at 778, so
    // the pane goes to 678 instead of 673.
    send(*pane, onScreen(*pane, 400, 763, 0, 1));
    EXPECT_EQ(pane->getFrame(), Rectangle(300, 678, 200, 100)) << "pulled onto the edge";
    // The free place is counted from the press, not from the snapped frame: 6 up and 1 across puts
    // the top at 776, still within 8. Only y is held, x follows the pointer.
    send(*pane, onScreen(*pane, 401, 766, 0, 1));
    EXPECT_EQ(pane->getFrame(), Rectangle(301, 678, 200, 100)) << "held there while inside the snap distance";
    // 30 above the press the top would be at 800, 22 past the line, so the pane lets go and is at
    // 670 + 30 = 700.
    send(*pane, onScreen(*pane, 401, 790, 0, 1));
    EXPECT_EQ(pane->getFrame(), Rectangle(301, 700, 200, 100)) << "out of it: where the pointer holds the pane";
    send(*pane, onScreen(*pane, 401, 790, 1, 0));
    // One store for each of the three drags, and none for the release.
    EXPECT_EQ(controller.stores, 3);
}

TEST_F(PaneBaseTest, PositionPaneLeavesThePaneShownAtItsDefaultsWithNothingStored)
{
    qo::Reference<GripPane> pane(new GripPane());
    pane->defaultFrame = Rectangle(100, 400, 200, 100);
    pane->defaultDock = Dock::kTop;
    GripController controller(pane.get());

    // The pane was not realized before; asking for it to be shown must do that too. Its x of 100
    // is kept, while y goes from 400 to 678 so that the top meets the line at 778.
    TpPaneController::positionPane(&controller, pane.get(), true);
    EXPECT_TRUE(pane->isVisible());
    EXPECT_EQ(pane->getFrame(), Rectangle(100, 678, 200, 100)) << "the default frame, docked at the top";
    EXPECT_EQ(pane->getDockPos(main), Dock::kTop);
    EXPECT_FALSE(pane->isPositioningPane());
    // Placing a pane at its defaults is not a move by the user, so nothing may be stored for it.
    EXPECT_EQ(controller.stores, 0);

    // Moves the pane away first; otherwise the frame expected below would hold without
    // positionPane doing anything.
    pane->setFrame(Rectangle(500, 100, 200, 100));
    TpPaneController::positionPane(&controller, pane.get(), false);
    EXPECT_FALSE(pane->isVisible());
    EXPECT_EQ(pane->getFrame(), Rectangle(100, 678, 200, 100)) << "hidden at its defaults";
    EXPECT_FALSE(pane->isPositioningPane());
}

TEST_F(PaneBaseTest, TheControllerShowsHidesAndRunsItsPaneModally)
{
    qo::Reference<GripPane> pane(new GripPane());
    GripController controller(pane.get());
    // Called on a pane without a window, to show that it does no harm there; the calls it makes on
    // a realized one are checked further down.
    controller.refreshToolTip();
    controller.show();
    EXPECT_TRUE(pane->isRealized() && controller.isVisible());
    factory->takeCalls();
    controller.refreshToolTip();
    controller.show();
    // The whole list is compared, so the order counts and any extra call on the window fails the
    // test.
    EXPECT_EQ(factory->takeCalls(),
              (std::vector<std::string>{"refreshTipImpl", "setUpdateNeedImpl 1 0 0 0 0", "raiseImpl"}))
        << "a realized pane: its tips rebuilt, then redrawn whole and raised";
    controller.hide();
    EXPECT_FALSE(controller.isVisible());

    qo::Reference<GripPane> modal(new GripPane());
    GripController modalController(modal.get());
    // showModal returns only when the run is stopped, and nobody is there to do it. The hook stops
    // it from inside the call that raises the pane, and 7 must come back as the result.
    factory->setDuringCall([&](const TestWindowImpl&, const std::string& call) {
        if (call == "raiseModalImpl")
            modalController.stopModal(7);
    });
    EXPECT_EQ(modalController.showModal(), 7);
    EXPECT_TRUE(modal->isModal());
    EXPECT_FALSE(modal->isVisible()) << "hidden when the run ends";
    // The hook refers to modalController, a local of this test, so it is taken out before that
    // object is destroyed.
    factory->setDuringCall(nullptr);
}

TEST_F(PaneBaseTest, APaneNeverShownIsNeitherPlacedNorMoved)
{
    qo::Reference<GripPane> pane(new GripPane());
    // A default frame is supplied, so the refusal below is due to the pane not being realized and
    // not to a missing default.
    pane->defaultFrame = Rectangle(100, 400, 200, 100);
    GripController controller(pane.get());
    const Rectangle before = pane->getFrame();
    EXPECT_FALSE(pane->positionPane());
    EXPECT_EQ(pane->getFrame(), before);
    EXPECT_FALSE(controller.movePane(5, 5));
    EXPECT_EQ(pane->getFrame(), before);
    EXPECT_EQ(controller.stores, 0);
}

TEST_F(PaneBaseTest, HoveringLeavesPressedAndDisabledRepsAlone)
{
    for (State::EState held : {State::kPressed, State::kDisabled}) {
        SCOPED_TRACE(held == State::kPressed ? "pressed" : "disabled");
        qo::Reference<GripPane> pane = shownPane();
        // Set directly on the rep, without any event, so the hover that follows meets a state it
        // did not make itself.
        pane->a->itemRep()->setState(held);
        move(*pane, 50, 40);
        EXPECT_EQ(stateOf(pane->a.get()), held) << "over";
        move(*pane, 150, 40);
        EXPECT_EQ(stateOf(pane->a.get()), held) << "left";
        // Proves that the pointer really went from "a" to "b" and that the unchanged state is no
        // sign of lost events.
        EXPECT_EQ(stateOf(pane->b.get()), State::kOver);
    }
}

TEST_F(PaneBaseTest, LeavingAnItemWithAButtonHeldReturnsItToNormal)
{
    qo::Reference<GripPane> pane = shownPane();
    // Lets hover follow the pointer while a button is down. The next test leaves this out and
    // expects the opposite.
    pane->setHitTestOnDrag(true);
    move(*pane, 50, 40);
    EXPECT_EQ(stateOf(pane->a.get()), State::kOver);
    send(*pane, at(*pane, 50, 40, 1, 1));
    EXPECT_EQ(stateOf(pane->a.get()), State::kPressed);
    // The left button is held but did not change: "a" is left and "b" entered in one event, and
    // "b" takes the pressed look at once instead of over.
    send(*pane, at(*pane, 150, 40, 0, 1));
    EXPECT_EQ(stateOf(pane->a.get()), State::kNormal);
    EXPECT_EQ(stateOf(pane->b.get()), State::kPressed);

    // Disabled while the pointer is on it, so the next drag leaves a disabled item.
    pane->b->itemRep()->setState(State::kDisabled);
    send(*pane, at(*pane, 50, 40, 0, 1));
    EXPECT_EQ(stateOf(pane->b.get()), State::kDisabled) << "leaving never enables an item";
}

TEST_F(PaneBaseTest, WithoutHitTestOnDragADragChangesNoHoverState)
{
    qo::Reference<GripPane> pane = shownPane();
    move(*pane, 50, 40);
    send(*pane, at(*pane, 50, 40, 1, 1));
    send(*pane, at(*pane, 150, 40, 0, 1));
    EXPECT_EQ(stateOf(pane->a.get()), State::kPressed);
    EXPECT_EQ(stateOf(pane->b.get()), State::kNormal);
    // The hover item stays the one pressed even though the pointer is over "b".
    EXPECT_EQ(pane->hoverItem(), pane->a.get());
}

TEST_F(PaneBaseTest, LeavingThePaneReturnsTheHoverItemToNormal)
{
    qo::Reference<GripPane> pane = shownPane();
    move(*pane, 150, 40);
    EXPECT_EQ(stateOf(pane->b.get()), State::kOver);
    // Called directly, as no mouse event inside the pane could tell it that the pointer has gone.
    EXPECT_TRUE(pane->onLeave());
    EXPECT_EQ(stateOf(pane->b.get()), State::kNormal);
    EXPECT_EQ(pane->hoverItem(), nullptr);
}

} // namespace
