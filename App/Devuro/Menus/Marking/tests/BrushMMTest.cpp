/*
 * Checks the brush library's marking menu against a fake controller that answers queries from a
 * map and records each action as text. The tests cover the placing of the commands, the enabling
 * of items, the mapping from command to action, and a whole run of start() driven by posted mouse
 * events. The fixture resets the shared marking state before and after each test, and a fresh fake
 * per case keeps the recorded actions apart.
 */
#include "MarkingTestSupport.h"

#include "TpBrushLibraryController.h"
#include "TpBrushMM.h"

#include "qoCocoaMarkMenu.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

#include <map>
#include <string>
#include <vector>

namespace {

// Answers the enable queries from a table and notes the actions.
class FakeBrushLibrary : public TpBrushLibraryController
{
public:
    // start() finds its controller through TpBrushLibraryController::instance(), so the fake
    // registers itself while it lives and withdraws on destruction, leaving no pointer to a dead
    // object.
    FakeBrushLibrary() { install(this); }
    ~FakeBrushLibrary() override { install(nullptr); }

    bool canCreateBrush() override { return answer("canCreateBrush"); }
    bool canDeleteGroup() override { return answer("canDeleteGroup"); }
    bool canPinGroup() override { return answer("canPinGroup"); }
    bool canCopyBrush() override { return answer("canCopyBrush"); }
    bool canDeleteBrush() override { return answer("canDeleteBrush"); }

    void createCustomBrush() override { m_actions.push_back("createCustomBrush"); }
    // The id is recorded with the action so that a test can check which value the menu passed.
    void deleteCustomBrush(unsigned int id) override { m_actions.push_back("deleteCustomBrush " + std::to_string(id)); }
    void copyBrush() override { m_actions.push_back("copyBrush"); }
    void createCustomGroup() override { m_actions.push_back("createCustomGroup"); }
    void deleteCustomGroup() override { m_actions.push_back("deleteCustomGroup"); }
    void pinCustomGroup() override { m_actions.push_back("pinCustomGroup"); }
    void importCustomGroup() override { m_actions.push_back("importCustomGroup"); }
    void exportCustomGroup() override { m_actions.push_back("exportCustomGroup"); }
    void changeBrushUI(unsigned int) override {}
    void brushReorder(unsigned int, const qoString::IString&, const qoString::IString&, int) override {}

    std::map<std::string, bool> m_answers;
    std::vector<std::string> m_actions;

private:
    // A query missing from the map counts as false, so a test need list only the answers it wants
    // to be true.
    bool answer(const std::string& query) const
    {
        const auto found = m_answers.find(query);
        return found != m_answers.end() && found->second;
    }
};

class BrushMMTest : public ::testing::Test
{
protected:
    void SetUp() override { resetMarkingState(); }
    void TearDown() override { resetMarkingState(); }

    // Everything but Disabled counts as enabled, a selected item included.
    bool enabled(TpBrushMM& menu, qoMarkingMenu::eLocation location)
    {
        return menu.menu().markingMenu()->itemAtCompass(location)->selectionState() != qoMarkItem::Disabled;
    }

    MarkingResources m_resources;
};

} // namespace

TEST_F(BrushMMTest, ItsCommandsStandInListOrder)
{
    TpBrushMM menu;
    qo::map<qoMarkingMenu::eLocation, unsigned int> cmds;
    menu.menu().getCmds(cmds);
    // The ids do not rise in list order: the west place holds 526 although north-east before it
    // holds 528. A change to the order of kCommands therefore shows up here.
    EXPECT_EQ(cmds[qoMarkingMenu::kNorthWest], 524u);
    EXPECT_EQ(cmds[qoMarkingMenu::kNorth], 527u);
    EXPECT_EQ(cmds[qoMarkingMenu::kNorthEast], 528u);
    EXPECT_EQ(cmds[qoMarkingMenu::kWest], 526u);
    EXPECT_EQ(cmds[qoMarkingMenu::kEast], 529u);
    EXPECT_EQ(cmds[qoMarkingMenu::kSouthWest], 525u);
    EXPECT_EQ(cmds[qoMarkingMenu::kSouth], 530u);
    EXPECT_EQ(cmds[qoMarkingMenu::kSouthEast], 531u);
}

TEST_F(BrushMMTest, ItemsAreEnabledByTheLibrarysAnswers)
{
    struct Case { const char* query; qoMarkingMenu::eLocation location; };
    const Case cases[] = {
        {"canCreateBrush", qoMarkingMenu::kNorthWest}, {"canDeleteGroup", qoMarkingMenu::kNorthEast},
        {"canCopyBrush", qoMarkingMenu::kWest},        {"canPinGroup", qoMarkingMenu::kEast},
        {"canDeleteBrush", qoMarkingMenu::kSouthWest},
    };
    const qoMarkingMenu::eLocation always[] = {qoMarkingMenu::kNorth, qoMarkingMenu::kSouth,
                                               qoMarkingMenu::kSouthEast};
    TpBrushMM menu;
    FakeBrushLibrary library;
    // Each pass makes exactly one answer false and checks all five items, which catches an item
    // wired to the wrong query as well as one that ignores its own.
    for (const Case& c : cases) {
        for (auto& answer : library.m_answers)
            answer.second = true;
        // Comparing the pointers is enough, because both come from the same array and each entry
        // has its own literal.
        for (const Case& other : cases)
            library.m_answers[other.query] = other.query != c.query;
        menu.update(&library);
        for (const Case& other : cases)
            EXPECT_EQ(enabled(menu, other.location), other.query != c.query) << c.query << " false";
        for (auto location : always)
            EXPECT_TRUE(enabled(menu, location)) << c.query << " false";
    }
    // The last case left the south-west item disabled.
    library.m_answers["canDeleteBrush"] = true;
    // The answer is now true, so the item would become enabled if this call had asked any
    // controller; staying disabled shows that it changed nothing.
    menu.update(nullptr);
    EXPECT_FALSE(enabled(menu, qoMarkingMenu::kSouthWest)) << "no controller, no change";
}

TEST_F(BrushMMTest, AChosenCommandIsPerformedByTheLibrary)
{
    struct Case { int cmd; const char* action; };
    const Case cases[] = {
        {524, "createCustomBrush"}, {525, "deleteCustomBrush 4294967295"}, {526, "copyBrush"},
        {527, "createCustomGroup"}, {528, "deleteCustomGroup"},           {529, "pinCustomGroup"},
        {530, "importCustomGroup"}, {531, "exportCustomGroup"},           {0, nullptr},
        {532, nullptr},
    };
    TpBrushMM menu;
    for (const Case& c : cases) {
        FakeBrushLibrary library;
        menu.handleMMSelection(&library, c.cmd);
        EXPECT_EQ(library.m_actions, c.action ? std::vector<std::string>{c.action} : std::vector<std::string>{})
            << c.cmd;
    }
    // Passes if the call returns without touching the null controller.
    menu.handleMMSelection(nullptr, 524);
}

TEST_F(BrushMMTest, StartRunsTheMenuAndPerformsTheChoice)
{
    // Both directions step about 20 points: (14, -14) has a length of roughly 19.8.
    struct Case { const char* name; QPoint direction; int chosen; std::vector<std::string> actions; };
    const Case cases[] = {
        {"up: new brush set", QPoint(0, -20), 527, {"createCustomGroup"}},
        {"up and right onto the disabled item: nothing", QPoint(14, -14), 0, {}},
    };
    QWidget window;
    window.resize(800, 800);
    window.show();
    qoCocoaMarkMenu::setHostWindow(&window);
    const QPoint centre = window.mapToGlobal(QPoint(400, 400));
    // Offsets are measured from the window's centre, which is also where the menu starts. The
    // event needs the position twice, in window and in global coordinates.
    const auto post = [&](QEvent::Type type, const QPoint& offset) {
        const QPoint at = window.mapFromGlobal(centre + offset);
        QApplication::postEvent(&window, new QMouseEvent(type, at, at, centre + offset, Qt::LeftButton,
                                                         type == QEvent::MouseMove ? Qt::LeftButton : Qt::NoButton,
                                                         Qt::NoModifier));
    };
    for (const Case& c : cases) {
        FakeBrushLibrary library;
        // Queries not named here are answered with false. North needs no answer, so the first case
        // can still choose it.
        library.m_answers = {{"canCreateBrush", true}, {"canDeleteGroup", false}};
        TpBrushMM menu;
        // A flick, posted once the menu's loop runs.
        QTimer::singleShot(0, &window, [&] {
            // Four moves lead away from the centre, for the first case to (0, -20), (0, -40), (0,
            // -60) and (0, -80); the release follows at the last point.
            for (int step = 1; step <= 4; ++step)
                post(QEvent::MouseMove, c.direction * step);
            post(QEvent::MouseButtonRelease, c.direction * 4);
        });
        EXPECT_EQ(menu.start(centre.x(), centre.y()), c.chosen) << c.name;
        EXPECT_EQ(library.m_actions, c.actions) << c.name;
        // The false answer for canDeleteGroup reached the item through start() alone, as the test
        // never calls update() itself.
        EXPECT_FALSE(enabled(menu, qoMarkingMenu::kNorthEast)) << c.name << ": updated before the run";
    }
    // The host window is a local of this test, so it is withdrawn before it is destroyed.
    qoCocoaMarkMenu::setHostWindow(nullptr);
}
