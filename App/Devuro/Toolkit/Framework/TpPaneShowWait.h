#pragma once

#include <functional>
#include <memory>

#include "qoRTBSignalBase.h"

namespace qoUI {
class Window;
}

// A pane's show put off until the toolkit's main window is made: a pane
// shown before it has no frame to place itself by, and is not shown.
class TpPaneShowWait
{
public:
    // True when the show must wait; show then runs on the turn after the
    // main window is made, unless cancelled.  False when nothing waits.
    bool deferUntilMainWindow(std::function<void()> show);
    void cancel() { m_pending = false; }
    bool pending() const { return m_pending; }

private:
    void onMainWindowCreated(qoUI::Window* main);

    std::function<void()> m_show;
    bool m_pending = false;
    qoRTB::SignalClient m_client;
    // The posted show runs only while the wait lives.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
