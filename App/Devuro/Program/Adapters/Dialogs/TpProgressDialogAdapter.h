#pragma once

#include "TpProgressDialogLink.h"

// The documents' way to the progress dialog: a document task's runner shows
// the real dialog over itself once its job is large enough.
class TpProgressDialogAdapter : public TpProgressDialogLink
{
public:
    bool showDialog(TpThreadedTaskRunner& runner) override;
};
