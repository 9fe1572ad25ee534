/*
 * Runs one use of a radial menu as a state machine driven by the caller's events and times.
 * Pointer events go through select() to the menu, which keeps the current item; advance() fires
 * the timers, and paint() tells what to draw. drag() and paint() both measure movement from the
 * cursor position of the last painted line. finish() gives the command once the run has ended.
 */
#include "qoMarkMenuRun.h"

#include "qoMarkMenu.h"

#include <cmath>

namespace {
// While gesturing any distance past the activation radius chooses.
constexpr float kGestureDeactivationRadius = 10000.0f;

float squaredDistance(float ax, float ay, float bx, float by)
{
    return (ax - bx) * (ax - bx) + (ay - by) * (ay - by);
}
} // namespace

qoMarkMenuRun::qoMarkMenuRun(qoMarkMenu& menu, float centerX, float centerY, bool shouldPreview,
                             const qoMarkRunSettings& settings, double now)
    : m_menu(menu), m_settings(settings), m_shouldPreview(shouldPreview), m_centerX(centerX), m_centerY(centerY),
      m_cursorX(centerX), m_cursorY(centerY), m_lastCursorX(centerX), m_lastCursorY(centerY)
{
    // Without this, a choice left selected by an earlier run could be returned by finish() when
    // nothing is chosen in this one.
    if (qoMarkItem* selected = m_menu.selectedItem())
        selected->setSelectionState(qoMarkItem::Normal);
    // The current item may be null here, so an override of clobberItem() must accept null.
    m_menu.clobberItem(m_menu.currentItem());
    m_menu.hideItems();
    m_menu.setDeactivationRadius(kGestureDeactivationRadius);
    m_gestureDue = now + m_settings.gestureSeconds;
}

void qoMarkMenuRun::select(float x, float y)
{
    m_menu.selectItemAt(x - m_centerX, y - m_centerY, false);
}

void qoMarkMenuRun::press(float x, float y)
{
    if (m_acceptingMouseEvents)
        select(x, y);
}

void qoMarkMenuRun::drag(float x, float y, double now)
{
    if (!m_acceptingMouseEvents)
        return;
    // The last cursor moves only when paint() draws the line, so small steps add up: 1.5 points
    // from it are ignored, but a second 1.5 the same way makes 3, and 9 is not below 4.
    m_cursorX = x;
    m_cursorY = y;
    // Jitter of a resting pen neither chooses nor keeps the items hidden.
    if (squaredDistance(x, y, m_lastCursorX, m_lastCursorY) < 4.0f)
        return;
    select(x, y);
    if (m_isGesturing)
        m_gestureDue = now + m_settings.gestureSeconds;
    m_wasDragged = true;
    m_needsDisplay = true;
}

void qoMarkMenuRun::release(double now)
{
    if (!m_acceptingMouseEvents)
        return;
    m_acceptingMouseEvents = false;
    // With the items showing, the release ends the run at once; only a gesture goes on to the stay
    // time.
    if (!m_isGesturing) {
        end();
        return;
    }
    if (!m_wasDragged && m_shouldPreview)
        displayItems();
    if (!m_settings.drawItemDuringGesture) {
        m_menuIsDirty = true;
        m_needsDisplay = true;
    }
    // The gesture timer must stop, or it could bring up the items during the stay time.
    m_gestureDue = kNotRunning;
    m_stayDue = now + m_settings.stayTimeSeconds;
}

void qoMarkMenuRun::displayItems()
{
    if (!m_isGesturing)
        return;
    m_isGesturing = false;
    m_menu.setDeactivationRadius(qoMarkMenu::gDefaultDeactivationRadius);
    m_menu.showItems();
    // The pointer may be at rest when the timer fires, and without this flag paint() would then
    // skip the frame.
    m_menuIsDirty = true;
    m_needsDisplay = true;
}

void qoMarkMenuRun::advance(double now)
{
    while (!m_ended) {
        const double due = nextDue();
        if (due < 0.0 || due > now)
            return;
        if (due == m_gestureDue) {
            // Cleared before acting, or the loop would find the same timer due again; end() clears
            // both timers itself.
            m_gestureDue = kNotRunning;
            displayItems();
        } else {
            end();
        }
    }
}

void qoMarkMenuRun::abandon()
{
    if (m_ended)
        return;
    // Makes finish() return 0 even if an item is still selected.
    m_abandoned = true;
    m_acceptingMouseEvents = false;
    end();
}

void qoMarkMenuRun::end()
{
    m_gestureDue = kNotRunning;
    m_stayDue = kNotRunning;
    m_ended = true;
    m_needsDisplay = true;
}

double qoMarkMenuRun::nextDue() const
{
    if (m_gestureDue < 0.0)
        return m_stayDue;
    if (m_stayDue < 0.0)
        return m_gestureDue;
    return std::fmin(m_gestureDue, m_stayDue);
}

qoMarkMenuRun::Phase qoMarkMenuRun::phase() const
{
    if (m_ended)
        return Phase::Ended;
    if (!m_acceptingMouseEvents)
        return Phase::Released;
    return m_isGesturing ? Phase::Gesturing : Phase::ItemsShowing;
}

bool qoMarkMenuRun::takeNeedsDisplay()
{
    const bool needs = m_needsDisplay;
    m_needsDisplay = false;
    return needs;
}

void qoMarkMenuRun::lineEnd(float& x, float& y) const
{
    x = m_cursorX;
    y = m_cursorY;
    const float longest = m_settings.lineMaxLength;
    const float dx = m_cursorX - m_centerX;
    const float dy = m_cursorY - m_centerY;
    if (dx * dx + dy * dy <= longest * longest)
        return;
    // The length is above 0 here, since a cursor on the centre has already returned. With a
    // longest line of 100 and an offset of (300, 400), the length is 500, cosine 0.6 and sine 0.8,
    // so the line ends at offset (60, 80).
    const float length = std::sqrt(dx * dx + dy * dy);
    const float cosine = dx / length;
    const float sine = std::sin(std::acos(cosine));
    // Each component keeps its sign; one too small to scale is left alone,
    // so a horizontal or vertical line keeps the other coordinate exactly.
    if (std::fabs(dx) >= 0.1f)
        x = m_centerX + dx * std::fabs(cosine * longest) / std::fabs(dx);
    if (std::fabs(dy) >= 0.1f)
        y = m_centerY + dy * std::fabs(sine * longest) / std::fabs(dy);
}

qoMarkFrame qoMarkMenuRun::paint()
{
    qoMarkFrame frame;
    if (!m_menuIsDirty && squaredDistance(m_cursorX, m_cursorY, m_lastCursorX, m_lastCursorY) < 4.0f) {
        frame.skipped = true;
        return frame;
    }
    m_menuIsDirty = false;
    frame.items = m_menu.areItemsShowing();
    lineEnd(frame.endX, frame.endY);
    // Returns before the last cursor is stored, so it stays where the line was last drawn.
    if (m_menu.isOutOfBounds() && frame.items)
        return frame;
    frame.line = true;
    m_lastCursorX = m_cursorX;
    m_lastCursorY = m_cursorY;
    const bool atEnd = !m_acceptingMouseEvents || (m_settings.drawItemDuringGesture && m_isGesturing);
    // Asks for the current item, not the selected one, so a disabled item counts too.
    frame.itemAtLineEnd = atEnd && m_menu.currentItem();
    return frame;
}

int qoMarkMenuRun::finish()
{
    qoMarkItem* selected = m_menu.selectedItem();
    if (selected) {
        selected->setSelectionState(qoMarkItem::Normal);
        // Only the menu's pointer is cleared; the menu still owns the item, so its command can be
        // read below.
        m_menu.clearCurrentItem();
    }
    return selected && !m_abandoned && m_ended ? selected->command() : 0;
}
