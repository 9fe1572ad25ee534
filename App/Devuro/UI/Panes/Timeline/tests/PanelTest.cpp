// The timeline pane over the real controller and a real flipbook: the range
// and frame-count boxes, the buttons' rules, playback mode and the layout.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "PaneFrameworkTestSupport.h"
#include "TimelineFixture.h"
#include "TpButton.h"
#include "TpCommandControls.h"
#include "TpCommandID.h"
#include "TpEditBox.h"
#include "TpFrameThumbLayoutItem.h"
#include "TpFrameThumbLayoutItemRep.h"
#include "TpFrameThumbsBarLayout.h"
#include "TpHotkeyHandler.h"
#include "TpPaneItemBlendingRep.h"
#include "TpPaneMgr.h"
#include "TpTimelinePanel.h"
#include "TpTimelineScrollBar.h"
#include "qoAlertMessage.h"
#include "qoUIFactory.h"
#include "qoUIWindowManager.h"
#include "qoUIWindowLayout.h"

namespace {

using State = qoUI::WindowLayoutItemRep;

// Answers every alert with OK or Cancel and keeps the titles.
class AnsweringAlerts : public qoAlertMessage::Presenter
{
public:
    // The presenter that was set before is kept and put back by the destructor, so these alerts
    // stay in force for one test only.
    AnsweringAlerts() { m_before = qoAlertMessage::setPresenter(this); }
    ~AnsweringAlerts() override { qoAlertMessage::setPresenter(m_before); }
    // The answer is the position of the wanted button in the alert's own list, so the order of the
    // buttons doesn't matter. An alert without that button gets 0, its first one.
    int present(const qoAlertMessage::Alert& alert) override
    {
        titles.push_back(alert.messageText.asUTF8(nullptr));
        // Runs parallel to titles: the same index belongs to the same alert.
        buttonCounts.push_back(alert.buttons.size());
        for (size_t i = 0; i < alert.buttons.size(); ++i)
            if (alert.buttons[i] == (cancel ? qoAlertMessage::kCancel : qoAlertMessage::kOK))
                return int(i);
        return 0;
    }
    bool cancel = false;
    std::vector<std::string> titles;
    std::vector<size_t> buttonCounts;

private:
    qoAlertMessage::Presenter* m_before = nullptr;
};

// The pane toolkit on the test factory, as the pane tests have it, set up
// after the documents' world, whose resources it stands in for.
class TimelinePanelTest : public testing::Test
{
protected:
    static inline const qoUI::Rectangle kMainFrame{0, 0, 1000, 800};

    // Handed to timeline as the maker of its pane. The singletons are reset and the main window is
    // in place before the panel is constructed, so the panel starts on this test's toolkit and not
    // on what an earlier test left.
    ITimelinePanel* makePane()
    {
        resources.emplace();
        qoUI::Factory::resetInstance();
        qoUI::WindowManager::resetInstance();
        TpPaneMgr::resetInstance();
        factory = std::make_unique<TestFactory>();
        TpPaneMgr::installFakeMainWindow();
        factory->bindMainWindow(kMainFrame);
        panel = new TpTimelinePanel();
        return panel.get();
    }

    // A shown pane whose middle column is default wide, over count frames
    // playing start..end.
    void show(unsigned int count, unsigned int start, unsigned int end, int defaultWidth)
    {
        flipbook = &timeline.newFlipbook(count);
        flipbook->setPlaybackEnd(end);
        flipbook->setPlaybackStart(start);
        flipbook->setActiveFrame(start);
        // setDefaultWidth takes 316 more than defaultWidth() gives back: 324 here passes 640. The
        // layout test below finds the same 316 as 280 of content beside the strip plus two grips
        // of 18.
        panel->setDefaultWidth(defaultWidth + 316);
        panel->realizeWindow();
        panel->reloadContent(ITimelinePanel::kEverything);
    }
    std::string range() const
    {
        return std::to_string(flipbook->getPlaybackStart()) + ".." + std::to_string(flipbook->getPlaybackEnd());
    }
    // Hands the text straight to the panel's handler, as a finished edit; no key events or focus
    // are involved.
    void type(TpEditBox* box, const wchar_t* text) { panel->onEditBoxValueChanged(box, qoString::IString(text)); }
    static std::string tipOf(TpButton* button) { return button->tip().asUTF8(nullptr); }
    // Whether the button's icon is the named picture: the one its rep loads.
    bool shows(TpButton* button, const char* picture)
    {
        auto* rep = dynamic_cast<TpPaneItemBlendingRep*>(button->getRep());
        if (!rep)
            return false;
        // Forgetting earlier loads leaves just the one made by loadImage to count. The total has
        // to be 1 as well, so a second picture loaded along with the named one fails the check.
        resources->clearLoads();
        rep->loadImage(State::kNormal);
        return resources->loads(picture) == 1 && resources->totalLoads() == 1;
    }

    std::optional<RecordingResourceManager> resources;
    std::unique_ptr<TestFactory> factory;
    qo::Reference<TpTimelinePanel> panel;
    // Declared after resources, factory and panel because its callback fills them: they must be
    // constructed before it and, as members go in reverse order, they outlive it.
    TimelineWorld timeline{1280, [this] { return makePane(); }};
    TpAnimDocument* flipbook = nullptr;
    AnsweringAlerts alerts;
};

// A range is moved or refused as a whole, and the boxes must show the outcome and not the rejected
// text. An end of 30 with room for 16 frames gives 30 - 16 + 1 = 15 as the start; a start of 30
// past the end of 12 moves the end to the last frame, 40.
TEST_F(TimelinePanelTest, TheBoxesHoldTheRangeToTheFramesAndToWhatTheStripShows)
{
    // 40 frames playing 1..12, room for 16 frames.
    struct Case
    {
        const char* name;
        // Each case fills one of the two texts; the null one tells the loop which box to leave
        // alone.
        const wchar_t* startText;
        const wchar_t* endText;
        const char* expected;
        int startShown, endShown;
    } cases[] = {
        {"a start beyond the end takes the end along", L"30", nullptr, "30..40", 30, 40},
        {"a start at the last frame is refused", L"40", nullptr, "1..12", 1, 12},
        {"a start of 0 is refused", L"0", nullptr, "1..12", 1, 12},
        {"letters in the start box are refused", L"ab", nullptr, "1..12", 1, 12},
        {"an end below 2 is refused", nullptr, L"1", "1..12", 1, 12},
        {"an end beyond what fits pulls the start", nullptr, L"30", "15..30", 15, 30},
        {"letters in the end box are refused", nullptr, L"x", "1..12", 1, 12},
        {"an end beyond the frames is refused", nullptr, L"41", "1..12", 1, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new flipbook for each case, so the range always starts from 1..12.
        show(40, 1, 12, 324);
        if (c.startText)
            type(panel->playbackStartBox(), c.startText);
        else
            type(panel->playbackEndBox(), c.endText);
        EXPECT_EQ(range(), c.expected);
        EXPECT_EQ(panel->playbackStartBox()->currentValue(), c.startShown);
        EXPECT_EQ(panel->playbackEndBox()->currentValue(), c.endShown);
        // show() selects frame 1, which lies outside 30..40 and 15..30, so in those cases the
        // selection has to move.
        EXPECT_GE(flipbook->getActiveFrame(), flipbook->getPlaybackStart()) << "the selection follows the range";
        EXPECT_LE(flipbook->getActiveFrame(), flipbook->getPlaybackEnd());
    }
    // Refused entries put the old value back without raising an alert.
    EXPECT_TRUE(alerts.titles.empty());
}

// The key frame at 35 decides whether there is a question: a cut to 30 would lose it, a cut to 36
// keeps it and goes through unasked. Counts outside 2 to 1000 raise a message and change nothing,
// whatever the answer.
TEST_F(TimelinePanelTest, TheFrameCountAsksBeforeCuttingKeyFramesAway)
{
    struct Case
    {
        const char* name;
        const wchar_t* text;
        bool cancel;
        unsigned int frames;
        std::vector<std::string> titles;
    } cases[] = {
        {"OK cuts", L"30", false, 30, {"Cut away keyframes will be deleted."}},
        {"Cancel keeps every frame", L"30", true, 40, {"Cut away keyframes will be deleted."}},
        {"beyond the limit", L"1001", false, 40, {"An animation cannot contain more than 1000 frames."}},
        {"below two", L"1", false, 40, {"An animation should contain at least 2 frames."}},
        {"the same count", L"40", false, 40, {}},
        {"no cut key frame", L"36", false, 36, {}},
        {"more frames", L"50", false, 50, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        show(40, 1, 12, 324);
        flipbook->addKeyFrame(35);
        flipbook->setActiveFrame(1);
        // The alerts object serves the whole loop, so what the previous case recorded has to go
        // first.
        alerts.titles.clear();
        alerts.buttonCounts.clear();
        alerts.cancel = c.cancel;
        type(panel->frameCountBox(), c.text);
        EXPECT_EQ(flipbook->getFrameNumber(), c.frames);
        EXPECT_EQ(panel->frameCountBox()->currentValue(), int(c.frames));
        EXPECT_EQ(panel->getFrameNumber(), c.frames);
        EXPECT_EQ(alerts.titles, c.titles);
        // Of the expected titles only the question about cutting starts with C; the two messages
        // about limits start with A and their buttons are not checked.
        if (c.titles.size() == 1 && c.titles[0][0] == 'C') {
            EXPECT_EQ(alerts.buttonCounts, std::vector<size_t>{2}) << "OK and Cancel";
        }
    }
}

// Starts with three frames so that a single deletion reaches the least count of two, where the
// button must go dead. Frame 1 holds a key frame and frame 2 is empty, which gives the same button
// two pictures and two tooltips.
TEST_F(TimelinePanelTest, TheButtonsFollowTheSelectedFrameAndThePlayback)
{
    show(3, 1, 3, 324);
    TpButton* remove = panel->button(TpTimelinePanel::kDeleteFrame);
    flipbook->setActiveFrame(1);
    panel->syncFrameSelection();
    EXPECT_TRUE(remove->isEnabled());
    EXPECT_TRUE(shows(remove, "timeline_clear_Frame.png")) << "frame 1 is a key frame";
    EXPECT_EQ(tipOf(remove), "Clear keyframe");
    flipbook->setActiveFrame(2);
    panel->syncFrameSelection();
    EXPECT_TRUE(shows(remove, "timeline_delete.png"));
    EXPECT_EQ(tipOf(remove), "Delete empty frame");

    // Sends the button's signal by hand, with its id, so the panel's own handler carries the
    // deletion through to the flipbook.
    panel->button(TpTimelinePanel::kDeleteFrame)->clicked.send(TpTimelinePanel::kDeleteFrame);
    EXPECT_EQ(flipbook->getFrameNumber(), 2u);
    EXPECT_FALSE(remove->isEnabled()) << "two frames are the least";

    panel->setPlaybackMode(true);
    for (unsigned int id : {1u, 2u, 3u, 4u})
        EXPECT_FALSE(panel->button(id)->isEnabled()) << id;
    TpButton* play = panel->button(TpTimelinePanel::kPlay);
    EXPECT_TRUE(shows(play, "timeline_stop.png"));
    // rfind with position 0 is a test for the beginning of the text; what follows "Stop" is left
    // open.
    EXPECT_EQ(tipOf(play).rfind("Stop", 0), 0u);
    EXPECT_EQ(panel->mouseCapture(), play);
    panel->setPlaybackMode(false);
    EXPECT_TRUE(shows(play, "timeline_play.png"));
    EXPECT_EQ(panel->mouseCapture(), nullptr);
    EXPECT_TRUE(panel->button(TpTimelinePanel::kAddKeyFrame)->isEnabled());
}

TEST_F(TimelinePanelTest, ANewHotKeyOfPlayShowsInItsTooltipAtOnce)
{
    show(10, 1, 10, 324);
    TpButton* play = panel->button(TpTimelinePanel::kPlay);
    const std::string before = tipOf(play);
    TpHotkeyHandler* hotkeys = TpHotkeyHandler::makeMeTheOne();
    ASSERT_NE(hotkeys, nullptr);
    const int key = 'P' | TpHotkeyHandler::kShiftBit;
    // The key is changed in the handler and then announced to the command controls; the tooltip is
    // read after both, with no reload of the pane between.
    hotkeys->updateHotkey(kCmdPlayStop, key, false);
    TpCommandControls::theOne().updateHotkey(kCmdPlayStop, key, false);
    const std::string after = tipOf(play);
    // The defaults come back before the checks, as both objects are shared beyond this test. The
    // new tooltip is already copied into after.
    hotkeys->resetHotkeysToDefault();
    TpCommandControls::theOne().updateHotkeys(true);
    EXPECT_NE(after, before);
    EXPECT_EQ(after.rfind("Play", 0), 0u);
    EXPECT_NE(after.find("Shift+P"), std::string::npos) << after;
}

TEST_F(TimelinePanelTest, TheLayoutKeepsTheStripsWidthAndDocksUnderTheCanvas)
{
    show(40, 1, 12, 324);
    EXPECT_EQ(panel->contentHeight(), 106);
    EXPECT_EQ(panel->contentLayout()->getFrame().height(), 106);
    EXPECT_EQ(panel->leftGrip()->getFrame().width(), 18);
    EXPECT_EQ(panel->rightGrip()->getFrame().width(), 18);
    // The strip's 324 plus 280 for the rest of the content; the grips are measured apart from it.
    EXPECT_EQ(panel->contentLayout()->getFrame().width(), 324 + 280);
    EXPECT_EQ(panel->defaultWidth(), 324);
    EXPECT_EQ(panel->getDefaultDockPos(), 2);
    qoLinear::Point2 at;
    ASSERT_TRUE(panel->getDefaultPosition(at));
    EXPECT_EQ(at.x, kMainFrame.x() + 230);
    EXPECT_EQ(at.y, kMainFrame.y());
    int least = 0, most = 0;
    panel->contentWidthRange(least, most);
    EXPECT_EQ(least, 11 * 20 + 300);
    EXPECT_EQ(most, 65535);
    EXPECT_EQ(panel->frameStrip()->getFrame().width(), 324);
    EXPECT_EQ(panel->frameStrip()->getFrame().height(), 87);
    // 324 / 12 frames = 27 units for each cell.
    EXPECT_EQ(panel->frameStrip()->cells().size(), 12u) << "27 units a frame";
    EXPECT_EQ(panel->scrollBar()->getFrame().y(), 87) << "the range bar over the strip";
    // The width passed in is that of the content, so the strip gets 800 - 280 = 520, and each of
    // the 12 cells 520 / 12 = 43 with the fraction dropped.
    EXPECT_TRUE(panel->onContentResizing(800));
    EXPECT_EQ(panel->defaultWidth(), 520);
    EXPECT_EQ(panel->frameStrip()->getFrame().width(), 520);
    EXPECT_EQ(panel->frameStrip()->cells().front()->getFrame().width(), 43) << "cells made again for the width";
}

TEST_F(TimelinePanelTest, ThePalettesCastShadowsOnTheMiddleColumnsEdges)
{
    show(40, 1, 12, 324);
    // Two different plain colours, so that one pixel tells which shadow was drawn there.
    resources->add("timeline_palette_shadowL.png", solidImage(4, 106, Rgba{10, 20, 30, 255}));
    resources->add("timeline_palette_shadowR.png", solidImage(4, 106, Rgba{40, 50, 60, 255}));
    const qoUI::Rectangle frame = panel->getFrame();
    const int left = int(panel->contentLayout()->getFrame().x()) + 80;
    // Works out to 400 from the content's left side. The middle column runs from 80 to 404, so the
    // 4 units of the right shadow lie just inside its edge, as those of the left one do from 80.
    const int right = left - 80 + 324 + 76;
    struct Case
    {
        const char* name;
        // An empty list stands for the whole pane. The second rectangle spans 10 units either side
        // of the left edge and covers that shadow; the third begins 20 units in, past its 4, and
        // ends well before the right one.
        qo::vector<qoUI::Rectangle> dirty;
        bool leftDrawn, rightDrawn;
    } cases[] = {
        {"the whole pane", {}, true, true},
        {"only about the left edge", {qoUI::Rectangle(left - 10, 0, 20, 106)}, true, false},
        {"away from both", {qoUI::Rectangle(left + 20, 0, 20, 106)}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new image for each case, so a shadow drawn in one cannot be taken for a drawing in the
        // next.
        qo::Reference<qoUI::Image> image(
            new qoUI::Image(solidImage(int(frame.width()), int(frame.height()), Rgba{}).get(), 1.0f));
        runUpdatePass(*panel, image.get(), c.dirty);
        EXPECT_EQ(pixelAt(image.get(), left + 1, 50) == (Rgba{10, 20, 30, 255}), c.leftDrawn);
        EXPECT_EQ(pixelAt(image.get(), right + 1, 50) == (Rgba{40, 50, 60, 255}), c.rightDrawn);
    }
}

} // namespace

namespace {

// Adding a key frame changes more than its own cell. With frame 3 selected, key frame 2 is the
// current one until 3 becomes a key frame itself, so both cells have to be marked.
TEST_F(TimelinePanelTest, TheStripRedrawsTheCellsAKeyFrameAddedOrMovedChanges)
{
    show(24, 1, 24, 784);
    TpFrameThumbsBarLayout* strip = panel->frameStrip();
    ASSERT_EQ(strip->cells().size(), 24u);
    // Draws every cell so that marks left by the setup are gone and those found later come from
    // the second addition.
    auto drawAll = [&] {
        for (const auto& cell : strip->cells())
            cell->rep()->update(cell.get());
    };
    auto dirty = [&] {
        std::vector<unsigned int> marked;
        for (const auto& cell : strip->cells())
            if (cell->rep()->isDirty())
                marked.push_back(cell->getFrameIndex());
        return marked;
    };
    flipbook->setActiveFrame(2);
    panel->button(TpTimelinePanel::kAddKeyFrame)->clicked.send(TpTimelinePanel::kAddKeyFrame);
    flipbook->setActiveFrame(3);
    drawAll();
    panel->button(TpTimelinePanel::kAddKeyFrame)->clicked.send(TpTimelinePanel::kAddKeyFrame);
    ASSERT_TRUE(flipbook->isKeyFrame(3));
    const std::vector<unsigned int> afterAdd = dirty();
    // Only cells 2 and 3 are looked for; others may be marked too without failing the test.
    EXPECT_NE(std::find(afterAdd.begin(), afterAdd.end(), 2u), afterAdd.end()) << "key frame 2 is no longer current";
    EXPECT_NE(std::find(afterAdd.begin(), afterAdd.end(), 3u), afterAdd.end());
}

} // namespace
