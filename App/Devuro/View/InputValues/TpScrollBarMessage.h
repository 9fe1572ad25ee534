#pragma once

#include "TpScrollBar.h"

// One step of a canvas scroll bar as the canvas view controller applies it.
class TpScrollBarMessage
{
public:
    TpScrollBarMessage(TpScrollBar::Orientation orientation, TpScrollBar::HitPart hitPart, float value);

    TpScrollBar::Orientation m_orientation;
    TpScrollBar::HitPart m_hitPart;
    float m_value; // the knob position, 0 to 1; read only for the knob parts
};
