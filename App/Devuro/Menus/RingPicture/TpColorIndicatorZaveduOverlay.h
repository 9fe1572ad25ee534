#pragma once

#include "TpZaveduOverlay.h"
#include "qoIString.h"

// The ring's colour disc: the current colour cut out by a mask with the frame
// behind it, or for fully transparent black (colour word 0) a picture of its
// own.  Recomposed at every request.
class TpColorIndicatorZaveduOverlay : public TpZaveduOverlay
{
public:
    // The five pictures by resource name; one that does not load stays empty.
    TpColorIndicatorZaveduOverlay(int x, int y, const qoString::IString& normal, const qoString::IString& rollOver,
                                  const qoString::IString& mask, const qoString::IString& transparency,
                                  const qoString::IString& transparencyRollOver);

    // Private copies; null changes nothing.
    void SetTransparencyNormalImage(ilVQMemoryImg* picture);
    void SetTransparencyRollOverImage(ilVQMemoryImg* picture);

    qo::Reference<ilVQMemoryImg> GetImage() override;

private:
    qo::Reference<ilVQMemoryImg> m_transparencyNormal;
    qo::Reference<ilVQMemoryImg> m_transparencyRollOver;
};
