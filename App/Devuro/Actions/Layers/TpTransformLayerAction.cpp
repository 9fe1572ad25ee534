#include "TpTransformLayerAction.h"

#include "TpActionSupport.h"
#include "TpToolsLink.h"
#include "TpTransformLayerEvent.h"
#include "qoActionFactory.h"
#include "qoPlaybackManager.h"

namespace {

using TpActionSupport::baseProperties;
using TpActionSupport::readInt;

const bool sRegistered =
    (qoActionFactory::instance()->registerAction("TransformLayer", &TpTransformLayerAction::createInstance), true);

} // namespace

TpTransformLayerAction::TpTransformLayerAction(bool registered) : TpPersistentLayerStackAction(registered) {}

qoAction* TpTransformLayerAction::createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events)
{
    TpTransformLayerAction* action = new TpTransformLayerAction(true);
    if (properties)
        action->setProperties(properties);
    if (!events.empty())
        action->setEvents(events);
    return action;
}

void TpTransformLayerAction::setProperties(qoDictionary* properties)
{
    TpPersistentLayerStackAction::setProperties(properties);
    readInt(properties, L"puckOffsetX", m_puckOffsetX);
    readInt(properties, L"puckOffsetY", m_puckOffsetY);
}

qoDictionary* TpTransformLayerAction::properties()
{
    qoDictionary* values = baseProperties(*this);
    values->setValueForKey(L"puckOffsetX", new qoNumberValue(m_puckOffsetX));
    values->setValueForKey(L"puckOffsetY", new qoNumberValue(m_puckOffsetY));
    return values;
}

void TpTransformLayerAction::executeEvent(qoActionEvent* event)
{
    // Pastes and readyings carry no point to convert.
    const TpSimpleFloatEvent* step = dynamic_cast<TpSimpleFloatEvent*>(event);
    if (step && step->type() == kPaste)
        executePaste();
    else if (step && step->type() == kInit)
        executeInit();
    else
        TpPersistentLayerStackAction::executeEvent(event);
}

void TpTransformLayerAction::executeBegin(TpSimpleFloatEvent*) { TpToolsLink::theOne().onStart(*this); }
void TpTransformLayerAction::executeFinish(TpSimpleFloatEvent*) { TpToolsLink::theOne().onFinish(); }

void TpTransformLayerAction::executeDown(TpSimpleFloatEvent* event)
{
    TpToolsLink::theOne().onDown(event->x(), event->y());
    // Keeps a replay going past a stop request until the drag ends.
    qoPlaybackManager::instance()->setGestureInProgress(true);
}

void TpTransformLayerAction::executeDrag(TpSimpleFloatEvent* event)
{
    TpToolsLink::theOne().onDrag(event->x(), event->y());
}

void TpTransformLayerAction::executeUp(TpSimpleFloatEvent* event)
{
    TpToolsLink::theOne().onUp(event->x(), event->y());
    qoPlaybackManager::instance()->setGestureInProgress(false);
}

void TpTransformLayerAction::executePaste() { TpToolsLink::theOne().performPaste(nullptr); }
void TpTransformLayerAction::executeInit() { TpToolsLink::theOne().performInit(); }

void TpTransformLayerAction::paste() { inputEvent(new TpTransformLayerEvent(kPaste, 0, 0)); }
void TpTransformLayerAction::onInit() { inputEvent(new TpTransformLayerEvent(kInit, 0, 0)); }
