#pragma once

#include "TpPanLayoutItem.h"
#include "qoIString.h"

class TpPanImageItemRep;

// An item that shows four state images through a TpPanImageItemRep named
// after it, made on first use.
class TpPanImageItem : public TpPanLayoutItem
{
public:
    explicit TpPanImageItem(const qoString::CString& name);
    ~TpPanImageItem() override;

    // The rep reset, with the four names.
    void setImages(const qoString::IString& normal, const qoString::IString& over, const qoString::IString& pressed,
                   const qoString::IString& disabled);

    TpPanImageItemRep* imageRep();
};
