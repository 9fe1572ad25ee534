/*
 * Turns a pen gesture into one engine stroke. The down step opens an engine operation and a brush
 * stroke inside it, each step adds its point, and the up step closes both in reverse order, with
 * the playback manager's gesture flag set in between. Recorded strokes come in through
 * createInstance, while paint makes a live one by feeding pen events to a new action.
 */
#include "TestStrokeAction.h"

#include "PaintManager.h"
#include "TpPenEvent.h"
#include "TpSimpleFloatEvent.h"
#include "qoActionFactory.h"
#include "qoPlaybackManager.h"

namespace {

// Registration happens during static initialisation; the comma expression lets the call initialise
// a constant, whatever it returns.
const bool sRegistered =
    (qoActionFactory::instance()->registerAction(TestStrokeAction::kTypeName, &TestStrokeAction::createInstance),
     true);

void addPoint(const TpSimpleFloatEvent* event)
{
    PaintCore.AddStrokePoint(event->x(), event->y(), 3, 1, 1, 0, false, false, 1);
}

} // namespace

const char* const TestStrokeAction::kTypeName = "TestStrokeAction";

TestStrokeAction::TestStrokeAction(bool registered) : TpPersistentLayerStackAction(registered) {}

qoAction* TestStrokeAction::createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events)
{
    TestStrokeAction* action = new TestStrokeAction(true);
    if (properties)
        action->setProperties(properties);
    if (!events.empty())
        action->setEvents(events);
    return action;
}

qoString::CString TestStrokeAction::stringName() const
{
    return kTypeName;
}

qoPersistentAction* TestStrokeAction::newInstance()
{
    return new TestStrokeAction(false);
}

void TestStrokeAction::executeDown(TpSimpleFloatEvent* event)
{
    qoPlaybackManager::instance()->setGestureInProgress(true);
    PaintCore.BeginOperation();
    PaintCore.BeginBrushStroke();
    addPoint(event);
}

void TestStrokeAction::executeDrag(TpSimpleFloatEvent* event)
{
    addPoint(event);
}

void TestStrokeAction::executeUp(TpSimpleFloatEvent* event)
{
    // The last point has to go in while the stroke is open, and the stroke has to end before the
    // operation around it.
    addPoint(event);
    PaintCore.EndBrushStroke();
    PaintCore.EndOperation(true);
    qoPlaybackManager::instance()->setGestureInProgress(false);
}

void TestStrokeAction::paint(const std::vector<std::pair<float, float>>& screenPoints)
{
    TestStrokeAction* action = new TestStrokeAction(true);
    const auto pen = [](const std::pair<float, float>& p) {
        return TpPenEvent(p.first, p.second, 1, 0, 90, 0, 0, TpPenEvent::kInputMouse, 1);
    };
    action->down(pen(screenPoints.front()));
    // The first and last points belong to down and up, so only those between are dragged: four
    // points give drags 1 and 2, two points give none.
    for (size_t i = 1; i + 1 < screenPoints.size(); ++i)
        action->drag(pen(screenPoints[i]));
    action->up(pen(screenPoints.back()));
    qoPlaybackManager::instance()->addAction(action, false);
}
