#pragma once

// One pointing sample on its way from the canvas view to the tools and the
// recorded actions.  Position in canvas-view points (origin lower left, y up);
// consumers that need backing pixels multiply by the view scale.
class TpPenEvent
{
public:
    enum InputDeviceType : int {
        kInputNone = 0,   // made by a tool, a replay or a dialog
        kInputMouse = 1,
        kInputStylus = 2, // a tablet pen is in proximity
    };

    // Bits of m_modifiers.
    enum Modifier : unsigned int { kShift = 1u, kControl = 2u };

    // At the origin, no pressure, upright pen, no modifiers, no device, scale 1.
    TpPenEvent();
    TpPenEvent(float x, float y, float pressure, float rotation, float tiltAltitude, float tiltDirection,
               unsigned int modifiers, InputDeviceType deviceType, float viewScale);

    float m_x;
    float m_y;
    float m_pressure;      // 0 to 1
    float m_rotation;      // barrel rotation, degrees
    float m_tiltAltitude;  // degrees above the tablet, 90 upright
    float m_tiltDirection; // degrees from +x towards +y, 0 up to 360
    unsigned int m_modifiers;
    InputDeviceType m_deviceType;
    float m_viewScale;     // backing pixels per view point
};
