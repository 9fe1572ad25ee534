#pragma once

#include "TpZaveduOverlay.h"
#include "qoIString.h"

// The ring's current-tool indicator and its notification button: an icon
// centred on a plate that shows only while the pen hovers over or presses
// it.  The icon is held as given; the plate is set as the roll-over picture.
class TpToolIndicatorZaveduOverlay : public TpZaveduOverlay
{
public:
    TpToolIndicatorZaveduOverlay(int x, int y);

    // The icon (null allowed), or the picture of that resource name.
    void SetIcon(ilVQMemoryImg* icon);
    void SetIcon(const qoString::IString& name);

    // None while hidden or without a plate; else the plate's size.
    qo::Reference<ilVQMemoryImg> GetImage() override;

private:
    qo::Reference<ilVQMemoryImg> m_output;
};
