/*
 * Checks the layout preferences from four sides: what a fresh file stores, how the setters change
 * the values, which keys a reset type restores, and which panels reopen at start-up. The values
 * live in one process-wide preference map, so the fixture puts the listed keys back to their
 * defaults before each test. Tests change values through the manager or the port, then read them
 * back through the getters, by comparison with the defaults, or by writing the map to XML and
 * querying that file. The start-up test adds the registered adapters and a fake shell whose call
 * log shows what was opened.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include "ShellFakes.h"
#include "TpHeadlessRazereVivaController.h"
#include "TpModelessDialogManager.h"
#include "TpServiceRegistry.h"
#include "TpWindowsPortAdapter.h"
#include "WindowsPort.h"
#include "qoFilename.h"
#include "qoUserPreference.h"
#include "qoUserPreferenceIO.h"
#include "qoUserPreferenceTypes.h"

namespace {

using Manager = TpModelessDialogManager;

// The fixture resets these keys, and the reset test walks them. A key added here also needs a
// changed value in changeEverything() and a place in one of the reset test's groups, or those
// checks fail.
const char* const kAllKeys[] = {
    "QBrush Editor Position", "QBrush Editor Visible", "QBrush Editor Size", "QBrush Palette Position",
    "QBrush Palette Visible", "QBrush Palette Dock Position", "QBrush Palette Size", "QBrush Library Position",
    "QBrush Library Visible", "QBrush Library Size", "Tavix Library Position", "Tavix Library Visible",
    "QColor Editor Position", "QColor Editor Size", "QColor Editor Palette Size", "QColor Editor Visible",
    "Layers Editor Position", "Layers Editor Visible", "Layers Editor Dock Position",
    "Image Color Editor Position", "Image Color Editor Size", "Tool Palette Position", "Tool Palette Visible",
    "Tool Palette Dock Position", "Tool Options Panel Position", "Tool Options Panel Visible",
    "Tool Options Panel Dock Position", "Tool Options Panel Dock Target",
    "QBrush Property Group Collapse Status", "QColor Editor Space Open", "QColor Editor Space Mode",
    "QBrush Editor Active Tab Name", "QBrush Editor Scroll Position",
};

qoString::IString text(const char* utf8)
{
    return qoString::IString(utf8, qoString::UTF8);
}

// Looks the name up in the shared map. The result is null both for an unknown name and for an
// entry that is not a qoUserPreference, so callers must test it before use.
qoUserPreference* preference(const char* name)
{
    qoPersistentDataMap& map = qoUserPreference::sPreferenceMap();
    auto it = map.find(text(name));
    return it == map.end() ? nullptr : dynamic_cast<qoUserPreference*>(it.value());
}

// Compares the string forms, so one check serves points, flags, numbers and text alike. A key that
// is missing from the map counts as not at its default.
bool atDefault(const char* name)
{
    qoUserPreference* p = preference(name);
    return p && p->asString() == p->defaultAsString();
}

// The layout's preferences as a fresh file leaves them, the file written in
// an isolated data folder, and a manager of the test's own.
class LayoutPreferencesTest : public testing::Test
{
protected:
    LayoutPreferencesTest()
    {
        // The data folder is redirected before the manager is built, so that the file xpath()
        // writes lands under the temporary home, where xmllint then looks for it.
        setenv("XDG_DATA_HOME", QDir(m_home.path()).filePath("data").toUtf8().constData(), 1);
        // The map outlives a single test, so values set by an earlier one would otherwise still be
        // there when the next begins.
        for (const char* name : kAllKeys)
            qoUserPreference::reset(text(name));
        m_manager = std::make_unique<Manager>();
    }

    // The stored file's answer to the XPath expression.
    std::string xpath(const std::string& expression)
    {
        // The whole map is written anew on each call, so the answer reflects the values at this
        // moment and not those of an earlier query.
        qoUserPreferenceIO io;
        io.setLocation(qoOS::Filename(text("Layout")));
        EXPECT_TRUE(io.write(qoUserPreference::sPreferenceMap(), false, 0));
        QProcess lint;
        // The path must match the location set above: "Layout" under XDG_DATA_HOME gives
        // data/Layout/userPreferences.xml. The --nonet option keeps xmllint from fetching anything
        // over the network.
        lint.start("xmllint", {"--nonet", "--xpath", QString::fromStdString(expression),
                               QDir(m_home.path()).filePath("data/Layout/userPreferences.xml")});
        EXPECT_TRUE(lint.waitForFinished(-1));
        // Trimming drops the line break that xmllint prints after its result. Only standard output
        // is read, so an expression that fails gives an empty string here.
        return lint.readAllStandardOutput().trimmed().toStdString();
    }
    std::string stored(const char* name)
    {
        // XPath's string() takes the first matching node and gives an empty string when there is
        // none. A missing key therefore reads as empty, and a duplicate entry goes unnoticed. The
        // name is put between single quotes, so it must not contain one.
        return xpath(std::string("string(//*[@name='") + name + "']/@value)");
    }

    // Every value away from its default, through the setters.
    void changeEverything()
    {
        Manager& m = *m_manager;
        m.setBrushEditorPosition(1, 2);
        m.setBrushEditorVisible(true);
        m.setBrushEditorSize(3, 4);
        m.setBrushPalettePosition(5, 6);
        // This panel is visible by default, as is the tool palette further down, so false is the
        // change here while the other panels get true.
        m.setBrushPaletteVisible(false);
        // Dock values are picked to differ from their defaults: 8 against 4 here, 4 against 8 for
        // the layers editor, 2 against 1 for the tool palette and 1 against 2 for the tool
        // options.
        m.setBrushPaletteDockPosition(8);
        m.setBrushPaletteSize(7, 8);
        m.setBrushLibraryPosition(9, 10);
        m.setBrushLibraryVisible(true);
        m.setBrushLibrarySize(11, 12);
        m.setTavixLibraryPosition(13, 14);
        m.setTavixLibraryVisible(true);
        m.setColorEditorPosition(15, 16);
        m.setColorEditorSize(17, 18);
        *qoUserPreferencePoint::sCreate(text("QColor Editor Palette Size"), qoPoint{0, 180}) = qoPoint{1, 1};
        m.setColorEditorVisible(true);
        m.setLayersEditorPosition(19, 20);
        m.setLayersEditorVisible(true);
        m.setLayersEditorDockPositon(4);
        m.setImageColorEditorPosition(21, 22);
        m.setImageColorEditorSize(23, 24);
        m.setToolPalettePosition(25, 26);
        m.setToolPaletteVisible(false);
        m.setToolPaletteDockPosition(2);
        m.setToolOptionsPanelPosition(27, 28);
        m.setToolOptionsPanelVisible(true);
        m.setToolOptionsPanelDockPosition(1);
        m.setToolOptionsPanelDockTarget(1);
        // Group 1 is bit 0, so the default 16 becomes 17.
        m.setBrushPropertyGroupCollasped(1, true);
        m.setColorSpaceOpen(true);
        m.setColorSpaceMode(2);
        m.setBrushEditorActiveTabName(text("Shape"));
        *qoUserPreferenceInt::sCreate(text("QBrush Editor Scroll Position"), 0, 0) = 40;
        // Guards the reset test: a key still at its default here would look as if the reset had
        // restored it.
        for (const char* name : kAllKeys)
            EXPECT_FALSE(atDefault(name)) << name << " is not changed by the helper";
    }

    QTemporaryDir m_home;
    std::unique_ptr<Manager> m_manager;
};

TEST_F(LayoutPreferencesTest, AFreshFileStoresTheDefaults)
{
    for (const char* name : kAllKeys) {
        SCOPED_TRACE(name);
        const std::string n = name;
        // Picks the keys that hold a window's place. "QBrush Palette Dock Position" and "QBrush
        // Editor Scroll Position" also contain "Position" but hold a single number, so both words
        // are ruled out.
        const bool place = n.find("Position") != std::string::npos && n.find("Dock") == std::string::npos &&
                           n.find("Scroll") == std::string::npos;
        // This key must be tested first, because its name also contains "Size" and would otherwise
        // be held to 32767,32767, the value of a place or size that was never set.
        if (n == "QColor Editor Palette Size") {
            EXPECT_EQ(stored(name), "0,180");
        } else if (place || n.find("Size") != std::string::npos) {
            EXPECT_EQ(stored(name), "32767,32767");
        }
    }
    for (const char* name : {"QBrush Editor Visible", "QBrush Library Visible", "Tavix Library Visible",
                             "QColor Editor Visible", "Layers Editor Visible", "Tool Options Panel Visible"})
        EXPECT_EQ(stored(name), "false") << name;
    EXPECT_EQ(stored("QBrush Palette Visible"), "true");
    EXPECT_EQ(stored("Tool Palette Visible"), "true");
    EXPECT_EQ(stored("QBrush Palette Dock Position"), "4");
    EXPECT_EQ(stored("Layers Editor Dock Position"), "8");
    EXPECT_EQ(stored("Tool Palette Dock Position"), "1");
    EXPECT_EQ(stored("Tool Options Panel Dock Position"), "2");
    EXPECT_EQ(stored("Tool Options Panel Dock Target"), "0");
    EXPECT_EQ(stored("QBrush Property Group Collapse Status"), "16");
    // stored() reads only the first match, so the count is what shows that the key is written
    // once.
    EXPECT_EQ(xpath("count(//*[@name='QBrush Property Group Collapse Status'])"), "1");
}

TEST_F(LayoutPreferencesTest, CollapsedGroupsAreBitsFromOne)
{
    Manager& m = *m_manager;
    // Group n is bit n - 1, so the default 16, which is 1 shifted left by 4, means that group 5
    // alone is collapsed.
    EXPECT_TRUE(m.isBrushPropertyGroupCollapsed(5)) << "the default 16";
    EXPECT_FALSE(m.isBrushPropertyGroupCollapsed(1));
    EXPECT_FALSE(m.isBrushPropertyGroupCollapsed(0));
    m.setBrushPropertyGroupCollasped(0, true);
    m.setBrushPropertyGroupCollasped(-1, true);
    EXPECT_EQ(stored("QBrush Property Group Collapse Status"), "16") << "groups below 1 change nothing";
    // The bit number wraps at 32: 33 - 1 = 32 comes round to bit 0, the bit of group 1, and 16 + 1
    // gives 17.
    m.setBrushPropertyGroupCollasped(33, true);
    EXPECT_EQ(stored("QBrush Property Group Collapse Status"), "17") << "33 is bit 0";
    EXPECT_TRUE(m.isBrushPropertyGroupCollapsed(1));
    // Opening group 5 clears only its own bit: 17 - 16 leaves 1, so group 1 stays collapsed.
    m.setBrushPropertyGroupCollasped(5, false);
    EXPECT_EQ(stored("QBrush Property Group Collapse Status"), "1");
}

TEST_F(LayoutPreferencesTest, EachResetTypeResetsExactlyItsKeys)
{
    // The four lists together hold each name in kAllKeys once, which is why type 15 can expect
    // every key back at its default.
    const std::vector<const char*> brushes = {
        "QBrush Editor Position",  "QBrush Editor Visible",  "QBrush Editor Size",
        "QBrush Palette Position", "QBrush Palette Visible", "QBrush Palette Dock Position",
        "QBrush Palette Size",     "QBrush Library Position", "QBrush Library Size",
        "QBrush Library Visible",  "QBrush Property Group Collapse Status"};
    const std::vector<const char*> colours = {
        "QColor Editor Position",   "QColor Editor Visible",    "QColor Editor Size",
        "QColor Editor Palette Size", "QColor Editor Space Open", "QColor Editor Space Mode",
        "Tavix Library Position",   "Tavix Library Visible"};
    const std::vector<const char*> panes = {
        "Tool Palette Position",       "Tool Palette Visible",       "Tool Palette Dock Position",
        "Layers Editor Position",      "Layers Editor Visible",      "Layers Editor Dock Position",
        "Image Color Editor Position", "Image Color Editor Size",    "Tool Options Panel Position",
        "Tool Options Panel Visible",  "Tool Options Panel Dock Position", "Tool Options Panel Dock Target"};
    // Kept apart from the other brush keys because type 16 leaves these two alone, while type 1
    // resets them along with the brushes.
    const std::vector<const char*> editor = {"QBrush Editor Active Tab Name", "QBrush Editor Scroll Position"};
    // Types combine as bits: 15 is 1 + 2 + 4 + 8 and resets all the groups, with 4 adding none of
    // its own. 16 is a separate choice that restores everything but the editor's tab and scroll
    // position.
    const struct
    {
        unsigned type;
        std::vector<std::vector<const char*>> groups;
    } cases[] = {
        {1, {brushes, editor}},
        {2, {colours}},
        {8, {panes}},
        {15, {brushes, colours, panes, editor}},
        {16, {brushes, colours, panes}},
        {4, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // Needed in each round, since the reset of the round before has put some keys back to
        // their defaults.
        changeEverything();
        m_manager->OnToResetData(qoPersistentData::PrefResetType(c.type));
        std::vector<std::string> expected;
        for (const auto& group : c.groups)
            expected.insert(expected.end(), group.begin(), group.end());
        // Works in both directions: a listed key must be back at its default, and an unlisted one
        // must have kept its changed value. Type 4 lists nothing, so there every key has to stay
        // changed.
        for (const char* name : kAllKeys) {
            const bool reset = std::find(expected.begin(), expected.end(), std::string(name)) != expected.end();
            EXPECT_EQ(atDefault(name), reset) << name;
        }
    }
}

// A canvas view at zoom 2 panned by (100, 50): view = (screen - pan) x 2.
class PannedView : public TpHeadlessRazereVivaController
{
public:
    PannedView() : TpHeadlessRazereVivaController(800, 600) {}
    // The point (300, 200) becomes (200 x 2, 150 x 2) = (400, 300).
    void convertScreenCoordToViewport(float& x, float& y) override
    {
        x = (x - 100) * 2;
        y = (y - 50) * 2;
    }
    // The exact inverse of the conversion above, so (400, 300) comes back as (300, 200). The round
    // trip in the test depends on the two staying matched.
    void convertViewportToScreenCoord(float& x, float& y) override
    {
        x = x / 2 + 100;
        y = y / 2 + 50;
    }
};

TEST_F(LayoutPreferencesTest, CanvasViewPositionsGoThroughTheViewAndNeverPlacedPassesAsItIs)
{
    using Set = void (Manager::*)(int, int);
    using Get = void (Manager::*)(int&, int&) const;
    // Pairs each key with its setter and getter, so one loop can put all six positions through the
    // same steps.
    const struct
    {
        const char* key;
        Set set;
        Get get;
    } viewPositions[] = {
        {"Tavix Library Position", &Manager::setTavixLibraryPosition, &Manager::getTavixLibraryPosition},
        {"QColor Editor Position", &Manager::setColorEditorPosition, &Manager::getColorEditorPosition},
        {"Layers Editor Position", &Manager::setLayersEditorPosition, &Manager::getLayersEditorPosition},
        {"Image Color Editor Position", &Manager::setImageColorEditorPosition,
         &Manager::getImageColorEditorPosition},
        {"Tool Palette Position", &Manager::setToolPalettePosition, &Manager::getToolPalettePosition},
        {"Tool Options Panel Position", &Manager::setToolOptionsPanelPosition,
         &Manager::getToolOptionsPanelPosition},
    };
    Manager& m = *m_manager;
    for (const auto& p : viewPositions) {
        SCOPED_TRACE(p.key);
        int x = 0, y = 0;
        (m.*p.get)(x, y);
        EXPECT_EQ(x, 32767) << "without a canvas view, as stored";
        (m.*p.set)(300, 200);
        EXPECT_EQ(stored(p.key), "300,200") << "without a canvas view nothing converts";
        {
            // The view takes effect by existing. The inner scope ends it before the next entry,
            // whose first checks need there to be no canvas view.
            PannedView view;
            (m.*p.set)(300, 200);
            EXPECT_EQ(stored(p.key), "400,300");
            (m.*p.get)(x, y);
            EXPECT_EQ(x, 300);
            EXPECT_EQ(y, 200);
            // Puts 32767 back while the view still exists. If that value were converted, x would
            // come out near 32767 / 2 + 100 = 16483 and the mark for "never placed" would be lost.
            qoUserPreference::reset(text(p.key));
            (m.*p.get)(x, y);
            EXPECT_EQ(x, 32767) << "never placed passes unconverted";
            EXPECT_EQ(y, 32767);
        }
    }
    m.setBrushPalettePosition(300, 200);
    PannedView view;
    EXPECT_EQ(stored("QBrush Palette Position"), "300,200") << "screen positions are stored as they are";
}

// The shell's fakes log the panels reopened at start-up.
class RestoreTest : public LayoutPreferencesTest
{
protected:
    // The base fixture has reset the preferences and the fake shell member is already built when
    // the adapters are registered. On the way out the registry is cleared before the shell is
    // destroyed.
    RestoreTest() { registerDialogsAdapters(TpServiceRegistry::theOne()); }
    ~RestoreTest() override { TpServiceRegistry::theOne().clear(); }

    TpFakeShell shell;
};

TEST_F(RestoreTest, TheOpenPanelsReopenInTheirOrder)
{
    WindowsPort& port = tpPort<WindowsPort>();
    // Makes sure that the registry hands out the real adapter, since the log would otherwise say
    // nothing about its restore order.
    ASSERT_NE(dynamic_cast<TpWindowsPortAdapter*>(&port), nullptr);
    port.restoreStatesAtStartup();
    // Only the brush palette and the tool palette are visible by default, so just these two
    // reopen.
    EXPECT_EQ(shell.log.calls(), (std::vector<std::string>{"TpBrushPaletteController::show()",
                                                           "TpToolPaneController::show()"}))
        << "the defaults";

    for (bool system : {false, true}) {
        // This key is not in kAllKeys, so the fixture does not reset it and each round sets it
        // explicitly.
        SCOPED_TRACE(system ? "the system colour editor" : "the own colour editor");
        *qoUserPreferenceBool::sGet(text("Use System Color Editor")) = system;
        port.setBrushEditorVisible(true);
        // Set through the test's own manager and not the port. The port still reopens the library,
        // because both work on the shared preferences.
        m_manager->setBrushLibraryVisible(true);
        port.setColorEditorVisible(true);
        port.setLayersEditorVisible(true);
        port.setBrushPaletteVisible(true);
        port.setToolPaletteVisible(true);
        port.setTavixLibraryVisible(true);
        EXPECT_TRUE(port.getColorEditorVisible());
        EXPECT_TRUE(port.getTavixLibraryVisible());
        // Drops the calls logged so far, so that the comparison covers this restore alone.
        shell.log.clear();
        port.restoreStatesAtStartup();
        EXPECT_EQ(shell.log.calls(),
                  (std::vector<std::string>{
                      "TpQBrushEditorDialogController::show()", "TpBrushLibraryController::show()",
                      system ? "TpSystemColorEditorController::showDialog(windowController)"
                             : "TpQColorEditorWindowController::onShow()",
                      "TpLayerPaneController::show()", "TpBrushPaletteController::show()",
                      "TpToolPaneController::show()", "TpTavixLibraryController::show()"}));
    }
    port.setTavixLibraryVisible(false);
    port.setColorEditorVisible(false);
    EXPECT_FALSE(port.getColorEditorVisible());
    EXPECT_FALSE(port.getTavixLibraryVisible());
}

} // namespace
