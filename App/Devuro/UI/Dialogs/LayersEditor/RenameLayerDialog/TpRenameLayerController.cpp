/*
 * Runs the rename dialog on the current layer of the layer pane's stack and copies the user's
 * choices out only after OK.
 */
#include "TpRenameLayerController.h"

#include "PaintManager.h"
#include "TpCocoaLayerNameEditorDialog.h"
#include "TpEngineUndoSuspension.h"
#include "TpLayerPaneController.h"
#include "ilZUZImage.h"

bool TpRenameLayerController::showDialog(bool& showTextName, bool& showThumbnail, qoString::IString& name,
                                         ilZUZImage* image, int x, int y)
{
    // Declared before the dialog and so destroyed after it: the suspension still holds while the
    // dialog's destructor writes the channel lock back.
    const TpEngineUndoSuspension noEngineUndo;
    const int stack = TpLayerPaneController::instance()->getLayerStack();
    const bool group =
        PaintCore.IsLayerGroup(PaintCore.GetLayerHandle(PaintCore.GetCurrentLayer(stack), stack, true), stack);
    TpCocoaLayerNameEditorDialog dialog(showTextName, showThumbnail, name, image, stack, group);
    if (!dialog.doModalAt(x, y))
        return false;
    showTextName = dialog.isTextNameVisible();
    showThumbnail = dialog.isThumbnailVisible();
    name = dialog.getTextName();
    return true;
}
