/*
 * Answers the parameter calls from plain members that tests can change directly, and counts
 * updates to the primary parameters and the angle together.
 */
#include "TpRecordingBrushEditorParams.h"

#include <cmath>

TpRecordingBrushEditorParams::TpRecordingBrushEditorParams()
{
    m_params.push_back(Param{L"Size", 0.1f, 511, 0.1f, 10});
    m_params.push_back(Param{L"Opacity", 0, 1, 0.01f, 0.5f});
    m_angle = Param{L"Rotation", 0, 360, 1, 90};
    install(this);
}

TpRecordingBrushEditorParams::~TpRecordingBrushEditorParams()
{
    // Clears the installation only while it is still this object's own.
    if (current() == this)
        install(nullptr);
}

void TpRecordingBrushEditorParams::updatePrimaryParam(int index, float value, bool)
{
    // The caller must pass an existing index, and no range is enforced on the value.
    m_params[size_t(index)].value = value;
    ++m_updates;
}

qoString::IString TpRecordingBrushEditorParams::formatPrimaryParam(int index, float value) const
{
    qoString::IString text;
    // The opacity is told by its position, not its name: 0.25 at index 1 gives "25%", and at index
    // 0 "0.3" or "0.2" style text with one decimal.
    if (index == 1)
        text.format(L"%d%%", int(std::lround(value * 100)));
    else
        text.format(L"%.1f", double(value));
    return text;
}

bool TpRecordingBrushEditorParams::getAngleParam(Param& out) const
{
    // Callers must check the result, as out is written only when there is an angle.
    if (m_hasAngle)
        out = m_angle;
    return m_hasAngle;
}

void TpRecordingBrushEditorParams::updateAngleParam(float degrees, bool)
{
    m_angle.value = degrees;
    ++m_updates;
}

qoString::IString TpRecordingBrushEditorParams::formatAngleParam(float degrees) const
{
    qoString::IString text;
    text.format(L"%d\u00B0", int(std::lround(degrees)));
    return text;
}
