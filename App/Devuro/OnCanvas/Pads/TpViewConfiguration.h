#pragma once

// The drag threshold of the pads at a display density: how far, in view
// points, a pen must move before a press becomes a drag.  One object per
// density (to the hundredth), made on first request and kept for the whole
// process.  Main thread only.
class TpViewConfiguration
{
public:
    // density: backing pixels per view point (1 or 2).
    static TpViewConfiguration* get(float density);

    int getScaledTouchSlop() const { return m_touchSlop; }

private:
    explicit TpViewConfiguration(int touchSlop) : m_touchSlop(touchSlop) {}

    int m_touchSlop;
};
