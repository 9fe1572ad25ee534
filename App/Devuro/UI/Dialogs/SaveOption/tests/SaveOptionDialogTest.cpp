// The save options over the current document: the size the dialog opens on,
// what OK, Cancel, Escape and the close box keep, and the size of the native
// file a save then writes.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <QAbstractButton>
#include <QCloseEvent>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "DocumentsOnDisk.h"
#include "ImageMagick.h"
#include "TpCocoaSaveOptionDialog.h"
#include "TpDevuroDocument.h"
#include "TpMacSaveOptionController.h"
#include "qoPathText.h"
#include "qoUserPreferenceTypes.h"

namespace {

// Returns a reference to the preference's own value, so a test can set what the dialog opens on
// and read back what OK stored. The name and the arguments 4 and 0 are the ones
// TpSaveOptionController's constructor passes.
int& storedResolution()
{
    return *qoUserPreferenceInt::sCreate(qoString::IString(L"Save for iOS Resolution"), 4, 0);
}

// The tag is the stored resolution number: tag 2 looks up the child named "m_cell2". Callers use
// the result unchecked, so the tag must be one the dialog has.
QAbstractButton* cell(TpCocoaSaveOptionDialog& dialog, int tag)
{
    return dialog.findChild<QRadioButton*>(QStringLiteral("m_cell%1").arg(tag));
}

// Shows the native format's options and plays script inside the modal run;
// a script that leaves the dialog up fails and ends it.
bool showWith(TpMacSaveOptionController& controller, const std::function<void(TpCocoaSaveOptionDialog&)>& script)
{
    // showDialog blocks until the dialog ends, so the script is queued beforehand and runs from
    // the modal event loop. Capturing by reference works because showWith is still on the stack at
    // that point.
    QTimer::singleShot(0, [&] {
        TpCocoaSaveOptionDialog& dialog = controller.dialog();
        script(dialog);
        if (dialog.isVisible()) {
            ADD_FAILURE() << "the save options are still up";
            // Without this the modal loop would go on and the test would hang instead of failing.
            dialog.done(0);
        }
    });
    // Lower case serves as well as "IKZ", because isNativeFormat compares without regard to case.
    return controller.showDialog(qoString::IString(L"ikz"), nullptr);
}

// Code 0 is shared by the native format, TIFF and an empty name, so the type code alone cannot
// tell whether a format has options; each row checks both answers.
TEST(SaveOptionDialog, OnlyTheNativeFormatHasOptions)
{
    TpMacSaveOptionController controller(nullptr);
    const struct
    {
        const wchar_t* format;
        bool options;
        unsigned code;
    } cases[] = {
        {L"IKZ", true, 0}, {L"ikz", true, 0}, {L"JPEG", false, 1}, {L"png", false, 2},
        {L"BMP", false, 3}, {L"TIFF", false, 0}, {L"", false, 0},
    };
    for (const auto& c : cases) {
        const qoString::IString format(c.format);
        SCOPED_TRACE(format.asUTF8());
        EXPECT_EQ(controller.hasSaveOption(format), c.options);
        EXPECT_EQ(TpMacSaveOptionController::typeCode(format), c.code);
    }
    // No dialog runs for a format without options.
    EXPECT_FALSE(controller.showDialog(qoString::IString(L"JPEG"), nullptr));
    EXPECT_FALSE(controller.dialog().isVisible());
}

TEST(SaveOptionDialog, OpensOnTheStoredSizeAndKeepsWhatEachWayOutSays)
{
    DocumentsOnDisk world;
    TpDevuroDocument& document = newCanvas(world, 800, 1200);
    TpMacSaveOptionController controller(nullptr);
    // Set explicitly because the preference outlives a controller, and another test in the same
    // process may have left a different size in it.
    storedResolution() = 4;

    // A fresh installation opens on the canvas size, titled with it.
    EXPECT_TRUE(showWith(controller, [](TpCocoaSaveOptionDialog& dialog) {
        EXPECT_TRUE(cell(dialog, 4)->isChecked());
        EXPECT_EQ(cell(dialog, 4)->text().toStdString(), "Canvas size (800 x 1200)");
        // Moving from 4 to 2 before OK makes the stored value change, and OK must then put 2 in
        // both the preference and the document.
        cell(dialog, 2)->click();
        QTest::mouseClick(dialog.findChild<QAbstractButton*>("m_ok"), Qt::LeftButton);
    }));
    EXPECT_EQ(storedResolution(), 2);
    EXPECT_EQ(document.readSaveForiOSType(), 2);

    // The close box counts as accepting, unlike Cancel and Escape: a size picked before closing
    // the window is kept.
    const struct
    {
        const char* name;
        std::function<void(TpCocoaSaveOptionDialog&)> leave;
        bool accepted;
    } ways[] = {
        {"Cancel", [](TpCocoaSaveOptionDialog& d) { d.findChild<QAbstractButton*>("m_cancel")->click(); }, false},
        {"Escape", [](TpCocoaSaveOptionDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }, false},
        {"the close box", [](TpCocoaSaveOptionDialog& d) { d.close(); }, true},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        // An accepted row leaves 0 in both places, so each row starts again from 2 in the
        // preference and in the document.
        storedResolution() = 2;
        document.chooseSaveForiOSType(2);
        EXPECT_EQ(showWith(controller,
                           [&](TpCocoaSaveOptionDialog& dialog) {
                               EXPECT_TRUE(cell(dialog, 2)->isChecked()) << "the stored size is selected";
                               // Picking 0 while 2 is stored makes the outcomes differ: an
                               // accepted run ends with 0 in both places, a cancelled one still
                               // has 2.
                               cell(dialog, 0)->click();
                               way.leave(dialog);
                           }),
                  way.accepted);
        EXPECT_EQ(storedResolution(), way.accepted ? 0 : 2);
        EXPECT_EQ(document.readSaveForiOSType(), way.accepted ? 0 : 2);
    }
}

// Follows the choice through to the file's pixels. With option 0 the 800 x 1200 canvas is written
// as 400 x 600, half of each side, so the proportions stay.
TEST(SaveOptionDialog, TheChosenSizeIsTheSizeOfTheSavedNativeFile)
{
    DocumentsOnDisk world;
    TpDevuroDocument& document = newCanvas(world, 800, 1200);
    TpMacSaveOptionController controller(nullptr);
    storedResolution() = 4;
    const std::string path = world.file("phone.ikz");
    chooseWriterFor(document, path);

    ASSERT_TRUE(showWith(controller, [](TpCocoaSaveOptionDialog& dialog) {
        cell(dialog, 0)->click();
        dialog.onOK();
    }));
    ASSERT_TRUE(document.saveAs(qoOS::fromUTF8(path.c_str())));
    // The "psd:" prefix makes ImageMagick read the file as a PSD whatever its extension says;
    // "%wx%h" prints width and height.
    EXPECT_EQ(magick::identify("psd:" + path, "%wx%h"), "400x600");

    // Back to the canvas size: the next save keeps the document's own size.
    ASSERT_TRUE(showWith(controller, [](TpCocoaSaveOptionDialog& dialog) {
        cell(dialog, 4)->click();
        dialog.onOK();
    }));
    // Saves over the same file, so the check below sees 800x1200 only if the new choice replaced
    // the earlier one for this save.
    ASSERT_TRUE(document.save(TpDevuroDocument::kSaveInPlace, false));
    EXPECT_EQ(magick::identify("psd:" + path, "%wx%h"), "800x1200");
}

} // namespace
