/*
 * Runs qoAlertMessage::showMessageDialog from two sides. Most tests install a presenter that
 * records the alert and picks a button by its title, which checks without a window how a button
 * set and default become titles and how the pressed index becomes a Button again. The platform
 * test removes that presenter and drives the real QMessageBox from timers queued before the
 * blocking call. The presenter is set through a static call and outlives a test, so the fixture
 * puts the earlier one back at the end.
 */
#include "qoAlertMessage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "QtTestSupport.h"
#include "TempTree.h"
#include "qoMacResourceManager.h"

namespace {

// Answers every alert with the button of a given title, and keeps what it saw.
class AnsweringPresenter : public qoAlertMessage::Presenter {
public:
    // The result is an index into buttonTitles, not a Button; showMessageDialog does the
    // translation. With no matching title it is -1, and the last row of the button table expects
    // the default button, kYes, for that.
    int present(const qoAlertMessage::Alert& alert) override
    {
        // Copied before the search, so a test can inspect the alert even when no title matched.
        seen = alert;
        for (size_t i = 0; i < alert.buttonTitles.size(); ++i)
            if (toStd(alert.buttonTitles[i]) == answer)
                return int(i);
        return -1;
    }

    // Compared with the title as shown, after localisation: the German test has to press
    // "Abbrechen", not "Cancel".
    std::string answer;
    qoAlertMessage::Alert seen;
};

// Joins the titles in the order presented, so one string comparison checks both which buttons
// there are and their order.
std::string titles(const qoAlertMessage::Alert& alert)
{
    std::string all;
    for (const qoString::IString& title : alert.buttonTitles)
        all += (all.empty() ? "" : ", ") + toStd(title);
    return all;
}

// Points the resources at a fresh temporary folder. It holds no strings table unless a test writes
// one, so titles come out as their English keys whatever the user's language is.
class Alerts : public TempTree {
protected:
    void SetUp() override
    {
        TempTree::SetUp();
        // The cast is unchecked: it relies on the platform's own manager being the current one.
        static_cast<qoMacResourceManager*>(qoResourceManager::makeMeTheOne())->setResourceFolder(toIString(m_root));
        m_previous = qoAlertMessage::setPresenter(&m_presenter);
    }
    void TearDown() override
    {
        // m_presenter is part of the fixture and dies with it, so it must not stay installed after
        // the test.
        qoAlertMessage::setPresenter(m_previous);
        TempTree::TearDown();
    }

    // Sets the answer first, because showMessageDialog asks the presenter before it returns.
    // Afterwards m_presenter.seen holds the alert of this call.
    qoAlertMessage::Button show(qoAlertMessage::ButtonCombination buttons, qoAlertMessage::Button defaultButton,
                                const char* press, const char* helpAnchor = "")
    {
        m_presenter.answer = press;
        return qoAlertMessage::showMessageDialog(toIString("Title"), toIString("Message"), qoAlertMessage::kWarning,
                                                 buttons, defaultButton, toIString(helpAnchor));
    }

    AnsweringPresenter m_presenter;
    qoAlertMessage::Presenter* m_previous = nullptr;
};

TEST_F(Alerts, ButtonSetsShowTheirButtonsDefaultFirst)
{
    using A = qoAlertMessage;
    // The default normally moves to the front: kYesNoCancel with kCancel gives "Cancel, No, Yes",
    // and with kNo "No, Yes, Cancel". kOpenAsCopyOpenCancel keeps its order under both defaults
    // tried. A default that the set lacks, as kCancel in kOKOnly, is ignored, and the set number
    // 12 gives a lone OK.
    const struct {
        A::ButtonCombination buttons;
        A::Button defaultButton;
        const char* shown;
        const char* press;
        A::Button result;
    } cases[] = {
        {A::kOKOnly, A::kCancel, "OK", "OK", A::kOK},
        {A::kOKCancel, A::kOK, "OK, Cancel", "Cancel", A::kCancel},
        {A::kOKCancel, A::kCancel, "Cancel, OK", "OK", A::kOK},
        {A::kYesNo, A::kYes, "Yes, No", "No", A::kNo},
        {A::kYesNo, A::kNo, "No, Yes", "Yes", A::kYes},
        {A::kYesNoCancel, A::kYes, "Yes, No, Cancel", "Yes", A::kYes},
        {A::kYesNoCancel, A::kCancel, "Cancel, No, Yes", "No", A::kNo},
        {A::kYesNoCancel, A::kNo, "No, Yes, Cancel", "Cancel", A::kCancel},
        {A::kCancelTryAgainContinue, A::kCancel, "Cancel, Try Again, Continue", "Try Again", A::kTryAgain},
        {A::kCancelTryAgainContinue, A::kContinue, "Continue, Try Again, Cancel", "Continue", A::kContinue},
        {A::kCancelTryAgainContinue, A::kTryAgain, "Try Again, Cancel, Continue", "Cancel", A::kCancel},
        {A::kRetryCancel, A::kRetry, "Retry, Cancel", "Retry", A::kRetry},
        {A::kRetryCancel, A::kCancel, "Cancel, Retry", "Retry", A::kRetry},
        {A::kOpenAsCopyOpenCancel, A::kCancel, "Open as a copy, Open, Cancel", "Open", A::kOpen},
        {A::kOpenAsCopyOpenCancel, A::kOpen, "Open as a copy, Open, Cancel", "Open as a copy", A::kOpenAsCopy},
        {A::kManuallyDownloadClose, A::kClose, "Close, Manully Download", "Manully Download", A::kManuallyDownload},
        {A::kManuallyDownloadClose, A::kManuallyDownload, "Manully Download, Close", "Close", A::kClose},
        {A::ButtonCombination(12), A::kYes, "OK", "OK", A::kOK},
        {A::kYesNo, A::kYes, "Yes, No", "(no such button)", A::kYes},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("set ") + std::to_string(int(c.buttons)) + " default " +
                     std::to_string(int(c.defaultButton)) + " pressing " + c.press);
        EXPECT_EQ(show(c.buttons, c.defaultButton, c.press), c.result);
        // Must follow the show call above, which fills `seen` for this row.
        EXPECT_EQ(titles(m_presenter.seen), c.shown);
    }
}

TEST_F(Alerts, TextsCategoryAndHelpReachThePresenter)
{
    // Categories 0 to 2 arrive unchanged, while 7, which is cast into the enum, is expected to
    // arrive as a warning.
    const struct {
        int category;
        qoAlertMessage::Category style;
    } cases[] = {{0, qoAlertMessage::kInformation}, {1, qoAlertMessage::kWarning}, {2, qoAlertMessage::kCritical},
                 {7, qoAlertMessage::kWarning}};
    for (const auto& c : cases) {
        m_presenter.answer = "OK";
        qoAlertMessage::showMessageDialog(toIString("Saved"), toIString("All is well"),
                                          qoAlertMessage::Category(c.category), qoAlertMessage::kOKOnly,
                                          qoAlertMessage::kOK, toIString(""));
        EXPECT_EQ(m_presenter.seen.style, c.style) << "category " << c.category;
        EXPECT_EQ(toStd(m_presenter.seen.messageText), "Saved");
        EXPECT_EQ(toStd(m_presenter.seen.informativeText), "All is well");
        EXPECT_TRUE(m_presenter.seen.helpAnchor.isEmpty());
    }
    // The alerts in the loop had an empty anchor, so the one checked next can only come from this
    // call.
    show(qoAlertMessage::kOKOnly, qoAlertMessage::kOK, "OK", "Help_Hotkeys");
    EXPECT_EQ(toStd(m_presenter.seen.helpAnchor), "Help_Hotkeys");
}

TEST_F(Alerts, ButtonTitlesAreLocalised)
{
    // These three take precedence over LANG in the usual locale lookup, so a value inherited from
    // the machine would hide the German setting.
    unsetenv("LANGUAGE");
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    setenv("LANG", "de_DE.UTF-8", 1);
    makeDir("de.lproj");
    // "No" is left out on purpose of the comparison below: it has no translation, so its key is
    // shown between "Ja" and "Abbrechen".
    writeFile("de.lproj/Localizable.strings", "\"Yes\" = \"Ja\";\n\"Cancel\" = \"Abbrechen\";\n");
    // SetUp set the same folder before the language and the table were in place; setting it again
    // makes the manager work from both.
    static_cast<qoMacResourceManager*>(qoResourceManager::makeMeTheOne())->setResourceFolder(toIString(m_root));
    EXPECT_EQ(show(qoAlertMessage::kYesNoCancel, qoAlertMessage::kYes, "Abbrechen"), qoAlertMessage::kCancel);
    EXPECT_EQ(titles(m_presenter.seen), "Ja, No, Abbrechen");
}

// The platform's message box, driven from inside its modal loop.
TEST_F(Alerts, ThePlatformMessageBoxShowsTheButtonsAndAnswers)
{
    // With no presenter installed the alert goes to Qt's message box. TearDown still restores the
    // earlier presenter.
    qoAlertMessage::setPresenter(nullptr);
    makeDir("Help");
    writeFile("Help/index.html", "");
    // The box exists only during the modal call, so the timer copies out what the checks need
    // after it has closed.
    struct Seen {
        QString text, informative, defaultTitle;
        QStringList buttons;
        bool help = false;
    } seen;
    UrlRecorder desktop;

    // Looks up the modal box anew at each call and does nothing when none is open. The help button
    // is found by its role, so its text does not matter.
    auto press = [](const QString& title) {
        QMessageBox* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        for (QAbstractButton* button : box->buttons())
            if (button->text() == title || (title == "help" && box->buttonRole(button) == QMessageBox::HelpRole))
                button->click();
    };
    // Queued before the blocking call below; it fires once the box runs its event loop, when the
    // box is the active modal widget.
    QTimer::singleShot(0, [&] {
        QMessageBox* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_TRUE(box);
        seen.text = box->text();
        seen.informative = box->informativeText();
        seen.defaultTitle = box->defaultButton() ? box->defaultButton()->text() : QString();
        for (QAbstractButton* button : box->buttons()) {
            if (box->buttonRole(button) == QMessageBox::HelpRole)
                seen.help = true;
            else
                seen.buttons << button->text();
        }
        press("help");
        // Cancel is pressed in a later pass of the event loop. Had the help click closed the box,
        // press would find nothing to click and the alert could not answer kCancel this way.
        QTimer::singleShot(0, [&] { press("Cancel"); });
    });
    const qoAlertMessage::Button pressed = qoAlertMessage::showMessageDialog(
        toIString("Replace <b>file</b>?"), toIString("It exists."), qoAlertMessage::kWarning,
        qoAlertMessage::kYesNoCancel, qoAlertMessage::kNo, toIString("Help_Files"));

    EXPECT_EQ(pressed, qoAlertMessage::kCancel);
    EXPECT_EQ(seen.text, "Replace <b>file</b>?");
    EXPECT_EQ(seen.informative, "It exists.");
    EXPECT_EQ(seen.defaultTitle, "No");
    // Only the set of buttons matters here, not the order in which the box lists them.
    seen.buttons.sort();
    EXPECT_EQ(seen.buttons.join(","), "Cancel,No,Yes");
    EXPECT_TRUE(seen.help);
    ASSERT_EQ(desktop.urls.size(), 1u) << "help opens the book and keeps the alert up";
    EXPECT_TRUE(desktop.urls[0].toLocalFile().endsWith("/Help/index.html"));

    // Without an anchor there is no help button.
    bool help = true;
    // `help` starts as true and is cleared only once the box is found, so the last check fails if
    // this callback never gets that far.
    QTimer::singleShot(0, [&] {
        QMessageBox* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_TRUE(box);
        help = false;
        for (QAbstractButton* button : box->buttons())
            help = help || box->buttonRole(button) == QMessageBox::HelpRole;
        press("OK");
    });
    EXPECT_EQ(qoAlertMessage::showMessageDialog(toIString("Done"), toIString(""), qoAlertMessage::kInformation,
                                                qoAlertMessage::kOKOnly, qoAlertMessage::kOK, toIString("")),
              qoAlertMessage::kOK);
    EXPECT_FALSE(help);
}

} // namespace
