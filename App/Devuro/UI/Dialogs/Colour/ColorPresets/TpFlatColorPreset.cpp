/*
 * Replaces a flat preset's current colour and its reset colour together.
 */
#include "TpFlatColorPreset.h"

void TpFlatColorPreset::setValue(const PaintColor& value, const PaintColor& defaultValue)
{
    m_value = value;
    m_defaultValue = defaultValue;
}
