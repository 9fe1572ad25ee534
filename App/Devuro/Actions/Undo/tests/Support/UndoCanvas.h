#pragma once

#include <string>
#include <vector>

#include "DocumentOnStack.h"
#include "EngineUndoBridge.h"
#include "StackFingerprint.h"
#include "StandInNeighbours.h"

class TpDevuroDocument;

namespace qoUndo {
class Manager;
}

// A current document on a real engine canvas with the engine undo bridge, the
// stand-ins of the panes, the tool ring and the canvas view, and a small
// hard round brush: the fixture of tests that make undo steps.
class UndoCanvas
{
public:
    explicit UndoCanvas(int width = 100, int height = 80);

    TpDevuroDocument& document() const { return m_canvas.document(); }
    qoUndo::Manager& manager() const;
    int stack() const { return m_canvas.stack(); }
    StackFingerprint fingerprint() const;

    // A short horizontal stroke at row y of the canvas: one engine record.
    void stroke(float y) const;
    // The history's groups, oldest first, as "name:command count"; a group
    // not yet undone is marked with "*" after the count for the one that
    // would be redone next.
    std::vector<std::string> groups() const;

    StandInCallLog log;
    StandInNeighbours neighbours{log};
    EngineUndoBridge bridge;

private:
    DocumentOnStack m_canvas;
};
