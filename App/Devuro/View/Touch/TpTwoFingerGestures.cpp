/*
 * Recognises a two-finger free transform and a two-finger double tap, each as its own state
 * machine stepped by one sample at a time. The transform goes from one held finger to two, then
 * sends begin, updates from the calculator and an end to the notification centre. The double tap
 * passes through two rounds of downs and lifts and sends a single notice. Its time limits are read
 * from the samples, so a missed limit is noticed only when the next sample arrives.
 */
#include "TpTwoFingerGestures.h"

#include <cmath>

#include "TpGestureNotificationCenter.h"

TpGesture::~TpGesture() = default;

namespace {

float squared(float dx, float dy)
{
    return dx * dx + dy * dy;
}

TpFreeXformCalculator::Point at(const TouchData& d)
{
    return TpFreeXformCalculator::Point{d.x, d.y};
}

} // namespace

// ---- the free transform -----------------------------------------------------------

void TpTwoFingerFreeXformGes::holdOne(const TouchData& finger)
{
    m_state = State::OneFingerHolds;
    m_held = finger;
}

bool TpTwoFingerFreeXformGes::onTouchEvent(const TouchData& d, const TpTouchViewState& view)
{
    switch (m_state) {
    case State::Idle:
        if (d.confident && d.phase != TouchData::kUp)
            holdOne(d);
        return false;
    case State::OneFingerHolds:
        if (d.fingerId == m_held.fingerId) {
            // A held finger that loses confidence is dropped like a lifted one; its moves only
            // refresh the point the second finger is measured from.
            if (!d.confident || d.phase == TouchData::kUp)
                m_state = State::Idle;
            else if (d.phase == TouchData::kMoved)
                m_held = d;
            return false;
        }
        // 625 is 25 squared: a finger 15 and 20 pixels off gives 225 + 400 and joins, one 10 and
        // 10 off gives 200. A refused finger is tried again with its next sample.
        if (d.confident && d.phase != TouchData::kUp && squared(d.x - m_held.x, d.y - m_held.y) >= 625) {
            m_state = State::TwoFingersHold;
            m_begun = false;
            m_firstStart = m_first = m_held;
            m_secondStart = m_second = d;
            // Judged once, at the join: while this is false the pair cannot begin, until a finger
            // lifts and two are joined anew.
            m_apart = squared(d.deviceX - m_held.deviceX, d.deviceY - m_held.deviceY) > 100;
        }
        return false;
    case State::TwoFingersHold:
        return handleTwo(d, view);
    }
    return false;
}

bool TpTwoFingerFreeXformGes::handleTwo(const TouchData& d, const TpTouchViewState& view)
{
    const bool isFirst = d.fingerId == m_first.fingerId;
    if (!isFirst && d.fingerId != m_second.fingerId)
        return true;
    if (d.phase == TouchData::kUp) {
        if (m_begun) {
            m_centre.notifyFreeXformEnd(false);
            m_begun = false;
        }
        // The remaining finger is held at once, so a new partner can join without it landing
        // again.
        holdOne(isFirst ? m_second : m_first);
        return false;
    }
    if (!m_begun) {
        if (!m_apart)
            return false;
        (isFirst ? m_first : m_second) = d;
        // Travel counts from where the pair was joined, not from the previous sample, so slow
        // moves add up.
        const TouchData& start = isFirst ? m_firstStart : m_secondStart;
        if (!(std::fabs(d.deviceX - start.deviceX) > 8 || std::fabs(d.deviceY - start.deviceY) > 8))
            return false;
        m_centre.notifyFreeXformBegin();
        m_begun = true;
        const TpFreeXformCalculator::Transform from{view.offsetX,        view.offsetY,
                                                    view.scale,          view.rotation,
                                                    view.widthInPixel / 2.0f, view.heightInPixel / 2.0f};
        // The calculator starts from the present points, so the travel that led to the begin does
        // not make the canvas jump.
        m_calculator.init(from, at(m_first), at(m_second), view.canRotate, view.clampScale);
    }
    if (d.phase != TouchData::kMoved)
        return true;
    (isFirst ? m_first : m_second) = d;
    if (m_calculator.update(at(m_first), at(m_second)))
        m_centre.notifyFreeXformUpdate(m_calculator.get());
    return true;
}

void TpTwoFingerFreeXformGes::onAbort()
{
    if (m_begun) {
        m_centre.notifyFreeXformEnd(true);
        m_begun = false;
    }
    m_state = State::Idle;
}

// ---- the double tap ---------------------------------------------------------------------

void TpTwoFingerDblTapGes::toIdle()
{
    m_state = State::Idle;
    m_count = 0;
    m_start = -1;
}

TpTwoFingerDblTapGes::Wait TpTwoFingerDblTapGes::waitForDowns(const TouchData& d)
{
    if (m_start < 0) {
        m_count = 0;
        if (d.phase == TouchData::kDown) {
            m_fingers[m_count++] = d;
            m_start = d.time;
        }
        return Wait::Waiting;
    }
    if (d.time - m_start > kDownSeconds)
        return Wait::Failed;
    for (int i = 0; i < m_count; ++i)
        if (m_fingers[i].fingerId == d.fingerId)
            return Wait::Waiting;
    if (d.phase != TouchData::kDown)
        return Wait::Failed;
    // Done at 2 moves the caller to the next state, so m_fingers is never written past its two
    // slots.
    m_fingers[m_count++] = d;
    return m_count == 2 ? Wait::Done : Wait::Waiting;
}

TpTwoFingerDblTapGes::Wait TpTwoFingerDblTapGes::waitForUps(const TouchData& d)
{
    int index = -1;
    for (int i = 0; i < m_count; ++i)
        if (m_fingers[i].fingerId == d.fingerId)
            index = i;
    if (d.time - m_start > kUpSeconds || index < 0)
        return Wait::Failed;
    if (d.phase != TouchData::kUp)
        return Wait::Waiting;
    const TouchData& down = m_fingers[index];
    // A contact 10 wide allows 5 to either side, so a lift 6 away fails. Without a size the slide
    // is not tested.
    if (down.width > 0 && down.height > 0 &&
        (std::fabs(d.x - down.x) > down.width / 2 || std::fabs(d.y - down.y) > down.height / 2))
        return Wait::Failed;
    // The last finger fills the freed slot, keeping the first m_count entries the ones still down.
    m_fingers[index] = m_fingers[--m_count];
    return m_count == 0 ? Wait::Done : Wait::Waiting;
}

// d.confident plays no part here: a tap may lift before the 0.04 s of rest that confidence takes.
bool TpTwoFingerDblTapGes::onTouchEvent(const TouchData& d, const TpTouchViewState&)
{
    switch (m_state) {
    case State::Idle:
    case State::Up1: {
        const Wait result = waitForDowns(d);
        if (result == Wait::Failed) {
            toIdle();
        } else if (result == Wait::Done) {
            m_state = m_state == State::Idle ? State::Down1 : State::Down2;
            m_start = d.time;
        }
        break;
    }
    case State::Down1:
    case State::Down2: {
        const Wait result = waitForUps(d);
        if (result == Wait::Failed) {
            toIdle();
        } else if (result == Wait::Done) {
            if (m_state == State::Down2) {
                m_centre.notifyDoubleTap();
                toIdle();
            } else {
                m_state = State::Up1;
                m_count = 0;
                m_start = d.time;
            }
        }
        break;
    }
    }
    return false;
}

void TpTwoFingerDblTapGes::onAbort()
{
    toIdle();
}
