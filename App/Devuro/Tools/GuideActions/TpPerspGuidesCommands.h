#pragma once

#include "TpPerspGuidesLink.h"
#include "qoUndoCommand.h"

// The perspective guides' edits as undo steps.  The tool makes the change
// first and then records the command; undo and redo hand the old or the new
// value back to the tool.  Both answer true.

// A vanishing point moved, or the fish-eye radius changed.
class TpMovePerspectiveGuidesPointCommand : public qoUndo::Command
{
public:
    using Point = TpPerspGuidesLink::Point;

    TpMovePerspectiveGuidesPointCommand(qoUndo::Group* group, unsigned int index, const Point& oldPoint,
                                        const Point& newPoint);
    TpMovePerspectiveGuidesPointCommand(qoUndo::Group* group, float oldRadius, float newRadius);
    ~TpMovePerspectiveGuidesPointCommand() override;

    bool commandDoIt() override;
    bool commandUndoIt() override;

private:
    unsigned int m_index = 0;
    Point m_oldPoint{0, 0}, m_newPoint{0, 0};
    float m_oldRadius = 0, m_newRadius = 0;
    bool m_radius;
};

// The guides switched to another mode.
class TpChangePerspectiveGuidesModeCommand : public qoUndo::Command
{
public:
    TpChangePerspectiveGuidesModeCommand(qoUndo::Group* group, int oldMode, int newMode);
    ~TpChangePerspectiveGuidesModeCommand() override;

    bool commandDoIt() override;
    bool commandUndoIt() override;

private:
    int m_oldMode, m_newMode;
};
