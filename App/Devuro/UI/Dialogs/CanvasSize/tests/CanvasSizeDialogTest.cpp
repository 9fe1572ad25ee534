// The canvas size dialog on the offscreen platform, controls found by their
// outlet names and the correction alerts recorded: a corrected field keeps
// the keyboard and OK stays while it corrects, Escape and the close box
// cancel, and the anchor cells answer by their tags.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "DialogTestSupport.h"
#include "TpCocoaCanvasSizeDialog.h"
#include "TpMacCanvasSizeController.h"

namespace {

// One controller and one alert recorder serve a whole test, so a test that shows the dialog
// several times reuses the controller and adds to the same list of alerts.
class CanvasSizeDialog : public ::testing::Test
{
protected:
    // Runs the dialog over a canvas of that size and plays script inside its
    // modal run.
    bool showWith(int width, int height, const std::function<void(TpCocoaCanvasSizeDialog&)>& script)
    {
        // Must come before doModal, which opens the dialog on the size the controller holds.
        m_controller.setCurrentSize(width, height);
        bool ok = false;
        // doModal does not return until the dialog has ended, so the script is handed in to run
        // meanwhile, and the dialog is looked up through a callable because it is wanted only once
        // the run has begun. The casts rely on this controller's dialog being a
        // TpCocoaCanvasSizeDialog.
        duringModalRun([&] { ok = m_controller.doModal(nullptr); }, [&] { return m_controller.dialog(); },
                       [&](QDialog& dialog) { script(static_cast<TpCocoaCanvasSizeDialog&>(dialog)); },
                       [](QDialog& dialog) { static_cast<TpCocoaCanvasSizeDialog&>(dialog).onCancel(); });
        return ok;
    }
    template <typename Widget> static Widget* find(QDialog& dialog, const char* outlet)
    {
        return outletOf<Widget>(dialog, outlet);
    }
    static void type(QLineEdit* field, const QString& text) { typeInto(field, text); }

    TpMacCanvasSizeController m_controller;
    RecordedAlerts m_alerts;
};

TEST_F(CanvasSizeDialog, OKStaysWhileItCorrectsAndTheFieldKeepsTheKeyboard)
{
    EXPECT_TRUE(showWith(1000, 800, [&](TpCocoaCanvasSizeDialog& dialog) {
        auto* width = find<QLineEdit>(dialog, "m_newWidthText");
        EXPECT_EQ(width->text(), "1000");
        EXPECT_EQ(find<QComboBox>(dialog, "m_newWidthUnitPopUp")->currentText(), "pixels");
        type(width, "50000");
        EXPECT_EQ(find<QLabel>(dialog, "m_newSizeText")->text(), "--") << "out of range while typing";
        // click() does not move the focus to the button, so the correction comes from OK reading
        // the fields and not from the width field being left.
        find<QPushButton>(dialog, "m_ok")->click();
        EXPECT_TRUE(dialog.isVisible()) << "OK corrected the width";
        EXPECT_EQ(width->text(), "30000");
        EXPECT_EQ(m_alerts.titles, std::vector<std::string>{"Invalid Width"});
        EXPECT_TRUE(width->hasFocus());
        // The field now holds 30000, which is in range beside a height of 800 (24,000,000 pixels),
        // so this click ends the dialog and showWith returns true.
        find<QPushButton>(dialog, "m_ok")->click();
    }));
    EXPECT_EQ(m_controller.newWidth(), 30000);
    EXPECT_EQ(m_controller.newHeight(), 800);
}

TEST_F(CanvasSizeDialog, LeavingACorrectedFieldGivesItTheKeyboardBack)
{
    EXPECT_TRUE(showWith(1000, 800, [&](TpCocoaCanvasSizeDialog& dialog) {
        auto* width = find<QLineEdit>(dialog, "m_newWidthText");
        auto* height = find<QLineEdit>(dialog, "m_newHeightText");
        type(height, "5");
        // Moving the focus away ends the editing of the height, as the Tab key would; 5 is then
        // raised to 16.
        width->setFocus(Qt::TabFocusReason);
        // Lets pending events run before the focus is read, so that the checks see where the
        // keyboard finally rests.
        QApplication::processEvents();
        EXPECT_EQ(height->text(), "16");
        EXPECT_TRUE(height->hasFocus()) << "the corrected field";
        EXPECT_EQ(m_alerts.titles, std::vector<std::string>{"Invalid Height"});
        type(height, "600");
        width->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        EXPECT_TRUE(width->hasFocus()) << "a value in range lets the keyboard go";
        // The list still holds the alert from the first attempt, so a count of 1 means that 600
        // raised none.
        EXPECT_EQ(m_alerts.titles.size(), 1u);
        // Return in a field has to act as OK, since showWith is expected to give true and nothing
        // else here closes the dialog.
        QTest::keyClick(width, Qt::Key_Return);
    }));
    EXPECT_EQ(m_controller.newHeight(), 600);
}

TEST_F(CanvasSizeDialog, EscapeAndTheCloseBoxCancel)
{
    const std::function<void(TpCocoaCanvasSizeDialog&)> closes[] = {
        [](TpCocoaCanvasSizeDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); },
        [](TpCocoaCanvasSizeDialog& dialog) { dialog.close(); },
        [](TpCocoaCanvasSizeDialog& dialog) { dialog.findChild<QPushButton*>("m_cancel")->click(); },
    };
    for (const auto& close : closes) {
        EXPECT_FALSE(showWith(1000, 800, [&](TpCocoaCanvasSizeDialog& dialog) {
            // 5 is below the least side of 16, so any check made on the way out would record an
            // alert. The recorder is not emptied between the three runs, so its list must stay
            // empty through them all.
            type(find<QLineEdit>(dialog, "m_newWidthText"), "5");
            close(dialog);
        }));
        EXPECT_TRUE(m_controller.cancelled());
        EXPECT_TRUE(m_alerts.titles.empty()) << "a cancelled field is not checked";
    }
}

// The tags count the cells row by row from the top left: tag 2 is column 2 of row 0, giving (1,
// 1), and tag 6 is column 0 of row 2, giving (-1, -1).
TEST_F(CanvasSizeDialog, TheAnchorCellsAnswerByTheirTags)
{
    const struct
    {
        int tag, x, y;
    } cases[] = {{0, -1, 1}, {2, 1, 1}, {4, 0, 0}, {6, -1, -1}, {8, 1, -1}};
    for (const auto& c : cases) {
        EXPECT_TRUE(showWith(1000, 800, [&](TpCocoaCanvasSizeDialog& dialog) {
            // The controller still comes from the case before, so this also shows that a new run
            // starts from the centre and not from the last anchor.
            EXPECT_TRUE(find<QToolButton>(dialog, "m_anchor4")->isChecked()) << "the centre at the start";
            auto* cell = find<QToolButton>(dialog, qPrintable(QString("m_anchor%1").arg(c.tag)));
            cell->click();
            EXPECT_TRUE(cell->isChecked());
            EXPECT_EQ(cell->property("arrow").toInt(), 0) << "the anchor shows no arrow";
            find<QPushButton>(dialog, "m_ok")->click();
        }));
        EXPECT_EQ(m_controller.anchorX(), c.x) << c.tag;
        EXPECT_EQ(m_controller.anchorY(), c.y) << c.tag;
    }
}

TEST_F(CanvasSizeDialog, AUnitChosenRefillsTheFields)
{
    EXPECT_TRUE(showWith(1000, 800, [&](TpCocoaCanvasSizeDialog& dialog) {
        auto* unit = find<QComboBox>(dialog, "m_newWidthUnitPopUp");
        unit->setCurrentIndex(0);
        // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user,
        // so the test emits it to stand for that choice.
        emit unit->activated(0);
        EXPECT_EQ(find<QLineEdit>(dialog, "m_newWidthText")->text(), "100");
        EXPECT_EQ(find<QLineEdit>(dialog, "m_newHeightText")->text(), "100");
        EXPECT_EQ(find<QComboBox>(dialog, "m_newHeightUnitPopUp")->currentIndex(), 0);
        // 150% of 1000 gives 1500 pixels, while the height's untouched 100% gives back 800.
        type(find<QLineEdit>(dialog, "m_newWidthText"), "150");
        find<QPushButton>(dialog, "m_ok")->click();
    }));
    EXPECT_EQ(m_controller.newWidth(), 1500);
    EXPECT_EQ(m_controller.newHeight(), 800);
}

} // namespace
