/*
 * Hands out the installed system panel, or a static one whose button methods do nothing when none
 * is installed.
 */
#include "TpSystemColorEditorController.h"

namespace {

TpSystemColorEditorController* sInstalled = nullptr;

} // namespace

TpSystemColorEditorController::~TpSystemColorEditorController() = default;

TpSystemColorEditorController* TpSystemColorEditorController::theOne()
{
    static TpSystemColorEditorController program;
    return sInstalled ? sInstalled : &program;
}

void TpSystemColorEditorController::install(TpSystemColorEditorController* editor)
{
    // Not owned: install null before the panel given here is destroyed.
    sInstalled = editor;
}

void TpSystemColorEditorController::pushEyeDropperButton() {}

void TpSystemColorEditorController::popEyeDropperButton() {}
