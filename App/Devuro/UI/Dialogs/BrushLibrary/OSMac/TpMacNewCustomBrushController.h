#pragma once

#include "TpNewCustomBrushController.h"

// Runs the new-custom-brush dialog as an application-modal Qt dialog.
class TpMacNewCustomBrushController : public TpNewCustomBrushController
{
public:
    // mediaType is a media type in and out; one the dialog does not offer
    // selects its first.
    bool doModal(TpDevuroWindowController* window, bool& copy, int& mediaType, qoString::IString& file,
                 bool copyDisabled) override;
};
