/*
 * Stores one scroll step as given; the value is not held to 0 to 1.
 */
#include "TpScrollBarMessage.h"

TpScrollBarMessage::TpScrollBarMessage(TpScrollBar::Orientation orientation, TpScrollBar::HitPart hitPart,
                                       float value)
    : m_orientation(orientation), m_hitPart(hitPart), m_value(value)
{
}
