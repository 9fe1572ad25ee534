// The text layer editor on the offscreen platform: what it opens with, what
// OK and Cancel hand back, its font panel used during the modal run, and the
// runs of a text object through its document.
#include <string>

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDialog>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include "DialogTestSupport.h"
#include "LayerTextObj.h"
#include "PaintManager.h"
#include "TpCocoaEditTextDialog.h"
#include "TpEditTextLayerController.h"
#include "TpMacEditTextLayerController.h"

namespace {

using Dialog = TpCocoaEditTextDialog;

// One run in a known font. The scales 2 and 3, rotation 30 and pivot (5, 6) all differ from what a
// converted text starts with, so a placement that is not carried over shows up.
qo::Reference<LayerTextObj> textOf(const char* text, float red = 0, float size = 20)
{
    TxtStyle style;
    std::snprintf(style.fontName, sizeof style.fontName, "%s", "DejaVu Sans");
    style.size = size;
    style.red = red;
    style.green = style.blue = 0;
    const char* strings[] = {text};
    return qo::Reference<LayerTextObj>(new LayerTextObj(strings, &style, 1, 2, 3, 30, LayerTextObj::Point(5, 6)));
}

// Joins the runs, so that a check does not depend on where the text is split; a null text gives an
// empty string.
std::string allText(const LayerTextObj* text)
{
    std::string out;
    for (int i = 0; text && i < text->getCount(); ++i)
        out += text->getTextString(i);
    return out;
}

// Null when no modal widget is active or when it is some other dialog.
Dialog* shownDialog() { return dynamic_cast<Dialog*>(QApplication::activeModalWidget()); }

// The controller's run with the script played inside it.
bool run(qo::Reference<LayerTextObj>& text, const std::function<void(Dialog&)>& script)
{
    // showDialog does not return until the dialog ends, so the script has to be played from inside
    // the run. The result comes out through this captured variable.
    bool accepted = false;
    duringModalRun([&] { accepted = TpEditTextLayerController::theOne()->showDialog(text); },
                   [] { return shownDialog(); },
                   [&](QDialog& dialog) { script(static_cast<Dialog&>(dialog)); },
                   [](QDialog& dialog) { static_cast<Dialog&>(dialog).onCancel(); });
    return accepted;
}

// Goes through the button itself, so the click's connection to the dialog's OK is tested as well.
void clickOk(Dialog& dialog) { outletOf<QPushButton>(dialog, "m_ok")->click(); }

// Has to be the first test to show a dialog: the controller is one instance for the whole process,
// and its position is (0, 0) only until then.
TEST(EditTextLayerDialog, ANewTextStartsAsOneSelectedSpaceAndTypingReplacesIt)
{
    float x = -1, y = -1;
    TpEditTextLayerController::theOne()->getDialogPosition(x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0) << "no dialog shown yet";

    qo::Reference<LayerTextObj> text;
    EXPECT_TRUE(run(text, [](Dialog& dialog) {
        QTextEdit* view = dialog.textView();
        EXPECT_EQ(view->toPlainText(), " ");
        // The space must be selected, or the typing below would be added to it and the result
        // would not be "Hi\nthere".
        EXPECT_EQ(view->textCursor().selectedText(), " ");
        EXPECT_EQ(view->currentFont().pointSizeF(), 36.0);
        EXPECT_EQ(view->currentCharFormat().foreground().color(), QColor(Qt::black));
        QTest::keyClicks(view, "Hi");
        // A plain Return makes a second block, which comes back as the line feed; with Control it
        // ends the dialog as OK.
        QTest::keyClick(view, Qt::Key_Return);
        QTest::keyClicks(view, "there");
        QTest::keyClick(view, Qt::Key_Return, Qt::ControlModifier);
    }));
    ASSERT_TRUE(text);
    EXPECT_EQ(allText(text.get()), "Hi\nthere") << "the line feed is kept";
    EXPECT_EQ(text->getTextStyle(0)->size, 36.0f);
    float scaleX = 0, scaleY = 0, width = -1, height = -1;
    text->getScales(scaleX, scaleY);
    text->getSize(width, height);
    // There was no old text to take a placement from, so the scale is the neutral 1.
    EXPECT_EQ(scaleX, 1);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    TpEditTextLayerController::theOne()->getDialogPosition(x, y);
    EXPECT_NE(x + y, 0) << "the text area's place is kept";
}

// Deleting everything and pressing OK still gives a text object, one with no runs, and it takes
// the old object's scales, rotation and pivot.
TEST(EditTextLayerDialog, OkKeepsThePlacementAndEmptyTextHasNoRuns)
{
    qo::Reference<LayerTextObj> text = textOf("old");
    EXPECT_TRUE(run(text, [](Dialog& dialog) {
        EXPECT_EQ(dialog.textView()->textCursor().selectedText(), "old") << "the whole text is selected";
        QTest::keyClick(dialog.textView(), Qt::Key_Delete);
        clickOk(dialog);
    }));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->getCount(), 0);
    float scaleX = 0, scaleY = 0;
    text->getScales(scaleX, scaleY);
    EXPECT_EQ(scaleX, 2);
    EXPECT_EQ(scaleY, 3);
    EXPECT_EQ(text->getRotation(), 30);
    EXPECT_EQ(text->getPivot().x, 5);
    EXPECT_EQ(text->getPivot().y, 6);
}

// Each way out is run on a fresh text, so one that changed it could not affect the next.
TEST(EditTextLayerDialog, CancelEscapeAndTheCloseBoxKeepTheText)
{
    const std::function<void(Dialog&)> cancels[] = {
        [](Dialog& dialog) { outletOf<QPushButton>(dialog, "m_cancel")->click(); },
        [](Dialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); },
        [](Dialog& dialog) { dialog.close(); },
    };
    for (const auto& cancel : cancels) {
        qo::Reference<LayerTextObj> text = textOf("kept");
        // Compared by address afterwards: Cancel has to leave the same object in the reference,
        // not an equal copy.
        LayerTextObj* before = text.get();
        EXPECT_FALSE(run(text, [&](Dialog& dialog) {
            // Typing first gives the dialog a change to throw away; without it, a Cancel that took
            // the edited text would still pass the text check.
            QTest::keyClicks(dialog.textView(), "gone");
            cancel(dialog);
        }));
        EXPECT_EQ(text.get(), before);
        EXPECT_EQ(allText(text.get()), "kept");
    }
    // Checked after the cancelled runs, since leaving early must lift the suspension too.
    EXPECT_FALSE(PaintCore.SuspendUndo(false)) << "engine undo is on again";
}

TEST(EditTextLayerDialog, AFontChosenInTheModelessPanelApplies)
{
    qo::Reference<LayerTextObj> text = textOf("styled");
    EXPECT_TRUE(run(text, [](Dialog& dialog) {
        outletOf<QPushButton>(dialog, "m_fonts")->click();
        // A failed assertion returns from this script only, before OK is clicked.
        ASSERT_TRUE(dialog.fontPanel()->isVisible());
        QFont chosen("DejaVu Serif");
        chosen.setPointSizeF(24);
        chosen.setBold(true);
        // Stands in for the user's choice in the panel. The dialog opens with the whole text
        // selected, so the font reaches all of it and the text comes back as one run.
        dialog.fontPanel()->setCurrentFont(chosen);
        clickOk(dialog);
    }));
    ASSERT_TRUE(text);
    ASSERT_EQ(text->getCount(), 1);
    EXPECT_STREQ(text->getTextStyle(0)->fontName, "DejaVu Serif");
    EXPECT_EQ(text->getTextStyle(0)->size, 24.0f);
    EXPECT_TRUE(text->getTextStyle(0)->bold);
}

TEST(EditTextLayerDialog, RunsGoThroughTheDocumentAndBack)
{
    // The red is within 0.0001 of 1, so it must come back as exactly 1, and the green as exactly
    // 0.
    qo::Reference<LayerTextObj> near(textOf("a", 0.99995f));
    auto document = TpMacEditTextLayerController::getAttributedStringFromTextObject(near.get());
    qo::Reference<LayerTextObj> back = TpMacEditTextLayerController::getTextObjectFromAttributedString(*document);
    ASSERT_EQ(back->getCount(), 1);
    EXPECT_EQ(back->getTextStyle(0)->red, 1.0f);
    EXPECT_EQ(back->getTextStyle(0)->green, 0.0f);

    // A family name of 120 bytes of two-byte characters is cut to 98.
    QTextDocument named;
    QTextCharFormat format;
    // U+00E9 takes two bytes in UTF-8, so 98 bytes are 49 whole characters; an odd length would
    // mean that one had been split.
    format.setFontFamily(QString(60, QChar(0xE9)));
    format.setFontPointSize(12);
    QTextCursor(&named).insertText("x", format);
    back = TpMacEditTextLayerController::getTextObjectFromAttributedString(named);
    ASSERT_EQ(back->getCount(), 1);
    EXPECT_EQ(std::string(back->getTextStyle(0)->fontName).size(), 98u);

    // A new document still has one block, but no text in it, and must give an object with no runs
    // rather than one empty run.
    QTextDocument empty;
    EXPECT_EQ(TpMacEditTextLayerController::getTextObjectFromAttributedString(empty)->getCount(), 0);
}

} // namespace

int main(int argc, char** argv)
{
    // Lives until the process ends: the offscreen platform does not free its
    // screens when an application goes.
    new QApplication(argc, argv);
    // Done before the tests run, as the cancel test calls PaintCore directly.
    PaintCore.InitPaintManager();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
