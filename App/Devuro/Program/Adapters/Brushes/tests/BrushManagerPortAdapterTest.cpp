// The shell's port to brush management over the real brush manager, a copy
// of the program's factory library and the marking menus' real command
// table; and its brush windows port over the real brush properties window
// and brush palette.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <sys/stat.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include "BrushManagerPort.h"
#include "BrushWindowsPort.h"
#include "BrushPresetDb.h"
#include "TpBrush.h"
#include "TpBrushCmds.h"
#include "TpBrushLibrary.h"
#include "TpBrushLibraryController.h"
#include "TpBrushPalette.h"
#include "TpBrushManager.h"
#include "TpQBrushGroup.h"
#include "TpQBrushItem.h"
#include "TpQBrushLibraryController.h"
#include "TpQBrushPreview.h"
#include "TpBrushesAdapters.h"
#include "TpCommandID.h"
#include "TpCustomBrushManager.h"
#include "TpFeatureManager.h"
#include "TpFullFeatureKey.h"
#include "TpMMControls.h"
#include "TpModelessDialogManager.h"
#include "TpQBrushItem.h"
#include "TpQPaletteBrushGroup.h"
#include "TpQWindow.h"
#include "TpQWindowMgr.h"
#include "TpServiceRegistry.h"
#include "qoMacResourceManager.h"

namespace {

using qoString::IString;

// Works on a temporary copy of the text; the std::string is complete before that copy ends, so the
// result depends on neither.
std::string utf8(const IString& text)
{
    return IString(text).asUTF8();
}

// True for a folder as well as for a file; the cases use it for both.
bool exists(const std::string& path)
{
    struct stat status;
    return ::stat(path.c_str(), &status) == 0;
}

// Counts through the whole run and is not reset between cases, so the ids port-1, port-2 and so on
// do not repeat.
unsigned sNextId = 0;
IString nextId()
{
    IString id;
    id.format(L"port-%u", ++sNextId);
    return id;
}

// Each case gets a temporary root of its own with a resource folder and an empty preference
// folder. The managers, command tables and windows are shared by the whole process, so SetUp and
// TearDown empty them around each case.
class BrushManagerPortAdapter : public ::testing::Test
{
protected:
    // Runs once for the suite, before the first library is opened, and hands over the function
    // that supplies ids.
    static void SetUpTestSuite() { BrushPresetDb::initialize(&nextId, nullptr); }

    void SetUp() override
    {
        // A writable array and not a literal, because mkdtemp replaces the X characters in place.
        char pattern[] = "/tmp/brush-port-XXXXXX";
        m_root = ::mkdtemp(pattern);
        std::system(("mkdir -p '" + m_root + "/Resources/Presets' '" + m_root + "/prefs'").c_str());
        // The cases work on a copy, so nothing they write reaches the factory library itself.
        std::system(("cp '" DEVURO_FACTORY_LIBRARY "' '" + m_root + "/Resources/Presets/brushes.sqlite3'").c_str());
        static_cast<qoMacResourceManager*>(qoResourceManager::makeMeTheOne())
            ->setResourceFolder(IString((m_root + "/Resources").c_str(), qoString::UTF8));
        // Clears the commands of earlier cases before registration, so a label found later was put
        // there by the case itself.
        TpBrushCmds::theOne().clear();
        TpMMControls::removeAll();
        registerBrushesAdapters(TpServiceRegistry::theOne());
    }
    void TearDown() override
    {
        // The windows are the program's single ones: none that a case showed
        // (an import shows the library) is left for the next.
        TpQWindowMgr::instance()->closeAll();
        // Called directly in place of an application's shutdown signal, and while the marking-menu
        // functions are still installed. They are taken out afterwards, and the folder holding the
        // library files is removed last.
        TpBrushManager::theOne().OnAppShutdown();
        TpServiceRegistry::theOne().remove<BrushManagerPort>();
        TpServiceRegistry::theOne().remove<BrushWindowsPort>();
        TpBrushManager::setMarkingMenuCommands(nullptr, nullptr);
        TpBrushManager::setStockCommandLookup(nullptr);
        TpMMControls::removeAll();
        std::system(("rm -rf '" + m_root + "'").c_str());
    }

    IString path(const std::string& name) const { return IString((m_root + "/" + name).c_str(), qoString::UTF8); }
    // Gives an empty string for a command that is not in the table, which is how the cases see
    // that a brush has left the menus.
    static std::string label(unsigned cmdId) { return utf8(TpMMControls::getCommandLabel(TpCommandID(cmdId), true)); }

    BrushManagerPort& port() { return tpPort<BrushManagerPort>(); }
    std::string m_root;
};

TEST_F(BrushManagerPortAdapter, StartUpFillsTheMarkingMenusTableAndQuitWritesTheCommandFile)
{
    port().load(qoOS::Filename(path("prefs")));
    port().addCustomBrushesToMM();
    unsigned pencil = 0;
    // Brush 0 and its command have separate ids, so the command id is looked up first. A brush
    // made by the user needs no such step: below, its own id is used as the command id.
    ASSERT_TRUE(TpMMControls::getBrushMMCmdId(0, pencil)) << "the pencil has a stock command";
    EXPECT_EQ(label(pencil), "Pencil");

    TpBrushManager& brushes = TpBrushManager::theOne();
    uint32_t made = 0;
    ASSERT_TRUE(brushes.createBrush(BrushPreset::Brush, 0, 0, made));
    EXPECT_EQ(label(made), "Do-It-Yourself Brush") << "a new brush is a command of the menus at once";
    // Deletion must take the command away at once, without another load or addCustomBrushesToMM.
    ASSERT_TRUE(brushes.deleteBrush(made));
    EXPECT_EQ(label(made), "") << "and goes with it";

    // One call writes both the marking-menu command file and the user's brush library into the
    // folder given.
    port().store(qoOS::Filename(path("prefs")));
    EXPECT_TRUE(exists(m_root + "/prefs/brushCmds.xml"));
    EXPECT_TRUE(exists(m_root + "/prefs/UserBrushes_v100.sqlite3"));
}

TEST_F(BrushManagerPortAdapter, LibraryFilesChosenByTheUser)
{
    port().load(qoOS::Filename(path("prefs")));
    IString error;
    // The export runs first because its file is the input of the successful load further down.
    ASSERT_TRUE(port().saveAs(path("mine.sqlite3"), error)) << "the normal state exports: " << utf8(error);
    EXPECT_TRUE(error.isEmpty());

    // The folder "none" does not exist, so the load cannot succeed.
    EXPECT_FALSE(port().loadFromFile(path("none/none.sqlite3"), error));
    EXPECT_FALSE(error.isEmpty()) << "the library's reason";
    // A failed load must leave the brushes tied to the user's folder; only the successful one
    // below cuts that tie.
    EXPECT_FALSE(TpBrushManager::theOne().isWithoutUserFolder());

    // Emptied by hand, since a successful load does not touch error and the old reason would still
    // be in it.
    error = IString();
    ASSERT_TRUE(port().loadFromFile(path("mine.sqlite3"), error)) << utf8(error);
    EXPECT_TRUE(TpBrushManager::theOne().isWithoutUserFolder());
    unsigned pencil = 0;
    ASSERT_TRUE(TpMMControls::getBrushMMCmdId(0, pencil));
    EXPECT_EQ(label(pencil), "Pencil") << "the loaded library's brushes are commands of the menus";

    // The preference reset after a load leaves the loaded library alone.
    uint32_t made = 0;
    // This brush was made after the load and is in no file, so a reset that went through would
    // lose it. Its survival shows that setReloading(true) held the reset back.
    ASSERT_TRUE(TpBrushManager::theOne().createBrush(BrushPreset::Brush, 0, 0, made));
    port().setReloading(true);
    TpBrushManager::theOne().reset();
    port().setReloading(false);
    EXPECT_TRUE(TpBrushManager::theOne().isValid(made));
}

TEST_F(BrushManagerPortAdapter, ABrushSetFileOpenedOnTheWindowBecomesTheFirstGroup)
{
    port().load(qoOS::Filename(path("prefs")));
    TpBrushManager& brushes = TpBrushManager::theOne();
    // The first group is exported and then imported again, so the expected contents of the new
    // group are known from the library itself.
    ASSERT_TRUE(brushes.exportCustomGroup(0, path("Sketching.ikbrushes")));
    const uint64_t groups = brushes.getGroupCount();
    BrushWindowsPort& windows = tpPort<BrushWindowsPort>();
    IString error;
    // The -1 means no group to follow, so the import goes to the front.
    ASSERT_TRUE(windows.importBrushFile(path("Sketching.ikbrushes"), static_cast<unsigned long>(-1), error))
        << utf8(error);
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(brushes.getGroupCount(), groups + 1);
    // The copy now has index 0 and has pushed the original to index 1, so the two must hold
    // equally many brushes.
    EXPECT_EQ(brushes.getBrushCount(0), brushes.getBrushCount(1)) << "the copy stands first";
    // Compares the menu label of the copy's second brush with the display name of the same brush
    // in the original group.
    EXPECT_EQ(label(brushes.getBrushIdAt(0, 1)), utf8(brushes.getBrushDisplayName(brushes.getBrushIdAt(1, 1))))
        << "its brushes are commands of the menus";

    std::system(("echo nothing > '" + m_root + "/bad.ikbrushes'").c_str());
    EXPECT_FALSE(windows.importBrushFile(path("bad.ikbrushes"), static_cast<unsigned long>(-1), error));
    // rfind with start position 0 can match only at the very beginning, so this asks whether the
    // message starts with the sentence; any text after it is allowed.
    EXPECT_EQ(utf8(error).rfind("Sorry, we cannot recognize your brush file.", 0), 0u) << utf8(error);
}


// The library window through the port, over the real brush manager: shown
// with a panel per set, following the brush tool, and a set moved by its
// controller moved in the library.
TEST_F(BrushManagerPortAdapter, TheBrushLibraryShowsHidesAndMovesSetsThroughThePort)
{
    port().load(qoOS::Filename(path("prefs")));
    TpBrushManager& brushes = TpBrushManager::theOne();
    BrushWindowsPort& windows = tpPort<BrushWindowsPort>();
    EXPECT_FALSE(windows.isVisible(BrushWindowsPort::kBrushLibrary));
    windows.show(BrushWindowsPort::kBrushLibrary);
    EXPECT_TRUE(windows.isVisible(BrushWindowsPort::kBrushLibrary));
    // The visible state is also kept by the dialog manager, so both must change together on show
    // and on hide.
    EXPECT_TRUE(TpModelessDialogManager::theOne().getBrushLibraryVisible());
    TpQBrushLibraryController& library = TpQBrushLibraryController::instance();
    // The base class and the Qt class must give the same object, or the marking menu would talk to
    // a controller without this window.
    EXPECT_EQ(TpBrushLibraryController::instance(), &library) << "the marking menu's controller";
    TpBrushLibrary* window = library.shownLibrary();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(uint64_t(window->groups().size()), brushes.getGroupCount());

    // The first brush of the second set, so the mark has to appear in a panel other than the
    // first.
    const unsigned second = brushes.getBrushIdAt(1, 0);
    // The tool's current brush is set directly, which tells the window nothing; the notice that
    // follows makes the library read it.
    TpBrush::m_QueueHead = second;
    windows.notifyBrushChanged(BrushWindowsPort::kBrushLibrary, 1);
    EXPECT_EQ(library.currentBrush(), second);
    EXPECT_TRUE(window->groups()[1]->items()[0]->isChecked());
    EXPECT_EQ(window->preview()->brushId(), second);
    // A colour change renders the stamp at once rather than after a pause.
    window->preview()->updateTimer().stop();
    // The timer was stopped just before, so finding it idle afterwards shows that the colour
    // notice did not put the redraw off. With the ordinary notice 1 the adapter takes another
    // branch.
    windows.notifyBrushChanged(BrushWindowsPort::kBrushLibrary, 16);
    EXPECT_FALSE(window->preview()->updateTimer().isActive());

    // Reads the set names afresh from the brush manager on each call, so the order compared is the
    // library's and not the window's.
    const auto names = [&brushes] {
        qo::vector<BrushGroupInfo> groups;
        brushes.getGroupInfo(groups);
        std::vector<std::string> all;
        for (const BrushGroupInfo& group : groups)
            all.push_back(utf8(group.name));
        return all;
    };
    std::vector<std::string> before = names();
    // With three sets this moves index 2 to index 0.
    ASSERT_TRUE(library.moveBrushGroup(before.size() - 1, 0));
    // Rotating through reverse iterators brings the last element to the front and shifts the
    // others back by one: a, b, c becomes c, a, b.
    std::rotate(before.rbegin(), before.rbegin() + 1, before.rend());
    EXPECT_EQ(names(), before) << "the last set first";
    // The window's first panel must follow the move too, not just the library.
    EXPECT_EQ(utf8(window->groups()[0]->setName()), before[0]);

    windows.hide(BrushWindowsPort::kBrushLibrary);
    EXPECT_FALSE(windows.isVisible(BrushWindowsPort::kBrushLibrary));
    EXPECT_FALSE(TpModelessDialogManager::theOne().getBrushLibraryVisible());
}

} // namespace

// The news pages' addresses take the brush texture folder of the resources,
// and the custom-brush folders follow a new preference folder once asked to.
TEST_F(BrushManagerPortAdapter, TheIconFoldersComeFromTheCustomBrushFolders)
{
    EXPECT_EQ(utf8(port().commonIconsDirectory()), m_root + "/Resources/BrushPresetTextures");

    ::setenv("XDG_CONFIG_HOME", (m_root + "/config").c_str(), 1);
    // The old feature manager goes before a new one is created; deleting null does nothing if
    // there was none.
    delete TpFeatureManager::theOne();
    // A code of 0 is success. The assertion stops here otherwise, since the folder checks below
    // need the manager.
    ASSERT_EQ(TpFeatureManager::create(new TpFullFeatureKey()).code(), 0);
    TpCustomBrushManager& folders = *TpCustomBrushManager::makeMeTheOne();
    port().updateDirectories();
    folders.OnFeatureChangedUpdateData();
    EXPECT_EQ(utf8(folders.userTexturesDirectory()), m_root + "/config/Brenvik/Inkmoor/8.0/Zarin/BrushTextures");
    // The folder must exist on disk, not merely be named.
    EXPECT_TRUE(exists(m_root + "/config/Brenvik/Inkmoor/8.0/Zarin/BrushTextures"));
    // Removes the manager made for this case, so its key does not stay for the next one.
    delete TpFeatureManager::theOne();
}

TEST_F(BrushManagerPortAdapter, TheBrushPropertiesWindowAndItsAssetDialogOpenThroughThePort)
{
    port().load(qoOS::Filename(path("prefs")));
    BrushWindowsPort& windows = tpPort<BrushWindowsPort>();
    EXPECT_FALSE(windows.isVisible(BrushWindowsPort::kBrushEditor));
    windows.show(BrushWindowsPort::kBrushEditor);
    TpQWindow* window = TpQWindowMgr::instance()->brushEditorDialogQWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->width(), 304);
    EXPECT_TRUE(windows.isVisible(BrushWindowsPort::kBrushEditor));
    EXPECT_TRUE(TpModelessDialogManager::theOne().getBrushEditorVisible());
    // The palette and the library are not this window.
    EXPECT_FALSE(windows.isVisible(BrushWindowsPort::kBrushPalette));
    windows.hide(BrushWindowsPort::kBrushLibrary);
    EXPECT_TRUE(window->isVisible());
    // The asset dialog runs modally over it, for the brush it shows.
    bool ran = false;
    // Queued before the dialog opens, because showGodUI does not return while the modal dialog
    // runs. The zero timer fires inside the dialog's own event loop and rejects it, which lets the
    // call return; if no dialog is active, ran stays false.
    QTimer::singleShot(0, [&ran] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            ran = true;
            dialog->reject();
        }
    });
    windows.showGodUI();
    EXPECT_TRUE(ran) << "no asset dialog ran";
    windows.hide(BrushWindowsPort::kBrushEditor);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(windows.isVisible(BrushWindowsPort::kBrushEditor));
    // The stored state must follow the hide, just as it followed the show.
    EXPECT_FALSE(TpModelessDialogManager::theOne().getBrushEditorVisible());
}

namespace {

TEST_F(BrushManagerPortAdapter, TheBrushPaletteShowsHidesAndMarksTheCurrentBrushThroughThePort)
{
    port().load(qoOS::Filename(path("prefs")));
    BrushWindowsPort& windows = tpPort<BrushWindowsPort>();
    TpModelessDialogManager& stored = TpModelessDialogManager::theOne();
    EXPECT_FALSE(windows.isVisible(BrushWindowsPort::kBrushPalette));
    // Hiding before the first show must be harmless, since the adapter skips the controller while
    // there is no palette.
    windows.hide(BrushWindowsPort::kBrushPalette);
    EXPECT_NE(TpQWindowMgr::instance()->brushPaletteQWindow(), nullptr) << "a creator is registered";

    windows.show(BrushWindowsPort::kBrushPalette);
    auto* palette = static_cast<TpBrushPalette*>(TpQWindowMgr::instance()->brushPaletteQWindow());
    ASSERT_NE(palette, nullptr);
    EXPECT_TRUE(palette->isVisible());
    EXPECT_TRUE(windows.isVisible(BrushWindowsPort::kBrushPalette));
    EXPECT_TRUE(stored.getBrushPaletteVisible());
    EXPECT_FALSE(windows.isVisible(BrushWindowsPort::kBrushEditor)) << "the palette is not the properties window";

    // The brush tool's current brush, marked when the brush changed.
    const QList<TpQBrushItem*>& items = palette->group()->items();
    // The checks below use items 0 and 1, so fewer than two brushes ends the case here.
    ASSERT_GE(items.size(), 2);
    // The current brush is a static shared by all cases, so it is saved here and put back after
    // the checks.
    const unsigned before = TpBrush::m_QueueHead;
    TpBrush::m_QueueHead = items[1]->brushId();
    windows.notifyBrushChanged(BrushWindowsPort::kBrushPalette, 1);
    // Item 1 is chosen and item 0 is checked as well, so a palette that marked its first brush, or
    // marked both, would fail.
    EXPECT_TRUE(items[1]->isChecked());
    EXPECT_FALSE(items[0]->isChecked());
    TpBrush::m_QueueHead = before;

    // The palette object is kept after hiding, so the pointer can still be asked whether it is
    // visible.
    windows.hide(BrushWindowsPort::kBrushPalette);
    EXPECT_FALSE(palette->isVisible());
    EXPECT_FALSE(windows.isVisible(BrushWindowsPort::kBrushPalette));
    EXPECT_FALSE(stored.getBrushPaletteVisible());
}

} // namespace
