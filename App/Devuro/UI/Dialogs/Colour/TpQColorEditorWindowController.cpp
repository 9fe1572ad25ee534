#include "TpQColorEditorWindowController.h"

namespace {

TpQColorEditorWindowController* sInstalled = nullptr;

} // namespace

TpQColorEditorWindowController::~TpQColorEditorWindowController() = default;

TpQColorEditorWindowController* TpQColorEditorWindowController::instance()
{
    static TpQColorEditorWindowController standIn;
    return sInstalled ? sInstalled : &standIn;
}

void TpQColorEditorWindowController::install(TpQColorEditorWindowController* editor)
{
    // Not owned, so an installed editor must be taken out before it is destroyed.
    sInstalled = editor;
}

void TpQColorEditorWindowController::pushEyeDropperButton() {}

void TpQColorEditorWindowController::popEyeDropperButton() {}

void TpQColorEditorWindowController::onEyeDropperChangedColor(const PaintColor&) {}

void TpQColorEditorWindowController::restorePreColor() {}
