// The symmetry action's bits applied to the tool in their fixed order, with
// the usage reports, and the radial settings kept through a recording.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "NetworkPort.h"
#include "TpActionTypes.h"
#include "TpServiceRegistry.h"
#include "TpSymmetryAction.h"
#include "TpSymmetryToolLink.h"
#include "qoActionFactory.h"
#include "qoDictionary.h"
#include "qoNumberValue.h"

// The program's action types, registered as the program does at start.
const bool sActionTypes = (TpActionTypes::registerAll(), true);

namespace {

using Calls = std::vector<std::string>;

// Writes each call down as text in one list, so a single comparison checks which calls came, with
// what values and in what order. Its constructor and destructor keep it installed for exactly its
// own lifetime.
struct StandInSymmetryTool : TpSymmetryToolLink
{
    StandInSymmetryTool() { install(this); }
    ~StandInSymmetryTool() override { install(nullptr); }
    bool hasSymmetryTool() override { return true; }
    void performInit() override { calls.push_back("init"); }
    void performExit() override { calls.push_back("exit"); }
    void setCenter(float x, float y, bool byDefault) override
    {
        calls.push_back("center " + std::to_string(int(x)) + "," + std::to_string(int(y)) + (byDefault ? " default" : ""));
    }
    void setXSymmetry(bool on) override { calls.push_back(std::string("x ") + (on ? "on" : "off")); }
    void setYSymmetry(bool on) override { calls.push_back(std::string("y ") + (on ? "on" : "off")); }
    void setRadialSymmetry(bool on) override { calls.push_back(std::string("radial ") + (on ? "on" : "off")); }
    void setRadialSymmetrySections(int n) override { calls.push_back("sections " + std::to_string(n)); }
    // This fixed 6 is the value expected in the "1024:6" report below.
    int radialSymmetrySections() override { return 6; }
    void setStopAtCenter(bool on) override { calls.push_back(std::string("stop ") + (on ? "on" : "off")); }
    void setLocked(bool on) override { calls.push_back(std::string("locked ") + (on ? "on" : "off")); }
    void setVisible(bool on) override { calls.push_back(std::string("visible ") + (on ? "on" : "off")); }
    Calls calls;
};

struct Reports : NetworkPort
{
    // Dereferences sent without a test, so the list must be attached before any action runs.
    void symmetryEvent(unsigned int kind, int value) override
    {
        (*sent).push_back(std::to_string(kind) + ":" + std::to_string(value));
    }
    Calls* sent = nullptr;
};

class SymmetryAction : public ::testing::Test
{
protected:
    // The registry takes ownership of the port, so the list is attached through the reference that
    // install returns.
    void SetUp() override { TpServiceRegistry::theOne().install<NetworkPort>(std::make_unique<Reports>()).sent = &reports; }
    // TearDown runs before the fixture's members are destroyed, so the port is gone before the
    // list it points to.
    void TearDown() override { TpServiceRegistry::theOne().remove<NetworkPort>(); }
    StandInSymmetryTool tool;
    Calls reports;
};

TEST_F(SymmetryAction, TheBitsApplyInTheirOrder)
{
    // Each row gives the bits, then the tool calls and the usage reports expected from them. In
    // the first, 0x80 calls init but reports nothing, while 0x2 turns x on and reports "2:-1". In
    // the fourth, 0x400 alone changes nothing on the tool and reports the section count read from
    // it. In the last, the reports come in rising bit order, 4, 16, 32, however the bits were
    // written.
    struct Row
    {
        int bits;
        Calls calls;
        Calls reports;
    } rows[] = {
        {0x80 | 0x2, {"init", "x on"}, {"2:-1"}},
        {0x100 | 0x1 | 0x40, {"exit", "center 10,20 default", "visible on"}, {"1:-1", "64:-1"}},
        {0x8 | 0x200 | 0x400, {"radial on", "sections 12"}, {"8:-1"}}, // 0x400 reports nothing beside 0x200
        {0x400, {}, {"1024:6"}},
        {0x10 | 0x20 | 0x4, {"y off", "stop on", "locked off"}, {"4:-1", "16:-1", "32:-1"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.bits);
        // One tool and one report list serve all rows, so both are emptied before each.
        tool.calls.clear();
        reports.clear();
        TpSymmetryAction::SymmetryActionParms parms;
        parms.actionType = row.bits;
        // These values are the same for every row, so the bits alone decide which of them reach
        // the tool. The y and locked settings stay at their defaults, which the last row expects
        // to be off.
        parms.centerX = 10;
        parms.centerY = 20;
        parms.centerByDefault = true;
        parms.xSymmetry = true;
        parms.radialSymmetry = true;
        parms.radialSections = 12;
        parms.stopAtCenter = true;
        EXPECT_TRUE(TpSymmetryAction(parms).performAction());
        EXPECT_EQ(tool.calls, row.calls);
        EXPECT_EQ(reports, row.reports);
    }
}

TEST_F(SymmetryAction, TheRadialSettingsSurviveARecording)
{
    TpSymmetryAction::SymmetryActionParms parms;
    parms.actionType = 0x8 | 0x200;
    parms.radialSymmetry = true;
    parms.radialSections = 9;
    qoDictionary* recorded = TpSymmetryAction(parms).properties();
    std::unique_ptr<qoAction> replayed(qoActionFactory::instance()->createAction("Symmetry", recorded, {}));
    // Released only after the factory has built the replayed action from it.
    recorded->release();
    ASSERT_TRUE(replayed->performAction());
    EXPECT_EQ(tool.calls, (Calls{"radial on", "sections 9"}));

    // An older recording without them leaves the tool's radial settings.
    tool.calls.clear();
    qoDictionary* older = new qoDictionary();
    // The radial bits are set but their values are absent from the dictionary, so of the three
    // bits only 0x2 may lead to a call.
    older->setValueForKey(L"ActionType", new qoNumberValue(0x8 | 0x200 | 0x2));
    older->setValueForKey(L"XSymmetry", new qoNumberValue(true));
    std::unique_ptr<qoAction> old(qoActionFactory::instance()->createAction("Symmetry", older, {}));
    older->release();
    ASSERT_TRUE(old->performAction());
    EXPECT_EQ(tool.calls, (Calls{"x on"}));
}

// Does not use the fixture, so no tool is installed and the link's base object answers that there
// is none.
TEST(SymmetryActionWithoutTool, AnswersFalse)
{
    TpSymmetryAction::SymmetryActionParms parms;
    parms.actionType = 0x80;
    EXPECT_FALSE(TpSymmetryAction(parms).performAction());
}

} // namespace
