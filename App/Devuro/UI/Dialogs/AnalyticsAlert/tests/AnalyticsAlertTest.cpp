// The first-run opt-in over the process's analytics front end: it shows once
// a run and only when asked for, each answer's consent and reported clicks,
// and a close that answers nothing.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "TpAboutBoxController.h"
#include "TpCocoaAnalyticsAlertDialog.h"
#include "TpMacAnalyticsAlertController.h"
#include "TpMixpanel.h"

namespace {

// The real alert and dialog, with the clicks it reports recorded.
class RecordingAlert : public TpMacAnalyticsAlertController
{
public:
    // The click codes in the order reported. The expectations below use the numbers: 0 for No
    // Thanks, 1 for OK, 2 for the alert's Learn More and 3 for the About box's.
    std::vector<int> reported;
    int aboutBoxes = 0; // About boxes seen up while Learn More ran

protected:
    // Records instead of calling the base class, so no click reaches the analytics front end. The
    // consent is not intercepted and does change there.
    void report(qoMixpanel::DataCollectEventType click) override
    {
        reported.push_back(int(click));
        if (TpAboutBoxController::sm_theOne)
            ++aboutBoxes;
    }
};

// Shows the alert when needed and plays script inside its modal run; a
// script that leaves it up fails and ends it.  False when nothing showed.
bool showWith(RecordingAlert& alert, const std::function<void(TpCocoaAnalyticsAlertDialog&)>& script)
{
    bool shown = false;
    QTimer::singleShot(0, [&] {
        TpCocoaAnalyticsAlertDialog* dialog = alert.dialog();
        // With no alert up, the timer fires from processEvents below and leaves shown false.
        if (!dialog || !dialog->isVisible())
            return;
        shown = true;
        script(*dialog);
        if (dialog->isVisible()) {
            ADD_FAILURE() << "the alert is still up";
            dialog->done(0);
        }
    });
    alert.showDialog(nullptr);
    // When nothing was shown the timer is still pending, and its lambda refers to locals of this
    // function. It has to fire before the return.
    QApplication::processEvents();
    return shown;
}

QPushButton* button(TpCocoaAnalyticsAlertDialog& dialog, const char* outlet)
{
    return dialog.findChild<QPushButton*>(outlet);
}

// The consent belongs to the process, so this case has to run before the ones that switch it on.
TEST(AnalyticsAlert, AFreshInstallationHasNoConsent)
{
    EXPECT_FALSE(TpMixpanel::makeMeTheOne()->isEnabled());
}

// A new controller needs no popup, so the first try shows nothing. After setNeedPopup one showing
// uses the flag up, and the third try shows nothing again.
TEST(AnalyticsAlert, ShowsOnlyWhenNeededAndOnceARun)
{
    RecordingAlert alert;
    EXPECT_FALSE(showWith(alert, [](TpCocoaAnalyticsAlertDialog&) {})) << "not needed";
    alert.setNeedPopup(true);
    EXPECT_TRUE(showWith(alert, [](TpCocoaAnalyticsAlertDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Analytics");
        EXPECT_EQ(dialog.findChild<QLabel*>("m_analyticsCaption")->text(), "Analytics");
        EXPECT_TRUE(dialog.findChild<QLabel*>("m_analyticsAlert")->text().startsWith("We would like to collect"));
        EXPECT_EQ(button(dialog, "m_ok")->text(), "OK");
        EXPECT_EQ(button(dialog, "m_learnMore")->text(), "Learn More");
        QPushButton* noThanks = button(dialog, "m_noThanks");
        EXPECT_EQ(noThanks->text(), "No Thanks");
        EXPECT_TRUE(noThanks->isVisible()) << "a refusal is as easy as consent";
        button(dialog, "m_ok")->click();
    }));
    EXPECT_FALSE(alert.needPopup());
    EXPECT_FALSE(showWith(alert, [](TpCocoaAnalyticsAlertDialog&) {})) << "a second time in the run";
}

TEST(AnalyticsAlert, EachAnswerSetsTheConsentAndReportsItsClicks)
{
    struct Case
    {
        const char* name;
        bool before;
        std::function<void(TpCocoaAnalyticsAlertDialog&)> answer;
        bool after;
        std::vector<int> reported;
    };
    // The starting consent is chosen so that a change is visible: OK goes from off to on, No
    // Thanks from on to off. The close box is tried from both states, since from one alone
    // "unchanged" could not be told from "set to that value".
    const Case cases[] = {
        {"OK", false, [](TpCocoaAnalyticsAlertDialog& d) { button(d, "m_ok")->click(); }, true, {1}},
        {"No Thanks", true, [](TpCocoaAnalyticsAlertDialog& d) { button(d, "m_noThanks")->click(); }, false, {0}},
        {"the close box", false, [](TpCocoaAnalyticsAlertDialog& d) { d.close(); }, false, {}},
        {"the close box, approved before", true, [](TpCocoaAnalyticsAlertDialog& d) { d.close(); }, true, {}},
        {"Escape", false, [](TpCocoaAnalyticsAlertDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }, false, {}},
    };
    for (const Case& c : cases) {
        RecordingAlert alert;
        // Set anew for each case, because the case before left its own answer behind.
        TpMixpanel::makeMeTheOne()->enable(c.before);
        alert.setNeedPopup(true);
        EXPECT_TRUE(showWith(alert, c.answer)) << c.name;
        EXPECT_EQ(TpMixpanel::makeMeTheOne()->isEnabled(), c.after) << c.name;
        EXPECT_EQ(alert.reported, c.reported) << c.name;
    }
}

TEST(AnalyticsAlert, LearnMoreClosesTheAlertAndOpensTheAboutBox)
{
    // The consent is the program's: a case before may have given it.
    TpMixpanel::makeMeTheOne()->enable(false);
    RecordingAlert alert;
    alert.setNeedPopup(true);
    bool aboutBoxShown = false;
    EXPECT_TRUE(showWith(alert, [&](TpCocoaAnalyticsAlertDialog& dialog) {
        // The click below does not return while the About box is up, so this has to be queued
        // beforehand and runs inside the box's own modal loop. Closing the box there lets the
        // click return.
        QTimer::singleShot(0, [&] {
            aboutBoxShown = TpAboutBoxController::sm_theOne != nullptr;
            // The dialog object can still be asked here: it is hidden, but deleted only once its
            // exec has returned.
            EXPECT_FALSE(dialog.isVisible()) << "the alert is gone under the About box";
            if (QWidget* box = QApplication::activeModalWidget())
                box->close();
        });
        button(dialog, "m_learnMore")->click();
    }));
    EXPECT_TRUE(aboutBoxShown);
    EXPECT_EQ(alert.reported, (std::vector<int>{2, 3}));
    // The recorder looks for an About box at each report, so a count above 0 would mean that the
    // box had opened before a click was reported.
    EXPECT_EQ(alert.aboutBoxes, 0) << "both clicks are reported before the About box opens";
    EXPECT_FALSE(TpMixpanel::makeMeTheOne()->isEnabled()) << "the consent is left to the About box";
}

} // namespace
