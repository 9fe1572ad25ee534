#pragma once

#include "ilVQMemoryImg.h"
#include "qoIString.h"
#include "qoReference.h"

// A picture chosen by the user made into a brush icon: fitted into 68
// pixels, centred on an 80 by 80 transparent image and cut to the icon mask.
class TpQBrushIconAssist
{
public:
    static constexpr int kIconSide = 80;
    static constexpr int kPictureSide = 68;
    static constexpr const wchar_t* kMaskName = L"bk_brush_icon_mask@2x.png";

    // Null after the open-failure message.
    static qo::Reference<ilVQMemoryImg> loadIconImage(const qoString::IString& path);
    static qo::Reference<ilVQMemoryImg> loadImageWithErrorMessage(const qoString::IString& path);
    // A square image with a side within minSide to maxSide stays; otherwise
    // one whose larger side exceeds maxSide is scaled down to it, one with
    // both sides under minSide up to it.  False when scaling failed.
    static bool uniformImageSize(int minSide, int maxSide, qo::Reference<ilVQMemoryImg>& image);
    // The image centred on the icon and cut to the mask (none: uncut).
    static qo::Reference<ilVQMemoryImg> makeIcon(ilVQMemoryImg* image);
};
