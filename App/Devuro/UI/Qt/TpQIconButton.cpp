/*
 * Feeds each mouse press or release straight into the pressed look.
 */
#include "TpQIconButton.h"

TpQIconButton::TpQIconButton(QWidget* parent) : TpQRepButton(parent)
{
}

TpQIconButton::~TpQIconButton() = default;

void TpQIconButton::onMouseButton(bool press)
{
    setPressedLook(press);
}
