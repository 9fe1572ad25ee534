#pragma once

#include "qoMarkRunSettings.h"

class qoMarkMenu;

// What one paint of a running menu shows, in the run's frame (y upwards).
struct qoMarkFrame
{
    bool skipped = false;        // nothing changed enough to draw
    bool items = false;          // the items around the centre
    bool line = false;           // the line from the centre to `end`
    bool itemAtLineEnd = false;  // the current item's picture centred on `end`
    float endX = 0.0f;
    float endY = 0.0f;
};

// One run of a radial menu from the press to the end, apart from the event
// loop that feeds it: pointer events, the time of each (seconds on any
// monotonic clock) and the two one-shot timers as due times.  The loop asks
// nextDue() when to call advance() again and paints what paint() says.
//
// Gesturing (items hidden; drags choose by direction at any distance and
// restart the gesture timer) -> items showing (after the pointer rested) ->
// released (the chosen item stays at the line's end for the stay time) ->
// ended.  abandon() ends a run whose release will never come.
class qoMarkMenuRun
{
public:
    enum class Phase { Gesturing, ItemsShowing, Released, Ended };

    // (centerX, centerY) is where the pointer went down; the menu is prepared
    // for the run: its selected item back to normal and its items hidden.
    qoMarkMenuRun(qoMarkMenu& menu, float centerX, float centerY, bool shouldPreview,
                  const qoMarkRunSettings& settings, double now);
    qoMarkMenuRun(const qoMarkMenuRun&) = delete;
    qoMarkMenuRun& operator=(const qoMarkMenuRun&) = delete;

    void press(float x, float y);
    void drag(float x, float y, double now);
    void release(double now);
    // Fires the timers due by now.
    void advance(double now);
    // Focus lost, Escape, the pen out of proximity, no button down any more:
    // the run ends and chooses nothing.
    void abandon();

    // The time the next timer fires; a negative value when none runs.
    double nextDue() const;
    Phase phase() const;
    bool isEnded() const { return m_ended; }
    // Set by every change that must be shown; reading it clears it.
    bool takeNeedsDisplay();
    qoMarkFrame paint();
    // Once ended: the chosen command or 0.  The menu's choice is cleared.
    int finish();

    float centerX() const { return m_centerX; }
    float centerY() const { return m_centerY; }
    const qoMarkRunSettings& settings() const { return m_settings; }
    // Where the line ends for the cursor now: the cursor, or at most the
    // longest line's length from the centre in the cursor's direction.
    void lineEnd(float& x, float& y) const;

private:
    void select(float x, float y);
    void displayItems();
    void end();

    qoMarkMenu& m_menu;
    const qoMarkRunSettings m_settings;
    const bool m_shouldPreview;
    const float m_centerX;
    const float m_centerY;
    float m_cursorX;
    float m_cursorY;
    float m_lastCursorX;
    float m_lastCursorY;
    bool m_isGesturing = true;
    bool m_wasDragged = false;
    bool m_acceptingMouseEvents = true;
    bool m_menuIsDirty = true;
    bool m_needsDisplay = true;
    bool m_ended = false;
    bool m_abandoned = false;
    static constexpr double kNotRunning = -1.0;
    double m_gestureDue = kNotRunning;
    double m_stayDue = kNotRunning;
};
