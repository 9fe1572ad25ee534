#pragma once

#include <memory>

#include "WindowsPort.h"

class TpDevuroWindowController;

// The offer to download a newer version, free of the platform: the engine's
// prompt and release notes, and the user's choice handed back to the engine.
class TpAutoUpdateDownloadNotifyController
{
public:
    using Engine = WindowsPort::AutoUpdateClient;

    virtual ~TpAutoUpdateDownloadNotifyController();
    virtual void doModal(TpDevuroWindowController* window) = 0;
    virtual void exitModal() = 0;

    // Runs the notice; the engine may be null.
    static void showDialog(TpDevuroWindowController* window, Engine* engine, const qoString::IString& prompt,
                           const qoString::IString& releaseNotes);
    static std::unique_ptr<TpAutoUpdateDownloadNotifyController> create(Engine* engine,
                                                                        const qoString::IString& prompt,
                                                                        const qoString::IString& releaseNotes);
    // The controller being shown, else null.
    static TpAutoUpdateDownloadNotifyController* sm_theOne;

    const qoString::IString& prompt() const { return m_prompt; }
    // The notes for the window, the first line leading.
    qoString::IString releaseNoteText() const;

    // Ends the notice, then the engine downloads (and shows its progress).
    void onDownload();
    // The check's result is dropped; the notice ends.
    void onNotNow();
    // The product's news page in the browser; the notice stays.
    void onLearnMore();

protected:
    TpAutoUpdateDownloadNotifyController(Engine* engine, const qoString::IString& prompt,
                                         const qoString::IString& releaseNotes);

private:
    Engine* m_engine; // borrowed, may be null
    qoString::IString m_prompt;
    qoString::IString m_releaseNotes;
};
