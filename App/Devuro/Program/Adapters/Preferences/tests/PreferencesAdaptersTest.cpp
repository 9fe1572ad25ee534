// The shell's Preferences command over the real dialog and the program's
// host: OK writes the user preference file in an isolated configuration
// folder, read back by xmllint, and the next load finds the values; the
// hotkey file is left as it was.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <fstream>
#include <sstream>
#include <string>

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "PreferencesDialogPort.h"
#include "ShellFakes.h"
#include "ShellTestSupport.h"
#include "TpApplication.h"
#include "TpCocoaDevuroMenuDispatcher.h"
#include "TpDevuroMenuManager.h"
#include "TpHotkeyHandler.h"
#include "TpMMControls.h"
#include "TpPreferences.h"
#include "TpPreferencesAdapters.h"
#include "TpPreferencesController.h"
#include "TpPreferencesHost.h"
#include "TpQPreferencesDialog.h"
#include "TpQt.h"
#include "TpServiceRegistry.h"
#include "TpToolItems.h"
#include "qoUserPreference.h"
#include "qoUserPreferenceTypes.h"

namespace {

// The preferences the first test changes. They are reset before and after each test, because their
// values live in the process and would carry over.
const wchar_t* const kKeys[] = {L"Undo Queue Size", L"Default save format is Tiff"};

// Runs the real application object and preferences adapters over a fake shell, with the preference
// files in the folders that ShellFolders sets up.
class PreferencesAdapters : public ShellFolders
{
protected:
    void SetUp() override
    {
        // The folders come first, so that the application and its preferences find the isolated
        // configuration folder.
        ShellFolders::SetUp();
        m_shell = std::make_unique<TpFakeShell>();
        TpApplication::theOne();
        registerPreferencesAdapters(TpServiceRegistry::theOne());
        for (const wchar_t* key : kKeys)
            qoUserPreference::reset(qoString::IString(key));
    }
    void TearDown() override
    {
        for (const wchar_t* key : kKeys)
            qoUserPreference::reset(qoString::IString(key));
        // Uninstalls the program's host and then its port before the application they call is
        // reset; the folders go last.
        TpPreferencesHost::install(nullptr);
        TpServiceRegistry::theOne().remove<PreferencesDialogPort>();
        TpApplication::resetForTesting();
        m_shell.reset();
        ShellFolders::TearDown();
    }

    std::string userFile() const { return prefFolder() + "/userPreferences.xml"; }
    // Reads the file with an outside parser, so the check doesn't lean on the program's own
    // loader. The result is cut at the first line break; without one, find gives npos and substr
    // keeps the whole text.
    std::string xpath(const std::string& expression)
    {
        std::string out;
        runWithEvents({"xmllint", "--xpath", expression, userFile()}, &out);
        return out.substr(0, out.find('\n'));
    }
    // Opened as binary so that line endings are compared as stored. A file that can't be opened
    // gives an empty string.
    static std::string bytes(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }

    std::unique_ptr<TpFakeShell> m_shell;
};

TEST_F(PreferencesAdapters, OkWritesTheUserFileThatTheNextStartReads)
{
    TpPreferences& preferences = TpApplication::theOne()->preferences();
    // Written before the dialog opens, so there are other files in the folder whose bytes can be
    // compared afterwards.
    preferences.storeHotkeysPreferences();
    preferences.storeZaveduPreferences();
    std::error_code none;
    std::map<std::string, std::string> others;
    // With the error code the iterator doesn't throw on a missing folder but yields no entries,
    // which the assertion below then reports.
    for (const auto& entry : std::filesystem::directory_iterator(prefFolder(), none))
        if (entry.path().filename() != "userPreferences.xml")
            others[entry.path().string()] = bytes(entry.path().string());
    ASSERT_FALSE(others.empty()) << "the hotkey file";

    bool shown = false;
    // showDialog blocks in the modal dialog's own event loop, so the clicks are queued beforehand
    // and run once that loop turns. A failed assertion in here leaves just the lambda; the shown
    // flag carries the outcome to the test body.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<TpQPreferencesDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr) << "the dialog is up";
        shown = true;
        dialog->findChild<QLineEdit*>("undoQueueSize")->setText("10");
        dialog->findChild<QRadioButton*>("saveFormatPSD")->setChecked(true);
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    tpPort<PreferencesDialogPort>().showDialog();
    ASSERT_TRUE(shown);
    // The controller must not outlive the closed dialog.
    EXPECT_EQ(TpPreferencesController::sm_theOne, nullptr);

    EXPECT_EQ(xpath("string(//*[@name='Undo Queue Size']/@value)"), "10");
    // Choosing PSD is stored as the Tiff preference being false.
    EXPECT_EQ(xpath("string(//*[@name='Default save format is Tiff']/@value)"), "false");
    for (const auto& [path, before] : others)
        EXPECT_EQ(bytes(path), before) << path << " keeps its bytes";

    // The value in memory is put back to its default of 30 first. The 10 found after loading can
    // then have come from the file alone, not from what the dialog left in memory.
    uint32_t* undo = qoUserPreferenceUInt::sCreate(qoString::IString(L"Undo Queue Size"), 30, 0);
    qoUserPreference::reset(qoString::IString(L"Undo Queue Size"));
    ASSERT_EQ(*undo, 30u);
    preferences.loadUserPreferences();
    EXPECT_EQ(*undo, 10u);
}

// Where a changed hotkey shows, through the program's host: the menu bar's
// item and its title, the tool bar's tool tip, the marking menus' label.
TEST_F(PreferencesAdapters, ChangedKeysShowInTheMenuBarTheToolTipsAndTheMarkingMenus)
{
    // The menu manager is set before the dispatcher fetches it, or there would be no menu items to
    // look up.
    TpApplication::theOne()->setMenuManagerForTesting(std::make_unique<TpDevuroMenuManager>());
    TpCocoaDevuroMenuDispatcher menus;
    menus.fetchMenuManager();
    TpPreferencesHost& host = TpPreferencesHost::theOne();
    // One int holds both parts of a hotkey: the modifier bit combined with Qt's key code, shown to
    // the user as Ctrl+K.
    const int key = TpHotkeyHandler::kCtrlBit | Qt::Key_K;

    ASSERT_FALSE(host.menuItemLabel(2004).isEmpty());
    EXPECT_EQ(TpQt::asQString(host.menuItemLabel(2004)), menus.getMenuItemLabel(2004));
    // A command without a menu label comes back as an empty string.
    EXPECT_TRUE(host.menuItemLabel(688).isEmpty());
    host.updateMenuItemHotkey(2010, key);
    ASSERT_TRUE(menus.getMenuItemByCommand(2010));
    // Qt shows the text after a tab in an action's title as its shortcut, so the key is looked for
    // there.
    EXPECT_TRUE(menus.getMenuItemByCommand(2010)->text().endsWith("\tCtrl+K"))
        << menus.getMenuItemByCommand(2010)->text().toStdString();

    TpToolItems& tools = TpToolItems::theOne();
    // The host updates a tool tip by command, but the tool items are read by position, so the
    // position of command 690 is searched for. If it isn't found, -1 stays and the assertion stops
    // the test before the lookup.
    int perspective = -1;
    for (int i = 0; i < tools.getItemCount(); ++i)
        if (tools.getCmdIdById(tools.getIdAt(i)) == TpCommandID(690))
            perspective = i;
    ASSERT_GE(perspective, 0);
    host.updateToolTip(690, key);
    EXPECT_TRUE(TpQt::asQString(tools.getToolTipAt(perspective)).contains("Ctrl+K"))
        << TpQt::asQString(tools.getToolTipAt(perspective)).toStdString();

    // The labels must exist before one can be updated. They and the tool items are shared by the
    // process, so both are cleared at the end to keep Ctrl+K out of later tests.
    TpMMControls::sInit();
    host.updateMarkingMenuLabel(501, key);
    EXPECT_TRUE(TpQt::asQString(TpMMControls::getCommandLabel(TpCommandID(501), false)).contains("Ctrl+K"))
        << TpQt::asQString(TpMMControls::getCommandLabel(TpCommandID(501), false)).toStdString();
    TpMMControls::removeAll();
    TpToolItems::resetInstance();
}

} // namespace
