#pragma once

#include "qoIString.h"
#include "qoRTBSignal.h"

class qoToolManager;

// The minimal canvas tool: an id and a fixed name, activation and
// deactivation, pause and resume around a temporary tool, and a cursor hook.
// The manager owns its tools.  Main thread only.
class qoTool
{
public:
    explicit qoTool(qoToolManager* manager);
    virtual ~qoTool();
    qoTool(const qoTool&) = delete;
    qoTool& operator=(const qoTool&) = delete;

    // Activation and deactivation; the manager ignores the answers of init()
    // except for a temporary tool, which does not start when it refuses.
    virtual bool init() { return true; }
    virtual void initForPlayback() {}
    virtual bool exit() { return true; }
    // Around a temporary tool; a tool that keeps state over the pause
    // overrides them.
    virtual void pause() { exit(); }
    virtual void resume() { init(); }
    // Sets the canvas cursor for a view position.
    virtual void DoCursor(float x, float y);
    virtual void performAction() { sigPerformAction.send(this); }
    virtual unsigned getToolName() = 0;
    virtual const char* getToolNameString() const = 0;
    virtual qoString::IString getIconId();

    // The tool's "on" state: set while a tool switched on beside the active
    // one is on, or while a stroke tool strokes.
    void setActive();
    void setInActive();
    bool isActiveFlagSet() const { return m_active; }
    bool hookedUpSignals() const { return m_hookedUpSignals; }
    void setHookedUpSignals(bool hooked) { m_hookedUpSignals = hooked; }
    bool isMomentary() const { return m_momentary; }
    void setMomentary(bool momentary) { m_momentary = momentary; }
    qoToolManager* manager() const { return m_manager; }

    qoRTB::SignalArg<qoTool*> sigPerformAction;

protected:
    // Owner of every connection the tool makes, so that destroying the tool
    // disconnects it.
    qoRTB::SignalClient m_signalClient;
    qoToolManager* m_manager;
    bool m_active = false;
    bool m_hookedUpSignals = false;
    bool m_momentary = false;
};
