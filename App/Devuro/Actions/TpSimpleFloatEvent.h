#pragma once

#include "TpActionEvent.h"

// A step of a pen gesture on the canvas: its kind and a point in layer-stack
// coordinates.  It carries no time: persistent actions replay these events
// back to back.
class TpSimpleFloatEvent : public TpActionEvent
{
public:
    // The kinds every action knows; some actions add their own above these.
    enum Type : char { kDown = 0, kUp = 1, kDrag = 2, kBegin = 3, kFinish = 4 };

    static const unsigned short kCode = 22;

    TpSimpleFloatEvent();
    TpSimpleFloatEvent(char type, float x, float y);

    char type() const { return m_type; }
    float x() const { return m_x; }
    float y() const { return m_y; }

    void describe(qoDebugTools::qoDebugOutput& channel) override;
    unsigned short name() override;
    qoString::CString stringName() const override;
    // "type" (the kind byte as 0 to 255), "x" and "y".
    qoDictionary* properties() override;
    void setProperties(qoDictionary* properties) override;
    // Ignored: the event has no time stamp.
    void setTimeStamp(double seconds) override;
    double timeStamp() override;

protected:
    // The description line of a kind derived from this one.
    void describeAs(qoDebugTools::qoDebugOutput& channel, const char* className);

    char m_type;
    float m_x;
    float m_y;
};
