/*
 * Feeds scripted pointer events to plain and toggle buttons and checks what their owner hears,
 * which state they show, and which tip and images follow the toggle. A Step becomes a MouseEvent
 * in eventOf, run hands it straight to the button's onMouseEvent, and a Listener gathers the ids
 * that the signals carry. The fixture builds the buttons inside its own pane, and tests that loop
 * over a table empty the root layout after each case, so that one button at a time lies in it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PaneFrameworkTestSupport.h"
#include "TpButton.h"
#include "TpPane.h"
#include "TpPaneGenericItemRep.h"
#include "TpPaneItemBlendingRep.h"
#include "TpPaneUtil.h"
#include "TpToggleButton.h"
#include "qoRTBFunction.h"
#include "qoUIMouseEvent.h"
#include "qoUIWindowRootLayout.h"

namespace {

using qoUI::MouseEvent;
using State = qoUI::WindowLayoutItemRep;

qoString::IString wide(const char* text)
{
    return qoString::IString(text, qoString::UTF8);
}

// What the owner hears from a button.
struct Listener
{
    void onClicked(unsigned int id) { clicks.push_back(id); }
    void onDoubleClicked(unsigned int id) { doubleClicks.push_back(id); }
    // The callbacks hold this object's address, so a Listener must stay where it is, uncopied and
    // unmoved, once it listens.
    void listen(TpButton& button)
    {
        button.clicked.addCallback(new qoRTB::FunctionArgMember<unsigned int, Listener>(this, &Listener::onClicked),
                                   client);
        button.doubleClicked.addCallback(
            new qoRTB::FunctionArgMember<unsigned int, Listener>(this, &Listener::onDoubleClicked), client);
    }
    std::vector<unsigned int> clicks, doubleClicks;
    qoRTB::SignalClient client;
};

// One pointer event of a script: where, in the button's parent's space, and
// what the left button does.
struct Step
{
    enum Kind { kMove, kPress, kDrag, kRelease } kind;
    double x, y;
    int clickCount = 1;
};

// The event tells the button that has just changed from the buttons held down now. A press has
// left in both, a drag only in the held ones, a release only in the changed one, and a move in
// neither.
MouseEvent eventOf(const Step& s)
{
    const int left = MouseEvent::kLeftButton;
    const int newButton = s.kind == Step::kPress || s.kind == Step::kRelease ? left : 0;
    const int buttons = s.kind == Step::kPress || s.kind == Step::kDrag ? left : 0;
    MouseEvent e(qoLinear::Point2(s.x, s.y), qoLinear::Point2(s.x, s.y), qoLinear::Point2(s.x, s.y), newButton,
                 buttons, s.clickCount, 0);
    e.setLocalPosEventValid();
    return e;
}

class PaneButtonTest : public PaneFixture
{
protected:
    // A button of 20 x 20 at (10, 10) in the pane's root.
    template <class B>
    qo::Reference<B> button(unsigned int id = 7)
    {
        // The button covers 10 to 30 on both axes, so a step at (20, 20) hits its middle and one
        // at (50, 50) misses it. The click test expects the default id of 7 back from the signals.
        qo::Reference<B> b(new B(id, "button", pane.get()));
        b->setSize(20, 20)->setPos(10, 10);
        pane->rootLayout()->addItem(b.get());
        return b;
    }
    static bool run(TpButton& button, const std::vector<Step>& script)
    {
        bool allTaken = true;
        for (const Step& s : script) {
            MouseEvent e = eventOf(s);
            // The call stands left of && so that the rest of the script still runs after an event
            // is refused.
            allTaken = button.onMouseEvent(e) && allTaken;
        }
        return allTaken;
    }

    qo::Reference<TpPane> pane{new TpPane()};
};

const Step kPressIn{Step::kPress, 20, 20};
const Step kReleaseIn{Step::kRelease, 20, 20};
const Step kMoveIn{Step::kMove, 20, 20};
const Step kDragIn{Step::kDrag, 20, 20};
const Step kPressOut{Step::kPress, 50, 50};
const Step kDragOut{Step::kDrag, 50, 50};
const Step kReleaseOut{Step::kRelease, 50, 50};

TEST_F(PaneButtonTest, ClicksFollowTheScriptOfThePointer)
{
    // Clicks and double clicks are counted apart: the four events of a double click give one of
    // each, not two clicks. For the toggle that means a single flip from off to on, hence kPressed
    // at the end. The toggled column is read only in rows with toggle set.
    const struct {
        const char* name;
        bool disabled;
        bool toggle;
        std::vector<Step> script;
        int clicks, doubleClicks;
        State::EState finalState;
        bool toggled;
    } cases[] = {
        {"a click", false, false, {kMoveIn, kPressIn, kReleaseIn}, 1, 0, State::kNormal, false},
        {"disabled: every event taken, nothing happens",
         true,
         false,
         {kMoveIn, kPressIn, kDragIn, kReleaseIn},
         0,
         0,
         State::kDisabled,
         false},
        {"press, move off, release", false, false, {kPressIn, kDragOut, kReleaseOut}, 0, 0, State::kNormal, false},
        {"press off, move on, release", false, false, {kPressOut, kDragIn, kReleaseIn}, 0, 0, State::kNormal, false},
        {"a double click",
         false,
         false,
         {kPressIn, kReleaseIn, {Step::kPress, 20, 20, 2}, {Step::kRelease, 20, 20, 2}},
         1,
         1,
         State::kNormal,
         false},
        {"a toggle flips once at a double click",
         false,
         true,
         {kPressIn, kReleaseIn, {Step::kPress, 20, 20, 2}, {Step::kRelease, 20, 20, 2}},
         1,
         1,
         State::kPressed,
         true},
        {"the release of a double click elsewhere is not this button's",
         false,
         false,
         {{Step::kPress, 50, 50, 2}, {Step::kRelease, 50, 50, 2}},
         0,
         0,
         State::kNormal,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        qo::Reference<TpButton> b;
        if (c.toggle)
            b = button<TpToggleButton>().get();
        else
            b = button<TpButton>().get();
        Listener listener;
        listener.listen(*b);
        if (c.disabled)
            b->setEnabled(false);
        const bool allTaken = run(*b, c.script);
        // Only a disabled button is held to taking everything; in the other rows the result of run
        // is left open.
        if (c.disabled) {
            EXPECT_TRUE(allTaken);
        }
        EXPECT_EQ(int(listener.clicks.size()), c.clicks);
        EXPECT_EQ(int(listener.doubleClicks.size()), c.doubleClicks);
        for (unsigned int id : listener.clicks)
            EXPECT_EQ(id, 7u);
        EXPECT_EQ(b->getRep()->state(), c.finalState);
        if (c.toggle) {
            EXPECT_EQ(static_cast<TpToggleButton*>(b.get())->isToggled(), c.toggled);
        }
        pane->rootLayout()->removeAllItems();
    }
}

TEST_F(PaneButtonTest, HoverShowsOverAndALatchedPressShowsThroughDisabling)
{
    qo::Reference<TpButton> b = button<TpButton>();
    run(*b, {kMoveIn});
    EXPECT_EQ(b->getRep()->state(), State::kOver);
    run(*b, {{Step::kMove, 50, 50}});
    EXPECT_EQ(b->getRep()->state(), State::kNormal);

    b->setPressed(true);
    EXPECT_EQ(b->getRep()->state(), State::kPressed);
    // Disabled wins over the latch but does not clear it: enabling again brings kPressed back
    // without a second setPressed.
    b->setEnabled(false);
    EXPECT_EQ(b->getRep()->state(), State::kDisabled);
    b->setEnabled(true);
    EXPECT_EQ(b->getRep()->state(), State::kPressed);
    run(*b, {kMoveIn});
    EXPECT_EQ(b->getRep()->state(), State::kPressed) << "the latched look stays under the pointer";
}

TEST_F(PaneButtonTest, TipsFollowTheToggleOnlyWhenBothAreSet)
{
    qo::Reference<TpToggleButton> b = button<TpToggleButton>();
    b->setTip(wide("plain"));
    b->setToggleTips(wide("on tip"), qoString::IString());
    // An empty off tip makes the pair incomplete, so even switching on, for which a tip exists,
    // leaves the plain one in place.
    b->setToggle(true);
    EXPECT_EQ(b->tip(), wide("plain")) << "one tip empty";

    b->setToggleTips(wide("on tip"), wide("off tip"));
    // The toggle is already on from the step before, so an early return for an unchanged value
    // would lose the new tip.
    b->setToggle(true);
    EXPECT_EQ(b->tip(), wide("on tip")) << "the same value still sets the tip";
    b->setToggle(false);
    EXPECT_EQ(b->tip(), wide("off tip"));
}

TEST_F(PaneButtonTest, OnlyTheFourImageFormShowsThePressedLookWhileOn)
{
    const struct {
        const char* name;
        int form; // 3: three names, 4: setToggleImages2, 5: whole images per state
        State::EState onState;
        const char* onRepName;
    } cases[] = {
        {"setToggleImages2", 4, State::kPressed, "button_on"},
        {"icons over shared backgrounds", 3, State::kNormal, "button_on"},
        {"whole images per state", 5, State::kNormal, "button_on"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        qo::Reference<TpToggleButton> b = button<TpToggleButton>();
        if (c.form == 4)
            b->setToggleImages2(wide("on.png"), wide("off.png"), wide("over.png"), wide("pressed.png"));
        else if (c.form == 3)
            b->setToggleImages(wide("on.png"), wide("off.png"), wide("over.png"));
        else
            b->setToggleImages(wide("on.png"), wide("on_over.png"), wide("off.png"), wide("off_over.png"));
        EXPECT_EQ(std::string(b->itemRep()->name().asChar()), "button_off");
        b->setToggle(true);
        // Switching must replace the rep that the layout item holds as well as the one the button
        // reports, or the two would drift apart.
        EXPECT_EQ(b->itemRep(), b->getRep());
        EXPECT_EQ(std::string(b->itemRep()->name().asChar()), c.onRepName);
        EXPECT_EQ(b->getRep()->state(), c.onState);
        EXPECT_EQ(b->isPressed(), c.onState == State::kPressed);
        b->setToggle(false);
        EXPECT_EQ(b->getRep()->state(), State::kNormal);
        pane->rootLayout()->removeAllItems();
    }
}

TEST_F(PaneButtonTest, ARepResetWalkReloadsBothToggleReps)
{
    resources.add("on.png", solidImage(20, 20, {200, 0, 0, 255}));
    resources.add("off.png", solidImage(20, 20, {0, 200, 0, 255}));
    qo::Reference<TpToggleButton> b = button<TpToggleButton>();
    // Each rep gets one name for both of its images, so each file belongs to a single rep and its
    // load count speaks for that rep alone.
    b->setToggleImages(wide("on.png"), wide("on.png"), wide("off.png"), wide("off.png"));
    // getRep gives the rep now in use, so the off rep has to be fetched before the switch and the
    // on rep after it.
    auto* off = TpPaneGenericItemRep::asMe(b->getRep());
    b->setToggle(true);
    auto* on = TpPaneGenericItemRep::asMe(b->getRep());
    ASSERT_TRUE(on && off && on != off);
    on->stateImage(State::kNormal);
    off->stateImage(State::kNormal);
    EXPECT_EQ(resources.loads("on.png"), 1);
    EXPECT_EQ(resources.loads("off.png"), 1);

    // With the toggle on, the off rep is not the item's current one, yet the walk has to reach it.
    // A count of 2 after asking again shows that the loaded image was dropped.
    TpPaneUtil::resetLayoutRep(*pane->rootLayout());
    on->stateImage(State::kNormal);
    off->stateImage(State::kNormal);
    EXPECT_EQ(resources.loads("on.png"), 2);
    EXPECT_EQ(resources.loads("off.png"), 2) << "the hidden rep too";
}

} // namespace
