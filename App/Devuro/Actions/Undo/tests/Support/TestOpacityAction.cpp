/*
 * Wraps a layer opacity change as a recordable action. The opacity and layer index go out through
 * properties(), and createInstance() rebuilds the action from them on load; performing it hands
 * the change to TpLayerTransparencyCommand.
 */
#include "TestOpacityAction.h"

#include "PaintManager.h"
#include "TpLayerTransparencyCommand.h"
#include "qoActionFactory.h"
#include "qoDictionary.h"
#include "qoNumberValue.h"

namespace {

// Registration runs during dynamic initialisation. kTypeName is defined further down but is
// constant-initialised, so it already holds its text here.
const bool sRegistered =
    (qoActionFactory::instance()->registerAction(TestOpacityAction::kTypeName, &TestOpacityAction::createInstance),
     true);

} // namespace

const char* const TestOpacityAction::kTypeName = "TestOpacityAction";

TestOpacityAction::TestOpacityAction(float opacity, int layer) : m_opacity(opacity), m_layer(layer) {}

qoAction* TestOpacityAction::createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events)
{
    TestOpacityAction* action = new TestOpacityAction();
    if (properties)
        action->setProperties(properties);
    if (!events.empty())
        action->setEvents(events);
    return action;
}

void TestOpacityAction::setProperties(qoDictionary* properties)
{
    // The dictionary must not be null here; createInstance() tests it first. A missing key keeps
    // the value the action already had.
    qoAction::setProperties(properties);
    if (qoNumberValue* opacity = properties->numberValueForKey(L"opacity"))
        m_opacity = opacity->floatValue();
    if (qoNumberValue* layer = properties->numberValueForKey(L"layer"))
        m_layer = layer->intValue();
}

qoDictionary* TestOpacityAction::properties()
{
    qoDictionary* values = new qoDictionary();
    values->setValueForKey(L"opacity", new qoNumberValue(m_opacity));
    values->setValueForKey(L"layer", new qoNumberValue(m_layer));
    return values;
}

bool TestOpacityAction::performAction()
{
    qo::vector<int> layers{m_layer};
    // Read before the change, because the command is given the old opacity along with the new one.
    qo::vector<float> old{PaintCore.GetLayerOpacity(m_layer, -2)};
    return TpLayerTransparencyCommand::performCommand(m_opacity, old, layers, nullptr, false);
}

qoString::CString TestOpacityAction::stringName() const
{
    return kTypeName;
}
