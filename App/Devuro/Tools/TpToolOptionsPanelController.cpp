#include "TpToolOptionsPanelController.h"

namespace {

TpToolOptionsPanelController*& installed()
{
    static TpToolOptionsPanelController* sBar = nullptr;
    return sBar;
}

} // namespace

IToolOptionsPanelDelegate::~IToolOptionsPanelDelegate() = default;

TpToolOptionsPanelController::~TpToolOptionsPanelController() = default;

TpToolOptionsPanelController* TpToolOptionsPanelController::instance()
{
    static TpToolOptionsPanelController sNone;
    return installed() ? installed() : &sNone;
}

void TpToolOptionsPanelController::install(TpToolOptionsPanelController* bar)
{
    installed() = bar;
}
