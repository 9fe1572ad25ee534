/*
 * Plays scripted pointer events through a qoMarkMenuRun on a made-up clock and checks what was
 * drawn, what was chosen and when the run ended. runScript takes the event loop's part: it creates
 * the run at the first event, then for each event fires the due timers, delivers the event and
 * paints, gathering an Outcome on the way. The remaining tests cover the conversion of stored
 * delays, the reading of preferences and the end point of the line.
 */
#include "SquareItem.h"

#include "qoMarkMenuRun.h"
#include "qoUserPreferenceTypes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// A marking menu's eight points, each with its compass index as command + 100.
void addEightItems(qoMarkMenu& menu)
{
    // Command 106 is therefore north-west and 104 north. The order of the list sets the item
    // indices, so index 0 is north-west.
    for (int compass : {6, 4, 2, 8, 0, 10, 12, 14})
        menu.addImageItem(L"n.png", L"s.png", L"d.png", L"tip", 100 + compass, compass);
}

// Wait does nothing to the run itself; its time lets the timers due by then fire.
enum class Kind { Press, Drag, Release, Wait, Abandon };
// x and y count for Press and Drag; runScript ignores them for the other kinds.
struct Event { double t; Kind kind; float x = 0.0f; float y = 0.0f; };

Event press(double t, float x = 0.0f, float y = 0.0f) { return {t, Kind::Press, x, y}; }
Event drag(double t, float x, float y) { return {t, Kind::Drag, x, y}; }
Event release(double t) { return {t, Kind::Release}; }
Event wait(double t) { return {t, Kind::Wait}; }
Event abandon(double t) { return {t, Kind::Abandon}; }

// What a run showed and chose, as the event loop would see it.
struct Outcome
{
    // Stays -1 when the script stops before the run has ended, which sets it apart from 0, the
    // result of a run that chose nothing.
    int command = -1;
    double endedAt = -1.0;
    double itemsFirstDrawnAt = -1.0;
    bool itemDrawnAtLineEnd = false;
    bool lineDrawn = false;
    qoMarkFrame lastFrame;
};

// Feeds the events at their times with the centre at the origin; timers due
// before an event fire first, and every change is painted at once, as the
// platform's loop does.
Outcome runScript(qoMarkMenu& menu, const std::vector<Event>& events, const qoMarkRunSettings& settings = {},
                  bool preview = true)
{
    Outcome outcome;
    qoMarkMenuRun* run = nullptr;
    std::unique_ptr<qoMarkMenuRun> owned;
    // Captures run by reference because the run does not exist yet, so it may be called only once
    // run is set.
    auto paintIfNeeded = [&](double t) {
        if (!run->takeNeedsDisplay() || run->isEnded())
            return;
        const qoMarkFrame frame = run->paint();
        if (frame.skipped)
            return;
        outcome.lastFrame = frame;
        // The two drawn flags gather over the whole run, while lastFrame holds just the latest
        // frame that was not skipped.
        outcome.lineDrawn |= frame.line;
        outcome.itemDrawnAtLineEnd |= frame.itemAtLineEnd;
        if (frame.items && outcome.itemsFirstDrawnAt < 0.0)
            outcome.itemsFirstDrawnAt = t;
    };
    for (const Event& e : events) {
        // The first event starts the run at its own time and is then delivered to it as well. An
        // empty script leaves run null and the Outcome at its defaults.
        if (!run) {
            owned = std::make_unique<qoMarkMenuRun>(menu, 0.0f, 0.0f, preview, settings, e.t);
            run = owned.get();
        }
        // Timers fire at their own due times before the event.
        while (!run->isEnded() && run->nextDue() >= 0.0 && run->nextDue() <= e.t) {
            // Read before advance, which may set a new due time or end the run. A timer due at
            // exactly the event's time still goes first, so wait(0.1) is enough to fire one due at
            // 0.1.
            const double due = run->nextDue();
            run->advance(due);
            if (run->isEnded())
                outcome.endedAt = due;
            paintIfNeeded(due);
        }
        if (run->isEnded())
            break;
        switch (e.kind) {
        case Kind::Press: run->press(e.x, e.y); break;
        case Kind::Drag: run->drag(e.x, e.y, e.t); break;
        case Kind::Release: run->release(e.t); break;
        case Kind::Wait: break;
        case Kind::Abandon: run->abandon(); break;
        }
        // A timer that ended the run has already left the loop above, so here the end belongs to
        // the event and takes its time.
        if (run->isEnded() && outcome.endedAt < 0.0)
            outcome.endedAt = e.t;
        paintIfNeeded(e.t);
    }
    if (run && run->isEnded())
        outcome.command = run->finish();
    return outcome;
}

} // namespace

TEST(MarkMenuRun, GestureTimingTable)
{
    struct Case {
        const char* name;
        std::vector<Event> events;
        bool preview;
        int command;
        double endedAt;
        double itemsAt;  // -1: never drawn
        bool itemAtLineEnd;
    };
    // The flick is released at 0.07 and ends one stay time of 0.1 later, at 0.17; the trailing
    // wait(1.0) lets that timer fire. The 2 point drag at 0.09 moves the due time from 0.1 to
    // 0.19, whereas (1.5, 1), about 1.8 points from the press, leaves it at 0.1.
    const Case cases[] = {
        {"a flick up and left chooses north-west before any item shows",
         {press(0.0), drag(0.02, -20, 20), drag(0.04, -40, 40), drag(0.06, -57, 57), release(0.07), wait(1.0)},
         true, 106, 0.17, -1.0, true},
        {"resting shows the items, then a move and release chooses at once",
         {press(0.0), wait(0.1), drag(0.15, 0, 100), release(0.2)}, true, 104, 0.2, 0.1, false},
        {"drags under 2 points keep the gesture timer",
         {press(0.0), drag(0.05, 1, 0), drag(0.09, 1.5f, 1), wait(0.1), release(0.3)}, true, 0, 0.3, 0.1, false},
        {"a drag of 2 points starts the gesture timer again",
         {press(0.0), drag(0.09, 2, 0), wait(0.1), wait(0.19), release(0.3)}, true, 0, 0.3, 0.19, false},
        {"beyond the deactivation radius the choice goes",
         {press(0.0), wait(0.1), drag(0.15, 0, 100), drag(0.2, 0, 300), release(0.25)}, true, 0, 0.25, 0.1, false},
        {"a click with preview shows the items for the stay time",
         {press(0.0), release(0.01), wait(1.0)}, true, 0, 0.11, 0.01, false},
        {"a click without preview shows nothing",
         {press(0.0), release(0.01), wait(1.0)}, false, 0, 0.11, -1.0, false},
        {"an abandoned run chooses nothing",
         {press(0.0), drag(0.02, 0, 100), abandon(0.03)}, true, 0, 0.03, -1.0, false},
        {"abandoned with the items showing",
         {press(0.0), wait(0.1), drag(0.15, 100, 0), abandon(0.2)}, true, 0, 0.2, 0.1, false},
    };
    for (const Case& c : cases) {
        // A new menu for each case, since a run works on the menu's own selection state.
        TestMenu menu;
        addEightItems(menu);
        const Outcome outcome = runScript(menu, c.events, {}, c.preview);
        EXPECT_EQ(outcome.command, c.command) << c.name;
        EXPECT_NEAR(outcome.endedAt, c.endedAt, 1e-9) << c.name;
        // Where no items may show, both sides are -1, so a drawing at whatever time fails the
        // check.
        EXPECT_NEAR(outcome.itemsFirstDrawnAt, c.itemsAt, 1e-9) << c.name;
        EXPECT_EQ(outcome.itemDrawnAtLineEnd, c.itemAtLineEnd) << c.name;
        EXPECT_EQ(menu.selectedItem(), nullptr) << c.name << ": the menu's choice is cleared";
        for (int i = 0; i < menu.itemCount(); ++i)
            EXPECT_NE(menu.item(i)->selectionState(), qoMarkItem::Selected) << c.name << " item " << i;
    }
}

TEST(MarkMenuRun, OutOfBoundsDrawsNeitherLineNorHighlight)
{
    TestMenu menu;
    addEightItems(menu);
    // The script ends without a release, so the run is still going and lastFrame shows the pointer
    // held 300 points out.
    const Outcome outcome = runScript(menu, {press(0.0), wait(0.1), drag(0.15, 0, 100), drag(0.2, 0, 300)});
    EXPECT_TRUE(outcome.lastFrame.items);
    EXPECT_FALSE(outcome.lastFrame.line);
    EXPECT_EQ(menu.currentItem(), nullptr);
}

TEST(MarkMenuRun, GestureDelayFromThePreferences)
{
    for (float stored : {500.0f, 0.5f}) {
        qoMarkRunSettings settings;
        // 500 is divided by 1000 and 0.5 is taken as seconds, so both passes wait half a second.
        settings.gestureSeconds = qoMarkRunSettings::delaySeconds(stored, 0.1);
        TestMenu menu;
        addEightItems(menu);
        // The wait at 0.49 would catch items shown too early, as their first drawing would then
        // carry a time below 0.5.
        const Outcome outcome = runScript(menu, {press(0.0), wait(0.49), wait(0.5), release(0.6)}, settings);
        EXPECT_NEAR(outcome.itemsFirstDrawnAt, 0.5, 1e-9) << stored;
    }
}

TEST(MarkMenuRun, DelaysAreMillisecondsOrOldSecondsHeldToTwoSeconds)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case { const char* name; double stored; double seconds; };
    // 5000 becomes 5 seconds before it is held to 2; the two values that are not finite give back
    // the 0.1 passed as fallback.
    const Case cases[] = {
        {"milliseconds", 500, 0.5},  {"old seconds", 0.5, 0.5},    {"default in ms", 100, 0.1},
        {"just below ten is seconds, held", 9.5, 2.0}, {"ten is milliseconds", 10, 0.01},
        {"negative", -3, 0.0},       {"too long", 5000, 2.0},      {"not a number", nan, 0.1},
        {"infinite", inf, 0.1},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(qoMarkRunSettings::delaySeconds(static_cast<float>(c.stored), 0.1), c.seconds, 1e-6) << c.name;
}

TEST(MarkMenuRun, SettingsReadFromThePreferencesAreHeldInRange)
{
    *qoUserPreferenceFloat::sCreate(L"MMGestureTimeMS", 100.0f) = 500.0f;
    *qoUserPreferenceFloat::sCreate(L"MMGestureStayTimeMS", 100.0f) = 0.2f;
    *qoUserPreferenceFloat::sCreate(L"MMLineWidth", 2.0f) = 1000.0f;
    *qoUserPreferenceFloat::sCreate(L"MMLineMaxLength", 267.0f) = -5.0f;
    *qoUserPreferenceFloat::sCreate(L"MMLineColorR", 0.0f) = 2.0f;
    *qoUserPreferenceFloat::sCreate(L"MMLineColorG", 0.0f) = std::nanf("");
    // The values written above are found again under the same keys, so the fallbacks that
    // fromPreferences passes do not replace them.
    const qoMarkRunSettings settings = qoMarkRunSettings::fromPreferences();
    EXPECT_NEAR(settings.gestureSeconds, 0.5, 1e-6);
    EXPECT_NEAR(settings.stayTimeSeconds, 0.2, 1e-6);
    EXPECT_FLOAT_EQ(settings.lineWidth, 20.0f);
    EXPECT_FLOAT_EQ(settings.lineMaxLength, 0.0f);
    EXPECT_FLOAT_EQ(settings.lineRed, 1.0f);
    // The key was created above with 0.0, yet the result is a third: the fallback comes from the
    // struct's field, not from the preference.
    EXPECT_FLOAT_EQ(settings.lineGreen, 1.0f / 3.0f) << "not a number keeps the default";
    EXPECT_FLOAT_EQ(settings.lineBlue, 164.0f / 255.0f) << "absent";
    // Stored values outlast this test, so the written keys are reset, both for other tests and for
    // the defaults read next.
    for (const wchar_t* key : {L"MMGestureTimeMS", L"MMGestureStayTimeMS", L"MMLineWidth", L"MMLineMaxLength",
                               L"MMLineColorR", L"MMLineColorG"})
        qoUserPreference::reset(key);
    const qoMarkRunSettings defaults = qoMarkRunSettings::fromPreferences();
    EXPECT_NEAR(defaults.gestureSeconds, 0.1, 1e-6);
    EXPECT_FLOAT_EQ(defaults.lineMaxLength, 267.0f);
}

TEST(MarkMenuRun, LineEndsAtTheLongestLength)
{
    struct Case { const char* name; float x, y, endX, endY; };
    // The limit is the default 267. The diagonal end is 267 divided by the square root of 2, about
    // 188.8 on each axis; (-240, 320) is 400 long and shrinks by 267 / 400 to (-160.2, 213.6).
    const Case cases[] = {
        {"short line reaches the cursor", 30, -40, 30, -40},
        {"horizontal keeps its y", 400, 0, 267, 0},
        {"left", -400, 0, -267, 0},
        {"down", 0, -400, 0, -267},
        {"diagonal", 400, 400, 188.79751f, 188.79751f},
        {"upper left", -240, 320, -160.2f, 213.6f},
    };
    for (const Case& c : cases) {
        TestMenu menu;
        // The centre lies off the origin, so an end point computed without adding it back would
        // fail.
        qoMarkMenuRun run(menu, 10.0f, 20.0f, false, {}, 0.0);
        run.drag(10.0f + c.x, 20.0f + c.y, 0.01);
        float x = 0, y = 0;
        run.lineEnd(x, y);
        EXPECT_NEAR(x - 10.0f, c.endX, 1e-3) << c.name;
        EXPECT_NEAR(y - 20.0f, c.endY, 1e-3) << c.name;
        if (c.y == 0.0f) {
            // Compared without a tolerance: the 1e-3 above would let a slight tilt of a horizontal
            // line through.
            EXPECT_EQ(y, 20.0f) << c.name << ": exactly";
        }
    }
}

TEST(MarkMenuRun, ItemDuringGestureWhenAsked)
{
    qoMarkRunSettings settings;
    settings.drawItemDuringGesture = true;
    TestMenu menu;
    addEightItems(menu);
    // The drag at 0.02 comes before the gesture timer's 0.1 and nothing follows it, so the last
    // frame belongs to the gesture, with the other items not yet showing.
    const Outcome outcome = runScript(menu, {press(0.0), drag(0.02, 0, 60)}, settings);
    EXPECT_TRUE(outcome.lastFrame.itemAtLineEnd);
    EXPECT_FALSE(outcome.lastFrame.items);
}
