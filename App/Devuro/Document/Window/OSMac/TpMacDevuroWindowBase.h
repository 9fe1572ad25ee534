#pragma once

#include <memory>

#include "TpCommandID.h"
#include "WindowControllerPort.h"
#include "qoIString.h"
#include "qoPreferenceResetEventHandler.h"

class QWidget;

// Stand-in: what the platform's main window controller takes from the main
// window controller it derives from (the shell's window-controller calls,
// the zoom level shown in the title, the canvas view the window holds) and
// the operations only the platform supplies (prompts, title, full screen,
// recording and brush-set panels).  The names and signatures are the main
// window controller's own; when that controller lands with its file
// workflow, it becomes the platform controller's base and this class goes.
class TpMacDevuroWindowBase : public TpShellWindowController, public qoPreferenceResetEventHandler
{
public:
    // Why a document is about to close, for the save question.
    enum CloseDocumentReason {
        kWindowClosing = 0,
        kNewDocument = 1,
        kOpenAnotherFile = 2,
        kOpenScreenCapture = 3,
        kReopenCurrentFile = 4,
    };

    // ---- the base's ---------------------------------------------------------------
    // The view's zoom, 1 for actual size.
    virtual float zoomLevel() const = 0;
    // The canvas view the window holds, made once by init.
    virtual std::unique_ptr<QWidget> createCanvasView() = 0;
    // Attaches the canvas view controller to the window's canvas view and
    // initialises it; false fails init.
    virtual bool initCanvasView(QWidget& canvas) = 0;

    // ---- the platform's -----------------------------------------------------------
    virtual bool showWindow() = 0;
    // 1 save, 0 don't save (for a revert: reread), -1 cancel.
    virtual int promptToSaveChanges(CloseDocumentReason reason) = 0;
    // Whether the window is now in the state asked for.
    virtual bool makeWindowFullScreen(bool on) = 0;
    virtual void updateWindowTitle() = 0;
    // Each true with the chosen file.
    virtual bool promptForOpenRecordingFile(qoString::IString& path) = 0;
    virtual bool promptForSaveRecordingFile(qoString::IString& path) = 0;
    virtual bool promptForLoadBrushPresets(qoString::IString& path) = 0;
    virtual bool promptForExportBrushPresets(qoString::IString& path) = 0;
    // The menu item's title without its hotkey (empty without one), and a
    // new hotkey shown on it.
    virtual qoString::IString getMenuItemLabel(TpCommandID id) = 0;
    virtual void updateMenuItemHotkey(TpCommandID id, int hotkey) = 0;
};
