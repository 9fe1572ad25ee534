/*
 * Sends each call to the controller of the library, the palette or the editor, chosen by the
 * window value. For other values show, hide and isVisible fall back to the base port, while
 * notifyBrushChanged does nothing. The calls that show a window or run the asset dialog first look
 * for a QApplication, since Qt widgets cannot exist without one, and quietly return if there is
 * none.
 */
#include "TpBrushWindowsPortAdapter.h"

#include <cstdint>

#include <QApplication>

#include "TpBrushManager.h"
#include "TpBrushPalette.h"
#include "TpBrushPaletteWindowController.h"
#include "TpQBrushEditorDialogController.h"
#include "TpQBrushLibraryController.h"

namespace {

// The painting colour changed: the library's stamp follows at once.
constexpr int kColourChange = 16;

// The controller with its window made (on the first call), or null without
// the Qt application.
TpQBrushEditorDialogController* editorWithWindow()
{
    // The cast is null both with no application object and with a plain QCoreApplication, which
    // cannot carry widgets.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return nullptr;
    TpQBrushEditorDialogController& editor = TpQBrushEditorDialogController::instance();
    editor.window();
    return &editor;
}

} // namespace

bool TpBrushWindowsPortAdapter::isVisible(Window window)
{
    if (window == kBrushLibrary)
        return TpQBrushLibraryController::instance().isVisible();
    if (window == kBrushPalette) {
        // A palette that does not exist yet counts as hidden. One that is still waiting to be
        // shown already counts as visible.
        const TpBrushPalette* palette = TpBrushPaletteWindowController::instance().palette();
        return palette && palette->isShownOrWaiting();
    }
    if (window != kBrushEditor)
        return BrushWindowsPort::isVisible(window);
    return TpQBrushEditorDialogController::instance().isVisible();
}

void TpBrushWindowsPortAdapter::show(Window window)
{
    if (window == kBrushLibrary) {
        if (qobject_cast<QApplication*>(QCoreApplication::instance()))
            TpQBrushLibraryController::instance().show();
    } else if (window == kBrushPalette) {
        if (qobject_cast<QApplication*>(QCoreApplication::instance()))
            TpBrushPaletteWindowController::instance().show();
    } else if (window != kBrushEditor) {
        BrushWindowsPort::show(window);
    } else if (TpQBrushEditorDialogController* editor = editorWithWindow()) {
        editor->show();
    }
}

void TpBrushWindowsPortAdapter::hide(Window window)
{
    if (window == kBrushLibrary) {
        TpQBrushLibraryController::instance().hide();
    } else if (window == kBrushPalette) {
        // With no palette there is nothing to hide, so the controller is not asked.
        if (TpBrushPaletteWindowController::instance().palette())
            TpBrushPaletteWindowController::instance().hide();
    } else if (window != kBrushEditor) {
        BrushWindowsPort::hide(window);
    } else {
        TpQBrushEditorDialogController::instance().hide();
    }
}

void TpBrushWindowsPortAdapter::notifyBrushChanged(Window window, int change)
{
    // The colour test has to stand before the general library branch, which would otherwise take
    // 16 as an ordinary brush change. The editor and the palette receive 16 unaltered.
    if (window == kBrushEditor)
        TpQBrushEditorDialogController::instance().notifyBrushChanged(change);
    else if (window == kBrushLibrary && change == kColourChange)
        TpQBrushLibraryController::instance().notifyColorChanged();
    else if (window == kBrushLibrary)
        TpQBrushLibraryController::instance().notifyBrushChanged(change);
    else if (window == kBrushPalette)
        TpBrushPaletteWindowController::instance().notifyBrushChanged(change);
}

void TpBrushWindowsPortAdapter::showGodUI()
{
    if (TpQBrushEditorDialogController* editor = editorWithWindow())
        editor->showGodUI();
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
    // The -1 is compared at the width of unsigned long, before widening. Where that type has 32
    // bits, a -1 widened first would become 4294967295 and pass for an ordinary group number.
    const uint64_t after = group == static_cast<unsigned long>(-1) ? TpBrushManager::kNoGroup : uint64_t(group);
    return TpQBrushLibraryController::instance().importBrushFile(path, after, error);
}
