#pragma once

#include <QPushButton>

#include "TpQIconRep.h"
#include "qoReference.h"

// A flat button drawn from a rep's images that a press turns on and off:
// pressed image while on, hover image under the pointer, else the normal one.
class TpQToggleButton : public QPushButton
{
    Q_OBJECT
public:
    explicit TpQToggleButton(QWidget* parent = nullptr);
    ~TpQToggleButton() override;

    void setRep(qo::Reference<TpQIconRep> rep);
    void setPressed(bool pressed);
    bool isPressed() const { return m_pressed; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    qo::Reference<TpQIconRep> m_rep;
    bool m_hovered = false;
    bool m_pressed = false;
};
