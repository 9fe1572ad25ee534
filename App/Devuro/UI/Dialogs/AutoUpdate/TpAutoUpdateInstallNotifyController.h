#pragma once

#include <memory>

#include "WindowsPort.h"

class TpDevuroWindowController;

// The offer to install a downloaded version, free of the platform: the
// engine's prompt and release notes, and the user's choice handed back.
class TpAutoUpdateInstallNotifyController
{
public:
    using Engine = WindowsPort::AutoUpdateClient;

    virtual ~TpAutoUpdateInstallNotifyController();
    virtual void doModal(TpDevuroWindowController* window) = 0;
    virtual void exitModal() = 0;

    // Runs the notice; the engine may be null.
    static void showDialog(TpDevuroWindowController* window, Engine* engine, const qoString::IString& prompt,
                           const qoString::IString& releaseNotes);
    static std::unique_ptr<TpAutoUpdateInstallNotifyController> create(Engine* engine,
                                                                       const qoString::IString& prompt,
                                                                       const qoString::IString& releaseNotes);
    // The controller being shown, else null.
    static TpAutoUpdateInstallNotifyController* sm_theOne;

    const qoString::IString& prompt() const { return m_prompt; }
    // The notes for the window, without their first line.
    qoString::IString releaseNoteText() const;

    // Ends the notice, then the engine installs.
    void onInstallNow();
    // The notice comes again; it ends.
    void onRemindMeLater();
    // Ends the notice; the engine's own rules say when it comes again.
    void onSkipThisVersion();

protected:
    TpAutoUpdateInstallNotifyController(Engine* engine, const qoString::IString& prompt,
                                        const qoString::IString& releaseNotes);

private:
    Engine* m_engine; // borrowed, may be null
    qoString::IString m_prompt;
    qoString::IString m_releaseNotes;
};
