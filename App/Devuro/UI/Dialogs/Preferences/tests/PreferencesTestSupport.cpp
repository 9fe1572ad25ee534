/*
 * Runs the modal preferences dialog in a test with its surroundings replaced by recorders. The
 * fixture builds a fake shell, a recording host and scripted message boxes, and resets the listed
 * preferences before and after the test, so nothing set in one reaches the next. Host calls go to
 * the fixture's log in the order they arrive, while message boxes keep their own list. A test's
 * script is queued before the dialog opens and runs from the dialog's event loop.
 */
#include "PreferencesTestSupport.h"

#include <gtest/gtest.h>

#include <QTimer>

#include "TpApplication.h"
#include "TpPreferencesController.h"
#include "TpQPreferencesDialog.h"
#include "TpQt.h"
#include "qoPersistentData.h"
#include "qoUserPreference.h"

namespace {

// Every preference the dialog shows or reads, put back between tests.
const wchar_t* const kKeys[] = {
    L"Undo Queue Size", L"Page Up Is Previous", L"UseScrollBar", L"Import a image into a new layer",
    L"Show Brush Cursor", L"Always Display Brush Outline", L"Automatically Display Brush Outline",
    L"Display Brush Stamp", L"Default save format is Tiff", L"New Canvas Size From Window", L"New Canvas Width",
    L"New Canvas Width Unit", L"New Canvas Height", L"New Canvas Height Unit", L"New Canvas Resolution",
    L"New Canvas Resolution Unit", L"Enable Rotate Canvas", L"Use System Color Editor",
    L"Enable Brush Resize Opacity", L"Enable Color Brightness Saturation", L"Enable Color Brightness Only",
    L"Enable Color Saturation Only", L"IsNub", L"IsFullScreen", L"Left Handed",
};

} // namespace

// Returns the answer's position among the alert's buttons, not its button value: with OK second of
// two and no answers left, it returns 1.
int ScriptedAlerts::present(const qoAlertMessage::Alert& alert)
{
    shown.push_back(TpQt::asQString(alert.messageText).toStdString() + " | " +
                    TpQt::asQString(alert.informativeText).toStdString());
    qoAlertMessage::Button answer = qoAlertMessage::kOK;
    if (!answers.empty()) {
        answer = answers.front();
        answers.erase(answers.begin());
    }
    for (size_t i = 0; i < alert.buttons.size(); ++i)
        if (alert.buttons[i] == answer)
            return int(i);
    // An answer the alert doesn't offer fails the test, yet the run goes on as if the first button
    // were chosen.
    ADD_FAILURE() << "no button to answer " << shown.back();
    return 0;
}

RecordingResetHandler::RecordingResetHandler(std::vector<std::string>& log) : m_log(log)
{
    qoPersistentData::registerResetHandler(this);
}

RecordingResetHandler::~RecordingResetHandler()
{
    qoPersistentData::revokeResetHandler(this);
}

void RecordingResetHandler::OnToResetData(qoPersistentData::PrefResetType type)
{
    m_log.push_back("reset(" + std::to_string(unsigned(type)) + ")");
    // Tested as a bit, so a combined type such as 12 (8 + 4) resets the undo size too.
    if (type & 8)
        qoUserPreference::reset(qoString::IString(L"Undo Queue Size"));
}

void PreferencesFixture::SetUp()
{
    ShellFolders::SetUp();
    m_shell = std::make_unique<TpFakeShell>();
    m_host = std::make_unique<RecordingHost>(m_log);
    m_alerts = std::make_unique<ScriptedAlerts>();
    TpApplication::theOne();
    for (const wchar_t* key : kKeys)
        qoUserPreference::reset(qoString::IString(key));
}

void PreferencesFixture::TearDown()
{
    for (const wchar_t* key : kKeys)
        qoUserPreference::reset(qoString::IString(key));
    // The presenter and the host uninstall themselves on destruction, so they go before the
    // application and the shell, in reverse of SetUp.
    m_alerts.reset();
    m_host.reset();
    TpApplication::resetForTesting();
    m_shell.reset();
    ShellFolders::TearDown();
}

void PreferencesFixture::showWith(const std::function<void(TpQPreferencesDialog&)>& script)
{
    QTimer::singleShot(0, [&] {
        TpQPreferencesDialog* dialog =
            TpPreferencesController::sm_theOne ? TpPreferencesController::sm_theOne->dialog() : nullptr;
        ASSERT_NE(dialog, nullptr);
        // child() throws for a missing widget, and an exception must not travel through Qt's event
        // loop.
        try {
            script(*dialog);
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
        // A dialog left up would keep the modal run, and with it the test, from ending.
        if (dialog->isVisible()) {
            ADD_FAILURE() << "the preferences dialog is still up";
            dialog->done(0);
        }
    });
    TpPreferencesController::showDialog();
    EXPECT_EQ(TpPreferencesController::sm_theOne, nullptr) << "only while shown";
}
