#pragma once

#include "TpDialogsLink.h"

// The layer commands' way to the dialogs, answered by the dialogs
// themselves: the text-layer editor, the rich text of text layers and the
// layer-name dialog.  Main thread only.
class TpDialogsLinkAdapter : public TpDialogsLink
{
public:
    void setText(LayerTextObj* text) override;
    void getDialogPosition(float& x, float& y) override;
    bool showTextLayerDialog(qo::Reference<LayerTextObj>& text) override;
    qoString::IString GetRTFStringFromTextObject(LayerTextObj* text) override;
    qo::Reference<LayerTextObj> GetTextObjectFromRTFString(const qoString::IString& rtf) override;
    bool showLayerNameDialog(bool& showTextName, bool& showThumbnail, qoString::IString& name, ilZUZImage* image,
                             int x, int y) override;
};
