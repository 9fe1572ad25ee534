/*
 * Flips the pressed look on a press and ignores the release, so isPressed() itself holds the on
 * state between clicks.
 */
#include "TpQToggleButton.h"

TpQToggleButton::TpQToggleButton(QWidget* parent) : TpQRepButton(parent)
{
}

TpQToggleButton::~TpQToggleButton() = default;

void TpQToggleButton::setPressed(bool pressed)
{
    setPressedLook(pressed);
    update();
}

void TpQToggleButton::onMouseButton(bool press)
{
    if (press)
        setPressedLook(!isPressed());
}
