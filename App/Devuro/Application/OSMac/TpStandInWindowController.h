#pragma once

#include <memory>

#include "WindowControllerPort.h"

// Stand-in for the main window controller until the main window's own work
// (with its canvas view, tool ring and file workflow) replaces it, through
// the window controller port: a bare main window titled with the product
// name, which holds the menu bar.  It is as large as --appwidth and
// --appheight ask, else the test harness's default size within the screen's
// available area.  It opens and restores nothing; its only document question
// is the menus' per-document update.
class TpStandInWindowController : public TpShellWindowController
{
public:
    TpStandInWindowController();
    ~TpStandInWindowController() override;

    bool init() override;
    QMainWindow* mainWindow() override { return m_window.get(); }
    // Logged; false: there is no canvas to open a file into.
    bool onOpenFile(const qoString::IString& path) override;
    bool onRestoreFile(int kind) override;
    void onOpenTirlo(TpDevuroTirloImage& image) override;
    // True: nothing can be unsaved.
    bool onWindowClose(bool quitting) override;
    void closeWindow() override;
    void setFocus() override;
    void updateWindowMenu() override;

private:
    std::unique_ptr<QMainWindow> m_window;
};

// Makes the stand-in.
class TpStandInWindowControllerPort : public WindowControllerPort
{
public:
    std::unique_ptr<TpShellWindowController> create() override;
};
