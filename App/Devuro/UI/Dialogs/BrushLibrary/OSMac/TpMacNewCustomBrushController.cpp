/*
 * Carries the caller's values into a new dialog and, once it is accepted, carries the result back
 * out. A cancelled dialog leaves copy, mediaType and file untouched.
 */
#include "TpMacNewCustomBrushController.h"

#include "TpCocoaNewCustomBrushDialog.h"

bool TpMacNewCustomBrushController::doModal(TpDevuroWindowController*, bool& copy, int& mediaType,
                                            qoString::IString& file, bool copyDisabled)
{
    TpCocoaNewCustomBrushDialog dialog;
    dialog.setCurrentBrush(copy);
    dialog.setMediaType(TpCocoaNewCustomBrushDialog::tagOfMediaType(mediaType));
    dialog.setCurrentBrushDisabled(copyDisabled);
    if (!dialog.doModal())
        return false;
    const qoString::IString chosen = dialog.getCustomBrushesFile();
    copy = dialog.getCurrentBrush();
    // For a copy or an import, mediaType keeps the caller's value.
    if (!copy && chosen.isEmpty())
        mediaType = dialog.getMediaType();
    if (!chosen.isEmpty())
        file = chosen;
    return true;
}
