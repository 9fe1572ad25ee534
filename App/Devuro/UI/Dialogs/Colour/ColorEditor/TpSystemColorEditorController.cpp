/*
 * Keeps one lazily made controller for the system colour panel and turns a colour picked in the
 * panel into a recorded action. An installed controller takes precedence over the program's own in
 * theOne(). The first show or hide runs init(), and destroyDialog() clears that state so that a
 * later controller is prepared afresh. The panel hooks are empty defaults for a subclass to fill.
 */
#include "TpSystemColorEditorController.h"

#include "TpBrushActions.h"
#include "TpDevuroToolManager.h"
#include "TpModelessDialogManager.h"
#include "qoPersistentData.h"
#include "qoPlaybackManager.h"

namespace {

TpSystemColorEditorController* sInstalled = nullptr;
TpSystemColorEditorController* sTheOne = nullptr;
bool sInitialized = false;

} // namespace

TpSystemColorEditorController::~TpSystemColorEditorController() = default;

TpSystemColorEditorController* TpSystemColorEditorController::theOne()
{
    if (sInstalled)
        return sInstalled;
    // create() may return null; then no reset handler is registered and the next call tries again.
    if (!sTheOne) {
        sTheOne = create();
        if (sTheOne)
            qoPersistentData::registerResetHandler(sTheOne);
    }
    return sTheOne;
}

void TpSystemColorEditorController::install(TpSystemColorEditorController* editor)
{
    sInstalled = editor;
}

void TpSystemColorEditorController::OnToResetData(qoPersistentData::PrefResetType) {}

void TpSystemColorEditorController::OnToUpdateUI(qoPersistentData::PrefResetType) {}

void TpSystemColorEditorController::showDialog(TpDevuroWindowController* windowController)
{
    if (!sInitialized) {
        init(windowController);
        sInitialized = true;
    }
    show();
    TpModelessDialogManager::theOne().setColorEditorVisible(true);
}

void TpSystemColorEditorController::hideDialog()
{
    // A hide that comes before the first show also runs init(), with no window controller to give
    // it.
    if (!sInitialized) {
        init(nullptr);
        sInitialized = true;
    }
    hide();
    TpModelessDialogManager::theOne().setColorEditorVisible(false);
}

void TpSystemColorEditorController::destroyDialog()
{
    // An installed controller is only borrowed, so it must not delete itself here.
    if (this != sTheOne || !sInitialized)
        return;
    destroy();
    // No reset may reach the controller once it is gone.
    qoPersistentData::revokeResetHandler(sTheOne);
    // Cleared before the delete, so that theOne() cannot hand out the dead object. No member may
    // be touched after the delete.
    sTheOne = nullptr;
    sInitialized = false;
    delete this;
}

bool TpSystemColorEditorController::isVisible()
{
    return false;
}

void TpSystemColorEditorController::onColorEditorChangedColor(const PaintColor& colour)
{
    if (m_inColorChange)
        return;
    qoPlaybackManager::instance()->addAction(new TpChangeColorAction(colour, this), true);
    TpDevuroToolManager::instance()->activateDrawingTool();
}

void TpSystemColorEditorController::notifyColorChanged(const PaintColor&, void*) {}

void TpSystemColorEditorController::onEyeDropperChangedColor(const PaintColor&) {}

void TpSystemColorEditorController::pushEyeDropperButton() {}

void TpSystemColorEditorController::popEyeDropperButton() {}

bool TpSystemColorEditorController::init(TpDevuroWindowController*)
{
    return true;
}

void TpSystemColorEditorController::show() {}

void TpSystemColorEditorController::hide() {}

void TpSystemColorEditorController::destroy() {}
