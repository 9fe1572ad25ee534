/*
 * Holds parameter values in memory, counts each update and formats values for display, installed
 * from constructor to destructor.
 */
#include "TpQBrushEditorDialogController.h"

#include <cmath>

TpQBrushEditorDialogController::TpQBrushEditorDialogController()
{
    m_params.push_back(Param{L"Size", 0.1f, 511, 0.1f, 10});
    m_params.push_back(Param{L"Opacity", 0, 1, 0.01f, 0.5f});
    m_angle = Param{L"Rotation", 0, 360, 1, 90};
    install(this);
}

TpQBrushEditorDialogController::~TpQBrushEditorDialogController()
{
    // A controller installed later must not be removed by this one's end.
    if (current() == this)
        install(nullptr);
}

void TpQBrushEditorDialogController::updatePrimaryParam(int index, float value, bool)
{
    // The index must be below the number of parameters; the value is stored as given, without
    // limiting it to the range.
    m_params[size_t(index)].value = value;
    ++m_updates;
}

qoString::IString TpQBrushEditorDialogController::formatPrimaryParam(int index, float value) const
{
    qoString::IString text;
    // Index 1 is the opacity, so 0.5 gives "50%", while a size of 10 gives "10.0".
    if (index == 1)
        text.format(L"%d%%", int(std::lround(value * 100)));
    else
        text.format(L"%.1f", double(value));
    return text;
}

bool TpQBrushEditorDialogController::getAngleParam(Param& out) const
{
    // Without an angle, out is left untouched.
    if (m_hasAngle)
        out = m_angle;
    return m_hasAngle;
}

void TpQBrushEditorDialogController::updateAngleParam(float degrees, bool)
{
    m_angle.value = degrees;
    ++m_updates;
}

qoString::IString TpQBrushEditorDialogController::formatAngleParam(float degrees) const
{
    qoString::IString text;
    text.format(L"%d\u00B0", int(std::lround(degrees)));
    return text;
}
