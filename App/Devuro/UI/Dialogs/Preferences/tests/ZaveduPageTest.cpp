// The Zavedu page over the real tool-ring menus and command table: the
// editor's private ring picture with its buttons and hot spots, the command
// list, and the page's pictures and picks, driven by clicks on the offscreen
// platform.

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTreeWidgetItemIterator>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <set>
#include <stdexcept>

#include "PreferencesTestSupport.h"
#include "TpFullFeatureMMDefMgr.h"
#include "TpMM.h"
#include "TpMMControls.h"
#include "TpMMZaveduOverlay.h"
#include "TpPenEvent.h"
#include "TpPreferencesController.h"
#include "TpPreferencesZavedu.h"
#include "TpQMMCommandTree.h"
#include "TpQMMWidget.h"
#include "TpQPreferencesDialog.h"
#include "TpQPreferencesTabWidget.h"
#include "TpQPreferencesZaveduTab.h"
#include "TpQZaveduIconWidget.h"
#include "TpQZaveduWidget.h"
#include "TpQt.h"
#include "TpZaveduEditorController.h"
#include "TpZaveduMMData.h"
#include "qoMacResourceManager.h"
#include "qoMarkItem.h"
#include "qoMarkMenu.h"

namespace {

// The application as the menus see it: every command enabled, no file.
class MenusHost : public TpMM::Host
{
public:
    bool hasCommandManager() override { return true; }
    bool onCommand(unsigned int) override { return true; }
    bool isCommandEnabled(unsigned int) override { return true; }
    void loadZaveduPreferences() override {}
    void storeZaveduPreferences() override {}
    const TpRazereVivaController* canvasViewController() override { return nullptr; }
    // Each call makes a new manager, owned through the returned reference.
    qo::Reference<TpMMDefinitionMgr> definitionMgr() override
    {
        return qo::Reference<TpMMDefinitionMgr>(new TpFullFeatureMMDefMgr());
    }
};

// Serves the real images but fails the one named, as a broken file would.
class FailingResources : public qoResourceManager
{
public:
    FailingResources(qoResourceManager& real, const wchar_t* failing) : m_real(real), m_failing(failing) {}
    qo::Reference<ilVQMemoryImg> loadImage(const qoString::IString& name, bool exactName) override
    {
        // Matches any part of the name, so "Nub_L" fails every image whose file name contains it,
        // whatever follows.
        if (toStd(name).find(toStd(qoString::IString(m_failing))) != std::string::npos)
            throw std::runtime_error("unreadable");
        // The resolution mode is set on this installed wrapper, so it has to be handed to the real
        // manager before each load. Without that the real one would load at whatever density it
        // had last.
        m_real.setHDMode(mode());
        return m_real.loadImage(name, exactName);
    }
    qoString::IString loadText(const qoString::IString& name) override { return m_real.loadText(name); }
    // All the localized lookups give back the key itself and ignore tables and default values, so
    // texts don't depend on the resource folder.
    qoString::IString localizedString(const qoString::IString& key) override { return key; }
    qoString::IString localizedStringWithDefaultValue(const qoString::IString& key,
                                                      const qoString::IString&) override
    {
        return key;
    }
    qoString::IString localizedStringFromTable(const qoString::IString& key, const qoString::IString&) override
    {
        return key;
    }
    qoString::IString localizedStringFromTableWithDefaultValue(const qoString::IString& key,
                                                               const qoString::IString&,
                                                               const qoString::IString&) override
    {
        return key;
    }

private:
    qoResourceManager& m_real;
    const wchar_t* m_failing;
};

class ZaveduPage : public PreferencesFixture
{
protected:
    void SetUp() override
    {
        PreferencesFixture::SetUp();
        m_resources = static_cast<qoMacResourceManager*>(qoResourceManager::makeMeTheOne());
        // The resource manager is shared beyond this test, so its folder is remembered here and
        // put back in TearDown.
        m_previousFolder = m_resources->getBundle().path;
        m_resources->setResourceFolder(qoString::IString(DEVURO_RESOURCES, qoString::UTF8));
        // Definitions, brushes and the command table are shared static state. They are cleared or
        // filled anew before the menus are set up, so that custom brushes or saved icons from
        // another test don't show up here.
        TpZaveduMMData::sClear();
        TpBrushManager::theOne().resetForTests();
        TpMMControls::sInit();
        m_menus = std::make_unique<TpMM>(std::make_unique<MenusHost>());
        m_menus->setupAllMenus(false);
        // The host gets a plain pointer and doesn't own the menus, which is why TearDown clears it
        // before destroying them.
        m_host->menus = m_menus.get();
    }
    void TearDown() override
    {
        m_host->menus = nullptr;
        m_menus.reset();
        TpMMControls::removeAll();
        TpZaveduMMData::sClear();
        // A test may have loaded double-density pictures; later tests expect to start at normal
        // resolution.
        m_resources->setHDMode(kNormalResolution);
        m_resources->setResourceFolder(m_previousFolder);
        PreferencesFixture::TearDown();
    }

    // The live menu, not a copy: edits made by a model or tab under test show here at once. The
    // reference ends with m_menus.
    qoMarkMenu& radial(int index) const { return *m_menus->getMM(index)->markingMenu(); }
    static TpPenEvent pen(float x, float y) { return TpPenEvent(x, y, 0, 0, 0, 0, 0, TpPenEvent::kInputNone, 1); }
    // Joins the file names with blanks in their stored order, so one string comparison checks the
    // names, their order and their number. A definition without overlays gives an empty string.
    static std::string overlayNames(const TpMMDefinition& definition)
    {
        std::string text;
        for (const qoString::IString& name : definition.getOverlays())
            text += (text.empty() ? "" : " ") + toStd(name);
        return text;
    }
    // Keeps the order of the stock list and drops the brushes that the command table doesn't hold,
    // so expected row counts and places follow the brush manager's contents instead of a fixed
    // number.
    static std::vector<unsigned int> stockBrushCmds()
    {
        std::vector<unsigned int> all, held;
        TpMMControls::getStockBrushCmds(all);
        for (unsigned int cmd : all)
            if (TpMMControls::brushCmdExists(cmd))
                held.push_back(cmd);
        return held;
    }

    qoMacResourceManager* m_resources = nullptr;
    qoString::IString m_previousFolder;
    std::unique_ptr<TpMM> m_menus;
};

TEST_F(ZaveduPage, AFreshEditorShowsTheFirstButtonPressedAndItsFirstItemSelected)
{
    TpPreferencesZavedu model(m_menus.get());
    EXPECT_EQ(model.selectedMM(), 0u);
    for (unsigned int i = 0; i < TpPreferencesZavedu::kButtonCount; ++i)
        EXPECT_EQ(model.button(i)->GetState(), i == 0 ? TpZaveduOverlay::kPressed : TpZaveduOverlay::kNormal) << i;
    EXPECT_EQ(model.GetSelectedMM(), &radial(0));
    ASSERT_NE(radial(0).currentItem(), nullptr);
    EXPECT_EQ(radial(0).currentItem(), radial(0).item(0));
    // Ten icons have the indices 0 to 9; index 10 is the first one out of range and gives null.
    EXPECT_EQ(model.GetOverlaysCount(), 10u);
    EXPECT_NE(model.GetOverlayImage(9), nullptr);
    EXPECT_EQ(model.GetOverlayImage(10), nullptr);
}

TEST_F(ZaveduPage, TheRingButtonsSitWhereTheLayoutPutsThemAndTakeThePen)
{
    TpPreferencesZavedu model(m_menus.get());
    struct Spot { int x, y; unsigned radius; };
    // Centres and plain radii in ring coordinates. The hot spots hold squared radii, so the first
    // one is compared with 26 * 26 = 676.
    const Spot expected[6] = {{55, 131, 26}, {96, 111, 35}, {131, 87, 25}, {159, 56, 25}, {179, 18, 25}, {6, 141, 20}};
    const std::vector<qoHotSpot>& spots = model.ringRegion().spots();
    ASSERT_EQ(spots.size(), 6u);
    for (unsigned i = 0; i < 6; ++i) {
        EXPECT_EQ(spots[i].m_id, i);
        EXPECT_EQ(spots[i].m_x, expected[i].x) << i;
        EXPECT_EQ(spots[i].m_y, expected[i].y) << i;
        EXPECT_EQ(spots[i].m_radiusSquared, expected[i].radius * expected[i].radius) << i;
        EXPECT_EQ(model.button(i)->centerX(), expected[i].x) << i;
        EXPECT_EQ(model.button(i)->centerY(), expected[i].y) << i;
    }

    EXPECT_TRUE(model.OnPenDown(pen(131, 87)));
    EXPECT_EQ(model.selectedMM(), 2u);
    EXPECT_EQ(model.button(2)->GetState(), TpZaveduOverlay::kPressed);
    EXPECT_EQ(model.button(0)->GetState(), TpZaveduOverlay::kNormal);
    EXPECT_EQ(model.GetSelectedMM(), &radial(2));
    // Inside both MM0 and MM1, nearer MM1's centre.
    EXPECT_TRUE(model.OnPenDown(pen(78, 120)));
    // The squared distance is 23² + 11² = 650 to the first centre, within 676, and 18² + 9² = 405
    // to the second, within 1225. The nearer centre wins, not the first spot that contains the
    // point.
    EXPECT_EQ(model.selectedMM(), 1u);
    // The closest centre is (179, 18), at a squared distance of 71² + 13² = 5210 against a limit
    // of 625. A press outside every spot is refused and keeps the selection.
    EXPECT_FALSE(model.OnPenDown(pen(250, 5)));
    EXPECT_EQ(model.selectedMM(), 1u);
}

TEST_F(ZaveduPage, AMenuPressSelectsTheItemUnderItOrOnlyClearsTheHighlights)
{
    TpPreferencesZavedu model(m_menus.get());
    qoMarkMenu& menu = radial(0);
    const qoMarkItem* third = menu.item(3);
    float x = 0, y = 0;
    // Item centres are measured from the middle of the menu, the same coordinates that
    // OnMMItemsPenDown takes.
    third->getCenter().getPosition(x, y);
    EXPECT_TRUE(model.OnMMItemsPenDown(pen(x, y)));
    EXPECT_EQ(menu.currentItem(), third);
    // The middle of the menu lies under no item. The press still counts as handled, but it only
    // clears the selection states.
    EXPECT_TRUE(model.OnMMItemsPenDown(pen(0, 0)));
    EXPECT_EQ(menu.currentItem(), third) << "the current item stays";
    for (int i = 0; i < menu.itemCount(); ++i)
        EXPECT_EQ(menu.item(i)->selectionState(), 0) << i;
    // An editor without menus has no item to select and refuses the press instead of reaching
    // through the null pointer.
    EXPECT_FALSE(TpPreferencesZavedu(nullptr).OnMMItemsPenDown(pen(x, y)));
}

TEST_F(ZaveduPage, TheSixthButtonAndIconsBeyondTheTenKeepTheirPictures)
{
    TpPreferencesZavedu model(m_menus.get());
    const std::string sixth = toStd(model.button(5)->GetImageFilenameForState(TpZaveduOverlay::kNormal));
    // Runs two past the last icon, so both valid and invalid indices are refused for this button.
    for (unsigned int icon = 0; icon < 12; ++icon)
        EXPECT_FALSE(model.SetMMOverlay(5, icon)) << icon;
    EXPECT_EQ(toStd(model.button(5)->GetImageFilenameForState(TpZaveduOverlay::kNormal)), sixth);
    const TpMMZaveduOverlay* first = model.button(0);
    EXPECT_FALSE(model.SetMMOverlay(0, 10));
    // This value fits a 32-bit unsigned int but would turn negative as a signed one, so a range
    // check done on a signed copy would let it through.
    EXPECT_FALSE(model.SetMMOverlay(0, 4000000000u));
    // Compares pointers: a refused icon leaves the very same overlay object in place.
    EXPECT_EQ(model.button(0), first);
}

TEST_F(ZaveduPage, AnIconGoesToTheStoredDefinitionOnlyWhenSaved)
{
    TpPreferencesZavedu model(m_menus.get());
    const std::string before = overlayNames(*TpZaveduMMData::sGet(L"MM0"));
    // The seventh definition has no button on the ring of six, so saving the buttons must leave it
    // as it was.
    const std::string seventh = overlayNames(*TpZaveduMMData::sGet(L"MM6"));
    const int x = model.button(0)->centerX(), y = model.button(0)->centerY();
    ASSERT_TRUE(model.SetMMOverlay(0, 9));
    // The new picture takes over the old one's pressed state and centre; otherwise the selected
    // button would look released or jump on the ring.
    EXPECT_EQ(model.button(0)->GetState(), TpZaveduOverlay::kPressed);
    EXPECT_EQ(model.button(0)->centerX(), x);
    EXPECT_EQ(model.button(0)->centerY(), y);
    EXPECT_EQ(toStd(model.button(0)->GetImageFilenameForState(TpZaveduOverlay::kPressed)), "Generic5MM_pressed.png");
    // Up to the save the change lives only in the editor, which is what lets a cancelled dialog
    // drop it.
    EXPECT_EQ(overlayNames(*TpZaveduMMData::sGet(L"MM0")), before);

    model.SaveZaveduOverlays();
    // The save writes four names for the icon: the plain picture twice, then the over and the
    // pressed one.
    EXPECT_EQ(overlayNames(*TpZaveduMMData::sGet(L"MM0")),
              "Generic5MM.png Generic5MM.png Generic5MM_over.png Generic5MM_pressed.png");
    EXPECT_EQ(overlayNames(*TpZaveduMMData::sGet(L"MM6")), seventh);
}

TEST_F(ZaveduPage, TheHighDensityPictureDoublesTheCentresAndKeepsTheHotSpots)
{
    TpPreferencesZavedu model(m_menus.get());
    model.OnPenDown(pen(131, 87));
    ilVQMemoryImg* standard = model.GetImage(1.0f);
    ASSERT_NE(standard, nullptr);
    // The size is read before the next GetImage call, so the comparison doesn't depend on the
    // first picture outliving the rebuild.
    const int width = standard->getWidth(), height = standard->getHeight();
    ilVQMemoryImg* high = model.GetImage(2.0f);
    ASSERT_NE(high, nullptr);
    EXPECT_EQ(high->getWidth(), 2 * width);
    EXPECT_EQ(high->getHeight(), 2 * height);
    // Picture positions scale with the density, 55 * 2 = 110 and 131 * 2 = 262, while the hot
    // spots stay in standard units. Pen points therefore mean the same at either density.
    EXPECT_EQ(model.button(0)->centerX(), 110);
    EXPECT_EQ(model.button(0)->centerY(), 262);
    EXPECT_EQ(model.ringRegion().spots()[0].m_x, 55);
    EXPECT_EQ(model.ringRegion().spots()[0].m_y, 131);
    EXPECT_EQ(model.selectedMM(), 2u) << "the selection survives the rebuild";
    EXPECT_EQ(model.button(2)->GetState(), TpZaveduOverlay::kPressed);
    // Loading at double density switches the shared manager's mode for a while; left switched,
    // other pictures would load at the wrong size.
    EXPECT_EQ(m_resources->mode(), kNormalResolution);
}

TEST_F(ZaveduPage, TheResolutionModeComesBackWhenLoadingFails)
{
    TpPreferencesZavedu model(m_menus.get());
    FailingResources failing(*m_resources, L"Nub_L");
    qoResourceManager* before = qoResourceManager::install(&failing);
    EXPECT_THROW(model.GetImage(2.0f), std::runtime_error);
    // The mode is asked of the wrapper, since that is the manager installed while the load threw.
    EXPECT_EQ(failing.mode(), kNormalResolution);
    // The wrapper is a local object, so the earlier manager has to be installed again before it
    // goes out of scope. The checks above are EXPECTs, which don't leave the test early and skip
    // this line.
    qoResourceManager::install(before);
}

TEST_F(ZaveduPage, TheCommandListHoldsItsGroupsInOrder)
{
    TpPreferencesZavedu model(m_menus.get());
    const qo::map<unsigned int, TpMMCmdInfo>& info = model.GetCmdsInfo();
    // The built-in brushes the table holds (the test's brush manager has
    // two) follow the tools' header.
    const std::vector<unsigned int> stock = stockBrushCmds();
    // 110 rows besides the stock brushes, headers included; with two brushes held that makes 112
    // rows with the orders 0 to 111.
    ASSERT_EQ(info.size(), int(110 + stock.size()));
    const int rows = info.size();
    // Turns the table around, from order to command. Zero marks a free place, so a second row with
    // the same order is caught when it finds its place taken.
    std::vector<unsigned int> byOrder(size_t(rows), 0);
    for (auto it = info.begin(); it != info.end(); ++it) {
        ASSERT_GE(it.value().order, 0);
        ASSERT_LT(it.value().order, rows);
        EXPECT_EQ(byOrder[size_t(it.value().order)], 0u) << "two at " << it.value().order;
        byOrder[size_t(it.value().order)] = it.key();
    }
    EXPECT_EQ(byOrder.front(), 9011u);
    // With no custom brushes added, the last header has no rows under it and so ends the list.
    EXPECT_EQ(byOrder.back(), 9019u);
    EXPECT_EQ(toStd(info.find(9011).value().label), "File:");
    EXPECT_EQ(toStd(info.find(9019).value().label), "DIY Brushes:");
    int headers = 0;
    for (unsigned int id : byOrder)
        headers += id >= 9011 && id <= 9019;
    EXPECT_EQ(headers, 9);
    const int tools = info.find(9016).value().order;
    for (size_t i = 0; i < stock.size(); ++i)
        EXPECT_EQ(byOrder[size_t(tools) + 1 + i], stock[i]);
    // The first tool comes directly after the brushes: with two of them, three places below the
    // tools' header.
    EXPECT_EQ(byOrder[size_t(tools) + 1 + stock.size()], 687u);
    for (unsigned int removed : {575u, 577u, 579u, 581u, 586u, 588u, 524u, 531u, 621u, 622u, 639u, 654u, 692u, 693u,
                                 744u, 745u, 746u, 2022u})
        EXPECT_FALSE(info.contains(removed)) << removed;
}

TEST_F(ZaveduPage, CustomBrushesEndTheListAndAnyTableGivesEveryRowOnePlace)
{
    // Added with the higher id first, yet the checks below expect 10000 before 10001: the place
    // doesn't follow the order of adding.
    TpMMControls::sAddDIY({10001, L"a*b", L"", L""});
    TpMMControls::sAddDIY({10000, L"aXb", L"", L""});
    // Taking out a command from the middle of the table tests that the orders close up instead of
    // leaving a gap at its place.
    TpMMControls::sDelDIY(541);
    TpPreferencesZavedu model(m_menus.get());
    const qo::map<unsigned int, TpMMCmdInfo>& info = model.GetCmdsInfo();
    // 110 rows, plus the two custom brushes, less the deleted command, plus the stock brushes.
    const int rows = int(111 + stockBrushCmds().size());
    ASSERT_EQ(info.size(), rows);
    // As many distinct orders as rows, running from 0 to rows - 1, prove that no place is empty or
    // used twice.
    std::set<int> orders;
    for (auto it = info.begin(); it != info.end(); ++it)
        orders.insert(it.value().order);
    EXPECT_EQ(int(orders.size()), rows);
    EXPECT_EQ(*orders.begin(), 0);
    EXPECT_EQ(*orders.rbegin(), rows - 1);
    EXPECT_EQ(info.find(10000).value().order, rows - 2);
    EXPECT_EQ(info.find(10001).value().order, rows - 1);
    EXPECT_FALSE(info.contains(541));

    TpQMMCommandTree tree(nullptr);
    tree.loadItems(info);
    EXPECT_EQ(tree.topLevelItemCount(), 9);
    EXPECT_EQ(tree.topLevelItem(8)->childCount(), 2);
    // Read as a wildcard pattern, "a*b" would match "aXb" as well, whose row comes first. The
    // selection has to land on the row with this id.
    tree.selectItem(10001);
    EXPECT_EQ(tree.selectedItemCmd(), 10001) << "a name with wildcards finds its own row";
}

TEST_F(ZaveduPage, ACommandTableWithBadOrdersLeavesTheTreeWhole)
{
    // Five rows allow the orders 0 to 4. Two rows share 1, one lies beyond the end at 7 and one is
    // negative, so only one child is left under the header; which of the two sharing rows it is
    // isn't checked.
    qo::map<unsigned int, TpMMCmdInfo> table;
    table[9011] = {L"File:", 0};
    table[541] = {L"New", 1};
    table[542] = {L"Open...", 1};
    table[543] = {L"Save", 7};
    table[544] = {L"Add Image...", -2};
    TpQMMCommandTree tree(nullptr);
    tree.loadItems(table);
    ASSERT_EQ(tree.topLevelItemCount(), 1);
    EXPECT_EQ(tree.topLevelItem(0)->childCount(), 1);
}

// The page on its own, without the dialog around it, so that its signals and its effect on the
// model can be watched directly.
class ZaveduTab : public ZaveduPage
{
protected:
    void SetUp() override
    {
        ZaveduPage::SetUp();
        // The tab works on the model through a plain pointer, so the model is made first and
        // destroyed last.
        m_model = std::make_unique<TpPreferencesZavedu>(m_menus.get());
        m_tab = std::make_unique<TpQPreferencesZaveduTab>(m_model.get(), nullptr);
        m_tab->loadSettings();
        m_tab->show();
    }
    void TearDown() override
    {
        m_tab.reset();
        m_model.reset();
        ZaveduPage::TearDown();
    }

    // Walks the whole tree, headers included, and gives null for a command without a row.
    QTreeWidgetItem* rowOf(int command) const
    {
        for (QTreeWidgetItemIterator it(m_tab->commandTree()); *it; ++it)
            if (static_cast<TpQMMCommandTreeItem*>(*it)->commandID() == command)
                return *it;
        return nullptr;
    }
    void clickRow(int command)
    {
        QTreeWidget* tree = m_tab->commandTree();
        QTreeWidgetItem* row = rowOf(command);
        ASSERT_NE(row, nullptr) << command;
        // visualItemRect is in viewport coordinates, so a row scrolled out of view would put the
        // click outside the viewport.
        tree->scrollToItem(row);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(row).center());
    }
    // A press on the ring picture at its point (y up).
    void pressRing(int x, int y)
    {
        // The ring counts y upwards and the widget downwards: at a height of 170 the ring point
        // (131, 87) is clicked at (131, 83).
        QTest::mouseClick(m_tab->zaveduWidget(), Qt::LeftButton, {}, QPoint(x, TpQZaveduWidget::kHeight - y));
    }

    std::unique_ptr<TpPreferencesZavedu> m_model;
    std::unique_ptr<TpQPreferencesZaveduTab> m_tab;
};

TEST_F(ZaveduTab, ChoosingACommandPutsItIntoTheCurrentItemAndReportsOnce)
{
    QSignalSpy dirty(m_tab.get(), &TpQPreferencesZaveduTab::zaveduDirty);
    EXPECT_EQ(m_tab->commandTree()->selectedItemCmd(), radial(0).item(0)->command()) << "the item's own command";
    // Showing the item's command on load also selects a row, but that is no change by the user and
    // must not be reported.
    EXPECT_EQ(dirty.count(), 0);
    clickRow(543);
    EXPECT_EQ(radial(0).item(0)->command(), 543);
    EXPECT_EQ(dirty.count(), 1);

    // Another item picked: the tree follows it without a report.
    float x = 0, y = 0;
    radial(0).item(2)->getCenter().getPosition(x, y);
    // Moves the centre from menu coordinates, with the origin in the middle and y up, into the 160
    // pixel square widget with y down. A centre at (50, 20) would be clicked at (130, 60).
    QTest::mouseClick(m_tab->mmWidget(), Qt::LeftButton, {}, QPoint(int(x) + 80, 80 - int(y)));
    EXPECT_EQ(radial(0).currentItem(), radial(0).item(2));
    EXPECT_EQ(m_tab->commandTree()->selectedItemCmd(), radial(0).item(2)->command());
    EXPECT_EQ(dirty.count(), 1);
}

TEST_F(ZaveduTab, HeadersAndCommandsOutsideTheListLeaveTheSelection)
{
    QSignalSpy dirty(m_tab.get(), &TpQPreferencesZaveduTab::zaveduDirty);
    const int before = m_tab->commandTree()->selectedItemCmd();
    clickRow(9012);
    EXPECT_EQ(m_tab->commandTree()->selectedItemCmd(), before);
    // A header can't be selected, so the click above can neither change the item's command nor
    // move the highlight.
    EXPECT_FALSE(rowOf(9012)->flags() & Qt::ItemIsSelectable);

    // A brush-set operation is in the live menu but not in the list.
    radial(0).item(1)->setCommand(527);
    // Makes the changed item current, so that loadSettings has to look for a command the tree has
    // no row for.
    radial(0).selectItem(1);
    // Attached only now, so it counts what loadSettings does and not the header click.
    QSignalSpy selection(m_tab->commandTree(), &QTreeWidget::itemSelectionChanged);
    m_tab->loadSettings();
    // An unknown command neither moves nor clears the selection. A selection signal here could be
    // taken for a pick and overwrite the item's command.
    EXPECT_EQ(selection.count(), 0);
    EXPECT_EQ(m_tab->commandTree()->selectedItemCmd(), before);
    EXPECT_EQ(dirty.count(), 0);
}

TEST_F(ZaveduTab, RingAndIconClicksChangeTheButtonButNotTheSixth)
{
    QSignalSpy dirty(m_tab.get(), &TpQPreferencesZaveduTab::zaveduDirty);
    pressRing(131, 87);
    EXPECT_EQ(m_model->selectedMM(), 2u);
    EXPECT_EQ(dirty.count(), 0);
    // The icon goes to the button selected last on the ring, here the third. Selecting that button
    // reported nothing; changing its picture does.
    QTest::mouseClick(m_tab->iconWidget()->buttons()[6], Qt::LeftButton);
    EXPECT_EQ(toStd(m_model->button(2)->GetImageFilenameForState(TpZaveduOverlay::kNormal)), "Generic2MM.png");
    EXPECT_EQ(dirty.count(), 1);

    pressRing(6, 141);
    ASSERT_EQ(m_model->selectedMM(), 5u);
    const TpMMZaveduOverlay* sixth = m_model->button(5);
    // Every icon is tried on the sixth button. None may replace its overlay or report a change, so
    // the count stays at 1.
    for (QPushButton* button : m_tab->iconWidget()->buttons())
        QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(m_model->button(5), sixth);
    EXPECT_EQ(dirty.count(), 1);
}

TEST_F(ZaveduTab, ResetGivesTheFactoryIconsAndCommandsAndReportsOnce)
{
    QSignalSpy dirty(m_tab.get(), &TpQPreferencesZaveduTab::zaveduDirty);
    // Set on the model directly, past the tab, so it gives no report; the single one counted below
    // comes from the clicked row.
    ASSERT_TRUE(m_model->SetMMOverlay(1, 8));
    const int factory = radial(0).item(0)->command();
    clickRow(543);
    ASSERT_EQ(dirty.count(), 1);
    // The argument only silences the report. The second call resets again and reports, which
    // brings the count to 2.
    m_tab->resetAllToDefaults(true);
    EXPECT_EQ(dirty.count(), 1) << "silent: the controller resets";
    m_tab->resetAllToDefaults(false);
    EXPECT_EQ(dirty.count(), 2);
    EXPECT_EQ(radial(0).item(0)->command(), factory);
    EXPECT_EQ(toStd(m_model->button(1)->GetImageFilenameForState(TpZaveduOverlay::kNormal)), "BrushesMM.png");
    // Saving shows that the reset reached the icon that would be stored, not just the button's
    // picture.
    m_model->SaveZaveduOverlays();
    EXPECT_EQ(overlayNames(*TpZaveduMMData::sGet(L"MM1")),
              "BrushesMM.png BrushesMM.png BrushesMM_over.png BrushesMM_pressed.png");
}

TEST_F(ZaveduTab, ThePicturesHaveTheirSizesAndTheItemsTheirPlaces)
{
    EXPECT_EQ(m_tab->zaveduWidget()->size(), QSize(215, 170));
    EXPECT_EQ(m_tab->mmWidget()->size(), QSize(160, 160));
    EXPECT_EQ(m_tab->width(), 560);
    const QVector<TpQMMPushButton*>& buttons = m_tab->mmWidget()->buttons();
    ASSERT_EQ(buttons.size(), 8);
    for (int i = 0; i < 8; ++i) {
        float x = 0, y = 0;
        radial(0).item(i)->getCenter().getPosition(x, y);
        // Each button is 40 pixels square and centred on its item: the left edge is x + 80 - 20
        // and the top edge 80 - y - 20. An item at (50, 20) gives a button at (110, 40).
        EXPECT_EQ(buttons[i]->geometry(), QRect(int(x + 60), int(60 - y), 40, 40)) << i;
        // Asks about visibility relative to the tab, so the answer doesn't depend on the tab's own
        // window being shown.
        EXPECT_TRUE(buttons[i]->isVisibleTo(m_tab.get())) << i;
    }
    const QStringList names = {"Tools", "Brushes", "Colors", "Edit", "File", "Custom Icons"};
    QStringList shown;
    for (QLabel* label : m_tab->iconWidget()->findChildren<QLabel*>("MMCustomIconLabel"))
        shown << label->text();
    // Compared as a list, so the order of the labels counts as well as their texts.
    EXPECT_EQ(shown, names);
    EXPECT_EQ(m_tab->iconWidget()->buttons()[0]->iconSize(), QSize(52, 52));
}

// The ring picture as the page draws it at the screen's density (1, or 2
// under QT_SCALE_FACTOR=2): the ring's lower-left part with the first button
// pressed, against the picture stored beside the tests.  Without the stored
// one the drawn one is written there, to be looked at and kept.
TEST_F(ZaveduTab, TheRingPictureIsDrawnAsStoredAtTheScreensDensity)
{
    const qreal ratio = m_tab->devicePixelRatioF();
    const QImage drawn = m_tab->zaveduWidget()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    // The grab is in device pixels: 430 by 340 at density 2, where the stored file's name ends in
    // @2x.
    ASSERT_EQ(drawn.size(), QSize(215, 170) * int(ratio));
    const QString stored = QString(ZAVEDU_PICTURES) + QString("/zavedu-ring@%1x.png").arg(int(ratio));
    QImage expected;
    if (!expected.load(stored)) {
        // The run that writes the picture is skipped rather than passed, since nothing was
        // compared, and the press check further down doesn't run either.
        ASSERT_TRUE(drawn.save(stored));
        GTEST_SKIP() << "stored " << stored.toStdString();
    }
    // Both images are brought to the same format first, because QImage also compares formats. The
    // match is exact, without any tolerance.
    EXPECT_EQ(drawn, expected.convertToFormat(QImage::Format_ARGB32)) << stored.toStdString();

    // A press on the third button shows it pressed instead.
    pressRing(131, 87);
    EXPECT_NE(m_tab->zaveduWidget()->grab().toImage().convertToFormat(QImage::Format_ARGB32), drawn);
    const QVector<TpQMMPushButton*>& buttons = m_tab->mmWidget()->buttons();
    for (int i = 0; i < 8; ++i) {
        float x = 0, y = 0;
        radial(2).item(i)->getCenter().getPosition(x, y);
        // The ring press also switches the menu shown: the same eight buttons now sit at the items
        // of the third menu.
        EXPECT_EQ(buttons[i]->geometry(), QRect(int(x + 60), int(60 - y), 40, 40)) << i;
    }
}

TEST_F(ZaveduPage, OkStoresTheIconsBeforeTheRingRereadsThem)
{
    showWith([&](TpQPreferencesDialog& dialog) {
        // The Zavedu page is the fifth tab; the cast to its class fails the test if another page
        // is found there.
        dialog.tabs()->setCurrentIndex(4);
        auto* tab = qobject_cast<TpQPreferencesZaveduTab*>(dialog.tabs()->currentWidget());
        ASSERT_NE(tab, nullptr);
        // A new editor starts with the first ring button selected, so this icon ends up in MM0.
        QTest::mouseClick(tab->iconWidget()->buttons()[9], Qt::LeftButton);
        dialog.onOK();
    });
    EXPECT_EQ(overlayNames(*TpZaveduMMData::sGet(L"MM0")),
              "Generic5MM.png Generic5MM.png Generic5MM_over.png Generic5MM_pressed.png");
    // Gives the position of a call's first entry in the log, or the log's size when it was never
    // made.
    const auto at = [&](const char* call) { return std::find(m_log.begin(), m_log.end(), call) - m_log.begin(); };
    EXPECT_LT(at("reloadMMOverlays"), at("saveMMToZaveduData"));
    EXPECT_LT(at("saveMMToZaveduData"), at("storeZaveduPreferences"));
    // A missing call would have the log's size as its position, so this last check, together with
    // the two above, proves that all three calls were made.
    EXPECT_LT(at("storeZaveduPreferences"), long(m_log.size()));
}

// A reset of the tool-ring menus while the controller lives reaches its
// editor: the ring buttons there take the factory's pictures again.
TEST_F(ZaveduPage, AResetOfTheToolRingMenusReachesTheEditor)
{
    const std::unique_ptr<TpPreferencesController> controller = TpPreferencesController::create();
    // The model belongs to the controller's editor, so the reference holds only while the
    // controller lives.
    TpPreferencesZavedu& model = *controller->zaveduEditor().model();
    // Fetches the button anew on each call, because setting an icon or resetting may put another
    // overlay in its place.
    const auto pressedOf = [&] {
        return toStd(model.button(0)->GetImageFilenameForState(TpZaveduOverlay::kPressed));
    };
    ASSERT_TRUE(model.SetMMOverlay(0, 9));
    // Type 8 concerns other preferences; the editor must keep its unsaved icon when such a reset
    // passes by.
    qoPersistentData::reset(qoPersistentData::PrefResetType(8), false);
    EXPECT_EQ(pressedOf(), "Generic5MM_pressed.png") << "other resets leave it";
    qoPersistentData::reset(qoPersistentData::PrefResetType(TpMM::sm_resetZaveduMenus), false);
    EXPECT_EQ(pressedOf(), "ToolsMM_pressed.png");
}

TEST_F(ZaveduPage, CancelAfterAChangeRebuildsTheMenusFromTheFile)
{
    showWith([&](TpQPreferencesDialog& dialog) {
        auto* tab = dialog.tabs()->findChild<TpQPreferencesZaveduTab*>();
        ASSERT_NE(tab, nullptr);
        // An unsilenced reset reports a change, so the dialog has something to undo when it is
        // rejected. The page doesn't have to be the current one for this.
        tab->resetAllToDefaults(false);
        dialog.reject();
    });
    // The 1 is the reload flag, asking for the menus as stored. The host only logs the call, so
    // the test checks the request and that nothing was stored, not a rebuilt menu.
    EXPECT_NE(std::find(m_log.begin(), m_log.end(), "setupAllMenus(1)"), m_log.end());
    EXPECT_EQ(std::find(m_log.begin(), m_log.end(), "storeZaveduPreferences"), m_log.end());
}

} // namespace
