#pragma once

#include <functional>
#include <memory>

#include <QString>

#include "TpCommandID.h"
#include "TpDevuroWindowController.h"

class QMessageBox;
class QWidget;
class TpCocoaDevuroWindowController;
class TpMacRazereVivaController;

// The main window controller on this platform: the window with its canvas
// view and scroll bars, the title, full screen, the questions as message
// boxes and the file prompts through the system's panels.  The document
// workflow is the base's.  Main thread only.
class TpMacDevuroWindowController : public TpDevuroWindowController
{
public:
    // Runs a prepared question: the user presses one of its buttons.  Tests
    // answer questions through it; by default the box runs modal.
    using MessageBoxRunner = std::function<void(QMessageBox&)>;
    static void setMessageBoxRunner(MessageBoxRunner runner);

    // The file prompts get this platform's panels.
    TpMacDevuroWindowController();
    // The document goes first, then the window, then the canvas view
    // controller, which the canvas view holds by a plain pointer.
    ~TpMacDevuroWindowController() override;

    // The window around the canvas view (of the size the command line gave,
    // when it gave one), then the canvas view controller.
    bool init() override;
    QMainWindow* mainWindow() override;
    // Asks to quit through the normal path, where the window controller's
    // close question decides.
    void closeWindow() override;
    void setFocus() override;
    void updateWindowMenu() override;

    bool showWindow() override;
    int promptToSaveChanges(CloseDocumentReason reason) override;
    bool makeWindowFullScreen(bool on) override;
    // The current document's name (with the read-only mark) and the zoom,
    // the document's path as the window's file.
    void updateWindowTitle() override;
    bool promptForOpenRecordingFile(qoString::IString& path) override;
    bool promptForSaveRecordingFile(qoString::IString& path) override;
    // A reset of the window's preferences puts the window back on the
    // primary screen's available area.
    void OnToUpdateUI(qoPersistentData::PrefResetType type) override;

    // The brush-set panels; each true with the chosen file.
    bool promptForLoadBrushPresets(qoString::IString& path) override;
    bool promptForExportBrushPresets(qoString::IString& path) override;
    // The menu item's title without its hotkey (empty without one), and a
    // new hotkey shown on it.
    qoString::IString getMenuItemLabel(TpCommandID id);
    void updateMenuItemHotkey(TpCommandID id, int hotkey);

    // The title for a document's path (empty: untitled), its read-only flag
    // and the zoom: "name @ 100.0 %" with the number in the user's locale,
    // the unsaved-changes mark's place after the name.
    static QString windowTitle(const QString& path, bool readOnly, float zoom);

    TpCocoaDevuroWindowController& cocoaController() { return *m_cocoaController; }

protected:
    // The canvas view the window holds, made once by init.
    virtual std::unique_ptr<QWidget> createCanvasView();
    // Joins the canvas view and its controller and initialises the
    // controller at the size the window's layout gives the view; false
    // fails init.
    virtual bool initCanvasView(QWidget& canvas);

    bool promptForOpenFile(const qoString::IString& directory, qoString::IString& path, bool allowFlipbooks) override;
    bool promptForSaveFile(const qoString::IString& directory, const qoString::IString& name, qoString::IString& path,
                           qoImageFileIO** preferredIO, bool saveAsCopy) override;
    bool promptForExportFile(const qoString::IString& directory, const qoString::IString& name,
                             const qoExportOptions& options, qoString::IString& path,
                             qoImageFileIO** preferredIO) override;
    // The dialogs of the windows port (whose absent answers stand in for
    // dialogs that do not exist yet).
    bool runAnimationPresetsDialog(int& width, int& height, int& fps, int& frameCount) override;
    bool runImageColorDialog(int kind, float values[3], bool& flag) override;
    bool runCanvasSizeDialog(float& width, float& height, float resolution, TpUnits::ResolutionUnit unit,
                             int& anchorX, int& anchorY) override;
    bool runImageSizeDialog(float& width, float& height, float& resolution, TpUnits::ResolutionUnit& unit) override;
    TpUnits::ResolutionUnit imageSizeDialogUnit(TpUnits::ResolutionUnit unit) override;
    bool runImportImagesDialog(TpImportImagesAction* action) override;

private:
    explicit TpMacDevuroWindowController(std::unique_ptr<TpMacRazereVivaController> canvas);

    TpMacRazereVivaController* m_viewController; // the base's
    std::unique_ptr<TpCocoaDevuroWindowController> m_cocoaController;
};

// Makes the main window controller for the shell.
class TpMacDevuroWindowControllerPort : public WindowControllerPort
{
public:
    std::unique_ptr<TpShellWindowController> create() override;
};
