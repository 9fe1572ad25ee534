/*
 * Replays gradient edits by handing one of two stored states to the gradient sub-tool. Do and undo
 * choose the state, and apply turns the command's id into the matching handler call. The
 * subclasses differ just in which sub-tool they ask TpFillToolLink for, and they ask again at each
 * do or undo, so a command may outlive the tool that pushed it.
 */
#include "TpGradientFillCommand.h"

#include "IGradientFillCommandHandler.h"
#include "TpFillToolLink.h"

namespace {

// A moved stop goes from the other state's selected stop to this one's.
void noteMove(TpGradientFillCommandState* to, const TpGradientFillCommandState* from)
{
    if (!to || !from)
        return;
    // For a stop moved from 0.25 to 0.6, undo writes old 0.6 and new 0.25 into the before state. A
    // state may be shared with the neighbouring command, so this is written afresh at each do and
    // undo.
    to->m_oldStopPosition = from->m_stopPosition;
    to->m_oldStopIndex = from->m_stopIndex;
    to->m_newStopPosition = to->m_stopPosition;
    to->m_newStopIndex = to->m_stopIndex;
}

} // namespace

TpGradientFillCommand::TpGradientFillCommand(qoUndo::Group* group, const char* name, commandID id,
                                             qo::Reference<TpGradientFillCommandState> before,
                                             qo::Reference<TpGradientFillCommandState> after)
    : qoUndo::Command(group, name), m_before(std::move(before)), m_after(std::move(after)), m_id(id)
{
}

TpGradientFillCommand::~TpGradientFillCommand() = default;

bool TpGradientFillCommand::commandDoIt()
{
    if (m_id == kChangePositionOfManipulator)
        noteMove(m_after.get(), m_before.get());
    if (IGradientFillCommandHandler* handler = getGradientFillCommandHandler())
        apply(*handler, m_id == kDelColorPoint ? m_before.get() : m_after.get(), false);
    // True even without a handler, so a missing sub-tool does not count as a failed command.
    return true;
}

bool TpGradientFillCommand::commandUndoIt()
{
    if (m_id == kChangePositionOfManipulator)
        noteMove(m_before.get(), m_after.get());
    if (IGradientFillCommandHandler* handler = getGradientFillCommandHandler())
        apply(*handler, m_id == kAddColorPoint ? m_after.get() : m_before.get(), true);
    return true;
}

void TpGradientFillCommand::apply(IGradientFillCommandHandler& handler, TpGradientFillCommandState* state, bool undo)
{
    switch (m_id) {
    case kSwitchFillManipulators: handler.commandSwitchFillManipulators(state); break;
    case kChangePositionOfColorBar: handler.commandChangePositionOfColorBar(state); break;
    case kChangePositionOfManipulator: handler.commandChangePositionOfManipulator(state); break;
    case kChangeColorOfColorPoint: handler.commandChangeColorOfColorPoint(state); break;
    case kAddColorPoint:
        if (undo)
            handler.commandDelColorPoint(state);
        else
            handler.commandAddColorPoint(state);
        break;
    case kDelColorPoint:
        if (undo)
            handler.commandAddColorPoint(state);
        else
            handler.commandDelColorPoint(state);
        break;
    // Takes no state and ignores the direction, since reversing the stops a second time restores
    // them.
    case kReverseColorSequence: handler.commandReverseColorSequence(); break;
    case kGradientColorChanged: handler.commandGradientColorChanged(state); break;
    case kUnused: break;
    }
}

IGradientFillCommandHandler* TpLinearFillCommand::getGradientFillCommandHandler()
{
    return TpFillToolLink::theOne().gradientCommandHandler(1);
}

IGradientFillCommandHandler* TpRadialFillCommand::getGradientFillCommandHandler()
{
    return TpFillToolLink::theOne().gradientCommandHandler(2);
}
