#pragma once

#include "TpDialogsLink.h"

// The layer commands' way to the dialogs, answered by the dialogs
// themselves: the rich text of text layers and the layer-name dialog.  Main
// thread only.
class TpDialogsLinkAdapter : public TpDialogsLink
{
public:
    qoString::IString GetRTFStringFromTextObject(LayerTextObj* text) override;
    qo::Reference<LayerTextObj> GetTextObjectFromRTFString(const qoString::IString& rtf) override;
    bool showLayerNameDialog(bool& showTextName, bool& showThumbnail, qoString::IString& name, ilZUZImage* image,
                             int x, int y) override;
};
