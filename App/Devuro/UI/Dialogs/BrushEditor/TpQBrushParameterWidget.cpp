/*
 * Passes a slider row's value changes to the delegate together with the row's id and whether the
 * slider is being dragged, so the delegate can tell a drag in progress from other changes.
 */
#include "TpQBrushParameterWidget.h"

#include <QSlider>

#include "TpBrushEditorDialogDelegate.h"

TpQBrushParameterWidget::TpQBrushParameterWidget(int id, TpBrushParameterDelegate* delegate, bool nonLinear)
    : TpQParameterWidget(id, nonLinear, nullptr), m_delegate(delegate)
{
    slider()->setObjectName(QStringLiteral("parameterValueSlider"));
    setContentsMargins(11, 6, 0, 6);
}

TpQBrushParameterWidget::~TpQBrushParameterWidget() = default;

void TpQBrushParameterWidget::onValueChanged(float value)
{
    if (m_delegate)
        m_delegate->changeParamValue(parameterId(), value, isDraggingSlider());
}
