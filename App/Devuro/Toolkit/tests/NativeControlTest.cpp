/*
 * Runs native controls against a test factory whose edit box implementations write down the calls
 * they get, so no platform window is needed. The fixture makes the factory and a panel window; a
 * control created with that panel gets its implementation when the window is realized, and a
 * recorder notes the signals coming back. The tests follow a control through showing, hiding and
 * the loss of its implementation, then cover text changes, number parsing and the calls a web page
 * makes by script.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "TestEditBoxImpl.h"
#include "TestFactory.h"
#include "qoUIEditBox.h"
#include "qoUINumEditBox.h"
#include "qoUIPanelWindow.h"
#include "qoUIWebBrowser.h"
#include "qoUIWindowManager.h"

namespace {

using qoUI::EditBox;
using qoUI::NumEditBox;
using qoUI::PanelWindow;
using qoUI::Rectangle;
using Calls = std::vector<std::string>;

std::string utf8(const qoString::IString& s)
{
    return s.asUTF8();
}

// What a control and its edit box sent.
class ControlRecorder
{
public:
    // Connects to four signals of the box and writes each down as a line of text, in order of
    // arrival. Create it before the window is realized, or controlRealized is missed.
    explicit ControlRecorder(EditBox& box)
    {
        box.controlRealized.addCallback(new qoRTB::FunctionArgMember<qoUI::NativeCommonControl*, ControlRecorder>(
                                            this, &ControlRecorder::realized),
                                        m_client);
        box.implDestroyed.addCallback(new qoRTB::FunctionArgMember<qoUI::NativeCommonControl*, ControlRecorder>(
                                          this, &ControlRecorder::implGone),
                                      m_client);
        box.textChanged.addCallback(
            new qoRTB::FunctionArgMember<EditBox*, ControlRecorder>(this, &ControlRecorder::changed), m_client);
        box.activated.addCallback(
            new qoRTB::Function2ArgsMember<EditBox*, bool, ControlRecorder>(this, &ControlRecorder::active),
            m_client);
    }

    Calls signals;

private:
    void realized(qoUI::NativeCommonControl*) { signals.push_back("controlRealized"); }
    void implGone(qoUI::NativeCommonControl*) { signals.push_back("implDestroyed"); }
    // Takes the text from the box and not from the signal, so the line shows what the box already
    // holds when it reports.
    void changed(EditBox* box) { signals.push_back("textChanged " + utf8(box->text())); }
    void active(EditBox*, bool on) { signals.push_back(on ? "activated 1" : "activated 0"); }

    qoRTB::SignalClient m_client;
};

class NativeControlTest : public testing::Test
{
protected:
    NativeControlTest()
    {
        // The shared instances are reset before the new factory and panel are made, so a test does
        // not build on those an earlier test used.
        qoUI::Factory::resetInstance();
        qoUI::WindowManager::resetInstance();
        factory = std::make_unique<TestFactory>();
        panel = new PanelWindow();
    }
    ~NativeControlTest() override
    {
        // The panel is let go while the factory still exists.
        panel = nullptr;
        factory.reset();
    }

    // Null when the box has no implementation or one of another type, so check it before use where
    // the box may not be realized.
    TestEditBoxImpl* implOf(EditBox& box) { return dynamic_cast<TestEditBoxImpl*>(box.getToolkitImpl()); }

    std::unique_ptr<TestFactory> factory;
    qo::Reference<PanelWindow> panel;
};

TEST_F(NativeControlTest, AControlIsRealizedWithItsWindowUnlessHidden)
{
    qo::Reference<EditBox> shown(new EditBox("shown", panel.get()));
    qo::Reference<EditBox> hidden(new EditBox("hidden", panel.get()));
    EXPECT_EQ(panel->rootLayout()->nativeControls().size(), 2) << "the window keeps both";
    ControlRecorder shownSignals(*shown), hiddenSignals(*hidden);
    // Hidden before the window is realized: the box then gets an implementation but no realizeImpl
    // call until it is shown.
    hidden->show(false);
    shown->setFrame(Rectangle(4, 5, 60, 20));
    EXPECT_EQ(shown->getToolkitImpl(), nullptr) << "nothing before the window is created";

    panel->realizeWindow();
    EXPECT_TRUE(shown->realized());
    EXPECT_EQ(implOf(*shown)->calls(), Calls{"realizeImpl"}) << "the frame waits for realization";
    EXPECT_EQ(shownSignals.signals, Calls{"controlRealized"});
    ASSERT_NE(implOf(*hidden), nullptr) << "a hidden control gets its implementation";
    EXPECT_FALSE(hidden->realized());
    EXPECT_TRUE(implOf(*hidden)->calls().empty());

    hidden->show(true);
    EXPECT_TRUE(hidden->realized());
    // The extra parentheses are needed because the macro would otherwise split its arguments at
    // the comma inside the braces.
    EXPECT_EQ(implOf(*hidden)->calls(), (Calls{"realizeImpl", "raiseImpl"}));
    EXPECT_EQ(hiddenSignals.signals, Calls{"controlRealized"});
    hidden->show(false);
    // Once realized, a control passes a new frame on even while it is hidden.
    hidden->setFrame(Rectangle(1, 2, 3, 4));
    EXPECT_EQ(implOf(*hidden)->calls(), (Calls{"realizeImpl", "raiseImpl", "hideImpl", "setFrameImpl 1 2 3 4"}));
    // Showing the hidden box later used the implementation it already had, so the count stays at
    // one for each box.
    EXPECT_EQ(factory->editBoxesMade(), 2);
}

TEST_F(NativeControlTest, AControlCarriesOnWhenThePlatformDestroysItsImplementation)
{
    qo::Reference<EditBox> box(new EditBox("box", panel.get()));
    ControlRecorder signals(*box);
    panel->realizeWindow();
    ASSERT_TRUE(box->realized());

    // The box has to notice the deletion by itself: it forgets the pointer, no longer counts as
    // realized and sends implDestroyed. The calls that follow must then cope without an
    // implementation.
    delete box->getToolkitImpl(); // as the platform does with its pane's window
    EXPECT_EQ(box->getToolkitImpl(), nullptr);
    EXPECT_FALSE(box->realized());
    EXPECT_EQ(signals.signals, (Calls{"controlRealized", "implDestroyed"}));
    box->show(true);
    box->update();
    box->setText(L"still here");
    EXPECT_FALSE(box->activate(true)) << "without a platform field nothing is edited";
}

TEST_F(NativeControlTest, AControlThatGoesFirstTakesItsImplementationAlong)
{
    // Declared outside the block below so that it is still there when the implementation announces
    // its end.
    struct Watch
    {
        void gone(qoUI::ToolkitImpl*) { destroyed = true; }
        bool destroyed = false;
        qoRTB::SignalClient client;
    } watch;
    {
        // Without a window nothing else here keeps the box, so leaving the block destroys it; it
        // also has to be realized directly.
        qo::Reference<EditBox> box(new EditBox("box", nullptr));
        box->realize();
        ASSERT_NE(box->getToolkitImpl(), nullptr);
        box->getToolkitImpl()->sigDestroyed.addCallback(
            new qoRTB::FunctionArgMember<qoUI::ToolkitImpl*, Watch>(&watch, &Watch::gone), watch.client);
    }
    EXPECT_TRUE(watch.destroyed);
}

TEST_F(NativeControlTest, AnEditBoxReportsOnlyChanges)
{
    qo::Reference<EditBox> box(new EditBox("box", panel.get()));
    ControlRecorder signals(*box);
    panel->realizeWindow();
    // Fetched only after realizeWindow, since there is no implementation to refer to before that.
    TestEditBoxImpl& impl = *implOf(*box);

    box->setText(L"12");
    box->setText(L"12");
    EXPECT_EQ(impl.calls(), (Calls{"realizeImpl", "updateImpl"})) << "the same text changes nothing";
    // Typing the text already held sends nothing. Nor does setText from the program: the one
    // textChanged in the list comes from typing 123.
    impl.type(L"12");
    impl.type(L"123");
    impl.setEditing(true);
    impl.setEditing(false);
    EXPECT_EQ(signals.signals, (Calls{"controlRealized", "textChanged 123", "activated 1", "activated 0"}));
    EXPECT_TRUE(box->activate(true));
    EXPECT_TRUE(box->activate(false));
    EXPECT_EQ(impl.calls().back(), "deactivateImpl");
    EXPECT_FALSE(box->handleOnChar('x'));
    EXPECT_EQ(utf8(box->fontName()), "Arial");
}

TEST_F(NativeControlTest, ANumberBoxKeepsTheLeadingInteger)
{
    const std::string many(10000, '9');
    // stringFormatter rewrites the text in place. Its result tells whether the text was changed,
    // not whether the value was: "42" after a last value of 7 returns false, yet the last value
    // becomes 42.
    struct Case
    {
        const char* name;
        std::string typed;
        int lastBefore;
        std::string shown;
        // 2147483648 alone does not fit an int, so the lowest value is spelled as a subtraction in
        // the last case.
        int lastAfter;
        bool changed;
    } cases[] = {
        {"number then letters", "42abc", 100, "42", 42, true},
        {"no number shows the last value", "abc", 42, "42", 42, true},
        {"empty is zero", "", 42, "0", 0, true},
        {"blank is zero", "   ", 42, "0", 0, true},
        {"a plain number stays", "42", 7, "42", 42, false},
        {"a sign is read", "-7x", 3, "-7", -7, true},
        {"forty digits are held to the int range", std::string(40, '9'), 1, "2147483647", 2147483647, true},
        {"ten thousand pasted digits", many, 1, "2147483647", 2147483647, true},
        {"below the int range", "-" + many, 1, "-2147483648", -2147483647 - 1, true},
    };
    for (const Case& c : cases) {
        // A fresh box for each case, so that only lastBefore decides what text without a number
        // falls back to.
        qo::Reference<NumEditBox> box(new NumEditBox("number", nullptr));
        box->setLastValue(c.lastBefore);
        qoString::IString text(c.typed.c_str(), qoString::UTF8);
        EXPECT_EQ(box->stringFormatter(text), c.changed) << c.name;
        EXPECT_EQ(utf8(text), c.shown) << c.name;
        EXPECT_EQ(box->lastValue(), c.lastAfter) << c.name;
    }
}

TEST_F(NativeControlTest, ANumberBoxTakesDigitsAndBackspaceOnly)
{
    qo::Reference<NumEditBox> box(new NumEditBox("number", nullptr));
    // False lets the character through and true holds it back. A minus sign is held back here,
    // although the formatter reads one in text that arrives as a whole.
    for (char c : std::string("0123456789\b"))
        EXPECT_FALSE(box->handleOnChar(c)) << int(c);
    for (char c : std::string("a-+. \n"))
        EXPECT_TRUE(box->handleOnChar(c)) << int(c);
    box->setMaxMinValue(50, 10);
    qoString::IString text(L"99");
    box->stringFormatter(text);
    EXPECT_EQ(box->lastValue(), 99) << "the bounds are the owner's to apply";
}

TEST_F(NativeControlTest, ScriptCallsSplitAtTheFirstAmpersand)
{
    using Call = std::pair<std::string, std::string>;
    struct Recorder
    {
        void called(const qoString::IString& name, const qoString::IString& arguments)
        {
            calls.emplace_back(utf8(name), utf8(arguments));
        }
        std::vector<Call> calls;
        qoRTB::SignalClient client;
    };
    // The name is what stands before the first ampersand and the arguments are all the rest, so
    // "a&b&c" gives "a" and "b&c". An empty name makes no call. Text without an ampersand serves
    // as both name and arguments.
    struct Case
    {
        const wchar_t* text;
        std::vector<Call> calls;
    } cases[] = {
        {L"open&page=2", {{"open", "page=2"}}},
        {L"&x", {}},
        {L"close&", {{"close", ""}}},
        {L"ping", {{"ping", "ping"}}},
        {L"", {}},
        {L"a&b&c", {{"a", "b&c"}}},
    };
    for (const Case& c : cases) {
        qo::Reference<qoUI::WebBrowser> browser(new qoUI::WebBrowser("web", nullptr));
        Recorder recorder;
        browser->scriptCalled.addCallback(
            new qoRTB::Function2ArgsMember<const qoString::IString&, const qoString::IString&, Recorder>(
                &recorder, &Recorder::called),
            recorder.client);
        qoString::IString text(c.text);
        browser->onCalledByScript(text);
        EXPECT_EQ(recorder.calls, c.calls) << utf8(text);
    }
}

TEST_F(NativeControlTest, AWebBrowserWithoutAPlatformViewLoadsNothing)
{
    qo::Reference<qoUI::WebBrowser> browser(new qoUI::WebBrowser("web", panel.get()));
    panel->realizeWindow();
    EXPECT_EQ(browser->getToolkitImpl(), nullptr) << "the test factory makes no web view";
    qoString::IString address(L"https://example.invalid/");
    // With no view to pass them to, both calls just have to return; there is no result to compare.
    browser->navigate(address);
    browser->execScript(address);
}

} // namespace
