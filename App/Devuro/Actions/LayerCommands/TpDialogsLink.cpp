#include "TpDialogsLink.h"

namespace {

TpDialogsLink* sm_installed = nullptr;

} // namespace

TpDialogsLink::~TpDialogsLink() = default;

void TpDialogsLink::setText(LayerTextObj*) {}

TpDialogsLink& TpDialogsLink::theOne()
{
    static TpDialogsLink sNone;
    return sm_installed ? *sm_installed : sNone;
}

void TpDialogsLink::install(TpDialogsLink* dialogs)
{
    sm_installed = dialogs;
}
