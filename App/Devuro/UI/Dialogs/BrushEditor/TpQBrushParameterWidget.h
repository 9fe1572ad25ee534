#pragma once

#include "TpQParameterWidget.h"

class TpBrushParameterDelegate;

// One slider row of a brush parameter: every change the user makes goes to
// the delegate, which sets the shown value back once it has taken (and
// clamped) it.  The id is a brush parameter id, a medium's slot or whatever
// the delegate reads it as.
class TpQBrushParameterWidget : public TpQParameterWidget
{
    Q_OBJECT
public:
    // The delegate is borrowed and outlives the row.
    TpQBrushParameterWidget(int id, TpBrushParameterDelegate* delegate, bool nonLinear);
    ~TpQBrushParameterWidget() override;

protected:
    void onValueChanged(float value) override;

private:
    TpBrushParameterDelegate* m_delegate;
};
