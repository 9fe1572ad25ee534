/*
 * Runs the question for a new brush through a platform controller that lives for one call only.
 */
#include "TpNewCustomBrushController.h"

#include <memory>

#include "TpMacNewCustomBrushController.h"

TpNewCustomBrushController::~TpNewCustomBrushController() = default;

TpNewCustomBrushController* TpNewCustomBrushController::create()
{
    return new TpMacNewCustomBrushController;
}

bool TpNewCustomBrushController::showDialog(TpDevuroWindowController* window, bool& copy, int& mediaType,
                                            qoString::IString& file, bool copyDisabled)
{
    // The unique_ptr owns what create() returns and deletes it on every way out, after doModal()
    // has finished.
    const std::unique_ptr<TpNewCustomBrushController> controller(create());
    return controller && controller->doModal(window, copy, mediaType, file, copyDisabled);
}
