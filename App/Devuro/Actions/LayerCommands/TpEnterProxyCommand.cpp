/*
 * Makes entering and leaving the proxy each other's undo, with one flag for the direction.
 */
#include "TpEnterProxyCommand.h"

#include "PaintManager.h"

TpEnterProxyCommand::TpEnterProxyCommand(qoUndo::Group* group, bool enter)
    : qoUndo::Command(group, enter ? "BeginProxy" : "EndProxy"), m_enter(enter)
{
}

bool TpEnterProxyCommand::performCommand(qoUndo::Group* group, bool enter)
{
    return group && (new TpEnterProxyCommand(group, enter))->commandDoIt();
}

void TpEnterProxyCommand::apply(bool enter)
{
    // Asking the engine first makes a repeated run harmless: entering while already in the proxy,
    // or leaving while outside it, falls through both branches.
    const bool inProxy = PaintCore.InProxy(-2);
    if (enter && !inProxy) {
        ProxyParameters parameters;
        parameters.scope = ProxyParameters::kScopeTransform;
        parameters.images = ProxyParameters::kImagesColour;
        // The current layer is read at the moment of entering and passed as a list of one.
        int current = PaintCore.GetCurrentLayer(-2);
        PaintCore.BeginProxy(parameters, 1, &current, -2);
    } else if (!enter && inProxy) {
        PaintCore.EndProxy(-2);
    }
}

bool TpEnterProxyCommand::commandDoIt()
{
    apply(m_enter);
    return true;
}

bool TpEnterProxyCommand::commandUndoIt()
{
    apply(!m_enter);
    return true;
}
