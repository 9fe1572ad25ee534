#include "TpColorPalettePaneController.h"

namespace {

TpColorPalettePaneController* sInstalled = nullptr;

} // namespace

TpColorPalettePaneController::~TpColorPalettePaneController() = default;

TpColorPalettePaneController* TpColorPalettePaneController::instance()
{
    static TpColorPalettePaneController standIn;
    return sInstalled ? sInstalled : &standIn;
}

void TpColorPalettePaneController::install(TpColorPalettePaneController* palette)
{
    // Not owned: an owner must install null before its palette is destroyed.
    sInstalled = palette;
}

bool TpColorPalettePaneController::isVisible() const
{
    return false;
}

void TpColorPalettePaneController::onShow() {}

void TpColorPalettePaneController::onClose() {}

void TpColorPalettePaneController::setColor(const PaintColor&, bool) {}

void TpColorPalettePaneController::setPanePosition(double, double) {}
