#include "TpBrushesAdapters.h"

#include <memory>

#include "TpBrushManager.h"
#include "TpBrushManagerPortAdapter.h"
#include "TpApplication.h"
#include "TpBrushEditorParams.h"
#include "TpBrushPaletteWindowController.h"
#include "TpBrushPresets.h"
#include "TpBrushWindowsPortAdapter.h"
#include "TpMM.h"
#include "TpMMControls.h"
#include "TpQBrushEditorDialogController.h"
#include "TpQBrushLibraryController.h"
#include "TpQBrushPreview.h"
#include "TpQBrushPropertiesWindow.h"
#include "TpServiceRegistry.h"

namespace {

// The stock commands of the built-in brushes are known once the menus'
// table holds its own rows.
bool stockCommand(unsigned brushId, unsigned& cmdId)
{
    TpMMControls::sInit();
    return TpMMControls::getBrushMMCmdId(brushId, cmdId);
}

// A brush the editor changed gets its name and icon in the marking menus.
void tellMarkingMenus(const BrushPreset& preset)
{
    TpApplication* application = TpApplication::theOne();
    if (auto* menus = dynamic_cast<TpMM*>(application ? application->markingMenus() : nullptr)) {
        TpBrushManager::CustomBrushMMData data;
        TpBrushManager::theOne().setMMData(preset, data);
        menus->notifyCustomBrushChanged(data);
    }
}

// A brush reset takes the custom brushes out of the marking menus.
void dropCustomBrushesFromMarkingMenus()
{
    TpApplication* application = TpApplication::theOne();
    if (auto* menus = dynamic_cast<TpMM*>(application ? application->markingMenus() : nullptr))
        menus->notifyAllCustomBrushesDeleted();
}

} // namespace

void registerBrushesAdapters(TpServiceRegistry& registry)
{
    TpBrushManager::setStockCommandLookup(&stockCommand);
    TpBrushManager::setMarkingMenuCommands(&TpMMControls::sAddDIY, &TpMMControls::sDelDIY);
    TpBrushManager::setLegacyMigration(&TpBrushPresets::migrateLegacyFile);
    registry.install<BrushManagerPort>(std::make_unique<TpBrushManagerPortAdapter>());
    registry.install<BrushWindowsPort>(std::make_unique<TpBrushWindowsPortAdapter>());
    // The brush resize tool changes the current brush through the editor.
    TpQBrushEditorDialogController::setMarkingMenuNotice(&tellMarkingMenus);
    TpBrushEditorParams::install(&TpQBrushEditorDialogController::instance());
    TpQBrushPropertiesWindow::registerCreator(TpQBrushEditorDialogController::instance());
    // The library's controller answers its marking menu and which dragged
    // brush may be deleted from now on; its preview strip shows the editor's
    // stamp of the current brush.
    TpQBrushLibraryController::instance();
    TpQBrushPreview::setStampRenderer([](int width, int height) {
        return TpQBrushEditorDialogController::instance().generateStampPreview(width, height);
    });
    // The palette is the program's door for choosing and moving brushes.
    TpBrushPaletteWindowController::setMarkingMenusReset(&dropCustomBrushesFromMarkingMenus);
    TpBrushPaletteWindowController::instance();
}
