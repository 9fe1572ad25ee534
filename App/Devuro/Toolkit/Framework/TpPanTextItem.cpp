/*
 * Each text setter fetches the rep, resets it and then stores the new text and style in it.
 * Nothing is drawn here; the rep draws when it is asked for a state's image.
 */
#include "TpPanTextItem.h"

TpPanTextItem::TpPanTextItem(const qoString::CString& name) : TpPanLayoutItem(name)
{
}

TpPanTextItem::~TpPanTextItem() = default;

TpPanTextItemRep* TpPanTextItem::textRep()
{
    TpPanTextItemRep* rep = TpPanTextItemRep::asMe(itemRep());
    // Also true when the item carries a rep of another type, which is then replaced.
    if (!rep) {
        // The rep is given the item because it reads the item's size when it draws.
        rep = new TpPanTextItemRep(createRepName(name()), this);
        setItemRep(rep);
    }
    return rep;
}

void TpPanTextItem::setText(const qoString::IString& text, float size, TextAlignment alignment)
{
    TpPanTextItemRep* rep = textRep();
    rep->reset();
    rep->setText(text, size, alignment);
}

void TpPanTextItem::setText(const qoString::IString& text, float size, const qoString::IString& font,
                            qoUI::Color* colour, TextAlignment alignment)
{
    TpPanTextItemRep* rep = textRep();
    rep->reset();
    rep->setText(text, size, font, colour, alignment);
}

void TpPanTextItem::setTextWithTraits(const qoString::IString& text, float size, const qoString::IString& font,
                                      qoUI::Color* colour, TextAlignment alignment, bool bold, bool italic,
                                      bool strikethrough, bool underline, float traitValue)
{
    TpPanTextItemRep* rep = textRep();
    rep->reset();
    rep->setTextWithTraits(text, size, font, colour, alignment, bold, italic, strikethrough, underline, traitValue);
}
