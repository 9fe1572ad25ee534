#pragma once

#include "TpQRepButton.h"

// A rep-drawn button that each press turns on or off; it looks pressed while
// on.
class TpQToggleButton : public TpQRepButton
{
    Q_OBJECT
public:
    explicit TpQToggleButton(QWidget* parent = nullptr);
    ~TpQToggleButton() override;

    void setPressed(bool pressed);

protected:
    void onMouseButton(bool press) override;
};
