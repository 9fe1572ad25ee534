#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "WindowsPort.h"

class TpDevuroWindowController;

// The progress of a manual update check, free of the platform: it starts the
// check, keeps a successful one up for at least 5 seconds so the user sees
// it, and gives up at 40 seconds.  It never waits for the check's thread: a
// hung check cannot hang the program.
class TpAutoUpdateProgressController
{
public:
    using Engine = WindowsPort::AutoUpdateClient;
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    virtual ~TpAutoUpdateProgressController();
    virtual void doModal(TpDevuroWindowController* window) = 0;
    virtual void exitModal() = 0;

    // Runs the dialog until the check ended, was cancelled and finished, or
    // timed out; the engine may be null.
    static void showDialog(TpDevuroWindowController* window, Engine* engine);
    // The platform's controller with its dialog built.
    static std::unique_ptr<TpAutoUpdateProgressController> create(Engine* engine);
    // The controller being shown, else null.
    static TpAutoUpdateProgressController* sm_theOne;

    // The monotonic clock the elapsed time is measured on; null puts the
    // steady clock back (tests drive their own).
    static void setClock(Clock clock);
    static std::chrono::steady_clock::time_point now();

    // The bar, 0 to kBarEnd, after whole seconds: fast at first, full at the
    // time-out.
    static constexpr int kBarEnd = 40;
    static int progressAt(int seconds);
    // One tick of the poll, whole seconds after the start: closes after a
    // success once 5 seconds have passed, times out at 40, and ends a
    // cancelled check once it finished.  True when the run was ended.
    bool onTimer(int seconds, bool cancelled);

    void startCheck();
    bool isFinished() const;
    // Status 1 once: the dialog stays until the check has finished.
    void onCancel();
    // Status 2, the check abandoned, the dialog ended.
    void onTimeOut();
    void onClose();

protected:
    explicit TpAutoUpdateProgressController(Engine* engine) : m_engine(engine) {}

private:
    Engine* m_engine; // borrowed, may be null
};
