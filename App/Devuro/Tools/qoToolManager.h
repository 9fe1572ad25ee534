#pragma once

#include <map>
#include <memory>

#include "qoRTBSignal.h"

class qoTool;

// A registry of tools by id with the active (modal) tool, the tool active
// before it, and a temporary tool run over the active one while a key is
// held.  Ids that are not registered are ignored by every operation.  Main
// thread only.
class qoToolManager
{
public:
    qoToolManager();
    virtual ~qoToolManager();
    qoToolManager(const qoToolManager&) = delete;
    qoToolManager& operator=(const qoToolManager&) = delete;

    // Takes the tool, replacing (and deleting) any tool under its id.
    void addTool(std::unique_ptr<qoTool> tool);
    // Borrowed; null when the id has no tool.
    qoTool* getTool(unsigned id) const;

    // Ends the active tool and starts the one of the id; nothing while a
    // recording plays, for an unknown id or for the active tool's own id.
    virtual void activateTool(unsigned id);
    // Swaps the active tool with the one before it.
    void activateLastModalTool();
    // Pauses the active tool and starts the id's tool over it; nothing when a
    // temporary tool already runs or the id is the active tool's.
    void activateMomentaryTool(unsigned id);
    void deactivateMomentaryTool();
    // While a temporary tool runs: the tool to activate when it ends.
    void activateToolAfterMomentaryToolDeactivates(unsigned id);

    // The temporary tool's id, else the active tool's, is the id.
    bool isToolActive(unsigned id) const;
    bool isMomentaryToolActive(unsigned id) const;
    bool hasMomentaryTool() const { return m_momentaryTool != nullptr; }
    qoTool* activeTool() const { return m_activeTool; }
    qoTool* lastModalTool() const { return m_lastModalTool; }
    qoTool* momentaryTool() const { return m_momentaryTool; }

    // Deletes every tool and forgets the active, previous, temporary and
    // pending tools.
    void deleteAllTools();
    // Diagnostic hook, called whenever a tool's "on" state changes.
    void printActiveTools() const {}

    // Ordered by id.
    const std::map<unsigned, std::unique_ptr<qoTool>>& tools() const { return m_tools; }

protected:
    qoRTB::SignalClient m_signalClient;

private:
    std::map<unsigned, std::unique_ptr<qoTool>> m_tools;
    qoTool* m_activeTool = nullptr;
    qoTool* m_lastModalTool = nullptr;
    qoTool* m_momentaryTool = nullptr;
    qoTool* m_toolAfterMomentary = nullptr;
};
