#pragma once

#include "TpZaveduOverlay.h"
#include "qoIString.h"
#include "qoVector.h"

// A button of the tool ring (its marking-menu buttons, undo and redo) with
// one picture for each of its four visible states.  The normal, rolled-over
// and pressed pictures get an alpha floor, so that every pixel of the button
// takes the pen; the disabled one keeps its transparent pixels.
class TpMMZaveduOverlay : public TpZaveduOverlay
{
public:
    // By resource name in state order; an empty or unreadable name leaves
    // that state without a picture.
    TpMMZaveduOverlay(int x, int y, const qoString::IString& normal, const qoString::IString& disabled,
                      const qoString::IString& rolledOver, const qoString::IString& pressed);
    // Counted references to the given pictures; any may be null.
    TpMMZaveduOverlay(int x, int y, ilVQMemoryImg* normal, ilVQMemoryImg* disabled, ilVQMemoryImg* rolledOver,
                      ilVQMemoryImg* pressed);

    // States 0 to 3 their picture; hidden none.
    qo::Reference<ilVQMemoryImg> GetImage() override;
    // The name of the state's picture; empty without one.
    virtual qoString::IString GetImageFilenameForState(OOState state) const;

private:
    void raiseAlphaFloor();

    qo::Reference<ilVQMemoryImg> m_stateImages[4];
    qo::vector<qoString::IString> m_imageNames;
};
