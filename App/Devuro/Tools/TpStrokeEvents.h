#pragma once

#include <cstdint>

#include "PaintColor.h"
#include "TpActionEvent.h"
#include "qoReference.h"

class BrushPreset;

// The recorded events of a brush stroke.  Positions are image-plane pixels:
// point events hold them in 1/256 pixel, delta events as 16-bit differences
// of those, down and up events as floats.  Pressure is held as a 16-bit
// fraction of 65535; times are seconds since the action's first event
// (milliseconds in point and delta events).

// A sample of a stroke, absolute (code 29).
class TpStrokePointEvent : public TpActionEvent
{
public:
    static constexpr unsigned short kCode = 29;

    TpStrokePointEvent() = default;
    // Position in 1/256 pixel.
    void initFixed(int32_t x, int32_t y, uint16_t pressure, float rotation, float tiltX, float tiltY,
                   double seconds);
    // Adds a delta's differences and time, takes its pressure and pen angles.
    void increment(const class TpStrokeDeltaEvent& delta);

    void describe(qoDebugTools::qoDebugOutput& channel) override;
    unsigned short name() override { return kCode; }
    qoString::CString stringName() const override;
    qoDictionary* properties() override;
    void setProperties(qoDictionary* properties) override;
    void setTimeStamp(double seconds) override;
    double timeStamp() override;

    int32_t m_x = 0, m_y = 0;
    uint16_t m_pressure = 0;
    float m_rotation = 0, m_tiltX = 90, m_tiltY = 0;
    uint32_t m_milliseconds = 0;
};

// A sample of a stroke relative to the one before (code 28).
class TpStrokeDeltaEvent : public TpActionEvent
{
public:
    static constexpr unsigned short kCode = 28;

    void describe(qoDebugTools::qoDebugOutput& channel) override;
    unsigned short name() override { return kCode; }
    qoString::CString stringName() const override;
    qoDictionary* properties() override;
    void setProperties(qoDictionary* properties) override;
    // Deltas carry only their difference in time.
    void setTimeStamp(double) override {}
    double timeStamp() override { return 0; }

    int16_t m_dx = 0, m_dy = 0;
    uint16_t m_pressure = 0;
    float m_rotation = 0, m_tiltX = 90, m_tiltY = 0;
    uint16_t m_dt = 0;
};

// The pen down, with the colour the stroke paints and a copy of its brush
// (code 37).  A recording holds the whole preset under "parameters"; read
// back, it changes the copy of the brush current at reading, and values
// that do not fit or that the brush engine does not know are ignored.
class TpStrokeDownEvent : public TpActionEvent
{
public:
    static constexpr unsigned short kCode = 37;

    // The brush's current preset copied, and its stroke colour.
    TpStrokeDownEvent();
    ~TpStrokeDownEvent() override;

    BrushPreset* preset() const { return m_preset.get(); }

    void describe(qoDebugTools::qoDebugOutput& channel) override;
    unsigned short name() override { return kCode; }
    qoString::CString stringName() const override;
    qoDictionary* properties() override;
    void setProperties(qoDictionary* properties) override;
    void setTimeStamp(double seconds) override { m_time = float(seconds); }
    double timeStamp() override { return m_time; }

    float m_x = 0, m_y = 0, m_time = 0;
    uint32_t m_flags = 0;
    // The shape tool that receives the stroke (15 to 18), or -1 for the
    // brush; recorded so that a replayed piece that begins with this stroke
    // still reaches that tool.
    int32_t m_shapeTool = -1;
    PaintColor m_colour;
    // Hue, saturation and lightness jitter of the engine's stroke.
    float m_colorJitter[3] = {0, 0, 0};
    uint16_t m_pressure = 0;
    float m_rotation = 0, m_tiltX = 90, m_tiltY = 0;

private:
    // Only all four components together replace the colour.
    void readColour(qoDictionary* parameters);

    qo::Reference<BrushPreset> m_preset;
};

// The pen up (code 38).
class TpStrokeUpEvent : public TpActionEvent
{
public:
    static constexpr unsigned short kCode = 38;

    void describe(qoDebugTools::qoDebugOutput& channel) override;
    unsigned short name() override { return kCode; }
    qoString::CString stringName() const override;
    qoDictionary* properties() override;
    void setProperties(qoDictionary* properties) override;
    void setTimeStamp(double seconds) override { m_time = float(seconds); }
    double timeStamp() override { return m_time; }

    float m_x = 0, m_y = 0, m_time = 0;
    uint16_t m_pressure = 0;
    float m_rotation = 0, m_tiltX = 90, m_tiltY = 0;
};

// In-air movement of the pen, absolute (code 31); pressure 0.
class TpPreviewPointEvent : public TpStrokePointEvent
{
public:
    static constexpr unsigned short kCode = 31;

    // Adds a preview delta's differences and time; the pen angles stay.
    void incrementPreview(const class TpPreviewDeltaEvent& delta);

    void describe(qoDebugTools::qoDebugOutput& channel) override;
    unsigned short name() override { return kCode; }
    qoString::CString stringName() const override;
};

// In-air movement relative to the sample before (code 30), with the pen's
// own angles.
class TpPreviewDeltaEvent : public TpActionEvent
{
public:
    static constexpr unsigned short kCode = 30;

    void describe(qoDebugTools::qoDebugOutput& channel) override;
    unsigned short name() override { return kCode; }
    qoString::CString stringName() const override;
    qoDictionary* properties() override;
    void setProperties(qoDictionary* properties) override;
    void setTimeStamp(double) override {}
    double timeStamp() override { return 0; }

    int16_t m_dx = 0, m_dy = 0;
    uint16_t m_dt = 0;
    float m_rotation = 0, m_tiltX = 90, m_tiltY = 0;
};

// A guide or shape tool switched on (0), off (1), committed (2) or changing
// mode (3) (code 42).
class TpGuidesToolEvent : public TpActionEvent
{
public:
    static constexpr unsigned short kCode = 42;

    void describe(qoDebugTools::qoDebugOutput& channel) override;
    unsigned short name() override { return kCode; }
    qoString::CString stringName() const override;
    qoDictionary* properties() override;
    void setProperties(qoDictionary* properties) override;
    void setTimeStamp(double seconds) override { m_time = float(seconds); }
    double timeStamp() override { return m_time; }

    int32_t m_toolType = 0, m_operationType = 0, m_mode = -1;
    float m_time = 0;
};

// Pressure 0 to 1 as 65535ths; out-of-range and non-finite values are held
// to the range.
uint16_t tpPressureToFixed(float pressure);
