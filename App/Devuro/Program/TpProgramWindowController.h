#pragma once

#include <memory>

#include "TpDevuroWindowController.h"

class QMainWindow;
class TpCocoaRazereViva;
class TpMacRazereVivaController;

// Stand-in: the main window controller with a plain main window around the
// canvas widget, Qt message boxes for the questions and non-native file
// dialogs for the panels, until the platform window (scroll bars, title,
// close and minimise events) and the file browser with its
// format list join the controller in TpMacDevuroWindowController, which
// removes it.
class TpProgramWindowController : public TpDevuroWindowController
{
public:
    TpProgramWindowController();
    ~TpProgramWindowController() override;

    bool init() override;
    QMainWindow* mainWindow() override { return m_window.get(); }
    void closeWindow() override;
    void setFocus() override;
    void updateWindowMenu() override;

protected:
    bool showWindow() override;
    int promptToSaveChanges(CloseDocumentReason reason) override;
    void updateWindowTitle() override;
    bool promptForOpenFile(const qoString::IString& directory, qoString::IString& path, bool allowFlipbooks) override;
    bool promptForSaveFile(const qoString::IString& directory, const qoString::IString& name, qoString::IString& path,
                           qoImageFileIO** preferredIO, bool saveAsCopy) override;
    bool promptForExportFile(const qoString::IString& directory, const qoString::IString& name,
                             const qoExportOptions& options, qoString::IString& path,
                             qoImageFileIO** preferredIO) override;
    bool runAnimationPresetsDialog(int& width, int& height, int& fps, int& frameCount) override;
    bool runImageColorDialog(int kind, float values[3], bool& flag) override;
    bool runImportImagesDialog(TpImportImagesAction* action) override;
    bool makeWindowFullScreen(bool on) override;
    bool promptForOpenRecordingFile(qoString::IString& path) override;
    bool promptForSaveRecordingFile(qoString::IString& path) override;

private:
    TpProgramWindowController(std::unique_ptr<TpMacRazereVivaController> canvas);

    TpMacRazereVivaController* m_viewController; // the base's
    std::unique_ptr<QMainWindow> m_window;
    TpCocoaRazereViva* m_canvas = nullptr; // the window's
};

// Makes the stand-in.
class TpProgramWindowControllerPort : public WindowControllerPort
{
public:
    std::unique_ptr<TpShellWindowController> create() override;
};
