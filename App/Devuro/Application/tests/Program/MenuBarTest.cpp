// The menu bar offscreen, built by the real dispatcher over the fakes: the
// removals at launch, the flipbook items, the titles by language,
// validation, the hotkeys shown on items, and no live shortcut.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include "ShellFakes.h"
#include "ShellTestSupport.h"
#include "TpApplication.h"
#include "TpCocoaApplication.h"
#include "TpCocoaDevuroMenuDispatcher.h"
#include "TpDevuroMenuManager.h"
#include "TpHotkeyHandler.h"
#include "qoVEKClient.h"

namespace {

using Calls = std::vector<std::string>;
using Titles = std::vector<std::string>;
using M = TpMenuBarTable::Menu;

// Stands in for the crash reporter during launched(). Both overrides are empty, so a launch
// installs nothing, and the cleanup callback handed to initialize is dropped without being called.
class QuietCrashReporter : public qoVEK::VEKClient
{
public:
    void initialize(std::unique_ptr<qoVEK::IVEKInfo>, CleanupCallback) override {}
    void finalize() override {}
};

// A test gets its dispatcher in one of two ways: launched() starts the whole application and
// returns the application's own, while dispatcher() builds one alone with a real menu manager.
// item() and itemTitled() go through dispatcher(), so they look at the second kind and not at a
// launched menu bar.
class MenuBar : public ShellFolders
{
protected:
    // The fakes are made after the application singleton is reset, so each test starts without
    // state from the one before. The language is pinned to English because most tests compare
    // literal titles.
    void SetUp() override
    {
        ShellFolders::SetUp();
        TpApplication::resetForTesting();
        m_shell = std::make_unique<TpFakeShell>();
        m_shell->canvasView.m_canvasView = true;
        // Performing the New action makes the fake window controller show a document, but only
        // once m_made is set. Other actions do nothing here. The lambda looks m_shell up when it
        // runs, so it needs the fixture alive.
        m_shell->actions.m_perform = [this](const TpActionDescriptor& action) {
            if (action.className == "TpFileNewAction" && m_shell->windowController.m_made)
                m_shell->windowController.m_made->showNewDocument(false);
        };
        TpCocoaDevuroMenuDispatcher::setUserLanguageForTesting("en");
    }
    // Takes things down in the reverse order of use: the application and the dispatcher go before
    // the fake shell they were built over, and only then are the singleton and the language
    // override reset.
    void TearDown() override
    {
        m_app.reset();
        m_dispatcher.reset();
        m_shell.reset();
        TpApplication::resetForTesting();
        TpCocoaDevuroMenuDispatcher::setUserLanguageForTesting(QString());
        ShellFolders::TearDown();
    }

    // The program's own menu bar, launched.
    TpCocoaDevuroMenuDispatcher& launched()
    {
        // The services hold plain pointers to fixture members. Those members are declared before
        // m_app, so they outlive the application that uses them.
        TpCocoaApplication::Services services;
        services.crashReporter = &m_reporter;
        services.logWriter = &m_logCapture;
        services.channelName = "Menu-Bar-Test";
        m_app = std::make_unique<TpCocoaApplication>(services);
        // EXPECT and not ASSERT, because the ASSERT macros return void and can't be used in a
        // function that returns a reference.
        EXPECT_TRUE(m_app->launch());
        return *m_app->menuDispatcher();
    }
    // A dispatcher of its own with the menu manager.
    TpCocoaDevuroMenuDispatcher& dispatcher()
    {
        // Built on the first call and kept, so every later call in a test, item() included, sees
        // the same menus. The manager must be given to the application before fetchMenuManager()
        // runs, or there would be none to fetch.
        if (!m_dispatcher) {
            TpApplication::theOne()->setMenuManagerForTesting(std::make_unique<TpDevuroMenuManager>());
            m_dispatcher = std::make_unique<TpCocoaDevuroMenuDispatcher>();
            m_dispatcher->fetchMenuManager();
        }
        return *m_dispatcher;
    }

    // Lists a menu in order, with "-" for each separator, so tests can compare positions as well
    // as names. It uses title() because an item's text may carry a hotkey after a tab: "Copy\t..."
    // is listed as "Copy".
    static Titles titles(const QMenu* menu)
    {
        Titles all;
        for (QAction* item : menu->actions())
            all.push_back(item->isSeparator() ? "-" : TpCocoaDevuroMenuDispatcher::title(*item).toStdString());
        return all;
    }
    static Titles barTitles(const TpCocoaDevuroMenuDispatcher& menus)
    {
        Titles all;
        for (QAction* item : menus.menuBar()->actions())
            all.push_back(item->text().toStdString());
        return all;
    }
    // Gives the position of the first match, separators counted, or -1 when the title is absent.
    // The index therefore fits the list from titles() directly.
    static int indexOf(const QMenu* menu, const std::string& title)
    {
        const Titles all = titles(menu);
        const auto found = std::find(all.begin(), all.end(), title);
        return found == all.end() ? -1 : int(found - all.begin());
    }
    QAction* item(const char* outlet) { return dispatcher().outlet(outlet); }
    // The item found by its title in its menu.
    QAction* itemTitled(M menu, const std::string& title)
    {
        for (QAction* each : dispatcher().menu(menu)->actions())
            if (TpCocoaDevuroMenuDispatcher::title(*each).toStdString() == title)
                return each;
        return nullptr;
    }

    std::unique_ptr<TpFakeShell> m_shell;
    QuietCrashReporter m_reporter;
    LogCapture m_logCapture;
    std::unique_ptr<TpCocoaApplication> m_app;
    std::unique_ptr<TpCocoaDevuroMenuDispatcher> m_dispatcher;
};

TEST_F(MenuBar, LaunchTakesOutWhatThisProgramDoesNotOffer)
{
    // A null value stands for the variable being unset. The cast gives both entries of the list
    // one type, which a bare nullptr beside a string literal would not have.
    for (const char* action : {static_cast<const char*>(nullptr), "1"}) {
        SCOPED_TRACE(action ? "IKZ_ACTION set" : "IKZ_ACTION unset");
        // The fixture is rebuilt in each pass so the second launch starts from fresh menus. This
        // replaces m_shell, so the hook below has to be set after it.
        TearDown();
        SetUp();
        // Set before launched(), because the menu bar built there is expected to have the Action
        // menu only when the variable is set.
        ScopedEnv env("IKZ_ACTION", action);
        // The per-document update, as the real window controller makes it.
        m_shell->windowController.m_onUpdateWindowMenu = [] {
            // The dispatcher doesn't exist yet when this hook is installed, so it is looked up
            // through theOne() at the time of the call.
            TpCocoaDevuroMenuDispatcher::theOne()->makeupFileMenu(false);
            TpCocoaDevuroMenuDispatcher::theOne()->makeupWindowMenu(false);
        };
        TpCocoaDevuroMenuDispatcher& menus = launched();
        EXPECT_EQ(barTitles(menus), action ? (Titles{"File", "Edit", "Image", "Window", "Action", "Help"})
                                           : (Titles{"File", "Edit", "Image", "Window", "Help"}));
        EXPECT_EQ(titles(menus.menu(M::kHelpMenu)),
                  (Titles{"Inkmoor Help Index", "Inkmoor Help", "Quick Tour", "News...", "Inkmoor Online",
                          "Inkmoor Support", "-", "Keyboard Shortcuts", "What's New", "Support Center", "News",
                          "Design Community", "-", "Check for Updates...", "Updates", "-", "About Inkmoor"}))
            << "no Area, beta or marker-firm items; News... made below Quick Tour";
        const Titles file = titles(menus.menu(M::kFileMenu));
        // Counting catches a missing item and a doubled one alike; the menu update may run more
        // than once without adding a second copy.
        EXPECT_EQ(std::count(file.begin(), file.end(), "New FlipBook"), 1);
        EXPECT_EQ(std::count(file.begin(), file.end(), "Add Images as Frames..."), 1)
            << "put in by the first document's update";
        EXPECT_EQ(std::count(file.begin(), file.end(), "Export FlipBook..."), 0) << "a plain first document";
        ASSERT_NE(menus.menuManager(), nullptr);
        EXPECT_NE(m_app->menuDispatcher()->menuBar()->parent(), nullptr) << "the main window holds the menu bar";
    }
}

TEST_F(MenuBar, AFlipbookBringsItsItemsAndTakesThemAway)
{
    TpCocoaDevuroMenuDispatcher& menus = dispatcher();
    menus.initMenuMgr();
    m_shell->documents.openDocument();
    menus.makeupFileMenu(false);
    menus.makeupWindowMenu(false);
    // The baseline is taken after a first update with a plain document, since that update itself
    // changes the menus. Taken earlier, it would not match the lists after a flipbook is closed.
    const Titles plainFile = titles(menus.menu(M::kFileMenu));
    const Titles plainWindow = titles(menus.menu(M::kWindowMenu));
    EXPECT_EQ(indexOf(menus.menu(M::kFileMenu), "Export Image..."), -1);
    EXPECT_EQ(indexOf(menus.menu(M::kWindowMenu), "Animation Timeline"), -1);

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first switch" : "second switch, with the items made before");
        m_shell->documents.openDocument().m_flipbook = true;
        menus.makeupFileMenu(false);
        menus.makeupWindowMenu(false);
        const QMenu* file = menus.menu(M::kFileMenu);
        const int revert = indexOf(file, "Revert");
        // Stops the test when Revert is missing. With -1, the checks below would read entry 1 and
        // compare an unrelated item.
        ASSERT_GE(revert, 0);
        EXPECT_EQ(titles(file)[size_t(revert + 2)], "Export Image...");
        EXPECT_EQ(titles(file)[size_t(revert + 3)], "Export FlipBook...");
        EXPECT_EQ(titles(file)[size_t(revert + 4)], "-");
        // Exactly three entries come in: two export items and one separator. If Revert is at 8,
        // they are at 10, 11 and 12.
        EXPECT_EQ(titles(file).size(), plainFile.size() + 3);
        const QMenu* window = menus.menu(M::kWindowMenu);
        const int timeline = indexOf(window, "Animation Timeline");
        ASSERT_GE(timeline, 0);
        EXPECT_EQ(titles(window)[size_t(timeline + 1)], "-");
        EXPECT_EQ(titles(window)[size_t(timeline + 2)], "Default Layout");

        // Opening another document puts a plain one in place of the flipbook, so the next update
        // has to take the added items out.
        m_shell->documents.openDocument();
        menus.makeupFileMenu(false);
        menus.makeupWindowMenu(false);
        EXPECT_EQ(titles(menus.menu(M::kFileMenu)), plainFile) << "removed with their separators";
        EXPECT_EQ(titles(menus.menu(M::kWindowMenu)), plainWindow);
    }

    // Taking out twice, or putting back what is in, changes nothing.
    QMenu* file = menus.menu(M::kFileMenu);
    QAction* save = item("m_fileSaveMenuItem");
    menus.removeMenuItem(file, save, false);
    const Titles once = titles(file);
    // The item is already out, so this call must leave the list alone, even with a different last
    // argument.
    menus.removeMenuItem(file, save, true);
    EXPECT_EQ(titles(file), once);
    EXPECT_TRUE(menus.isRemoved(save));
    menus.insertMenuItem(file, save, 3, false);
    const Titles back = titles(file);
    EXPECT_EQ(back[3], "Save");
    // Position 0 would show a mistake at once: if the item were put in again or moved, "Save"
    // would head the menu.
    menus.insertMenuItem(file, save, 0, true);
    EXPECT_EQ(titles(file), back);
    menus.insertMenuItem(file, item("m_fileOpenMenuItem"), 0, true);
    EXPECT_EQ(titles(file), back) << "an item never taken out is not put in";
}

TEST_F(MenuBar, TitlesFollowTheLanguage)
{
    // Titles are compared whole, so spaces at either end count: "Inkmoor Quit " ends in one and "
    // Help IndexInkmoor" begins with one.
    const struct {
        const char* language;
        const char* about;
        const char* quit;
        const char* help;
    } cases[] = {
        {"en", "About Inkmoor", "Quit Inkmoor", "Inkmoor Help Index"},
        {"de", "About Inkmoor", "Inkmoor Quit ", " Help IndexInkmoor"},
        {"ja", "Inkmoor About ", "Inkmoor Quit ", "Inkmoor Help Index"},
        {"ko", "Inkmoor About ", "Inkmoor Quit ", "Inkmoor Help Index"},
        {"es", "About Inkmoor", "Quit Inkmoor", " Help IndexInkmoor"},
        {"fr", "About Inkmoor", "Quit Inkmoor", " Help IndexInkmoor"},
        {"it", "About Inkmoor", "Quit Inkmoor", " Help IndexInkmoor"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        TpCocoaDevuroMenuDispatcher::setUserLanguageForTesting(c.language);
        // Each language gets a new dispatcher, made after the language is set, so no title from
        // the previous case can remain.
        TpCocoaDevuroMenuDispatcher menus;
        menus.setMenuItemsWithProductName("Inkmoor");
        EXPECT_EQ(TpCocoaDevuroMenuDispatcher::title(*menus.outlet("m_aboutMenuItem")).toStdString(), c.about);
        EXPECT_EQ(TpCocoaDevuroMenuDispatcher::title(*menus.outlet("m_quitMenuItem")).toStdString(), c.quit);
        EXPECT_EQ(TpCocoaDevuroMenuDispatcher::title(*menus.outlet("m_IKHelpMenuItem")).toStdString(), c.help);
    }
}

TEST_F(MenuBar, ValidationFollowsTheMenuManagersTests)
{
    // Before the menu manager exists, every item that needs a test is off.
    TpCocoaDevuroMenuDispatcher early;
    EXPECT_FALSE(early.validateMenuItem(early.outlet("m_imageSizeMenuItem")));
    EXPECT_FALSE(early.validateMenuItem(early.outlet("m_fileSaveMenuItem")));
    EXPECT_TRUE(early.validateMenuItem(early.outlet("m_fileNewMenuItem"))) << "needs no test";

    TpCocoaDevuroMenuDispatcher& menus = dispatcher();
    QAction* brushLibrary = item("m_brushLibraryMenuItem");
    QAction* xSymmetry = item("m_xSymmetryMenuItem");
    QAction* layerFlip = itemTitled(M::kImageMenu, "Flip Layer Vertical");
    QAction* layerMirror = itemTitled(M::kImageMenu, "Mirror Layer");
    QAction* imageSize = item("m_imageSizeMenuItem");
    ASSERT_TRUE(brushLibrary && xSymmetry && layerFlip && layerMirror && imageSize);

    // Opening a menu stops a flipbook that plays.
    m_shell->panes.m_timelinePlaying = true;
    menus.validateMenu(*menus.menu(M::kEditMenu));
    // The whole log is compared, so validating the menu may record this one call and nothing else.
    EXPECT_EQ(m_shell->log.calls(), Calls{"TpTimelinePanelController::stopPlayback()"});

    // No document: the brush library toggle stays enabled; the symmetry items
    // are off and keep their check marks.
    m_shell->brushWindows.m_visible = {BrushWindowsPort::kBrushLibrary};
    // validateMenuItem() does two things: it returns whether the item is enabled and it refreshes
    // the check mark. The mark is therefore read after the call.
    EXPECT_TRUE(menus.validateMenuItem(brushLibrary));
    EXPECT_TRUE(brushLibrary->isChecked());
    m_shell->documents.openDocument();
    m_shell->engine.m_xSymmetry = true;
    EXPECT_TRUE(menus.validateMenuItem(xSymmetry));
    EXPECT_TRUE(xSymmetry->isChecked());
    m_shell->documents.m_document.reset();
    // The engine's flag is turned off together with the document. If validation still copied the
    // flag, the mark would vanish; its staying shows that a disabled item is not refreshed.
    m_shell->engine.m_xSymmetry = false;
    EXPECT_FALSE(menus.validateMenuItem(xSymmetry));
    EXPECT_TRUE(xSymmetry->isChecked()) << "the check mark stays while disabled";
    EXPECT_FALSE(menus.validateMenuItem(imageSize));

    // Layer flip and mirror follow Clear.
    m_shell->documents.openDocument();
    for (bool locked : {false, true}) {
        m_shell->engine.m_layerLocked = locked;
        const bool clear = TpApplication::theOne()->menuManager()->canEditClear();
        // Ties the manager's answer to the lock itself. Without this, the two comparisons below
        // would also pass if everything were off in both passes.
        EXPECT_EQ(clear, !locked);
        EXPECT_EQ(menus.validateMenuItem(layerFlip), clear);
        EXPECT_EQ(menus.validateMenuItem(layerMirror), clear);
    }
    // The layer is still locked from the last pass, so this also shows that the lock does not
    // disable Image Size.
    EXPECT_TRUE(menus.validateMenuItem(imageSize));
}

TEST_F(MenuBar, EditItemsFollowTheDocumentUnlessATextFieldHasTheFocus)
{
    TpCocoaDevuroMenuDispatcher& menus = dispatcher();
    QAction* undo = item("m_editUndoMenuItem");
    QAction* redo = item("m_editRedoMenuItem");
    QAction* cut = item("m_editCutMenuItem");
    QAction* copy = item("m_editCopyMenuItem");
    ASSERT_TRUE(undo && redo && cut && copy);
    // Undo and redo need a document as well as their own flag, while cut and copy follow the
    // selection alone. The first row shows both: without a document, undo is off though its flag
    // is true, and cut is on.
    const struct
    {
        const char* name;
        bool document, undoable, redoable, selection;
    } cases[] = {
        {"no document", false, true, true, true},
        {"nothing to undo or copy", true, false, false, false},
        {"undo only", true, true, false, false},
        {"redo and a selection", true, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts without a document. In the first row the undo and redo flags have
        // nothing to be set on.
        m_shell->documents.m_document.reset();
        if (c.document) {
            FakeDocument& document = m_shell->documents.openDocument();
            document.m_undoAvailable = c.undoable;
            document.m_redoAvailable = c.redoable;
        }
        m_shell->engine.m_hasSelection = c.selection;
        EXPECT_EQ(menus.validateMenuItem(undo), c.document && c.undoable);
        EXPECT_EQ(menus.validateMenuItem(redo), c.document && c.redoable);
        EXPECT_EQ(menus.validateMenuItem(cut), c.selection);
        EXPECT_EQ(menus.validateMenuItem(copy), c.selection);
    }

    // A text field with the focus takes every standard edit item.
    m_shell->documents.m_document.reset();
    // With no document and no selection, nothing but the focused field can enable the items
    // checked below.
    m_shell->engine.m_hasSelection = false;
    QMainWindow window;
    auto* field = new QLineEdit(&window);
    window.setCentralWidget(field);
    window.show();
    // focusWidget() reports a widget only in the active window, so the window is activated before
    // the field asks for focus.
    QApplication::setActiveWindow(&window);
    field->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), field);
    for (const char* outlet : {"m_editUndoMenuItem", "m_editRedoMenuItem", "m_editCutMenuItem", "m_editCopyMenuItem",
                               "m_editPasteMenuItem", "m_editClearMenuItem", "m_editSelectAllMenuItem"})
        EXPECT_TRUE(menus.validateMenuItem(item(outlet))) << outlet;
}

TEST_F(MenuBar, HotkeysShowOnTheirItemsOnly)
{
    TpCocoaDevuroMenuDispatcher& menus = dispatcher();
    // Pairs each command number with the item it must find. The outlet name is also the item's
    // objectName, which is how the loop tells the items apart.
    const struct {
        int command;
        const char* outlet;
    } items[] = {
        {507, "m_editSelectAllMenuItem"}, {508, "m_editDeselectMenuItem"},    {532, "m_editUndoMenuItem"},
        {533, "m_editRedoMenuItem"},      {534, "m_editClearMenuItem"},       {535, "m_editCopyMenuItem"},
        {536, "m_editCopyMergedMenuItem"}, {537, "m_editPasteMenuItem"},      {538, "m_editCutMenuItem"},
        {540, "m_imageCropMenuItem"},     {541, "m_fileNewMenuItem"},         {542, "m_fileOpenMenuItem"},
        {543, "m_fileSaveMenuItem"},      {606, "m_xSymmetryMenuItem"},       {607, "m_ySymmetryMenuItem"},
        {2000, "m_fileSaveAsMenuItem"},   {2002, "m_pageSetupMenuItem"},      {2003, "m_printMenuItem"},
        {2004, "m_quitMenuItem"},         {2010, "m_prefMenuItem"},           {2023, "m_editInvertSelectionMenuItem"},
        {2030, "m_radialSymmetryMenuItem"}, {2510, "m_brushLibraryMenuItem"},
    };
    for (const auto& c : items) {
        QAction* found = menus.getMenuItemByCommand(c.command);
        ASSERT_NE(found, nullptr) << c.command;
        EXPECT_EQ(found->objectName().toStdString(), c.outlet) << c.command;
    }
    EXPECT_EQ(menus.getMenuItemByCommand(539), nullptr) << "no item";
    // Taking an item out also hides it from lookup by command: 2003 found the print item in the
    // loop above and now gives nullptr and an empty label.
    menus.removeMenuItem(menus.menu(M::kFileMenu), item("m_printMenuItem"), false);
    EXPECT_EQ(menus.getMenuItemByCommand(2003), nullptr) << "taken out";
    EXPECT_EQ(menus.getMenuItemLabel(2003), "");
    EXPECT_EQ(menus.getMenuItemLabel(2000), "Save As...");

    // A changed binding shows at once; hotkeys are texts, never shortcuts.
    const int ctrlShiftK = int(Qt::CTRL | Qt::SHIFT | Qt::Key_K);
    menus.updateMenuItemHotkey(ctrlShiftK, 535);
    QAction* copy = item("m_editCopyMenuItem");
    // The hotkey is plain text after a tab, which Qt draws in the menu's shortcut column without
    // binding a key. title() cuts it off again, leaving "Copy".
    EXPECT_EQ(copy->text(), "Copy\t" + TpHotkeyHandler::getHotkeyQString(ctrlShiftK));
    EXPECT_EQ(TpCocoaDevuroMenuDispatcher::title(*copy), "Copy");
    // No item belongs to command 539, so this binding has nowhere to show and the call must simply
    // pass.
    menus.updateMenuItemHotkey(ctrlShiftK, 539);
    menus.updateHotkeyForAllCommand();
    EXPECT_TRUE(item("m_fileNewMenuItem")->text().startsWith("New\t")) << item("m_fileNewMenuItem")->text().toStdString();
    for (QMenu* menu : menus.allMenus())
        for (QAction* each : menu->actions())
            EXPECT_TRUE(each->shortcut().isEmpty()) << each->text().toStdString();
}

TEST_F(MenuBar, ItemsWaitWhileTheEngineIsInAStroke)
{
    // Called only to build the dispatcher before any item is triggered.
    dispatcher();
    // Undo needs something to undo, or its silence in a stroke would prove nothing.
    m_shell->documents.openDocument().m_undoAvailable = true;
    for (bool inStroke : {true, false}) {
        SCOPED_TRACE(inStroke ? "in a stroke" : "after it");
        m_shell->engine.m_inBrushStroke = inStroke;
        m_shell->log.clear();
        item("m_editUndoMenuItem")->trigger();
        item("m_fileNewMenuItem")->trigger();
        // During the stroke the log must stay empty after both triggers; afterwards at least one
        // call must be recorded.
        EXPECT_EQ(m_shell->log.calls().empty(), inStroke);
    }
}

TEST_F(MenuBar, NoMenuActionFiresOnAKeyPress)
{
    TpCocoaDevuroMenuDispatcher& menus = dispatcher();
    // Hotkey texts are filled in and the bar is attached to a window first, so a real shortcut on
    // New would have its chance to fire.
    menus.updateHotkeyForAllCommand();
    QMainWindow window;
    menus.attachTo(window);
    window.show();
    m_shell->documents.openDocument();
    m_shell->log.clear();
    // Qt sends ShortcutOverride ahead of the key press, so both are sent in that order.
    // sendEvent() delivers at once and leaves ownership with the caller, so the events can live on
    // the stack and the log can be read right after.
    QKeyEvent press(QEvent::ShortcutOverride, Qt::Key_N, Qt::ControlModifier);
    QCoreApplication::sendEvent(&window, &press);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_N, Qt::ControlModifier);
    QCoreApplication::sendEvent(&window, &key);
    EXPECT_EQ(m_shell->log.calls(), Calls{});
}

} // namespace
