#include "TpStrokeEvents.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "BrushPreset.h"
#include "TpBrush.h"
#include "qoDebugOutput.h"
#include "qoDictionary.h"
#include "qoNumberValue.h"

uint16_t tpPressureToFixed(float pressure)
{
    if (!(pressure > 0))
        return 0;
    if (pressure >= 1)
        return 65535;
    return uint16_t(pressure * 65535);
}

namespace {

// A number read from a recording: absent keys and values that are not
// finite or do not fit leave the field as it was; the latter say so.
template <class T>
void readNumber(qoDictionary* properties, const wchar_t* key, T& field)
{
    const qoNumberValue* value = properties->numberValueForKey(key);
    if (!value)
        return;
    const double v = value->doubleValue();
    const bool fits = std::isfinite(v) && v >= double(std::numeric_limits<T>::lowest()) &&
                      v <= double(std::numeric_limits<T>::max());
    if (!fits) {
        std::fprintf(stderr, "stroke event: the value of \"%ls\" is out of range and was ignored\n", key);
        return;
    }
    field = T(v);
}

// Pressures are held to 0 to 1 whatever the file says.
void readPressure(qoDictionary* properties, uint16_t& field)
{
    if (const qoNumberValue* value = properties->numberValueForKey(L"pressure")) {
        const double v = value->doubleValue();
        field = std::isfinite(v) ? uint16_t(std::fmin(std::fmax(v, 0.0), 65535.0)) : field;
    }
}

void readTimeStamp(qoDictionary* properties, qoActionEvent& event)
{
    double seconds = event.timeStamp();
    readNumber(properties, L"timeStamp", seconds);
    if (seconds >= 0 && seconds < 4.0e6)
        event.setTimeStamp(seconds);
}

} // namespace

// ---- point --------------------------------------------------------------------

void TpStrokePointEvent::initFixed(int32_t x, int32_t y, uint16_t pressure, float rotation, float tiltX, float tiltY,
                                   double seconds)
{
    m_x = x;
    m_y = y;
    m_pressure = pressure;
    m_rotation = rotation;
    m_tiltX = tiltX;
    m_tiltY = tiltY;
    setTimeStamp(seconds);
}

void TpStrokePointEvent::increment(const TpStrokeDeltaEvent& delta)
{
    m_x += delta.m_dx;
    m_y += delta.m_dy;
    m_milliseconds += delta.m_dt;
    m_pressure = delta.m_pressure;
    m_rotation = delta.m_rotation;
    m_tiltX = delta.m_tiltX;
    m_tiltY = delta.m_tiltY;
}

void TpStrokePointEvent::describe(qoDebugTools::qoDebugOutput& channel)
{
    channel.printf("\tTpStrokePointEvent{x = %d, y = %d, pressure = %u, ms = %u}\n", m_x, m_y, unsigned(m_pressure),
                   m_milliseconds);
}

qoString::CString TpStrokePointEvent::stringName() const
{
    return "StrokePoint";
}

qoDictionary* TpStrokePointEvent::properties()
{
    qoDictionary* p = new qoDictionary;
    p->setValueForKey(L"x", new qoNumberValue(int(m_x)));
    p->setValueForKey(L"y", new qoNumberValue(int(m_y)));
    p->setValueForKey(L"pressure", new qoNumberValue((unsigned short)m_pressure));
    p->setValueForKey(L"timeStamp", new qoNumberValue(timeStamp()));
    p->setValueForKey(L"rotation", new qoNumberValue(m_rotation));
    p->setValueForKey(L"tiltX", new qoNumberValue(m_tiltX));
    p->setValueForKey(L"tiltY", new qoNumberValue(m_tiltY));
    return p;
}

void TpStrokePointEvent::setProperties(qoDictionary* p)
{
    if (!p)
        return;
    readNumber(p, L"x", m_x);
    readNumber(p, L"y", m_y);
    readPressure(p, m_pressure);
    readTimeStamp(p, *this);
    readNumber(p, L"rotation", m_rotation);
    readNumber(p, L"tiltX", m_tiltX);
    readNumber(p, L"tiltY", m_tiltY);
}

// Rounded to the nearest millisecond: truncation gave one less for values
// such as 2.016 s, whose double lies just below.
void TpStrokePointEvent::setTimeStamp(double seconds)
{
    const double ms = std::round(seconds * 1000);
    m_milliseconds = ms > 0 ? (ms < 4294967295.0 ? uint32_t(ms) : 4294967295u) : 0;
}

double TpStrokePointEvent::timeStamp()
{
    return double(float(m_milliseconds) * 0.001f);
}

// ---- delta --------------------------------------------------------------------

void TpStrokeDeltaEvent::describe(qoDebugTools::qoDebugOutput& channel)
{
    channel.printf("\tTpStrokeDeltaEvent{dx = %d, dy = %d, pressure = %u, dt = %u}\n", int(m_dx), int(m_dy),
                   unsigned(m_pressure), unsigned(m_dt));
}

qoString::CString TpStrokeDeltaEvent::stringName() const
{
    return "StrokeDelta";
}

qoDictionary* TpStrokeDeltaEvent::properties()
{
    qoDictionary* p = new qoDictionary;
    p->setValueForKey(L"dx", new qoNumberValue(short(m_dx)));
    p->setValueForKey(L"dy", new qoNumberValue(short(m_dy)));
    p->setValueForKey(L"pressure", new qoNumberValue((unsigned short)m_pressure));
    p->setValueForKey(L"dt", new qoNumberValue((unsigned short)m_dt));
    p->setValueForKey(L"rotation", new qoNumberValue(m_rotation));
    p->setValueForKey(L"tiltX", new qoNumberValue(m_tiltX));
    p->setValueForKey(L"tiltY", new qoNumberValue(m_tiltY));
    return p;
}

void TpStrokeDeltaEvent::setProperties(qoDictionary* p)
{
    if (!p)
        return;
    readNumber(p, L"dx", m_dx);
    readNumber(p, L"dy", m_dy);
    readPressure(p, m_pressure);
    readNumber(p, L"dt", m_dt);
    readNumber(p, L"rotation", m_rotation);
    readNumber(p, L"tiltX", m_tiltX);
    readNumber(p, L"tiltY", m_tiltY);
}

// ---- down ---------------------------------------------------------------------

TpStrokeDownEvent::TpStrokeDownEvent() : m_colour(TpBrush::m_color)
{
    if (TpBrush::m_brushPreset)
        m_preset = TpBrush::m_brushPreset->replicate();
}

TpStrokeDownEvent::~TpStrokeDownEvent() = default;

void TpStrokeDownEvent::describe(qoDebugTools::qoDebugOutput& channel)
{
    channel.printf("\tTpStrokeDownEvent{x = %f, y = %f, pressure = %u, time = %f}\n", double(m_x), double(m_y),
                   unsigned(m_pressure), double(m_time));
}

qoString::CString TpStrokeDownEvent::stringName() const
{
    return "StrokeDown";
}

qoDictionary* TpStrokeDownEvent::properties()
{
    qoDictionary* p = new qoDictionary;
    p->setValueForKey(L"x", new qoNumberValue(m_x));
    p->setValueForKey(L"y", new qoNumberValue(m_y));
    p->setValueForKey(L"flags", new qoNumberValue((unsigned int)m_flags));
    p->setValueForKey(L"timeStamp", new qoNumberValue(double(m_time)));
    p->setValueForKey(L"pressure", new qoNumberValue((unsigned short)m_pressure));
    p->setValueForKey(L"rotation", new qoNumberValue(m_rotation));
    p->setValueForKey(L"tiltX", new qoNumberValue(m_tiltX));
    p->setValueForKey(L"tiltY", new qoNumberValue(m_tiltY));
    qoDictionary* parameters = new qoDictionary;
    parameters->setValueForKey(L"sm_r", new qoNumberValue(m_colour.r));
    parameters->setValueForKey(L"sm_g", new qoNumberValue(m_colour.g));
    parameters->setValueForKey(L"sm_b", new qoNumberValue(m_colour.b));
    parameters->setValueForKey(L"sm_a", new qoNumberValue(m_colour.a));
    p->setValueForKey(L"parameters", parameters);
    return p;
}

void TpStrokeDownEvent::setProperties(qoDictionary* p)
{
    if (!p)
        return;
    readNumber(p, L"x", m_x);
    readNumber(p, L"y", m_y);
    readNumber(p, L"flags", m_flags);
    readTimeStamp(p, *this);
    readPressure(p, m_pressure);
    readNumber(p, L"rotation", m_rotation);
    readNumber(p, L"tiltX", m_tiltX);
    readNumber(p, L"tiltY", m_tiltY);
    if (qoDictionary* parameters = p->dictionaryForKey(L"parameters")) {
        readNumber(parameters, L"sm_r", m_colour.r);
        readNumber(parameters, L"sm_g", m_colour.g);
        readNumber(parameters, L"sm_b", m_colour.b);
        readNumber(parameters, L"sm_a", m_colour.a);
    }
}

// ---- up -----------------------------------------------------------------------

void TpStrokeUpEvent::describe(qoDebugTools::qoDebugOutput& channel)
{
    channel.printf("\tTpStrokeUpEvent{x = %f, y = %f, time = %f}\n", double(m_x), double(m_y), double(m_time));
}

qoString::CString TpStrokeUpEvent::stringName() const
{
    return "StrokeUp";
}

qoDictionary* TpStrokeUpEvent::properties()
{
    qoDictionary* p = new qoDictionary;
    p->setValueForKey(L"x", new qoNumberValue(m_x));
    p->setValueForKey(L"y", new qoNumberValue(m_y));
    p->setValueForKey(L"timeStamp", new qoNumberValue(double(m_time)));
    p->setValueForKey(L"pressure", new qoNumberValue((unsigned short)m_pressure));
    p->setValueForKey(L"rotation", new qoNumberValue(m_rotation));
    p->setValueForKey(L"tiltX", new qoNumberValue(m_tiltX));
    p->setValueForKey(L"tiltY", new qoNumberValue(m_tiltY));
    return p;
}

void TpStrokeUpEvent::setProperties(qoDictionary* p)
{
    if (!p)
        return;
    readNumber(p, L"x", m_x);
    readNumber(p, L"y", m_y);
    readTimeStamp(p, *this);
    readPressure(p, m_pressure);
    readNumber(p, L"rotation", m_rotation);
    readNumber(p, L"tiltX", m_tiltX);
    readNumber(p, L"tiltY", m_tiltY);
}
