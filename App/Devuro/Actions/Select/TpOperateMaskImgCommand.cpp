/*
 * Makes doing and undoing alike flag the mask image for a new sync from the paint core, so the
 * command stores no mask state.
 */
#include "TpOperateMaskImgCommand.h"

#include "MaskImageManager.h"
// The manager's header uses the image type without declaring it whole.
#include "ilSmartImage.h"

TpOperateMaskImgCommand::TpOperateMaskImgCommand(qoUndo::Group* group) : qoUndo::Command(group, "OperateMaskImg") {}

void TpOperateMaskImgCommand::performCommand(qoUndo::Group* group)
{
    // The pointer is not kept here; the constructor passes the group on to the base command.
    new TpOperateMaskImgCommand(group);
}

bool TpOperateMaskImgCommand::commandDoIt()
{
    MaskImageManager::instance()->setNeedSyncMaskImageFromPaintCore(true);
    return true;
}

bool TpOperateMaskImgCommand::commandUndoIt()
{
    MaskImageManager::instance()->setNeedSyncMaskImageFromPaintCore(true);
    return true;
}
