#pragma once

#include "TpMailManager.h"

// Mail through the desktop's xdg-email.  Without it on the PATH mail is not
// available and Send Mail goes, as where the system offers no mail service.
class TpMacMailManager : public TpMailManager
{
public:
    static bool isMailAvailable();

    bool canSendCurrentDevuro() override;
    // xdg-email --attach <path>; its exit status decides.  A failure shows
    // the failure alert; a missing file is only logged.
    bool sendFile(const qoString::IString& path) override;
};
