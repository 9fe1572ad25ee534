// The action classes and event kinds registered from static initialisers, as
// the linked program holds them: each that exists so far is there and makes
// its action, and nothing else is.  Each class that lands adds its name here.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestPersistentAction.h"
#include "TestPlainAction.h"
#include "qoAction.h"
#include "qoActionEvent.h"
#include "qoActionFactory.h"
#include "qoEventFactory.h"

namespace {

TEST(RegisteredActions, AreTheClassesThatExistSoFar)
{
    const std::vector<std::string> expected = {
        TestPersistentAction::kTypeName, // "TestPersistentAction", of the tests' support library
        TestPlainAction::kTypeName,      // "TestPlainAction", likewise
    };
    std::vector<std::string> registered;
    for (const qoString::CString& name : qoActionFactory::instance()->registeredNames())
        registered.push_back(name.asChar());
    EXPECT_EQ(registered, expected);

    for (const std::string& name : expected) {
        qoAction* action = qoActionFactory::instance()->createAction(name.c_str(), nullptr, {});
        ASSERT_NE(action, nullptr) << name;
        EXPECT_EQ(action->stringName().asChar(), name);
        qoAction::destroy(action);
    }
}

TEST(RegisteredEventKinds, AreTheFactorysOwnAndThoseRegisteredSoFar)
{
    // Codes 28 to 31, 37 and 38 (the brush tool) and 42 (the guide tools) join
    // when those subsystems land.
    const std::vector<unsigned> expected = {1, 3, 22, 39, 40, 41};
    std::vector<unsigned> made;
    for (unsigned code = 0; code <= 0xffff; ++code) {
        const std::unique_ptr<qoActionEvent> event(qoEventFactory::instance()->createEvent((unsigned short)code));
        if (event) {
            made.push_back(code);
            EXPECT_EQ(event->name(), code);
        }
    }
    EXPECT_EQ(made, expected);
}

} // namespace
