/*
 * Turns the steps of a persistent action into log entries and switches the playback manager's
 * gesture flag along with them. Events come to executeEvent, which logs scroll events itself and
 * leaves the others to the base class. Actions made by the factory come from createInstance, which
 * passes true to the constructor, while newInstance passes false.
 */
#include "TestPersistentAction.h"

#include <cstdio>
#include <string>

#include "TestActionLog.h"
#include "TpScrollEvent.h"
#include "TpSimpleFloatEvent.h"
#include "qoActionFactory.h"
#include "qoPlaybackManager.h"

namespace {

// Registers the type while the program's statics are set up; the comma makes the value true
// whatever registerAction does. kTypeName is defined further down, but as a constant pointer to a
// literal it is ready before this runs.
const bool sRegistered = (qoActionFactory::instance()->registerAction(TestPersistentAction::kTypeName,
                                                                      &TestPersistentAction::createInstance),
                          true);

void logStep(const char* step, const TpSimpleFloatEvent* event)
{
    char text[96];
    std::snprintf(text, sizeof text, "%s %.1f %.1f", step, double(event->x()), double(event->y()));
    TestActionLog::add(text);
}

void setGesture(bool inProgress)
{
    qoPlaybackManager::instance()->setGestureInProgress(inProgress);
}

} // namespace

// The operator new of ReusedAddress throws for anything larger than its block, so growth past it
// is caught when compiling.
static_assert(sizeof(TestPersistentAction) <= ReusedAddress::kBlock, "fits the reused block");

const char* const TestPersistentAction::kTypeName = "TestPersistentAction";

TestPersistentAction::TestPersistentAction(bool registered) : TpPersistentLayerStackAction(registered) {}

TestPersistentAction::~TestPersistentAction()
{
    TestActionLog::add("destroy persistent");
}

qoAction* TestPersistentAction::createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events)
{
    TestPersistentAction* action = new TestPersistentAction(true);
    // Null properties and an empty event list are not passed on; the action then stays as its
    // constructor made it.
    if (properties)
        action->setProperties(properties);
    if (!events.empty())
        action->setEvents(events);
    return action;
}

bool TestPersistentAction::performAction()
{
    // Logged before the base class replays, so this entry comes ahead of any step entries.
    TestActionLog::add("perform persistent");
    return TpPersistentLayerStackAction::performAction();
}

qoString::CString TestPersistentAction::stringName() const
{
    return kTypeName;
}

qoPersistentAction* TestPersistentAction::newInstance()
{
    return new TestPersistentAction(false);
}

void TestPersistentAction::executeEvent(qoActionEvent* event)
{
    // Scroll events end here and don't reach the base class. The orientation is not logged: part 2
    // at 0.5 gives "scroll 2 0.50".
    if (const TpScrollEvent* scroll = dynamic_cast<const TpScrollEvent*>(event)) {
        char text[64];
        std::snprintf(text, sizeof text, "scroll %d %.2f", scroll->hitPart(), double(scroll->position()));
        TestActionLog::add(text);
        return;
    }
    TpPersistentLayerStackAction::executeEvent(event);
}

void TestPersistentAction::executeBegin(TpSimpleFloatEvent* event)
{
    logStep("begin", event);
    setGesture(true);
}

void TestPersistentAction::executeFinish(TpSimpleFloatEvent* event)
{
    logStep("finish", event);
    setGesture(false);
}

void TestPersistentAction::executeDown(TpSimpleFloatEvent* event)
{
    logStep("down", event);
    setGesture(true);
}

void TestPersistentAction::executeDrag(TpSimpleFloatEvent* event)
{
    // Leaves the gesture flag as the step before set it.
    logStep("drag", event);
}

void TestPersistentAction::executeUp(TpSimpleFloatEvent* event)
{
    logStep("up", event);
    setGesture(false);
}

void TestPersistentAction::scroll(int orientation, int hitPart, float position)
{
    inputEvent(new TpScrollEvent(orientation, hitPart, position));
}
