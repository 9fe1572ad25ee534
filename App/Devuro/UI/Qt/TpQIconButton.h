#pragma once

#include "TpQRepButton.h"

// A rep-drawn button that looks pressed while a mouse button holds it down.
class TpQIconButton : public TpQRepButton
{
    Q_OBJECT
public:
    explicit TpQIconButton(QWidget* parent = nullptr);
    ~TpQIconButton() override;

protected:
    void onMouseButton(bool press) override;
};
