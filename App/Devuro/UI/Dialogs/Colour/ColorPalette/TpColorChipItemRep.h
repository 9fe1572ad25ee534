#pragma once

#include "qoIString.h"
#include "qoReference.h"
#include "qoUIGenericLayoutItemRep.h"

class ilVQMemoryImg;

// The picture of a colour chip in each state: the chip's colour over its
// background, with the shadow on top (the highlight instead while pressed),
// cut out by the chip's mask.  The four pictures are made when first asked
// for and kept until the chip's colour or the resolution changes.
class TpColorChipItemRep : public qoUI::GenericLayoutItemRep
{
public:
    explicit TpColorChipItemRep(const qoString::CString& name);
    ~TpColorChipItemRep() override;

    // The resources of the chip's look; an empty name draws nothing there.
    void setImageNames(const qoString::IString& background, const qoString::IString& highlight,
                       const qoString::IString& mask, const qoString::IString& shadow);
    // The pictures again at the canvas view's resolution.
    void reset() override;
    // A new colour: the state pictures are made afresh.
    void refreshStateImages(const qo::Reference<ilVQMemoryImg>& chip);
    qoUI::Image* stateImage() override;

private:
    void loadImages();

    qoString::IString m_backgroundName, m_highlightName, m_maskName, m_shadowName;
    qo::Reference<ilVQMemoryImg> m_mask, m_background, m_shadow, m_highlight;
    qo::Reference<ilVQMemoryImg> m_chip;
};
