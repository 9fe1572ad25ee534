/*
 * Each command holds an old and a new value, sends the new one on do and the old one on undo, and
 * keeps no pointer to the tool. TpPerspGuidesLink::theOne() is asked at each call, so a step
 * reaches the tool installed at that moment, not the one present when the step was made.
 */
#include "TpPerspGuidesCommands.h"

namespace {

const char* const kMovePoint = "Move perspective guides point";
const char* const kChangeMode = "Change perspective guides mode";

} // namespace

// Clearing m_radius sends do and undo down the point branch; both radii stay 0 and are not read.
TpMovePerspectiveGuidesPointCommand::TpMovePerspectiveGuidesPointCommand(qoUndo::Group* group, unsigned int index,
                                                                         const Point& oldPoint, const Point& newPoint)
    : qoUndo::Command(group, kMovePoint), m_index(index), m_oldPoint(oldPoint), m_newPoint(newPoint), m_radius(false)
{
}

// Setting m_radius makes the index and the two points unused; they keep their zero defaults.
TpMovePerspectiveGuidesPointCommand::TpMovePerspectiveGuidesPointCommand(qoUndo::Group* group, float oldRadius,
                                                                         float newRadius)
    : qoUndo::Command(group, kMovePoint), m_oldRadius(oldRadius), m_newRadius(newRadius), m_radius(true)
{
}

TpMovePerspectiveGuidesPointCommand::~TpMovePerspectiveGuidesPointCommand() = default;

bool TpMovePerspectiveGuidesPointCommand::commandDoIt()
{
    if (m_radius)
        TpPerspGuidesLink::theOne().onCommandChangeRadius(m_newRadius);
    else
        TpPerspGuidesLink::theOne().onCommandMoveVP(m_index, m_newPoint);
    return true;
}

bool TpMovePerspectiveGuidesPointCommand::commandUndoIt()
{
    if (m_radius)
        TpPerspGuidesLink::theOne().onCommandChangeRadius(m_oldRadius);
    else
        TpPerspGuidesLink::theOne().onCommandMoveVP(m_index, m_oldPoint);
    return true;
}

TpChangePerspectiveGuidesModeCommand::TpChangePerspectiveGuidesModeCommand(qoUndo::Group* group, int oldMode,
                                                                           int newMode)
    : qoUndo::Command(group, kChangeMode), m_oldMode(oldMode), m_newMode(newMode)
{
}

TpChangePerspectiveGuidesModeCommand::~TpChangePerspectiveGuidesModeCommand() = default;

bool TpChangePerspectiveGuidesModeCommand::commandDoIt()
{
    // For a switch from mode 0 to mode 3, do sends 3 and undo sends 0.
    TpPerspGuidesLink::theOne().onCommandChangeMode(m_newMode);
    return true;
}

bool TpChangePerspectiveGuidesModeCommand::commandUndoIt()
{
    TpPerspGuidesLink::theOne().onCommandChangeMode(m_oldMode);
    return true;
}
