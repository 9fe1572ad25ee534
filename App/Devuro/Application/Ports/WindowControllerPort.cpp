/*
 * Supplies the base answers of the window controller and its port: a file command reports false
 * and create() yields null. TpApplication::startup() takes that null as a failed start, so an
 * adapter has to be installed before startup() runs.
 */
#include "WindowControllerPort.h"

TpShellWindowController::~TpShellWindowController() = default;

bool TpShellWindowController::doFileNew(TpFileNewAction*) { return false; }
bool TpShellWindowController::doFileOpen(TpOpenFileAction*) { return false; }
bool TpShellWindowController::doFileSave(TpSaveFileAction*) { return false; }
bool TpShellWindowController::doFileSaveAs(TpSaveFileAsAction*) { return false; }
bool TpShellWindowController::doFileExport(TpFileExportAction*) { return false; }
bool TpShellWindowController::doFileNext(TpFileNextAction*) { return false; }
bool TpShellWindowController::doFilePrevious(TpFilePrevAction*) { return false; }
bool TpShellWindowController::doFileNewFlipBookWithImages(TpImportImagesAction*) { return false; }
bool TpShellWindowController::doFileImportImages(TpImportImagesAction*) { return false; }

std::unique_ptr<TpShellWindowController> WindowControllerPort::create() { return nullptr; }
