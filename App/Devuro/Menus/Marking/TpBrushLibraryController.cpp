/*
 * Keeps the one installed controller in a static pointer that it does not own.
 */
#include "TpBrushLibraryController.h"

TpBrushLibraryController* TpBrushLibraryController::sm_instance = nullptr;

TpBrushLibraryController::~TpBrushLibraryController()
{
    // Destroying a controller that has since been replaced must not uninstall its successor.
    if (sm_instance == this)
        sm_instance = nullptr;
}

TpBrushLibraryController* TpBrushLibraryController::instance()
{
    return sm_instance;
}

void TpBrushLibraryController::install(TpBrushLibraryController* controller)
{
    sm_instance = controller;
}
