// The image size dialog on the offscreen platform, controls found by their
// outlet names and the alerts recorded: resampling switched off fixes the
// pixel fields, OK stays while it corrects, Escape cancels.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "DialogTestSupport.h"
#include "TpCocoaImageSizeDialog.h"
#include "TpMacImageSizeController.h"

namespace {

// Each test gets its own controller and alert record, so alert counts start at zero. A test passes
// its clicks and typing to showWith() as a script and checks the controller once the dialog has
// closed.
class ImageSizeDialog : public ::testing::Test
{
protected:
    // Opens the dialog on a 4000 x 2000 picture, runs the script on it and returns what doModal
    // gave: true for OK, false for cancel. The size is set before the run because the dialog
    // starts from it.
    bool showWith(const std::function<void(TpCocoaImageSizeDialog&)>& script)
    {
        m_controller.setCurrentSize(4000, 2000);
        m_controller.setResolution(72, TpUnits::kPixelsPerInch);
        bool ok = false;
        duringModalRun([&] { ok = m_controller.doModal(nullptr); }, [&] { return m_controller.dialog(); },
                       [&](QDialog& dialog) { script(static_cast<TpCocoaImageSizeDialog&>(dialog)); },
                       [](QDialog& dialog) { static_cast<TpCocoaImageSizeDialog&>(dialog).onCancel(); });
        return ok;
    }
    template <typename Widget> static Widget* find(QDialog& dialog, const char* outlet)
    {
        return outletOf<Widget>(dialog, outlet);
    }
    static void type(QLineEdit* field, const QString& text) { typeInto(field, text); }

    TpMacImageSizeController m_controller;
    RecordedAlerts m_alerts;
};

TEST_F(ImageSizeDialog, OKStaysWhileItCorrectsThenTakesTheProportionalSize)
{
    EXPECT_TRUE(showWith([&](TpCocoaImageSizeDialog& dialog) {
        auto* width = find<QLineEdit>(dialog, "m_dimensionsWidthText");
        type(width, "20000");
        find<QPushButton>(dialog, "m_ok")->click();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(width->text(), "11584");
        EXPECT_EQ(find<QLineEdit>(dialog, "m_dimensionsHeightText")->text(), "5792");
        EXPECT_EQ(int(m_alerts.alerts.size()), 1);
        // The first click replaced 20000 with the largest 2:1 width, raised one alert and left the
        // dialog open. That value is in range, so the second click is accepted and ends the run.
        find<QPushButton>(dialog, "m_ok")->click();
    }));
    EXPECT_EQ(int(m_controller.newWidth() + 0.5f), 11584);
    EXPECT_EQ(int(m_controller.newHeight() + 0.5f), 5792);
}

TEST_F(ImageSizeDialog, ResamplingOffFixesThePixelFieldsAndKeepsProportions)
{
    EXPECT_TRUE(showWith([&](TpCocoaImageSizeDialog& dialog) {
        // This width must not survive: switching resampling off puts the opening 4000 back and
        // locks the field.
        type(find<QLineEdit>(dialog, "m_dimensionsWidthText"), "1000");
        auto* resample = find<QCheckBox>(dialog, "m_resampleImageCheck");
        resample->click();
        EXPECT_FALSE(find<QLineEdit>(dialog, "m_dimensionsWidthText")->isEnabled());
        EXPECT_EQ(find<QLineEdit>(dialog, "m_dimensionsWidthText")->text(), "4000");
        auto* keep = find<QCheckBox>(dialog, "m_keepProportionsCheck");
        // With the pixels fixed the sides cannot change apart, so the box is shown checked and
        // cannot be cleared.
        EXPECT_TRUE(keep->isChecked());
        EXPECT_FALSE(keep->isEnabled());
        find<QPushButton>(dialog, "m_ok")->click();
    }));
    EXPECT_EQ(m_controller.newWidth(), 4000);
    EXPECT_FALSE(m_controller.resampleImage());
}

TEST_F(ImageSizeDialog, EscapeCancels)
{
    EXPECT_FALSE(showWith([&](TpCocoaImageSizeDialog& dialog) {
        // 5 is under the least width of 32 and OK would correct it with an alert; the empty alert
        // record shows that cancelling skips that check.
        type(find<QLineEdit>(dialog, "m_dimensionsWidthText"), "5");
        QTest::keyClick(&dialog, Qt::Key_Escape);
    }));
    EXPECT_TRUE(m_controller.cancelled());
    EXPECT_EQ(int(m_alerts.alerts.size()), 0);
}

} // namespace
