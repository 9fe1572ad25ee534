#pragma once

#include "qoReference.h"
#include "qoUIWindowLayoutItem.h"

class ilVQMemoryImg;
class TpColorChipItemRep;

// One chip of a colour library: its number (0 the current chip, 1 to 9 the
// presets) and its rep, which draws the colour in the chip's look.
class TpColorChipItem : public qoUI::WindowLayoutItem
{
public:
    TpColorChipItem(const qoString::CString& name, int chip);
    ~TpColorChipItem() override;

    int chip() const { return m_chip; }
    TpColorChipItemRep* rep() const { return m_rep.get(); }
    void setImages(const qoString::IString& background, const qoString::IString& highlight,
                   const qoString::IString& mask, const qoString::IString& shadow);
    void setChipImage(const qo::Reference<ilVQMemoryImg>& image);
    // Pressed while on, normal while off; whether the state changed.
    bool setHightLight(bool on);
    bool isHighlighted() const;

private:
    int m_chip;
    qo::Reference<TpColorChipItemRep> m_rep;
};
