#pragma once

#include "TpClipboard.h"

// The clipboard as PNG data ("image/png"); reading takes the first image kind
// on offer that decodes.
class TpMacClipboard : public TpClipboard
{
public:
    bool copyImgToClipboard(ilSmartImage& image, const ilSize& size) override;
    qo::Reference<ilVQMemoryImg> getImage() override;
    bool hasImage() override;
};
