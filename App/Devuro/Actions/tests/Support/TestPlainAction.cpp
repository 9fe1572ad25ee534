/*
 * Holds an action's properties in a dictionary of its own and lets some of them steer what
 * performing does. setProperties merges entries into it, performAction and label read from it, and
 * properties copies it out on top of what the base class gives.
 */
#include "TestPlainAction.h"

#include "ManualActionClock.h"
#include "TestActionLog.h"
#include "qoActionFactory.h"
#include "qoNumberValue.h"
#include "qoStringValue.h"

namespace {

const bool sRegistered =
    (qoActionFactory::instance()->registerAction(TestPlainAction::kTypeName, &TestPlainAction::createInstance), true);

} // namespace

// Needed because ReusedAddress refuses to allocate anything larger than its block.
static_assert(sizeof(TestPlainAction) <= ReusedAddress::kBlock, "fits the reused block");

const char* const TestPlainAction::kTypeName = "TestPlainAction";

TestPlainAction::TestPlainAction(const std::string& label) : m_values(new qoDictionary)
{
    // Without a label the key stays absent, so properties() doesn't show an empty one.
    if (!label.empty())
        m_values->setValueForKey(L"label", new qoStringValue(qoString::IString(label.c_str(), qoString::UTF8)));
}

TestPlainAction::~TestPlainAction()
{
    // The members still live while the destructor's body runs, so the label can be read here.
    TestActionLog::add("destroy " + label());
}

qoAction* TestPlainAction::createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events)
{
    TestPlainAction* action = new TestPlainAction;
    if (properties)
        action->setProperties(properties);
    if (!events.empty())
        action->setEvents(events);
    return action;
}

void TestPlainAction::setProperties(qoDictionary* properties)
{
    qoAction::setProperties(properties);
    qoDictionary::Enumerator entries = properties->enumerator();
    qoString::IString key;
    qoValue* value = nullptr;
    // Merges and doesn't replace: a key already kept takes the new value, and keys not in the
    // given dictionary stay.
    while (entries.next(key, value))
        m_values->setValueForKey(key, value);
}

bool TestPlainAction::performAction()
{
    TestActionLog::add("perform " + label());
    // The time moves after the entry is logged, so the entry shows the start: with "seconds" 2 at
    // time 1 it ends in @1.000 and the clock then stands at 3. Without a manual clock the key has
    // no effect.
    if (const qoNumberValue* seconds = m_values->numberValueForKey(L"seconds"))
        if (ManualActionClock* clock = ManualActionClock::installed())
            clock->advance(seconds->doubleValue());
    const qoNumberValue* fails = m_values->numberValueForKey(L"fails");
    // Success is the default: a missing "fails" counts like false.
    return !(fails && fails->booleanValue());
}

qoDictionary* TestPlainAction::properties()
{
    qoDictionary* properties = qoAction::properties();
    if (!properties)
        properties = new qoDictionary;
    qoDictionary::Enumerator entries = m_values->enumerator();
    qoString::IString key;
    qoValue* value = nullptr;
    // Copied last, so a kept entry wins over one of the base class under the same key.
    while (entries.next(key, value))
        properties->setValueForKey(key, value);
    return properties;
}

qoString::CString TestPlainAction::stringName() const
{
    return kTypeName;
}

std::string TestPlainAction::label() const
{
    const qoString::IString text = m_values->stringValueForKey(L"label");
    const char* bytes = text.asUTF8();
    return bytes ? bytes : "";
}
