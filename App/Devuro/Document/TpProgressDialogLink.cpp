/*
 * Hands out the installed dialog or, with none, one shared fallback that answers false, so callers
 * of theOne need no null check.
 */
#include "TpProgressDialogLink.h"

namespace {

TpProgressDialogLink* sm_installed = nullptr;

} // namespace

TpProgressDialogLink::~TpProgressDialogLink() = default;

bool TpProgressDialogLink::showDialog(TpThreadedTaskRunner&) { return false; }

TpProgressDialogLink& TpProgressDialogLink::theOne()
{
    static TpProgressDialogLink sNone;
    return sm_installed ? *sm_installed : sNone;
}

void TpProgressDialogLink::install(TpProgressDialogLink* dialog)
{
    sm_installed = dialog;
}
