#pragma once

#include <map>

#include "TouchData.h"

// Tells accidental contacts from fingers: a finger counts once it has rested
// at least 0.04 s within 5 device units of where it landed (a slide further
// restarts the wait), is at least 5 by 5 units large when its size is known,
// and the surface trusts it; it stays confirmed until it lifts.  One per
// device.
class TpTouchConfidenceChecker
{
public:
    static constexpr double kRestSeconds = 0.04;
    static constexpr float kUnits = 5;

    // Whether the sample is confident; updates the finger's record.
    bool check(const TouchData& sample);

private:
    std::map<int, TouchData> m_reference;
    std::map<int, bool> m_confirmed;
};
