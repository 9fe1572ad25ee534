#pragma once

#include "qoHotSpotOverlay.h"

// The hot spot drawn as its circle in one-pixel lines, on a transparent
// square just large enough to hold it.
class qoMacHotSpotOverlay : public qoHotSpotOverlay
{
public:
    using qoHotSpotOverlay::qoHotSpotOverlay;

    qo::Reference<ilVQMemoryImg> GetImage() override;

private:
    qo::Reference<ilVQMemoryImg> m_picture;
};
