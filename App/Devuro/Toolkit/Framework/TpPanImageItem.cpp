/*
 * Passes four image names to the item's rep, replacing a missing rep or one of another type first.
 */
#include "TpPanImageItem.h"

#include "TpPanImageItemRep.h"

TpPanImageItem::TpPanImageItem(const qoString::CString& name) : TpPanLayoutItem(name)
{
}

TpPanImageItem::~TpPanImageItem() = default;

TpPanImageItemRep* TpPanImageItem::imageRep()
{
    TpPanImageItemRep* rep = TpPanImageItemRep::asMe(itemRep());
    if (!rep) {
        rep = new TpPanImageItemRep(createRepName(name()));
        setItemRep(rep);
    }
    return rep;
}

void TpPanImageItem::setImages(const qoString::IString& normal, const qoString::IString& over,
                               const qoString::IString& pressed, const qoString::IString& disabled)
{
    TpPanImageItemRep* rep = imageRep();
    // Images cached under the old names would otherwise still be shown, since the rep's setImages
    // changes only names.
    rep->reset();
    rep->setImages(normal, over, pressed, disabled);
}
