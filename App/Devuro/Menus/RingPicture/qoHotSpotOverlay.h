#pragma once

#include <memory>

#include "TpZaveduOverlay.h"

// A tool-ring overlay that stands for one hot spot, so that the spots can be
// looked at on the ring while their display is switched on.
class qoHotSpotOverlay : public TpZaveduOverlay
{
public:
    qoHotSpotOverlay(unsigned int x, unsigned int y, unsigned int radius);

    // The platform's overlay; the caller owns it.
    static std::unique_ptr<qoHotSpotOverlay> sCreate(unsigned int x, unsigned int y, unsigned int radius);

    unsigned int radius() const { return m_radius; }

protected:
    unsigned int m_radius;
};
