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
#include "TpPreferences.h"
#include "TpPreferencesAdapters.h"
#include "TpPreferencesController.h"
#include "TpPreferencesHost.h"
#include "TpQPreferencesDialog.h"
#include "TpServiceRegistry.h"
#include "qoUserPreference.h"
#include "qoUserPreferenceTypes.h"

namespace {

// Both are reset before and after each test, so no value leaks in from or out to other tests.
const wchar_t* const kKeys[] = {L"Undo Queue Size", L"Default save format is Tiff"};

class PreferencesAdapters : public ShellFolders
{
protected:
    void SetUp() override
    {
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
        // Taken down in the reverse order of SetUp(): host and port, application, shell, then the
        // folders.
        TpPreferencesHost::install(nullptr);
        TpServiceRegistry::theOne().remove<PreferencesDialogPort>();
        TpApplication::resetForTesting();
        m_shell.reset();
        ShellFolders::TearDown();
    }

    std::string userFile() const { return prefFolder() + "/userPreferences.xml"; }
    std::string xpath(const std::string& expression)
    {
        // Keeps the first line of the output, without the line break that xmllint adds. An XPath
        // string() of a missing entry is empty, so an absent preference fails the comparison
        // rather than passing unnoticed.
        std::string out;
        runWithEvents({"xmllint", "--xpath", expression, userFile()}, &out);
        return out.substr(0, out.find('\n'));
    }
    static std::string bytes(const std::string& path)
    {
        // Binary mode keeps line ends as they are on disk. A file that cannot be opened reads as
        // empty.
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
    // Written before the dialog runs, so that there are files whose bytes can be compared
    // afterwards.
    preferences.storeHotkeysPreferences();
    preferences.storeZaveduPreferences();
    std::error_code none;
    std::map<std::string, std::string> others;
    // Takes the bytes of everything in the folder but the user file. With the error code a missing
    // folder gives an empty loop instead of an exception, which the check below then reports.
    for (const auto& entry : std::filesystem::directory_iterator(prefFolder(), none))
        if (entry.path().filename() != "userPreferences.xml")
            others[entry.path().string()] = bytes(entry.path().string());
    ASSERT_FALSE(others.empty()) << "the hotkey file";

    bool shown = false;
    // showDialog() blocks until the dialog closes, so the clicks have to be queued beforehand; the
    // timer fires inside the modal loop, when the dialog is the active modal widget.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<TpQPreferencesDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr) << "the dialog is up";
        shown = true;
        // 10 lies within the accepted 1 to 75, so validation does not replace it.
        dialog->findChild<QLineEdit*>("undoQueueSize")->setText("10");
        dialog->findChild<QRadioButton*>("saveFormatPSD")->setChecked(true);
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    tpPort<PreferencesDialogPort>().showDialog();
    // Stays false if the timer never ran or found no dialog, in which case the checks that follow
    // would mean nothing.
    ASSERT_TRUE(shown);
    // The controller lives only as long as the showDialog() call.
    EXPECT_EQ(TpPreferencesController::sm_theOne, nullptr);

    EXPECT_EQ(xpath("string(//*[@name='Undo Queue Size']/@value)"), "10");
    EXPECT_EQ(xpath("string(//*[@name='Default save format is Tiff']/@value)"), "false");
    // No hotkey or menu was changed, so OK must skip storing those files.
    for (const auto& [path, before] : others)
        EXPECT_EQ(bytes(path), before) << path << " keeps its bytes";

    // The pointer stays on the live value. Resetting it to the default of 30 first shows that the
    // 10 read at the end comes from the file and not from memory.
    uint32_t* undo = qoUserPreferenceUInt::sCreate(qoString::IString(L"Undo Queue Size"), 30, 0);
    qoUserPreference::reset(qoString::IString(L"Undo Queue Size"));
    ASSERT_EQ(*undo, 30u);
    preferences.loadUserPreferences();
    EXPECT_EQ(*undo, 10u);
}

} // namespace
