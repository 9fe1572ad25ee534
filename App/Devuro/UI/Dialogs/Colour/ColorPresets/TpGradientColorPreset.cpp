/*
 * Replaces a gradient preset's current stops and its reset stops together.
 */
#include "TpGradientColorPreset.h"

void TpGradientColorPreset::setValue(const Stops& stops, const Stops& defaultStops)
{
    m_value = stops;
    m_defaultValue = defaultStops;
}
