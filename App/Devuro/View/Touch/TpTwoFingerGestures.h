#pragma once

#include "TpFreeXformCalculator.h"
#include "TpGesture.h"

class TpGestureNotificationCenter;

// Two fingers rest, then move: the canvas pans, zooms and (when allowed)
// turns with them.  A confident finger holds; a second confident one at
// least 25 pixels away makes two; once they landed more than 10 device units
// apart and one moved more than 8 units the transform begins.  A lifted
// finger ends it; a third finger changes nothing.
class TpTwoFingerFreeXformGes : public TpGesture
{
public:
    explicit TpTwoFingerFreeXformGes(TpGestureNotificationCenter& centre) : m_centre(centre) {}

    bool onTouchEvent(const TouchData& sample, const TpTouchViewState& view) override;
    void onAbort() override;

    enum class State { Idle, OneFingerHolds, TwoFingersHold };
    State state() const { return m_state; }
    bool hasBegun() const { return m_begun; }

private:
    bool handleTwo(const TouchData& d, const TpTouchViewState& view);
    void holdOne(const TouchData& finger);

    TpGestureNotificationCenter& m_centre;
    State m_state = State::Idle;
    TouchData m_held;
    // The two fingers when the second joined, and their latest samples.
    TouchData m_firstStart, m_secondStart, m_first, m_second;
    TpFreeXformCalculator m_calculator;
    bool m_begun = false;
    bool m_apart = false;
};

// Two fingers tap twice: each pair down within 0.15 s, lifted within
// 0.12 s of its second down without sliding more than half the contact, the
// second pair down within 0.15 s of the first lift.  Sees every sample and
// claims none.
class TpTwoFingerDblTapGes : public TpGesture
{
public:
    static constexpr double kDownSeconds = 0.15;
    static constexpr double kUpSeconds = 0.12;

    explicit TpTwoFingerDblTapGes(TpGestureNotificationCenter& centre) : m_centre(centre) {}

    bool onTouchEvent(const TouchData& sample, const TpTouchViewState& view) override;
    void onAbort() override;

private:
    enum class State { Idle, Down1, Up1, Down2 };
    enum class Wait { Done, Waiting, Failed };
    // Collecting two downs from m_start on.
    Wait waitForDowns(const TouchData& d);
    // Waiting for the collected fingers to lift.
    Wait waitForUps(const TouchData& d);
    void toIdle();

    TpGestureNotificationCenter& m_centre;
    State m_state = State::Idle;
    TouchData m_fingers[2];
    int m_count = 0;
    double m_start = -1;
};
