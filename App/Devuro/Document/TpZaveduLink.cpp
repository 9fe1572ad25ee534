#include "TpZaveduLink.h"

namespace {

TpZaveduLink* sm_installed = nullptr;

} // namespace

TpZaveduLink::~TpZaveduLink() = default;

void TpZaveduLink::updateUndoConnection() {}

TpZaveduLink& TpZaveduLink::theOne()
{
    static TpZaveduLink sNone;
    return sm_installed ? *sm_installed : sNone;
}

void TpZaveduLink::install(TpZaveduLink* ring)
{
    sm_installed = ring;
}
