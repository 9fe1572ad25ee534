#pragma once

#include <memory>

#include "TpServiceRegistry.h"
#include "qoIString.h"

class QMainWindow;
class TpDevuroTirloImage;
class TpFileExportAction;
class TpFileNewAction;
class TpFileNextAction;
class TpFilePrevAction;
class TpImportImagesAction;
class TpOpenFileAction;
class TpSaveFileAction;
class TpSaveFileAsAction;

// The main window controller as the application object and the shell object
// drive it: the main window with its canvas view and tool ring, opening
// files, restoring auto-saved content and captures, and the question whether
// the window (and with it the application) may close.  The application
// object owns it.  Main thread only.
class TpShellWindowController
{
public:
    virtual ~TpShellWindowController();

    // Builds the main window; false when it cannot be built.
    virtual bool init() = 0;
    // The main window once init built it, else null.
    virtual QMainWindow* mainWindow() = 0;
    // Opens the file in a new document; whether it was opened.
    virtual bool onOpenFile(const qoString::IString& path) = 0;
    // The auto-saved content of that kind in a new document; whether it was
    // restored.
    virtual bool onRestoreFile(int kind) = 0;
    // A screen capture of the capture program as a new document.
    virtual void onOpenTirlo(TpDevuroTirloImage& image) = 0;
    // Asks about unsaved changes; whether the window may close (and, with
    // quitting, the application end).
    virtual bool onWindowClose(bool quitting) = 0;
    // Asks to quit through the normal path: the main window closes, which
    // asks onWindowClose(true).
    virtual void closeWindow() = 0;
    // Gives the canvas the keyboard focus.
    virtual void setFocus() = 0;
    // Called once a new or opened document is shown: the menus follow its
    // kind.
    virtual void updateWindowMenu() = 0;

    // The file commands that the file actions hand over when performed; each
    // answers whether it was carried out, and marks the action cancelled when
    // the user cancelled it.  The base carries out none: false.
    virtual bool doFileNew(TpFileNewAction* action);
    virtual bool doFileOpen(TpOpenFileAction* action);
    virtual bool doFileSave(TpSaveFileAction* action);
    virtual bool doFileSaveAs(TpSaveFileAsAction* action);
    virtual bool doFileExport(TpFileExportAction* action);
    virtual bool doFileNext(TpFileNextAction* action);
    virtual bool doFilePrevious(TpFilePrevAction* action);
    virtual bool doFileNewFlipBookWithImages(TpImportImagesAction* action);
    virtual bool doFileImportImages(TpImportImagesAction* action);
};

// Makes the main window controller (TpDevuroWindowController::create()), and
// knows the one the application holds, so that other adapters can reach it.
class WindowControllerPort : public TpPort
{
public:
    // A new controller, not yet initialised; null when none can be made.
    virtual std::unique_ptr<TpShellWindowController> create();

    // The application's controller while it has one; borrowed.
    TpShellWindowController* current() const { return m_current; }
    void setCurrent(TpShellWindowController* controller) { m_current = controller; }

private:
    TpShellWindowController* m_current = nullptr;
};
