#pragma once

#include "TpGradientFillCommandState.h"
#include "qoReference.h"
#include "qoUndoCommand.h"

class IGradientFillCommandHandler;

// One edit of a gradient fill in progress, as the gradient sub-tool pushes
// it into its undo group "GradientFill": the tool's states before and after
// and what kind of edit it was.  Building it changes nothing; undo and redo
// hand a state back to the sub-tool.  Without that sub-tool they do nothing.
class TpGradientFillCommand : public qoUndo::Command
{
public:
    enum commandID : int {
        kSwitchFillManipulators = 0,
        kChangePositionOfColorBar = 1,
        kChangePositionOfManipulator = 2,
        kChangeColorOfColorPoint = 3,
        kAddColorPoint = 4,
        kDelColorPoint = 5,
        kUnused = 6,
        kReverseColorSequence = 7,
        kGradientColorChanged = 8,
    };

    TpGradientFillCommand(qoUndo::Group* group, const char* name, commandID id,
                          qo::Reference<TpGradientFillCommandState> before,
                          qo::Reference<TpGradientFillCommandState> after);
    ~TpGradientFillCommand() override;

    bool commandDoIt() override;
    bool commandUndoIt() override;
    // The sub-tool that shows this command's states; null without it.
    virtual IGradientFillCommandHandler* getGradientFillCommandHandler() = 0;

    commandID id() const { return m_id; }

private:
    // Hands the state to the handler as the edit of this id says; an add
    // taken back is a delete and the other way round.
    void apply(IGradientFillCommandHandler& handler, TpGradientFillCommandState* state, bool undo);

    qo::Reference<TpGradientFillCommandState> m_before;
    qo::Reference<TpGradientFillCommandState> m_after;
    commandID m_id;
};

// An edit of the linear gradient (sub-tool 1).
class TpLinearFillCommand : public TpGradientFillCommand
{
public:
    using TpGradientFillCommand::TpGradientFillCommand;
    IGradientFillCommandHandler* getGradientFillCommandHandler() override;
};

// An edit of the radial gradient (sub-tool 2).
class TpRadialFillCommand : public TpGradientFillCommand
{
public:
    using TpGradientFillCommand::TpGradientFillCommand;
    IGradientFillCommandHandler* getGradientFillCommandHandler() override;
};
