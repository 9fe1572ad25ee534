/*
 * Forwards a recorded transform gesture, event by event, to the transform tool, and records pastes
 * and readyings as events of their own. Live input and replay meet in executeEvent, which handles
 * those two kinds and leaves the rest to the base class. Images lie in a list beside the events,
 * matched to them only by order, so list and events must stay in step.
 */
#include "TpTransformLayerAction.h"

#include "TpActionSupport.h"
#include "TpToolsLink.h"
#include "TpTransformLayerEvent.h"
#include "ilVQMemoryImg.h"
#include "qoArray.h"
#include "qoImageValue.h"
#include "qoPlaybackManager.h"

namespace {

using TpActionSupport::baseProperties;
using TpActionSupport::readInt;

} // namespace

TpTransformLayerAction::TpTransformLayerAction(bool registered) : TpPersistentLayerStackAction(registered) {}

qoAction* TpTransformLayerAction::createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events)
{
    TpTransformLayerAction* action = new TpTransformLayerAction(true);
    // setProperties dereferences the dictionary, so a null one has to be stopped here; the action
    // then keeps its defaults.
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
    // Emptied first, so that setting properties again replaces the images; appending would shift
    // the index of each paste.
    m_pastedImages.clear();
    if (auto* images = dynamic_cast<qoArray*>(properties->valueForKey(L"pastedImages")))
        for (int i = 0; i < images->count(); ++i) {
            auto* image = dynamic_cast<qoImageValue*>(images->valueAtIndex(i));
            // An entry that is no image still takes its place as null. Of image, other, image, the
            // third paste thus finds index 2.
            m_pastedImages.push_back(image ? image->image() : nullptr);
        }
}

qoDictionary* TpTransformLayerAction::properties()
{
    qoDictionary* values = baseProperties(*this);
    values->setValueForKey(L"puckOffsetX", new qoNumberValue(m_puckOffsetX));
    values->setValueForKey(L"puckOffsetY", new qoNumberValue(m_puckOffsetY));
    if (!m_pastedImages.empty()) {
        qoArray* images = new qoArray();
        for (const qo::Reference<ilVQMemoryImg>& image : m_pastedImages)
            images->addValue(new qoImageValue(image.get()));
        values->setValueForKey(L"pastedImages", images);
    }
    return values;
}

void TpTransformLayerAction::executeEvent(qoActionEvent* event)
{
    // Pastes and readyings carry no point to convert.
    const TpSimpleFloatEvent* step = dynamic_cast<TpSimpleFloatEvent*>(event);
    // Counting afresh ties the index to the event's position, not to how many pastes have run: for
    // init, paste, drag, paste, the last event counts one earlier paste and takes image 1.
    if (step && step->type() == kPaste) {
        // The n-th paste event pastes the n-th image, live and in replay.
        m_nextPaste = 0;
        for (qoActionEvent* earlier : events()) {
            if (earlier == event)
                break;
            const auto* e = dynamic_cast<TpSimpleFloatEvent*>(earlier);
            if (e && e->type() == kPaste)
                ++m_nextPaste;
        }
        executePaste();
    }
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
    // Cleared after the tool's onUp, so the tool still sees the gesture as running while it ends
    // the drag.
    qoPlaybackManager::instance()->setGestureInProgress(false);
}

void TpTransformLayerAction::executePaste()
{
    // With fewer images than paste events the index runs past the end, and the tool is handed
    // null.
    ilVQMemoryImg* image = m_nextPaste < m_pastedImages.size() ? m_pastedImages[m_nextPaste].get() : nullptr;
    TpToolsLink::theOne().performPaste(image);
}
void TpTransformLayerAction::executeInit() { TpToolsLink::theOne().performInit(); }

void TpTransformLayerAction::paste(ilVQMemoryImg* image)
{
    // The image must be in the list before the event is input, since executing the event looks it
    // up by index. Null is stored too, to keep later pastes aligned.
    m_pastedImages.push_back(qo::Reference<ilVQMemoryImg>(image));
    inputEvent(new TpTransformLayerEvent(kPaste, 0, 0));
}
void TpTransformLayerAction::onInit() { inputEvent(new TpTransformLayerEvent(kInit, 0, 0)); }
