/*
 * Passes the shell's brush window calls on to the brush editor's controller, and a brush file
 * import to the brush manager. It keeps no state of its own.
 */
#include "TpBrushWindowsPortAdapter.h"

#include <cstdint>
#include <vector>

#include "TpBrushManager.h"
#include "TpQBrushEditorDialogController.h"

// Only the brush editor is told; a change meant for another window is dropped.
void TpBrushWindowsPortAdapter::notifyBrushChanged(Window window, int change)
{
    if (window == kBrushEditor)
        TpQBrushEditorDialogController::instance().notifyBrushChanged(change);
}

void TpBrushWindowsPortAdapter::quitCaptureWarning(int warning)
{
    TpQBrushEditorDialogController::quitCaptureWarning(warning);
}

void TpBrushWindowsPortAdapter::beforeCaptureWarning()
{
    TpQBrushEditorDialogController::beforeCaptureWarning();
}

void TpBrushWindowsPortAdapter::captureEmptyWarning()
{
    TpQBrushEditorDialogController::captureEmptyWarning();
}

void TpBrushWindowsPortAdapter::notifyCaptureChanged()
{
    TpQBrushEditorDialogController::instance().notifyCaptureChanged();
}

bool TpBrushWindowsPortAdapter::importBrushFile(const qoString::IString& path, unsigned long group,
                                                qoString::IString& error)
{
    std::vector<uint64_t> made;
    // The comparison is made before widening: where unsigned long has 32 bits, -1 would become the
    // ordinary 64-bit number 4294967295.
    const uint64_t after = group == static_cast<unsigned long>(-1) ? TpBrushManager::kNoGroup : uint64_t(group);
    const int result = TpBrushManager::theOne().importCustomGroup(path, after, made);
    // The text is set after a success too, so the return value is what tells the outcome.
    error = TpBrushManager::getImportErrorString(result);
    return result == 0;
}
