/*
 * Turns the unsigned position into the base class's signed centre and hides the platform's class
 * behind the common type.
 */
#include "qoHotSpotOverlay.h"

#include "qoMacHotSpotOverlay.h"

qoHotSpotOverlay::qoHotSpotOverlay(unsigned int x, unsigned int y, unsigned int radius)
    : TpZaveduOverlay(int(x), int(y)), m_radius(radius)
{
}

std::unique_ptr<qoHotSpotOverlay> qoHotSpotOverlay::sCreate(unsigned int x, unsigned int y, unsigned int radius)
{
    return std::make_unique<qoMacHotSpotOverlay>(x, y, radius);
}
