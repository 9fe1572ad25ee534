// The rename dialog over a real engine canvas, on a real GL context (its
// paint view draws with GL): what it shows for a layer and a group, what it
// hands back, and what it leaves as it was.
#include <algorithm>
#include <cstdint>
#include <functional>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QToolButton>

#include "DialogTestSupport.h"
#include "PaintManager.h"
#include "TpCocoaLayerNameEditorDialog.h"
#include "TpCocoaSimpleRazereViva.h"
#include "TpDevuroDocument.h"
#include "TpDocumentManager.h"
#include "TpHostCallBacks.h"
#include "TpMacGLView.h"
#include "TpQt.h"
#include "TpRenameLayerController.h"
#include "ViewerParms.h"
#include "ilSmartImage.h"
#include "ilVQMemoryImg.h"
#include "qoUndoManager.h"

namespace {

using Dialog = TpCocoaLayerNameEditorDialog;

// Fills every byte, all four channels alike, so that a change to any channel shows in allBytes.
// For 172 by 66 that is 45408 bytes. The tests use 90, which cannot be mistaken for the 0 that
// Clear leaves.
qo::Reference<ilVQMemoryImg> filledImage(int width, int height, uint8_t value)
{
    qo::Reference<ilVQMemoryImg> image(new ilVQMemoryImg(ilSize(width, height, 1, 4), ilUChar, ilInterleaved));
    std::fill_n(image->getData(), size_t(width) * size_t(height) * 4, value);
    return image;
}

// Reads four bytes per pixel in one run, so it fits images laid out as filledImage makes them. An
// image of no pixels would pass for any value.
bool allBytes(ilVQMemoryImg* image, uint8_t value)
{
    const ilSize size = image->getSize();
    const uint8_t* data = image->getData();
    return std::all_of(data, data + size_t(size.x) * size_t(size.y) * 4, [value](uint8_t b) { return b == value; });
}

// Null while no modal window is up or when the active one is of another type, so a caller can tell
// that the dialog is not there yet.
Dialog* shownDialog() { return dynamic_cast<Dialog*>(QApplication::activeModalWidget()); }

// A canvas of one blank layer, current, with its document and history, on
// the program's own engine host (the paint view's viewer is the program's).
class Canvas
{
public:
    Canvas()
    {
        ViewerParms parms;
        parms.m_viewWidth = 120;
        parms.m_viewHeight = 90;
        m_stack = PaintCore.AddLayerStack(parms);
        qo::Reference<ilSmartImage> image(new ilSmartImage(ilPixel(ilUChar, 4)));
        PaintCore.AddLayer(image.get(), nullptr, false, false, false, m_stack, false, 0, 0, -2, true, false, false,
                           nullptr, true);
        m_document = TpDocumentManager::theOne()->createNewDevuroDocument();
        m_document->SetLayerStackHandle(m_stack);
    }
    ~Canvas()
    {
        // Taken down in the reverse order of the constructor: the document holds the stack's
        // handle, so it goes before the stack.
        TpDocumentManager::theOne()->releaseDevuroDocument(m_document);
        PaintCore.DeleteLayerStack(m_stack);
    }
    // A copy would release the same document and delete the same stack a second time.
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    int stack() const { return m_stack; }
    TpDevuroDocument& document() const { return *m_document; }

private:
    int m_stack = -1;
    TpDevuroDocument* m_document = nullptr;
};

// Each test gets a new fixture, so it starts with its own canvas, the name shown and the thumbnail
// off. Within one test the two switches are passed to showDialog by reference and carry the result
// of one run into the next.
class RenameLayerDialogTest : public ::testing::Test
{
protected:
    // The controller's run with the script played inside it.
    bool run(qoString::IString& name, ilZUZImage* image, const std::function<void(Dialog&)>& script, int x = 100,
             int y = 100)
    {
        bool accepted = false;
        // showDialog blocks in its own event loop, so the script has to run from inside it;
        // accepted is filled in when that loop has ended.
        duringModalRun([&] { accepted = TpRenameLayerController::showDialog(m_showName, m_showThumbnail, name, image,
                                                                             x, y); },
                       [] { return shownDialog(); },
                       [&](QDialog& dialog) {
                           // The script needs a window that is really on screen, as the paint view
                           // draws with GL. A failed ASSERT returns from this function alone: the
                           // script is skipped, and run still returns its value.
                           ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
                           script(static_cast<Dialog&>(dialog));
                       },
                       [](QDialog& dialog) { static_cast<Dialog&>(dialog).onCancel(); });
        return accepted;
    }

    void clickOk(Dialog& dialog) { outletOf<QPushButton>(dialog, "m_ok")->click(); }

    Canvas m_canvas;
    bool m_showName = true;
    bool m_showThumbnail = false;
};

// One run with OK, then one run for each way of cancelling, all making edits first so that a lost
// or leaked change shows.
TEST_F(RenameLayerDialogTest, OkHandsBackTheTypedNameTheSwitchesAndTheDrawingCancelKeepsAll)
{
    qoString::IString name(L"Layer1");
    qo::Reference<ilVQMemoryImg> image = filledImage(172, 66, 90);
    EXPECT_TRUE(run(name, image.get(), [&](Dialog& dialog) {
        QLineEdit* field = outletOf<QLineEdit>(dialog, "m_textNameOutlet");
        EXPECT_EQ(field->text(), "Layer1");
        // Typed before the switch is clicked, because hiding the name disables the field and it
        // would take no more keys.
        typeInto(field, "Sky");
        outletOf<QToolButton>(dialog, "m_showTextNameOutlet")->click();
        EXPECT_FALSE(field->isEnabled()) << "a hidden name is not edited";
        outletOf<QPushButton>(dialog, "m_clearImageOutlet")->click();
        clickOk(dialog);
    }));
    // The typed text comes back although the name is now hidden: onOk reads the field whether or
    // not it is enabled.
    EXPECT_EQ(name, qoString::IString(L"Sky"));
    EXPECT_FALSE(m_showName);
    EXPECT_FALSE(m_showThumbnail);
    EXPECT_TRUE(allBytes(image.get(), 0)) << "the cleared drawing is read back into the name image";

    // Escape, Cancel and the close box each give false and change nothing.
    const std::function<void(Dialog&)> cancels[] = {
        [](Dialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); },
        [](Dialog& dialog) { outletOf<QPushButton>(dialog, "m_cancel")->click(); },
        [](Dialog& dialog) { dialog.close(); },
    };
    for (const auto& cancel : cancels) {
        // A new image for each pass, so that a change leaking from one way of cancelling cannot
        // show up in the next.
        qo::Reference<ilVQMemoryImg> kept = filledImage(172, 66, 90);
        qoString::IString same(L"Sky");
        // The OK run above left this false. Set to true again, it also gives the check below a
        // value that differs from that run's.
        m_showName = true;
        EXPECT_FALSE(run(same, kept.get(), [&](Dialog& dialog) {
            typeInto(outletOf<QLineEdit>(dialog, "m_textNameOutlet"), "Other");
            outletOf<QPushButton>(dialog, "m_clearImageOutlet")->click();
            cancel(dialog);
        }));
        EXPECT_EQ(same, qoString::IString(L"Sky"));
        EXPECT_TRUE(m_showName);
        // Clear was clicked in this run too, but it wiped the view only; the read-back into the
        // image happens in onOk, so the 90s remain.
        EXPECT_TRUE(allBytes(kept.get(), 90));
    }
}

// Covers both directions of the thumbnail switch: opened with it on and confirmed, then opened
// with it on and switched off by a click.
TEST_F(RenameLayerDialogTest, WithTheThumbnailShownTheViewIsNotDrawnOnAndTheNameImageStays)
{
    qoString::IString name(L"Layer1");
    qo::Reference<ilVQMemoryImg> image = filledImage(172, 66, 90);
    m_showThumbnail = true;
    EXPECT_TRUE(run(name, image.get(), [&](Dialog& dialog) {
        EXPECT_TRUE(dialog.paintView()->isLocked());
        EXPECT_FALSE(outletOf<QPushButton>(dialog, "m_clearImageOutlet")->isEnabled());
        EXPECT_TRUE(outletOf<QCheckBox>(dialog, "m_showThumbnailOutlet")->isChecked());
        // An ASSERT, as the next check reads through this pointer.
        ASSERT_NE(dialog.layerThumbnail(), nullptr);
        EXPECT_EQ(dialog.layerThumbnail()->getWidth(), 172) << "the copy has the name image's size";
        clickOk(dialog);
    }));
    EXPECT_TRUE(m_showThumbnail);
    // The view held the thumbnail at OK, so onOk left out the read-back. Had it run, the
    // thumbnail's pixels would have replaced the 90s.
    EXPECT_TRUE(allBytes(image.get(), 90));

    // Unchecked, the drawing comes back and can be drawn on again.
    EXPECT_TRUE(run(name, image.get(), [&](Dialog& dialog) {
        // The flag is still true from the first run, so the box opens checked and this one click
        // turns it off.
        outletOf<QCheckBox>(dialog, "m_showThumbnailOutlet")->click();
        EXPECT_FALSE(dialog.paintView()->isLocked());
        EXPECT_TRUE(outletOf<QPushButton>(dialog, "m_clearImageOutlet")->isEnabled());
        clickOk(dialog);
    }));
    EXPECT_FALSE(m_showThumbnail);
}

// Without a name image the copy takes the thumbnail's size; a thumbnail
// larger than the name image is cut to it.
TEST_F(RenameLayerDialogTest, TheThumbnailCopyStaysInsideItsImage)
{
    struct Case
    {
        int nameWidth; // 0: no name image
        int nameHeight;
    };
    // The first case passes a null image, so the size comes from the thumbnail. The second is far
    // smaller than the 172 by 66 view and the third larger than it in both directions; in both the
    // copy must keep the name image's own size.
    for (const Case c : {Case{0, 0}, Case{20, 10}, Case{400, 300}}) {
        qoString::IString name(L"Layer1");
        qo::Reference<ilVQMemoryImg> image = c.nameWidth ? filledImage(c.nameWidth, c.nameHeight, 90) : nullptr;
        // With the thumbnail on, OK reads nothing back, so these odd-sized images are never
        // written from the view.
        m_showThumbnail = true;
        EXPECT_TRUE(run(name, image.get(), [&](Dialog& dialog) {
            ilVQMemoryImg* copy = dialog.layerThumbnail();
            ASSERT_NE(copy, nullptr) << c.nameWidth;
            if (c.nameWidth) {
                EXPECT_EQ(copy->getWidth(), c.nameWidth);
                EXPECT_EQ(copy->getHeight(), c.nameHeight);
            } else {
                // The thumbnail's size is the engine's choice, so the test asks only that there is
                // a width.
                EXPECT_GT(copy->getWidth(), 0);
            }
            clickOk(dialog);
        })) << c.nameWidth;
    }
}

TEST_F(RenameLayerDialogTest, AGroupHasItsTextNameAloneInASmallerWindow)
{
    const int stack = m_canvas.stack();
    void* group = PaintCore.AddLayerGroup(qoString::IString(L"Group1"), false, stack, nullptr, -1, true);
    ASSERT_NE(group, nullptr);
    int layer = -1, found = stack;
    // AddLayerGroup gives a handle but SetCurrentLayer wants an index, so the handle is turned
    // into one here; layer starts at -1.
    PaintCore.GetLayerFromHandle(group, layer, found);
    PaintCore.SetCurrentLayer(layer, stack, false, true, true);
    // The same question the controller asks to choose the group layout. If it fails, the set-up is
    // at fault and the dialog checks below would mean nothing.
    ASSERT_TRUE(PaintCore.IsLayerGroup(PaintCore.GetLayerHandle(PaintCore.GetCurrentLayer(stack), stack, true), stack));
    qoString::IString name(L"Group1");
    qo::Reference<ilVQMemoryImg> image = filledImage(172, 66, 90);
    EXPECT_TRUE(run(name, image.get(), [&](Dialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Name Group");
        for (const char* drawing :
             {"m_showThumbnailOutlet", "m_paintCoreView", "m_clearImageOutlet", "m_lineOutlet", "m_showTextNameOutlet"})
            EXPECT_FALSE(outletOf<QWidget>(dialog, drawing)->isVisible()) << drawing;
        EXPECT_EQ(dialog.height(), 110);
        // 260 - 38 = 222, written out apart from kGroupWidth so that a change to that constant is
        // noticed.
        EXPECT_EQ(dialog.width(), Dialog::kWidth - 38);
        typeInto(outletOf<QLineEdit>(dialog, "m_textNameOutlet"), "Trees");
        clickOk(dialog);
    }));
    EXPECT_EQ(name, qoString::IString(L"Trees"));
    // The group's view had no canvas, so OK must not read it into the image even though one was
    // passed.
    EXPECT_TRUE(allBytes(image.get(), 90));
}

TEST_F(RenameLayerDialogTest, TheChannelLockEngineUndoAndTheHistoryAreAsBefore)
{
    const int stack = m_canvas.stack();
    // A value other than 0, so that the lock being lifted during the run and put back afterwards
    // are both visible.
    PaintCore.SetChannelLock(0x5, -2, stack);
    qoUndo::Manager* history = m_canvas.document().undoManager();
    const int groups = history->getNumGroups(false);
    qoString::IString name(L"Layer1");
    qo::Reference<ilVQMemoryImg> image = filledImage(172, 66, 90);
    EXPECT_TRUE(run(name, image.get(), [&](Dialog& dialog) {
        EXPECT_EQ(PaintCore.GetChannelLock(-2, stack), 0u) << "drawing the name is not held back";
        // The checks take the returned value as the state before the call. Passing true keeps undo
        // suspended for the rest of the script; the call after the run passes false and expects
        // false.
        EXPECT_TRUE(PaintCore.SuspendUndo(true)) << "the engine records no undo while the dialog is up";
        outletOf<QPushButton>(dialog, "m_clearImageOutlet")->click();
        EXPECT_EQ(history->getNumGroups(false), groups);
        clickOk(dialog);
    }));
    // The dialog is a local of showDialog, so its destructor has run by now and the lock is back.
    EXPECT_EQ(PaintCore.GetChannelLock(-2, stack), 0x5u);
    EXPECT_FALSE(PaintCore.SuspendUndo(false)) << "engine undo is on again";
    EXPECT_EQ(history->getNumGroups(false), groups);
    EXPECT_EQ(PaintCore.GetCurrentLayerStack(), stack) << "the paint view's stack went with it";
}

// Opens the window close to the bottom right corner, under a name that rich text would show
// differently.
TEST_F(RenameLayerDialogTest, TheWindowStaysInsideTheScreenAndShowsMarkupAsText)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    qoString::IString name(L"<b>bold</b> &amp;");
    qo::Reference<ilVQMemoryImg> image = filledImage(172, 66, 90);
    // The start point is 20 in from the right edge and 10 up from the bottom, so a window of 260
    // by 230 would run over both. With a right edge of 1439, x is 1419 and the window would end at
    // 1678; doModalAt moves it to 1180.
    EXPECT_TRUE(run(
        name, image.get(),
        [&](Dialog& dialog) {
            const QRect frame = dialog.frameGeometry();
            EXPECT_LE(dialog.geometry().right(), area.right());
            EXPECT_LE(dialog.geometry().bottom(), area.bottom());
            EXPECT_GE(frame.left(), area.left() - 1);
            EXPECT_EQ(outletOf<QLineEdit>(dialog, "m_textNameOutlet")->text(), "<b>bold</b> &amp;");
            clickOk(dialog);
        },
        area.right() - 20, area.bottom() - 10));
    EXPECT_EQ(name, qoString::IString(L"<b>bold</b> &amp;"));
}

} // namespace

int main(int argc, char** argv)
{
    // Qt takes the shared-context setting when the application object is constructed, so this call
    // has to come first.
    TpMacGLView::setUpSharedContexts();
    QApplication application(argc, argv);
    PntCallBackInitialize();
    // The fixture's Canvas adds a layer stack as soon as a test starts, so the engine is set up
    // before the tests run.
    PaintCore.InitPaintManager();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
