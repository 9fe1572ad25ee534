/*
 * Turns recorded clear, copy and cut into calls on the live tools, so the actions themselves hold
 * no pixels. Performing one forwards to the selection tool, or for a clear to the quick transform
 * while that is active. Copy alone keeps a property, which picks between its two tool calls.
 */
#include "TpSelectionEditActions.h"

#include "TpActionSupport.h"
#include "TpSelectToolLink.h"
#include "TpToolsLink.h"

namespace {

using TpActionSupport::baseProperties;
using TpActionSupport::create;
using TpActionSupport::readBool;

TpSelectToolLink& selectionTool() { return TpSelectToolLink::forTool(TpSelectToolLink::kSelectNew); }

} // namespace

qoAction* TpClearAction::createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events)
{
    return create<TpClearAction>(properties, events);
}

bool TpClearAction::performAction()
{
    TpToolsLink& tools = TpToolsLink::theOne();
    // A pending fill would otherwise land after the clear.
    tools.bakeDownDrawingTools(false);
    if (tools.isQuickTransformActive())
        tools.onQuickTransformClear();
    else
        selectionTool().onClear();
    return true;
}

qoAction* TpCopyAction::createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events)
{
    return create<TpCopyAction>(properties, events);
}

void TpCopyAction::setProperties(qoDictionary* properties)
{
    qoAction::setProperties(properties);
    // A recording without the key keeps the constructor's default of true, so it copies the
    // current layer.
    readBool(properties, L"copyShallow", m_shallow);
}

qoDictionary* TpCopyAction::properties()
{
    qoDictionary* values = baseProperties(*this);
    values->setValueForKey(L"copyShallow", new qoNumberValue(m_shallow));
    return values;
}

bool TpCopyAction::performAction()
{
    if (m_shallow)
        selectionTool().onCopy();
    else
        selectionTool().onDeepCopy();
    // The tool's copy calls return nothing, so success here means the request was passed on, not
    // that pixels were copied.
    return true;
}

qoAction* TpCutAction::createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events)
{
    return create<TpCutAction>(properties, events);
}

bool TpCutAction::performAction()
{
    selectionTool().onCut();
    return true;
}
