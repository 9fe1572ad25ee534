/*
 * Fills a pointing sample's fields with the values as given, without clamping. The default
 * constructor goes through the full one, so the fields are set in one place.
 */
#include "TpPenEvent.h"

TpPenEvent::TpPenEvent() : TpPenEvent(0, 0, 0, 0, 90, 0, 0, kInputNone, 1) {}

TpPenEvent::TpPenEvent(float x, float y, float pressure, float rotation, float tiltAltitude, float tiltDirection,
                       unsigned int modifiers, InputDeviceType deviceType, float viewScale)
    : m_x(x),
      m_y(y),
      m_pressure(pressure),
      m_rotation(rotation),
      m_tiltAltitude(tiltAltitude),
      m_tiltDirection(tiltDirection),
      m_modifiers(modifiers),
      m_deviceType(deviceType),
      m_viewScale(viewScale)
{
}
