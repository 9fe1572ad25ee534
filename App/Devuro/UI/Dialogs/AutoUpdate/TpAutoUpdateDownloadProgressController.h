#pragma once

#include "WindowsPort.h"

class TpDevuroWindowController;

// The progress of an update's download, free of the platform.  One for the
// process, so that the engine can end it when the download has ended.
class TpAutoUpdateDownloadProgressController
{
public:
    using Engine = WindowsPort::AutoUpdateClient;

    virtual ~TpAutoUpdateDownloadProgressController();
    virtual void doModal(TpDevuroWindowController* window) = 0;
    virtual void exitModal() = 0;

    static TpAutoUpdateDownloadProgressController* theOne();

    // Runs the dialog until the download ends or is cancelled; the engine
    // may be null.
    void showDialog(TpDevuroWindowController* window, Engine* engine);
    // The engine's word that the download has ended.
    void onClose();
    // The engine cancels the download; the dialog ends.
    void onCancel();

protected:
    TpAutoUpdateDownloadProgressController() = default;

private:
    Engine* m_engine = nullptr; // borrowed while shown
};
