// The timeline's controller on real flipbooks: stepping with wrap, the range
// following the active frame and the frame count, the first show's sizing,
// key-frame commands, and what it asks of the pane.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TimelineFixture.h"
#include "TpPane.h"
#include "TpPaneMgr.h"

namespace {

using Calls = std::vector<std::string>;

struct Range
{
    unsigned int start, end;
    bool operator==(const Range& other) const { return start == other.start && end == other.end; }
};

std::ostream& operator<<(std::ostream& out, const Range& range)
{
    return out << range.start << ".." << range.end;
}

Range rangeOf(const TpAnimDocument& flipbook) { return {flipbook.getPlaybackStart(), flipbook.getPlaybackEnd()}; }

// A flipbook of 30 frames playing 5..14, as the pane showed it.
TpAnimDocument& fiveToFourteen(TimelineWorld& timeline, unsigned int count = 30)
{
    TpAnimDocument& flipbook = timeline.newFlipbook(count);
    flipbook.setPlaybackEnd(14);
    flipbook.setPlaybackStart(5);
    // The shown count is set to match and the calls of the set-up are dropped, so a test sees only
    // what its own step asks of the pane.
    timeline.panel.shownCount = count;
    timeline.panel.calls.clear();
    return flipbook;
}

TEST(TimelineController, StepsWrapInsideThePlaybackRange)
{
    TimelineWorld timeline;
    TpAnimDocument& flipbook = fiveToFourteen(timeline);
    const struct {
        const char* name;
        unsigned int from;
        bool forward;
        unsigned int to;
    } cases[] = {
        {"back from the start", 5, false, 14},
        {"forward from the end", 14, true, 5},
        {"back inside", 9, false, 8},
        {"forward inside", 9, true, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        flipbook.setActiveFrame(c.from);
        // Read after the active frame is set directly on the flipbook, so that the difference
        // covers the controller's step alone. The counter rises only for exits that commit.
        const int exits = timeline.tools.exits;
        if (c.forward)
            timeline.controller.onGotoNextFrame();
        else
            timeline.controller.onGotoPreviousFrame();
        EXPECT_EQ(flipbook.getActiveFrame(), c.to);
        EXPECT_EQ(rangeOf(flipbook), (Range{5, 14}));
        EXPECT_EQ(timeline.tools.exits, exits + 1) << "open editing is baked down before the frame changes";
    }
}

TEST(TimelineController, TheRangeFollowsTheActiveFrame)
{
    // The range keeps its ten frames and moves just far enough to take in the active one: frame 3
    // becomes the start of 3..12, frame 20 the end of 20 - 10 + 1 = 11..20. In the second case the
    // pane shows a count of 2, less than the active frame 3, and the reload widens from 7 to 15.
    const struct {
        const char* name;
        unsigned int shownCount, active;
        Range range;
        Calls reloads;
    } cases[] = {
        {"before the range", 30, 3, {3, 12}, {"reload 7"}},
        {"beyond the count shown", 2, 3, {3, 12}, {"reload 15"}},
        {"after the range", 30, 20, {11, 20}, {"reload 7"}},
        {"inside the range", 30, 9, {5, 14}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TimelineWorld timeline;
        TpAnimDocument& flipbook = fiveToFourteen(timeline);
        timeline.panel.shownCount = c.shownCount;
        timeline.controller.onSelectFrame(c.active);
        EXPECT_EQ(flipbook.getActiveFrame(), c.active);
        EXPECT_EQ(rangeOf(flipbook), c.range);
        EXPECT_EQ(timeline.panel.reloads(), c.reloads);
        ASSERT_FALSE(timeline.panel.calls.empty());
        EXPECT_EQ(timeline.panel.calls.back(), "selection");
    }
}

// The range arithmetic runs in signed numbers: start 2, end 14 and 10 frames
// would give 4294967294 in unsigned ones.
TEST(TimelineController, TheRangeFollowsTheFrameCount)
{
    // When the end no longer fits, it becomes the new count and the start becomes start - end +
    // count, at least 1. So 5..14 cut to 10 frames gives 5 - 14 + 10 = 1, 11..12 gives 9, and
    // 2..14 gives -2, raised to 1. A range that still fits, 1..8 in 12 frames, stays and needs
    // only the smaller reload 9.
    const struct {
        const char* name;
        unsigned int count;
        Range before, after;
        Calls reloads;
    } cases[] = {
        {"the end cut away", 10, {5, 14}, {1, 10}, {"reload 15"}},
        {"the range kept", 12, {1, 8}, {1, 8}, {"reload 9"}},
        {"start minus end plus count not positive", 10, {2, 14}, {1, 10}, {"reload 15"}},
        {"start beyond the new count", 10, {11, 12}, {9, 10}, {"reload 15"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TimelineWorld timeline;
        TpAnimDocument& flipbook = timeline.newFlipbook(30);
        flipbook.setPlaybackEnd(c.before.end);
        flipbook.setPlaybackStart(c.before.start);
        timeline.panel.shownCount = 30;
        timeline.panel.calls.clear();
        timeline.controller.onSetNumberOfFrames(c.count);
        EXPECT_EQ(flipbook.getFrameNumber(), c.count);
        EXPECT_EQ(rangeOf(flipbook), c.after);
        EXPECT_EQ(timeline.panel.reloads(), c.reloads);
        // The recording panel reads the count again only on a reload that carries kFrameCountBox,
        // so this also proves that both 9 and 15 contain that flag.
        EXPECT_EQ(timeline.panel.shownCount, c.count);
    }
}

TEST(TimelineController, TheFirstShowSizesThePaneForTheCanvas)
{
    // The widths lie on both sides of the limits: 1024 is the first to get 20 frames and 1280 the
    // first to get 24. The flipbook's 30 frames exceed the largest of these ranges, so each case
    // has to shorten it.
    const struct {
        const char* name;
        int canvasWidth;
        Range range;
        int paneWidth;
    } cases[] = {
        {"narrow", 1000, {1, 12}, 640},
        {"middle", 1024, {1, 20}, 796},
        {"below wide", 1279, {1, 20}, 796},
        {"wide", 1280, {1, 24}, 1100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TimelineWorld timeline(c.canvasWidth);
        TpAnimDocument& flipbook = timeline.newFlipbook(30);
        // The range is opened to 1..30 first, so that the shortening seen below is the work of
        // show(). The calls are cleared because binding the flipbook already asks for a width.
        timeline.controller.onSetPlaybackEndFrame(30);
        timeline.panel.calls.clear();
        timeline.controller.show();
        EXPECT_EQ(rangeOf(flipbook), c.range);
        EXPECT_EQ(timeline.panel.calls, (Calls{"width " + std::to_string(c.paneWidth)}));

        // Once the pane is realized, show() must leave both the range and the width alone, or
        // showing it again would undo the user's choice of 30.
        timeline.panel.realized = true;
        timeline.controller.onSetPlaybackEndFrame(30);
        timeline.panel.calls.clear();
        timeline.controller.show();
        EXPECT_EQ(rangeOf(flipbook), (Range{1, 30})) << "a shown pane keeps the range";
        EXPECT_EQ(timeline.panel.calls, Calls{});
    }
}

TEST(TimelineController, BindsFlipbooksOnly)
{
    TimelineWorld timeline;
    bool opened = false;
    TpDevuroDocument& plain = timeline.world.newDocument();
    timeline.world.attach(plain, 16, 16, opened);
    ASSERT_EQ(TpDocumentManager::theOne()->currentDevuroDocument(), &plain);
    EXPECT_FALSE(timeline.controller.hasAnimationData());
    EXPECT_EQ(timeline.panel.calls, Calls{}) << "the pane stays hidden";

    TpAnimDocument& flipbook = timeline.newFlipbook(8);
    EXPECT_TRUE(timeline.controller.hasAnimationData());
    EXPECT_EQ(timeline.controller.getNumberOfFrames(), 8u);
    // The calls were not cleared since the plain document, which newFlipbook closes first. The
    // absence of "clear" in this list therefore shows that closing a document the controller never
    // bound does not touch the pane. The width is the one for the default canvas of 1280.
    EXPECT_EQ(timeline.panel.calls, (Calls{"width 1100", "reload 15", "selection", "refresh"}));

    timeline.panel.calls.clear();
    timeline.world.closeDocument();
    EXPECT_FALSE(timeline.controller.hasAnimationData());
    EXPECT_EQ(timeline.panel.calls, (Calls{"clear"}));
    (void)flipbook;
}

// A flipbook may come with a range beyond its frames (as one read back
// from its file can); stepping would reach frames that do not exist.
TEST(TimelineController, ABoundFlipbooksRangeLiesInsideItsFrames)
{
    TimelineWorld timeline;
    TpAnimDocument& flipbook = timeline.newFlipbook(6);
    // The flipbook is already bound when its end is pushed past its 6 frames, so it is handed to
    // the controller again below to have the range brought back.
    flipbook.setPlaybackEnd(10);
    timeline.controller.onDocumentCreated(&flipbook);
    EXPECT_EQ(rangeOf(flipbook), (Range{1, 6}));
    // Stepping back from frame 1 wraps to the end of the range, which would be the nonexistent
    // frame 10 if the range had been left as it was.
    timeline.controller.onGotoPreviousFrame();
    EXPECT_EQ(flipbook.getActiveFrame(), 6u);
}

TEST(TimelineController, PerformCommandBeyondTheListOnlyExitsModes)
{
    TimelineWorld timeline;
    TpAnimDocument& flipbook = fiveToFourteen(timeline);
    flipbook.setActiveFrame(7);
    timeline.panel.calls.clear();
    const int exits = timeline.tools.exits;
    // The cast makes a command that the list does not hold. The arguments 3 and 4 are also the
    // frames checked below for stray key frames.
    timeline.controller.performCommand(TpTimelinePanelController::Command(9), 3, 4, 1);
    EXPECT_EQ(timeline.tools.exits, exits + 1);
    EXPECT_EQ(flipbook.getActiveFrame(), 7u);
    EXPECT_EQ(flipbook.getFrameNumber(), 30u);
    EXPECT_FALSE(flipbook.isKeyFrame(3) || flipbook.isKeyFrame(4));
    EXPECT_EQ(timeline.panel.calls, Calls{});
}

TEST(TimelineController, KeyFrameCommands)
{
    TimelineWorld timeline;
    TpAnimDocument& flipbook = fiveToFourteen(timeline);
    flipbook.setActiveFrame(6);
    // Frame 7 is not yet a key frame, so it is made one and becomes active. The same command from
    // 6 further down finds the key there and only steps onto it.
    timeline.controller.addKeyFrameAtNext();
    EXPECT_TRUE(flipbook.isKeyFrame(7));
    EXPECT_EQ(flipbook.getActiveFrame(), 7u);
    flipbook.setActiveFrame(10);
    timeline.controller.addKeyFrameAtNext();
    EXPECT_TRUE(flipbook.isKeyFrame(11));

    flipbook.setActiveFrame(6);
    timeline.controller.addKeyFrameAtNext();
    EXPECT_EQ(flipbook.getActiveFrame(), 7u) << "onto the key frame that is next";

    // These cases rest on the key frames made above at 7 and 11. From 12 there is none later, and
    // the active frame stays where it is instead of wrapping round.
    const struct {
        const char* name;
        unsigned int from;
        bool next;
        unsigned int to;
    } cases[] = {
        {"next from inside", 8, true, 11},
        {"previous from inside", 13, false, 11},
        {"previous to the first", 10, false, 7},
        {"no later key frame", 12, true, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        flipbook.setActiveFrame(c.from);
        if (c.next)
            timeline.controller.gotoNextKeyFrame();
        else
            timeline.controller.gotoPreviousKeyFrame();
        EXPECT_EQ(flipbook.getActiveFrame(), c.to);
    }
}

TEST(TimelineController, TheCurrentKeyFrameIsNamedByItsFrameNumber)
{
    TimelineWorld timeline;
    TpAnimDocument& flipbook = fiveToFourteen(timeline);
    flipbook.setActiveFrame(7);
    // Puts the key on the active frame, 7, so frames 1 to 6 belong to the key at 1 and those from
    // 7 on to the key at 7.
    ASSERT_TRUE(flipbook.addKeyFrame(0));
    const struct {
        unsigned int active, key;
    } cases[] = {{1, 1}, {6, 1}, {7, 7}, {12, 7}};
    for (const auto& c : cases) {
        flipbook.setActiveFrame(c.active);
        // Reset for each case, so a call that returned true without writing the key would show 0,
        // which is no frame number, and not the last case's answer.
        unsigned int key = 0;
        EXPECT_TRUE(timeline.controller.getCurrentKeyFrameIndex(key)) << c.active;
        EXPECT_EQ(key, c.key) << c.active;
    }
}

TEST(TimelineController, NoKeyFrameAddedBeyondTheLimit)
{
    TimelineWorld timeline;
    TpAnimDocument& flipbook = timeline.newFlipbook(TpTimelinePanelController::kFrameLimit);
    flipbook.setPlaybackEnd(TpTimelinePanelController::kFrameLimit);
    flipbook.setActiveFrame(TpTimelinePanelController::kFrameLimit);
    const int exits = timeline.tools.exits;
    timeline.controller.addKeyFrameAtNext();
    EXPECT_EQ(flipbook.getFrameNumber(), TpTimelinePanelController::kFrameLimit);
    EXPECT_EQ(flipbook.getActiveFrame(), TpTimelinePanelController::kFrameLimit);
    // The limit is checked before open editing is baked down, so a refused command leaves the
    // tools as they were.
    EXPECT_EQ(timeline.tools.exits, exits);
}

// A controller going away (the program's at its end) lets go of a pane that
// was made, but makes none: widgets made then would stand on what is gone.
TEST(TimelineController, GoingAwayMakesNoPane)
{
    TpPaneMgr::resetInstance();
    int made = 0;
    TpPaneMgr::instance().registerCreator(TpPaneMgr::kTimelinePanel, [&made] {
        ++made;
        return qo::Reference<TpPane>();
    });
    { TpTimelinePanelController controller; }
    EXPECT_EQ(made, 0);
    // The registered creator holds a reference to the local count, so the manager is reset before
    // that goes out of scope.
    TpPaneMgr::resetInstance();
}

} // namespace
