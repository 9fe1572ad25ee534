#pragma once

#include "TpActionEvent.h"

// One step of a canvas scroll bar, with its time since the scroll's first step.
class TpScrollEvent : public TpActionEvent
{
public:
    static const unsigned short kCode = 1;

    TpScrollEvent();
    // Orientation and hit part as the scroll bar gives them (TpScrollBar).
    TpScrollEvent(int orientation, int hitPart, float position);

    int orientation() const { return m_orientation; }
    int hitPart() const { return m_hitPart; }
    float position() const { return m_position; }

    void describe(qoDebugTools::qoDebugOutput& channel) override;
    unsigned short name() override;
    qoString::CString stringName() const override;
    // "orientation", "hitPart", "position" and "timeStamp".
    qoDictionary* properties() override;
    void setProperties(qoDictionary* properties) override;
    void setTimeStamp(double seconds) override;
    double timeStamp() override;

private:
    int m_orientation;
    int m_hitPart;
    float m_position;
    double m_timeStamp;
};
