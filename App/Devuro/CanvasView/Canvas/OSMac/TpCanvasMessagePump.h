#pragma once

#include <functional>

#include <QObject>

#include "qoMessagePump.h"

// The replay's message pump over Qt's event loop.  Qt cannot take an event
// without dispatching it, so while a replay runs a filter on the application
// swallows the user's input (mouse, tablet, touch, wheel, keys, drops) and
// pumping lets the rest run.  The one key let through is Escape, the stop
// shortcut: a press is reported by the next pump as the user's stop request.
// Installed as the process's pump while it lives.  Main thread only.
class TpCanvasMessagePump : public QObject, public qoMessagePump
{
public:
    // replaying says whether a replay runs; by default the playback
    // manager's answer.
    explicit TpCanvasMessagePump(std::function<bool()> replaying = {});
    ~TpCanvasMessagePump() override;

    // Runs the events that are pending; true when Escape was pressed since
    // the last pump.
    bool pumpMessages() override;

    // The events a replay swallows.
    static bool isUserInput(const QEvent& event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<bool()> m_replaying;
    bool m_stopAsked = false;
};
