#pragma once

#include "TpServiceRegistry.h"

// The shell's calls into the preferences dialog.
class PreferencesDialogPort : public TpPort
{
public:
    // TpPreferencesController::showDialog(windowController): the modal
    // preferences dialog.
    virtual void showDialog();
};
