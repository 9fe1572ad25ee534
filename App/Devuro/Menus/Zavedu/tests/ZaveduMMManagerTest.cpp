/*
 * Tests TpMM against a fake host, with the real definition store, command table and XML reader and
 * writer working in a temporary folder. A typical test puts a menus file in the folder, reads it
 * into the store as start-up would, calls setupAllMenus and then compares the live menus (cmdsOf)
 * with the stored definitions (storedCmds). Comparing both sides shows which of them an operation
 * changed. The store, the command table and the brush manager are shared by the whole process, so
 * the fixture resets or clears them around each test.
 */
#include <map>
#include <unistd.h>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TempTree.h"
#include "TpFullFeatureMMDefMgr.h"
#include "TpMM.h"
#include "TpMMControls.h"
#include "TpZaveduMMData.h"
#include "TpZaveduMMIO.h"
#include "qoMarkItem.h"

namespace {

using Location = qoMarkingMenu::eLocation;

// The application as the menus see it: commands are logged and answered from
// a table, the menus file lives in the test's folder.
class FakeHost : public TpMM::Host
{
public:
    // Log and answers are held by reference, so a test can change them after the host has moved
    // into TpMM; both must outlive the host.
    FakeHost(std::vector<std::string>& log, std::map<unsigned int, bool>& enabled, const std::string& folder)
        : m_log(log), m_enabled(enabled), m_folder(folder)
    {
    }

    bool hasCommandManager() override { return true; }
    bool onCommand(unsigned int cmdId) override
    {
        m_log.push_back("run " + std::to_string(cmdId));
        return true;
    }
    bool isCommandEnabled(unsigned int cmdId) override
    {
        const auto found = m_enabled.find(cmdId);
        // A command missing from the table counts as enabled, so a test lists only those it wants
        // refused.
        return found == m_enabled.end() || found->second;
    }
    void loadZaveduPreferences() override
    {
        m_log.push_back("load");
        io().read(TpZaveduMMData::sZaveduMMPresetMap());
    }
    void storeZaveduPreferences() override
    {
        m_log.push_back("store");
        io().write(TpZaveduMMData::sZaveduMMPresetMap(), false, 0);
    }
    // The menus are built with a null owner here, as happens before there is a view.
    const TpRazereVivaController* canvasViewController() override { return nullptr; }
    qo::Reference<TpMMDefinitionMgr> definitionMgr() override
    {
        return qo::Reference<TpMMDefinitionMgr>(new TpFullFeatureMMDefMgr());
    }

private:
    TpZaveduMMIO io() const
    {
        TpZaveduMMIO io;
        io.ourSetLocation(qoOS::Filename(toIString(m_folder)));
        return io;
    }

    std::vector<std::string>& m_log;
    std::map<unsigned int, bool>& m_enabled;
    std::string m_folder;
};

// Gives each test an empty store and a TpMM that has no menus yet; the test calls setupAllMenus
// itself, after preparing the file or the store.
class ZaveduMMManager : public TempTree
{
protected:
    void SetUp() override
    {
        TempTree::SetUp();
        TpZaveduMMData::sClear();
        // The pencil and the hard eraser, as the menus' tests know them.
        TpBrushManager::theOne().resetForTests();
        // Made after the base's SetUp because the host copies the folder's path at construction.
        m_mm = std::make_unique<TpMM>(std::make_unique<FakeHost>(m_log, m_enabled, m_root));
    }
    void TearDown() override
    {
        // TpMM goes first, so it is no longer registered for label changes and resets while the
        // shared tables are emptied.
        m_mm.reset();
        TpMMControls::removeAll();
        TpZaveduMMData::sClear();
        TempTree::TearDown();
    }

    // The commands of menu index in list order, "-" for no menu.
    std::string cmdsOf(int index) const
    {
        qoMarkingMenu* menu = m_mm->getMM(index);
        if (!menu)
            return "-";
        qo::map<Location, unsigned int> cmds;
        menu->getCmds(cmds);
        std::string text;
        for (Location location : qoMarkingMenu::kListOrder)
            text += (text.empty() ? "" : " ") + std::to_string(cmds[location]);
        return text;
    }
    // Reads the store and not the live menu. The key must exist, and a definition without commands
    // gives an empty text.
    std::string storedCmds(int index) const
    {
        std::string text;
        for (uint32_t cmd : TpZaveduMMData::sGet(TpMM::keyOf(index))->getCmds())
            text += (text.empty() ? "" : " ") + std::to_string(cmd);
        return text;
    }
    // Writes a menus file holding the given commands per key.
    void writeMenusFile(const std::map<int, std::vector<unsigned int>>& menus)
    {
        std::string text = "<ZaveduMMDefinition version=\"1.1\">";
        for (const auto& menu : menus) {
            text += "<MM name=\"MM" + std::to_string(menu.first) + "\"><MMTooltip value=\"mine\"/>";
            // A command's name is its position in list order, so {1, {524, 527}} writes menu MM1
            // with command "0" as 524 and "1" as 527.
            for (size_t i = 0; i < menu.second.size(); ++i)
                text += "<MMCmd name=\"" + std::to_string(i) + "\" value=\"" + std::to_string(menu.second[i]) + "\"/>";
            text += "</MM>";
        }
        writeFile("ZaveduMMDefinition.xml", text + "</ZaveduMMDefinition>");
    }

    std::vector<std::string> m_log;
    std::map<unsigned int, bool> m_enabled;
    // Declared after the log and the answers, so it is also destroyed before them, as the host's
    // references need.
    std::unique_ptr<TpMM> m_mm;
};

// Each text runs in list order: north-west, north, north-east, west, east, south-west, south,
// south-east. A 0 is a location without an item, so menu 6 has five items.
const char* const kFactory[7] = {
    "500 502 501 607 604 606 504 605", "517 514 516 505 509 510 513 511", "558 556 570 557 566 560 584 562",
    "589 506 503 540 534 538 537 535", "542 543 541 587 585 550 544 551", "552 574 578 554 582 555 576 580",
    "579 575 0 583 0 581 577 0",
};

// A user's menu of editing commands.
const std::vector<unsigned int> kMine = {532, 533, 538, 535, 536, 537, 534, 507};
// The same commands as kMine, in the form that cmdsOf and storedCmds return; the two must be
// changed together.
const char* const kMineText = "532 533 538 535 536 537 534 507";

// The menus built from them: the stand-in brush manager lacks the built-in
// brushes 1, 2, 4 and 5, whose commands show its first quick brush (0, 514).
const char* const kLive[7] = {kFactory[0], "514 514 514 505 514 514 513 511", kFactory[2], kFactory[3],
                              kFactory[4], kFactory[5], kFactory[6]};

} // namespace

TEST_F(ZaveduMMManager, AFirstStartBuildsTheFactoryMenusAndWritesThem)
{
    m_mm->setupAllMenus(false);
    // The single entry shows that an empty store is filled from the factory and written once,
    // without an attempt to load.
    EXPECT_EQ(m_log, (std::vector<std::string>{"store"}));
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(cmdsOf(i), kLive[i]) << "menu " << i;
    EXPECT_EQ(cmdsOf(7), "-");
    EXPECT_EQ(cmdsOf(-1), "-");
    qo::map<Location, unsigned int> cmds;
    m_mm->getMM(0)->getCmds(cmds);
    EXPECT_EQ(cmds[qoMarkingMenu::kNorth], 502u);
    EXPECT_EQ(cmds[qoMarkingMenu::kSouth], 504u);

    // Read into a map of its own, so the checks see what reached the file and not what is still in
    // the store.
    qoPersistentDataMap written;
    TpZaveduMMIO io;
    io.ourSetLocation(qoOS::Filename(toIString(m_root)));
    ASSERT_TRUE(io.read(written));
    EXPECT_EQ(written.size(), 7);
    const TpMMDefinition& tools = dynamic_cast<TpZaveduMMData*>(written[L"MM0"])->definition();
    EXPECT_EQ(toStd(tools.getTooltip()), "Tools | Views");
    ASSERT_EQ(tools.getOverlays().size(), 4);
    EXPECT_EQ(toStd(tools.getOverlays()[2]), "ToolsMM_over.png");
}

TEST_F(ZaveduMMManager, TheUsersFileMakesTheMenusAndTheFactoryFillsWhatItLacks)
{
    writeMenusFile({{1, {524, 527, 528, 526, 529, 525, 530, 531}}});
    TpZaveduMMIO io;
    io.ourSetLocation(qoOS::Filename(toIString(m_root)));
    ASSERT_TRUE(io.read(TpZaveduMMData::sZaveduMMPresetMap())); // as the preferences do at start-up

    m_mm->setupAllMenus(false);
    // The store held MM1 before setup, so it did not count as a first start and the six added
    // menus stay in memory.
    EXPECT_TRUE(m_log.empty()) << "the user's file is not written over";
    EXPECT_EQ(cmdsOf(1), "524 527 528 526 529 525 530 531");
    EXPECT_EQ(cmdsOf(0), kFactory[0]);
    EXPECT_EQ(storedCmds(6), kFactory[6]) << "a missing key gets the factory's";
}

// A stored menu without eight commands gives the factory menu of its own
// number, and the later menus keep theirs, so that saving writes each under
// its key.
TEST_F(ZaveduMMManager, AMenuWithoutEightCommandsKeepsEveryMenuAtItsNumber)
{
    m_mm->setupAllMenus(false);
    TpMMDefinition* broken = TpZaveduMMData::sGet(L"MM2");
    // Only the name is set, so getCmds has size 0 and createMM takes its branch for definitions
    // without eight commands.
    TpMMDefinition seven;
    seven.setName(L"MM2");
    *broken = seven; // no commands
    TpZaveduMMData::sGet(L"MM3")->setCmds(532, 533, 538, 535, 536, 537, 534, 507);

    // Without reload the store is kept, and since MM2 exists there, the factory defaults do not
    // replace it before createMM sees it.
    m_mm->setupAllMenus(false);
    EXPECT_EQ(cmdsOf(2), kFactory[2]);
    EXPECT_EQ(cmdsOf(3), kMineText);
    EXPECT_EQ(cmdsOf(6), kFactory[6]);
    // Saving also repairs MM2, whose definition now receives the eight commands of its live menu.
    // Had menu 2 been left out, menu 3's commands would have landed under MM2.
    m_mm->saveMMToZaveduData();
    EXPECT_EQ(storedCmds(2), kFactory[2]);
    EXPECT_EQ(storedCmds(3), kMineText);
    EXPECT_EQ(storedCmds(4), kFactory[4]);
}

TEST_F(ZaveduMMManager, AReloadThatFindsNothingFallsBackToTheFactoryMenus)
{
    writeMenusFile({{0, kMine}});
    TpZaveduMMIO io;
    io.ourSetLocation(qoOS::Filename(toIString(m_root)));
    ASSERT_TRUE(io.read(TpZaveduMMData::sZaveduMMPresetMap()));
    m_mm->setupAllMenus(false);
    ASSERT_EQ(cmdsOf(0), kMineText);

    writeFile("ZaveduMMDefinition.xml", "<ZaveduMMDefinition><MM name=\"MM0\">"); // damaged
    m_log.clear();
    m_mm->setupAllMenus(true);
    // The reload clears the store and the damaged file leaves it empty, so the factory menus are
    // used and written over that file.
    EXPECT_EQ(m_log, (std::vector<std::string>{"load", "store"}));
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(cmdsOf(i), kLive[i]) << "menu " << i;
}

TEST_F(ZaveduMMManager, ItemsAreEnabledByTheCommandManagersAnswers)
{
    m_mm->setupAllMenus(false);
    qoMarkingMenu* menu = m_mm->getMM(6); // 579 575 0 583 0 581 577 0
    // 575 is north and 581 south-west in menu 6, so these two must end up disabled.
    m_enabled = {{575, false}, {581, false}};
    menu->setItemEnable(qoMarkingMenu::kNorthWest, false); // 579, enabled again by the check
    m_mm->checkMMState(menu);
    // A null menu is simply passed over.
    m_mm->checkMMState(nullptr);

    const struct {
        Location location;
        int state; // -1: no item
    } expected[] = {
        {qoMarkingMenu::kNorthWest, qoMarkItem::Normal}, {qoMarkingMenu::kNorth, qoMarkItem::Disabled},
        {qoMarkingMenu::kNorthEast, -1},                 {qoMarkingMenu::kWest, qoMarkItem::Normal},
        {qoMarkingMenu::kEast, -1},                      {qoMarkingMenu::kSouthWest, qoMarkItem::Disabled},
        {qoMarkingMenu::kSouth, qoMarkItem::Normal},     {qoMarkingMenu::kSouthEast, -1},
    };
    // itemAtCompass gives null where the command is 0, which the check turns into -1 to compare it
    // with the table.
    for (const auto& e : expected) {
        const qoMarkItem* item = menu->markingMenu()->itemAtCompass(e.location);
        EXPECT_EQ(item ? item->selectionState() : -1, e.state) << "location " << e.location;
    }

    EXPECT_TRUE(m_mm->OnMMCmd(505));
    EXPECT_EQ(m_log.back(), "run 505");
}

TEST_F(ZaveduMMManager, AResetChangesTheLiveMenusAndTheFileOnlyWhenSaved)
{
    writeMenusFile({{0, kMine}});
    TpZaveduMMIO io;
    io.ourSetLocation(qoOS::Filename(toIString(m_root)));
    ASSERT_TRUE(io.read(TpZaveduMMData::sZaveduMMPresetMap()));
    m_mm->setupAllMenus(false);
    const std::string usersFile = readFile("ZaveduMMDefinition.xml");

    // Only the live menu changes, so MM0 in the store still holds the user's commands and the file
    // keeps its text.
    m_mm->resetMMsToFactoryDefaults();
    EXPECT_EQ(cmdsOf(0), kFactory[0]);
    EXPECT_EQ(storedCmds(0), kMineText);
    EXPECT_EQ(readFile("ZaveduMMDefinition.xml"), usersFile);

    m_mm->saveMMToZaveduData();
    EXPECT_EQ(storedCmds(0), kFactory[0]);
    qoPersistentDataMap back;
    ASSERT_TRUE(io.write(TpZaveduMMData::sZaveduMMPresetMap(), false, 0));
    ASSERT_TRUE(io.read(back));
    // Position 1 tells the two menus apart: the factory has 502 there, the user's menu had 533.
    EXPECT_EQ(dynamic_cast<TpZaveduMMData*>(back[L"MM0"])->definition().getCmds()[1], 502u);
}

TEST_F(ZaveduMMManager, APreferenceResetRestoresTheStoredDefinitionsOnly)
{
    writeMenusFile({{3, kMine}});
    TpZaveduMMIO io;
    io.ourSetLocation(qoOS::Filename(toIString(m_root)));
    ASSERT_TRUE(io.read(TpZaveduMMData::sZaveduMMPresetMap()));
    m_mm->setupAllMenus(false);

    // 1 | 2 | 8 is 11, and 11 & 4 is 0, so TpMM leaves the store alone.
    qoPersistentData::reset(qoPersistentData::PrefResetType(1 | 2 | 8), false);
    EXPECT_EQ(storedCmds(3), kMineText) << "not the menus' bit";

    qoPersistentData::reset(qoPersistentData::PrefResetType(TpMM::sm_resetZaveduMenus), false);
    EXPECT_EQ(storedCmds(3), kFactory[3]);
    const TpMMDefinition* edit = TpZaveduMMData::sGet(L"MM3");
    EXPECT_EQ(toStd(edit->getTooltip()), "Edit");
    ASSERT_EQ(edit->getOverlays().size(), 4);
    EXPECT_EQ(toStd(edit->getOverlays()[3]), "EditMM_pressed.png");
    EXPECT_EQ(cmdsOf(3), kMineText) << "the live menu waits for the next rebuild";
    // No reload is needed, since the reset already put the factory definition into the store that
    // the menu is built from.
    m_mm->setupAllMenus(false);
    EXPECT_EQ(cmdsOf(3), kFactory[3]);
}

TEST_F(ZaveduMMManager, FactoryDefinitionsOutsideTheSevenMenusChangeOnlyNameAndTooltip)
{
    // The nearest numbers on either side of 0 to 6. The definition is filled beforehand so that a
    // value left alone can be told from one overwritten.
    for (int index : {-1, 7}) {
        TpMMDefinition definition;
        definition.setOverlays(L"a", L"b", L"c", L"d");
        definition.setCmds(532, 533, 538, 535, 536, 537, 534, 507);
        m_mm->setMMDefinitionWithFactoryDefaults(index, &definition);
        EXPECT_EQ(toStd(definition.getName()), "") << index;
        EXPECT_EQ(toStd(definition.getTooltip()), "") << index;
        EXPECT_EQ(toStd(definition.getOverlays()[0]), "a") << index;
        EXPECT_EQ(definition.getCmds()[7], 507u) << index;
    }
    TpMMDefinition nub;
    m_mm->setMMDefinitionWithFactoryDefaults(6, &nub);
    EXPECT_EQ(toStd(nub.getName()), "MM6");
    EXPECT_EQ(toStd(nub.getTooltip()), "Interface Controls");
    EXPECT_EQ(toStd(nub.getOverlays()[1]), "NubMMRight.png");
}

TEST_F(ZaveduMMManager, CommandUseAndCustomBrushes)
{
    m_mm->setupAllMenus(false);
    EXPECT_TRUE(m_mm->isCommandUsed(505));
    auto* brushes = static_cast<TpMarkingMenu*>(m_mm->getMM(1));
    // West held the only 505 in the factory menus, so replacing it with 513 makes the command
    // unused.
    brushes->setIcon(qoMarkingMenu::kWest, 513);
    EXPECT_FALSE(m_mm->isCommandUsed(505));

    // The brushes need rows in the command table before setIcon can make items for them.
    for (unsigned int id : {10001u, 10002u}) {
        TpBrushManager::CustomBrushMMData data;
        data.cmdId = id;
        data.name = L"Mine";
        TpMMControls::sAddDIY(data);
    }
    brushes->setIcon(qoMarkingMenu::kNorthWest, 10001);
    brushes->setIcon(qoMarkingMenu::kSouthEast, 10002);
    // North-west and south-east now hold the custom brushes; the other six are menu 1's commands
    // as kLive lists them, with west changed to 513.
    ASSERT_EQ(cmdsOf(1), "10001 514 514 513 514 514 513 10002");

    TpBrushManager::CustomBrushMMData renamed;
    renamed.cmdId = 10002;
    renamed.name = L"Renamed";
    // Visits the menus for 10002 only, so the item of 10001 keeps its name.
    m_mm->notifyCustomBrushChanged(renamed);
    EXPECT_EQ(toStd(brushes->item(qoMarkingMenu::kSouthEast)->text()), "Renamed");
    EXPECT_EQ(toStd(brushes->item(qoMarkingMenu::kNorthWest)->text()), "Mine");

    m_mm->notifyAllCustomBrushesDeleted();
    // Both numbers reach kFirstCustomBrush and become 514, while the built-in 513 at west and
    // south stays.
    EXPECT_EQ(cmdsOf(1), "514 514 514 513 514 514 513 514");
    EXPECT_FALSE(m_mm->isCommandUsed(10002));
}

TEST_F(ZaveduMMManager, ALabelChangeRenewsTheItemsInEveryMenuThatHoldsTheCommand)
{
    m_mm->setupAllMenus(false);
    // The first setup put MM4 in the store so that it can be edited here. Position 1 is north, so
    // after the second setup 502 is north in both menu 0 and menu 4.
    TpZaveduMMData::sGet(L"MM4")->setCmds(0, 502, 0, 0, 0, 0, 0, 0);
    m_mm->setupAllMenus(false);
    // Fetched after the last setupAllMenus, which destroyed the earlier menus with their items.
    qoMarkItem* tools = m_mm->getMM(0)->markingMenu()->itemAtCompass(qoMarkingMenu::kNorth);
    qoMarkItem* files = m_mm->getMM(4)->markingMenu()->itemAtCompass(qoMarkingMenu::kNorth);
    qoMarkItem* other = m_mm->getMM(0)->markingMenu()->itemAtCompass(qoMarkingMenu::kSouth);
    // Clears the marks left by building, so that a dirty item afterwards can only come from the
    // label change.
    for (qoMarkItem* item : {tools, files, other})
        item->setDirty(false);

    // The change reaches TpMM through sigCommandLabelChanged. The south item of menu 0 is 504 and
    // must stay untouched.
    TpMMControls::updateCommandLabel(TpCommandID(502), 'P');
    EXPECT_TRUE(tools->isDirty());
    EXPECT_TRUE(files->isDirty());
    EXPECT_FALSE(other->isDirty());

    m_mm.reset(); // no longer told
    // With TpMM gone, this change must not call into the destroyed object; getting through the
    // line is the check.
    TpMMControls::updateCommandLabel(TpCommandID(502), 'Q');
}

// Every command of the factory menus that names a picture finds it, in both
// densities, among the placeholder artwork.
TEST_F(ZaveduMMManager, TheFactoryMenusPicturesExist)
{
    TpFullFeatureMMDefMgr factory;
    for (int menu = 0; menu < TpMM::sm_menuCount; ++menu) {
        unsigned int cmds[8];
        ASSERT_TRUE(factory.getCmdIds(menu, cmds));
        for (unsigned int cmd : cmds) {
            unsigned int brush = 0;
            // Command 0 has no item, so it is not looked up and the null skips it below.
            const qoMMIconItem* item = cmd ? TpMMControls::sGetIcon(cmd) : nullptr;
            if (!item || item->icon().isEmpty() || TpMMControls::getBrushId(cmd, brush))
                continue; // a stock brush shows its brush's icon
            const std::string name = toStd(item->icon());
            const std::string trunk = name.substr(0, name.rfind('.'));
            for (const std::string& file : {name, trunk + "@2x.png"})
                EXPECT_EQ(access((std::string(DEVURO_ARTWORK_FOLDER) + "/" + file).c_str(), R_OK), 0)
                    << "command " << cmd << ": " << file;
        }
    }
}
