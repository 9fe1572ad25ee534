#pragma once

#include "ilVQMemoryImg.h"
#include "qoCString.h"
#include "qoIString.h"
#include "qoReference.h"
#include "qoUIGenericLayoutItemRep.h"

// A button's rep: one icon, shown alone when normal, over a background of its
// own when over or pressed, and at 30 % opacity when disabled.  The images
// are named resources, made on first demand in the resource manager's
// density.  A state whose icon or background is missing shows the normal
// icon.
class TpPaneItemBlendingRep : public qoUI::GenericLayoutItemRep
{
public:
    explicit TpPaneItemBlendingRep(const qoString::CString& name);
    TpPaneItemBlendingRep(const qoString::CString& name, const qoString::IString& icon,
                          const qoString::IString& overBackground, const qoString::IString& pressedBackground);
    ~TpPaneItemBlendingRep() override;

    // Keeps the names, then resets the rep.
    void setImages(const qoString::IString& icon, const qoString::IString& overBackground,
                   const qoString::IString& pressedBackground);
    using GenericLayoutItemRep::setImages;
    // Also forgets the icon.
    void reset() override;
    qoUI::Image* stateImage() override;
    // The image named for the state (the icon for normal, the background for
    // over and pressed); null for an empty name, such as the disabled one's.
    virtual qo::Reference<ilVQMemoryImg> loadImage(EState state);

    qo::Reference<qoUI::Image> stateImage(EState state);

private:
    qoString::IString m_names[4]; // icon, over background, pressed background, not used
    qo::Reference<ilVQMemoryImg> m_icon;
};
