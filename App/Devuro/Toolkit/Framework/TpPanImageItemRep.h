#pragma once

#include "qoCString.h"
#include "qoIString.h"
#include "qoReference.h"
#include "qoUIGenericLayoutItemRep.h"

// The rep of an image item: four named images, loaded when first shown in
// the resource manager's density, without fallbacks of its own; a state
// without an image shows the normal one.
class TpPanImageItemRep : public qoUI::GenericLayoutItemRep
{
public:
    explicit TpPanImageItemRep(const qoString::CString& name);
    ~TpPanImageItemRep() override;

    static TpPanImageItemRep* asMe(qoUI::WindowLayoutItemRep* rep);

    qoUI::Image* stateImage() override;
    // Keeps the names only; callers reset the rep first.
    void setImages(const qoString::IString& normal, const qoString::IString& over, const qoString::IString& pressed,
                   const qoString::IString& disabled);
    using GenericLayoutItemRep::setImages;
    virtual qo::Reference<qoUI::Image> stateImage(EState state);

    const qoString::IString& imageName(EState state) const;

private:
    qoString::IString m_names[4];
};
