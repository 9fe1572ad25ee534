#pragma once

#include "ilVQMemoryImg.h"
#include "qoCString.h"
#include "qoIString.h"
#include "qoReference.h"
#include "qoUIGenericLayoutItemRep.h"

// A rep whose four state images are named resources, loaded when first shown
// in the resource manager's density at that time, which the pane's update
// pass sets to the pane's.  A state without a name shows the normal image;
// a disabled state without one shows the normal image at half opacity.
// Images that are missing draw nothing.
class TpPaneGenericItemRep : public qoUI::GenericLayoutItemRep
{
public:
    explicit TpPaneGenericItemRep(const qoString::CString& name);
    TpPaneGenericItemRep(const qoString::CString& name, const qoString::IString& normal,
                         const qoString::IString& over, const qoString::IString& pressed,
                         const qoString::IString& disabled);
    ~TpPaneGenericItemRep() override;

    // The rep as one of these, or null.
    static TpPaneGenericItemRep* asMe(qoUI::WindowLayoutItemRep* rep);

    // Resets the rep, then keeps the names.
    void setImages(const qoString::IString& normal, const qoString::IString& over, const qoString::IString& pressed,
                   const qoString::IString& disabled);
    using GenericLayoutItemRep::setImages;
    // The current state's image, made first; the normal one for a state
    // without an image.
    qoUI::Image* stateImage() override;
    // One state's image, made and kept on first demand; null when it has
    // none.
    virtual qo::Reference<qoUI::Image> stateImage(EState state);

    // The memory image of a state's image (for drawing the rep elsewhere).
    qo::Reference<ilVQMemoryImg> memImage(EState state);
    // Brings a dirty rep up to date without an item, for drawing it outside
    // a pane.
    void resetDirty();

    const qoString::IString& imageName(EState state) const;

private:
    qoString::IString m_names[4];
};
