#pragma once

#include "TpDialogsLink.h"

// The layer commands' way to the dialogs, answered by the dialogs
// themselves: the layer-name dialog.  Main thread only.
class TpDialogsLinkAdapter : public TpDialogsLink
{
public:
    bool showLayerNameDialog(bool& showTextName, bool& showThumbnail, qoString::IString& name, ilZUZImage* image,
                             int x, int y) override;
};
