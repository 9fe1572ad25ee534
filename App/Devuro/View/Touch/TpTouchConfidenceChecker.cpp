/*
 * Judges each sample against the finger's landing record, which a down creates and a lift removes.
 */
#include "TpTouchConfidenceChecker.h"

#include <cmath>

bool TpTouchConfidenceChecker::check(const TouchData& d)
{
    auto tracked = m_reference.find(d.fingerId);
    if (tracked == m_reference.end()) {
        if (d.phase != TouchData::kDown)
            return false;
        m_reference[d.fingerId] = d;
        m_confirmed[d.fingerId] = false;
        return false;
    }
    if (d.phase == TouchData::kUp) {
        const bool confirmed = m_confirmed[d.fingerId];
        m_reference.erase(tracked);
        m_confirmed.erase(d.fingerId);
        return confirmed;
    }
    if (d.phase == TouchData::kDown) {
        m_confirmed[d.fingerId] = false;
        return false;
    }
    if (m_confirmed[d.fingerId])
        return true;
    // A negative width or height means the size is unknown and skips this test.
    if (d.width >= 0 && d.height >= 0 && (d.width < kUnits || d.height < kUnits))
        return false;
    TouchData& reference = tracked->second;
    if (d.time - reference.time < kRestSeconds) {
        // Only the time moves on; the landing position stays. Landed at x 0, samples at x 6
        // restart the wait at 0.02 and again at 0.045, so one at 0.09 passes.
        if (std::fabs(d.deviceX - reference.deviceX) > kUnits || std::fabs(d.deviceY - reference.deviceY) > kUnits)
            reference.time = d.time;
        return false;
    }
    m_confirmed[d.fingerId] = d.confident;
    return d.confident;
}
