#pragma once

#include "TpSendMailOptionsController.h"

// The send-by-mail options over a Qt dialog made for each showing.
class TpMacSendMailOptionsController : public TpSendMailOptionsController
{
public:
    explicit TpMacSendMailOptionsController(TpDevuroWindowController* window)
        : TpSendMailOptionsController(window)
    {
    }

    // On send, the format becomes the chosen one's extension.
    bool showModalDialog() override;
};
