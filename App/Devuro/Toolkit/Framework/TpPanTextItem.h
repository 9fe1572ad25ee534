#pragma once

#include "TpPanLayoutItem.h"
#include "TpPanTextItemRep.h"
#include "qoIString.h"
#include "qoUIColor.h"

// An item that shows a text through a TpPanTextItemRep named after it and
// bound to it, made on first use.  Each setter resets the rep, so that the
// next update draws the text afresh; a change of the item's size alone
// does not.
class TpPanTextItem : public TpPanLayoutItem
{
public:
    using TextAlignment = TpPanTextItemRep::TextAlignment;

    explicit TpPanTextItem(const qoString::CString& name);
    ~TpPanTextItem() override;

    // In the default font, the colour kept.
    void setText(const qoString::IString& text, float size, TextAlignment alignment);
    // A null colour keeps the current one.
    void setText(const qoString::IString& text, float size, const qoString::IString& font, qoUI::Color* colour,
                 TextAlignment alignment);
    void setTextWithTraits(const qoString::IString& text, float size, const qoString::IString& font,
                           qoUI::Color* colour, TextAlignment alignment, bool bold, bool italic, bool strikethrough,
                           bool underline, float traitValue);

    TpPanTextItemRep* textRep();
};
