#pragma once

#include <functional>
#include <memory>

#include <QString>

#include "TpMacDevuroWindowBase.h"

class QMessageBox;
class TpCocoaDevuroWindowController;

// The main window controller's platform side: the window with its canvas
// view and scroll bars, the title, full screen, the save and revert
// questions, and the panels for recordings and brush sets.  The document
// workflow is the base's.  Main thread only.
class TpMacDevuroWindowController : public TpMacDevuroWindowBase
{
public:
    // Runs a prepared question: the user presses one of its buttons.  Tests
    // answer questions through it; by default the box runs modal.
    using MessageBoxRunner = std::function<void(QMessageBox&)>;
    static void setMessageBoxRunner(MessageBoxRunner runner);

    // The file prompts get this platform's panels.
    TpMacDevuroWindowController();
    ~TpMacDevuroWindowController() override;

    // The window around the canvas view (of the size the command line gave,
    // when it gave one), then the canvas view controller.
    bool init() override;
    QMainWindow* mainWindow() override;
    bool showWindow() override;
    // Asks to quit through the normal path, where the window controller's
    // close question decides.
    void closeWindow() override;
    void setFocus() override;
    void updateWindowMenu() override;

    int promptToSaveChanges(CloseDocumentReason reason) override;
    bool makeWindowFullScreen(bool on) override;
    // The current document's name (with the read-only mark) and the zoom,
    // the document's path as the window's file.
    void updateWindowTitle() override;
    bool promptForOpenRecordingFile(qoString::IString& path) override;
    bool promptForSaveRecordingFile(qoString::IString& path) override;
    bool promptForLoadBrushPresets(qoString::IString& path) override;
    bool promptForExportBrushPresets(qoString::IString& path) override;
    qoString::IString getMenuItemLabel(TpCommandID id) override;
    void updateMenuItemHotkey(TpCommandID id, int hotkey) override;
    // A reset of the window's preferences puts the window back on the
    // primary screen's available area.
    void OnToUpdateUI(qoPersistentData::PrefResetType type) override;

    // The title for a document's path (empty: untitled), its read-only flag
    // and the zoom: "name @ 100.0 %" with the number in the user's locale,
    // the unsaved-changes mark's place after the name.
    static QString windowTitle(const QString& path, bool readOnly, float zoom);

    TpCocoaDevuroWindowController& cocoaController() { return *m_cocoaController; }

private:
    std::unique_ptr<TpCocoaDevuroWindowController> m_cocoaController;
};
