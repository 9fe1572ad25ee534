/*
 * Answers the canvas from the running application, the window controller, Qt and the file formats,
 * and keeps no state of its own. The objects are looked up afresh at each call; where the
 * application, controller or image file manager is missing, a query gives a fixed default and a
 * setter does nothing.
 */
#include "TpProgramCanvasNeighbours.h"

#include <QApplication>

#include "BrushWindowsPort.h"
#include "TpApplication.h"
#include "TpDevuroWindowController.h"
#include "TpPreferences.h"
#include "WindowControllerPort.h"
#include "qoFilename.h"
#include "qoImageFileManager.h"

namespace {

TpDevuroWindowController* mainWindowController()
{
    // Null both when there is no current controller and when the current one is of another kind.
    return dynamic_cast<TpDevuroWindowController*>(tpPort<WindowControllerPort>().current());
}

} // namespace

bool TpProgramCanvasNeighbours::isLeftHandedPreference()
{
    TpApplication* application = TpApplication::theOne();
    return application && application->preferences().leftHanded();
}

bool TpProgramCanvasNeighbours::canRotateCanvas()
{
    TpApplication* application = TpApplication::theOne();
    // Without an application the answer is true, so only a preference that can be read turns
    // rotation off.
    return !application || application->canRotateCanvas();
}

void TpProgramCanvasNeighbours::setFullScreen(bool fullScreen)
{
    if (TpDevuroWindowController* controller = mainWindowController())
        controller->setFullScreen(fullScreen);
}

void TpProgramCanvasNeighbours::setZoomLevel(float level)
{
    if (TpDevuroWindowController* controller = mainWindowController())
        controller->setZoomLevel(level);
}

bool TpProgramCanvasNeighbours::isModalWindowUp() { return QApplication::activeModalWidget() != nullptr; }

bool TpProgramCanvasNeighbours::isBrushFile(const qoString::IString& path) { return BrushWindowsPort::isBrushFile(path); }

bool TpProgramCanvasNeighbours::canReadImageFile(const qoString::IString& path)
{
    qoImageFileManager* files = qoImageFileManager::theOne();
    return files && files->canReadImageFileType(files->guessImageFileType(qoOS::Filename(path)));
}
