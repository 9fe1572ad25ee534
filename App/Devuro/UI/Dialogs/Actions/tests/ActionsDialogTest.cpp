// The playback dialog: the values it hands back after OK and Cancel, the
// speed taken from the slider, and the loop count corrected into its range.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>

#include "TpActionsController.h"
#include "TpCocoaActionsDialog.h"
#include "TpMacActionsController.h"
#include "TpQt.h"
#include "qoAlertMessage.h"

namespace {

// Stands in for the alert presenter during one scope, so that a correction is recorded instead of
// putting up an alert that would wait for a click. The previous presenter is put back in the
// destructor, so instances have to end in the reverse order of their making.
class RecordingAlerts : public qoAlertMessage::Presenter
{
public:
    RecordingAlerts() : m_before(qoAlertMessage::setPresenter(this)) {}
    ~RecordingAlerts() override { qoAlertMessage::setPresenter(m_before); }
    int present(const qoAlertMessage::Alert& alert) override
    {
        // The alert is copied, because the test reads it after present has returned.
        m_shown.push_back(alert);
        return 0;
    }
    std::vector<qoAlertMessage::Alert> m_shown;

private:
    qoAlertMessage::Presenter* m_before;
};

// The controls a script works with. The references hold only while the dialog exists, so a script
// must not keep them beyond its own run.
struct Shown
{
    TpCocoaActionsDialog& dialog;
    QLineEdit& loops;
    QSlider& slider;
    QLineEdit& speed;
    void ok() { dialog.findChild<QPushButton*>("m_ok")->click(); }
};

// Shows the dialog over the values and plays script inside its modal run; a
// script that leaves the dialog up fails and ends it.
bool showWith(int& loops, float& speed, const std::function<void(Shown&)>& script)
{
    // showDialog blocks in its modal loop, so the script is queued first and runs once that loop
    // turns. Capturing by reference works because this function's locals outlive the loop.
    QTimer::singleShot(0, [&] {
        auto* controller = dynamic_cast<TpMacActionsController*>(TpActionsController::sm_theOne);
        ASSERT_NE(controller, nullptr);
        TpCocoaActionsDialog& dialog = controller->dialog();
        Shown shown{dialog, *dialog.findChild<QLineEdit*>("m_loopCount"),
                    *dialog.findChild<QSlider*>("m_playbackSpeedSlider"),
                    *dialog.findChild<QLineEdit*>("m_playbackSpeed")};
        script(shown);
        // Without this a script that forgot to close the dialog, or left early through a failed
        // ASSERT, would hang the whole test run in the modal loop.
        if (dialog.isVisible()) {
            ADD_FAILURE() << "the dialog is still up";
            dialog.done(0);
        }
    });
    const bool ok = TpActionsController::showDialog(nullptr, loops, speed);
    EXPECT_EQ(TpActionsController::sm_theOne, nullptr) << "only while shown";
    return ok;
}

// Each way out is tried after both controls were changed, so values written back by mistake would
// show. The slider counts in tenths: speed 2.0 puts it at 20 and the text at "2.0".
TEST(ActionsDialog, CancelAndEscapeLeaveTheValuesAsTheyWere)
{
    for (const char* how : {"Cancel", "Escape", "the close box"}) {
        int loops = 3;
        float speed = 2.0f;
        EXPECT_FALSE(showWith(loops, speed, [&](Shown& shown) {
            EXPECT_EQ(shown.loops.text(), "3");
            EXPECT_EQ(shown.slider.value(), 20);
            EXPECT_EQ(shown.speed.text(), "2.0");
            shown.loops.setText("7");
            shown.slider.setValue(50);
            if (std::string(how) == "Cancel")
                shown.dialog.findChild<QPushButton*>("m_cancel")->click();
            else if (std::string(how) == "Escape")
                QTest::keyClick(&shown.loops, Qt::Key_Escape);
            else
                shown.dialog.close();
        })) << how;
        EXPECT_EQ(loops, 3) << how;
        EXPECT_EQ(speed, 2.0f) << how;
    }
}

// Moving the slider to 35 rewrites the text to "3.5". The "9.0" then set in the text does not move
// the slider, so OK hands back 3.5.
TEST(ActionsDialog, OKTakesTheSpeedFromTheSliderNotTheText)
{
    int loops = 1;
    float speed = 1.0f;
    EXPECT_TRUE(showWith(loops, speed, [](Shown& shown) {
        shown.loops.setText("12");
        shown.slider.setValue(35);
        EXPECT_EQ(shown.speed.text(), "3.5") << "the text shows the slider";
        shown.speed.setText("9.0");
        shown.ok();
    }));
    EXPECT_EQ(loops, 12);
    EXPECT_FLOAT_EQ(speed, 3.5f);
}

TEST(ActionsDialog, ALoopCountOutOfRangeIsCorrectedWithTheWarning)
{
    struct Case
    {
        const char* typed;
        const char* corrected; // null: the most, in the user's locale
        int taken;
    };
    // The most is formatted by the locale, since a group separator may turn 1000 into "1,000" and
    // a fixed string would fail on some machines.
    const QString most = QLocale().toString(1000);
    // Zero and a negative count go up to 1, a billion comes down to 1000, and text that is no
    // number ends at 1 as well.
    const Case cases[] = {{"0", "1", 1}, {"-3", "1", 1}, {"1000000000", nullptr, 1000}, {"lots", "1", 1}};
    for (const Case& c : cases) {
        RecordingAlerts alerts;
        int loops = 5;
        float speed = 1.0f;
        EXPECT_TRUE(showWith(loops, speed, [&](Shown& shown) {
            shown.loops.setText(c.typed);
            // The first OK only corrects the field and warns. The second, further down, finds a
            // valid count and closes the dialog.
            shown.ok();
            EXPECT_TRUE(shown.dialog.isVisible()) << c.typed << ": OK does not close while it corrects";
            EXPECT_EQ(shown.loops.text(), c.corrected ? QString(c.corrected) : most) << c.typed;
            ASSERT_EQ(alerts.m_shown.size(), 1u) << c.typed;
            EXPECT_EQ(alerts.m_shown[0].messageText, qoString::IString(L"Invalid Range"));
            EXPECT_EQ(TpQt::asQString(alerts.m_shown[0].informativeText),
                      QString("A value between 1 and %1 is required. The nearest value was substituted.").arg(most));
            EXPECT_EQ(alerts.m_shown[0].style, qoAlertMessage::kWarning);
            shown.ok();
        })) << c.typed;
        EXPECT_EQ(loops, c.taken) << c.typed;
        EXPECT_EQ(alerts.m_shown.size(), 1u) << c.typed << ": the corrected count is taken without another";
    }
}

// Both edges are covered: 1000 is kept and 1001 becomes 1000. The last value does not fit 32 bits,
// which is why the parameter is a long long.
TEST(ActionsDialog, TheControllerKeepsALoopCountWithinItsRange)
{
    EXPECT_EQ(TpActionsController::correctedLoopCount(0), 1);
    EXPECT_EQ(TpActionsController::correctedLoopCount(1000), 1000);
    EXPECT_EQ(TpActionsController::correctedLoopCount(1001), 1000);
    EXPECT_EQ(TpActionsController::correctedLoopCount(-5000000000LL), 1);
}

} // namespace
