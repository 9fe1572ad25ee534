// The colour adjustment dialog on the offscreen platform over a real canvas:
// the items' ranges and the values handed out, Apply as one step that Cancel
// keeps, and the first placement.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include "DialogTestSupport.h"
#include "DocumentsOnDisk.h"
#include "LayerStack.h"
#include "LayerTypes.h"
#include "PaintManager.h"
#include "TpActionTypes.h"
#include "TpAnimDocument.h"
#include "TpHeadlessRazereVivaController.h"
#include "TpModelessDialogManager.h"
#include "TpPreferences.h"
#include "TpCocoaImageColorDialog.h"
#include "TpCocoaImageColorPreview.h"
#include "TpImageColorPreviewGenerator.h"
#include "TpMacImageColorController.h"
#include "ViewerParms.h"
#include "ilSmartImage.h"
#include "ilVQMemoryImg.h"
#include "UndoCanvas.h"
#include "qoUserPreferenceTypes.h"

#include <QEvent>

// The comma expression runs the registration while the globals are initialised, before main, and
// leaves true as the value.
const bool sActionTypes = (TpActionTypes::registerAll(), true);

namespace {

using Controller = TpImageColorController;

// Runs the kind's dialog with the script played inside it.
bool run(TpMacImageColorController& controller, const std::function<void(TpCocoaImageColorDialog&)>& script)
{
    // Stays false until doModal has returned, so a script cannot read the result; the tests check
    // it on what run returns.
    bool accepted = false;
    // doModal does not return until the dialog closes, so the script is handed over as a callable
    // and must close the dialog itself, by a button or onCancel. The last callable closes one by
    // Cancel. The casts rely on the controller's dialog being a TpCocoaImageColorDialog.
    duringModalRun([&] { accepted = controller.doModal(nullptr); }, [&] { return controller.dialog(); },
                   [&](QDialog& dialog) { script(static_cast<TpCocoaImageColorDialog&>(dialog)); },
                   [](QDialog& dialog) { static_cast<TpCocoaImageColorDialog&>(dialog).onCancel(); });
    return accepted;
}

// Finds the button by its object name. QPushButton::click does nothing on a disabled button, so a
// test that goes through here also needs the button to be enabled.
void click(QDialog& dialog, const char* name) { outletOf<QPushButton>(dialog, name)->click(); }

// The slider and the field disagree below zero: the slider goes down to -100 where the field says
// -50, so two slider steps make one unit of negative contrast. Typed text is held to the field's
// range, not the slider's.
TEST(ImageColorDialog, ContrastHasAStretchedSliderAndFieldsAreClamped)
{
    TpMacImageColorController controller(Controller::kBrightnessContrast);
    EXPECT_TRUE(run(controller, [](TpCocoaImageColorDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Brightness/Contrast");
        QSlider* contrast = dialog.slider(Controller::kContrast);
        EXPECT_EQ(contrast->minimum(), -100);
        contrast->setValue(contrast->minimum());
        EXPECT_EQ(dialog.field(Controller::kContrast)->text(), "-50");
        // Pairs of typed and expected text: -51 is one below the lower limit and becomes -50, 150
        // is over the upper limit and becomes 100, and 7 is inside and stays. The 7 comes last
        // because the contrast checked after the dialog is this one.
        for (const auto& typed : {std::make_pair("-51", "-50"), std::make_pair("150", "100"), std::make_pair("7", "7")}) {
            typeInto(dialog.field(Controller::kContrast), typed.first);
            // Tab takes the focus out of the field, which ends the entry; the corrected text is
            // looked at only after that.
            QTest::keyClick(dialog.field(Controller::kContrast), Qt::Key_Tab);
            EXPECT_EQ(dialog.field(Controller::kContrast)->text(), typed.second) << typed.first;
        }
        // Brightness is typed out of range too, but checked only through the value handed out
        // after OK.
        typeInto(dialog.field(Controller::kBrightness), "-75");
        QTest::keyClick(dialog.field(Controller::kBrightness), Qt::Key_Tab);
        click(dialog, "m_OKBtn");
    }));
    // The controller outlives its dialog, so the values are read after the run. Field units come
    // out as hundredths: contrast 7 gives 0.07, and brightness -75 gives -0.5, the same as a field
    // of -50.
    float brightness = 0, contrast = 0;
    controller.getBrightnessAndContrast(brightness, contrast);
    EXPECT_FLOAT_EQ(brightness, -0.5f);
    EXPECT_FLOAT_EQ(contrast, 0.07f);
}

TEST(ImageColorDialog, HueIsHandedOutNegatedAndTheFirstPlaceIsBesideTheCanvas)
{
    TpMacImageColorController controller(Controller::kHueSaturationLightness);
    EXPECT_TRUE(run(controller, [](TpCocoaImageColorDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Hue/Saturation");
        EXPECT_EQ(dialog.pos(), QPoint(16, 188)) << "no canvas view: its corner is the screen's";
        // This kind has no brightness item, and slider() answers null for an item the dialog
        // lacks; check before using the pointer for a kind that may not have it.
        EXPECT_EQ(dialog.slider(Controller::kBrightness), nullptr);
        dialog.slider(Controller::kHue)->setValue(90);
        dialog.slider(Controller::kSaturation)->setValue(-40);
        click(dialog, "m_OKBtn");
    }));
    // Lightness starts at 1 because 0 is the expected answer: a getter that left the argument
    // alone would fail. Hue and saturation can start at 0, as other values are expected of them.
    float hue = 0, saturation = 0, lightness = 1;
    controller.getHueSaturationLightness(hue, saturation, lightness);
    // Hue changes its sign but not its scale, 90 to -90, while saturation is divided by 100 and
    // keeps its sign, -40 to -0.4.
    EXPECT_EQ(hue, -90.0f);
    EXPECT_FLOAT_EQ(saturation, -0.4f);
    EXPECT_EQ(lightness, 0.0f);
}

// Apply changes the document while the dialog is still open, so the later Cancel makes doModal
// return false without taking that step back.
TEST(ImageColorDialog, ApplyIsOneStepThatCancelKeepsAndOkAtZeroHandsOutZeros)
{
    UndoCanvas canvas;
    canvas.stroke(20);
    // Counted after the stroke, so the stroke's own history is in the baseline and Apply must add
    // exactly one group to it.
    const size_t steps = canvas.groups().size();
    const StackFingerprint before = canvas.fingerprint();
    TpMacImageColorController controller(Controller::kHueSaturationLightness);
    EXPECT_FALSE(run(controller, [&](TpCocoaImageColorDialog& dialog) {
        dialog.slider(Controller::kLightness)->setValue(60);
        click(dialog, "m_applyBtn");
        EXPECT_EQ(dialog.field(Controller::kLightness)->text(), "0") << "Apply starts again from 0";
        EXPECT_EQ(canvas.groups().size(), steps + 1);
        click(dialog, "m_cancelBtn");
    }));
    EXPECT_EQ(canvas.groups().size(), steps + 1) << "the applied step stays";
    // The step count alone would also pass for an empty step; the fingerprint shows that the stack
    // itself changed.
    EXPECT_NE(canvas.fingerprint(), before);

    TpMacImageColorController untouched(Controller::kColorBalance);
    EXPECT_TRUE(run(untouched, [](TpCocoaImageColorDialog& dialog) { click(dialog, "m_OKBtn"); }));
    // The outputs start at 1 and true, the opposite of what is expected, so that the getter has to
    // write them.
    float cyanRed = 1, magentaGreen = 1, yellowBlue = 1;
    bool toGray = true;
    untouched.getColorBalanceParms(cyanRed, magentaGreen, yellowBlue, toGray);
    EXPECT_EQ(cyanRed + magentaGreen + yellowBlue, 0.0f);
    EXPECT_FALSE(toGray);
    // Still the one step from Apply: OK on untouched sliders accepts the dialog but adds nothing
    // to the history.
    EXPECT_EQ(canvas.groups().size(), steps + 1);

    // Escape cancels.
    TpMacImageColorController escaped(Controller::kColorBalance);
    EXPECT_FALSE(run(escaped, [](TpCocoaImageColorDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); }));
}

// A canvas view 780 points wide whose top-left corner is at (10, 50) on the screen.
class PlacedCanvasView : public TpHeadlessRazereVivaController
{
public:
    // The size and the corner below give the numbers used by the placement test: the view spans x
    // from 10 to 790, and its top is at 50.
    PlacedCanvasView() : TpHeadlessRazereVivaController(780, 500) {}
    void topLeftCornerScreenCoords(float& x, float& y) override
    {
        x = 10;
        y = 50;
    }
};

// The dialog keeps clear of the painter's hand: the controls and the place
// by the canvas change sides with the "Left Handed" preference; a stored
// place is used again while a screen shows it.
TEST(ImageColorDialog, StandsAndIsLaidOutForThePaintersHand)
{
    // A reference to the preference's own value, so each assignment below changes the setting for
    // the dialogs opened after it. It has to be put back at the end.
    bool& leftHanded = *qoUserPreferenceBool::sCreate(TpPreferences::kLeftHanded, false, 0);
    // For the right hand the dialog's left edge is at 10 + 16 = 26. For the left hand its right
    // edge is at 10 + 780 - 16 = 774, which depends on the dialog's width, so -1 selects the other
    // check.
    const struct {
        bool leftHanded;
        int left;        // expected, or -1 for 16 in from the view's right edge
        bool previewFirst;
    } cases[] = {{false, 26, true}, {true, -1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.leftHanded ? "left-handed" : "right-handed");
        leftHanded = c.leftHanded;
        // The place is kept by the manager, not by the controller, so it carries over from one
        // dialog to the next. Each round overwrites it first, and the first dialog is then
        // expected beside the canvas.
        TpModelessDialogManager::theOne().setImageColorEditorPosition(32767, 32767);
        // Not handed to the controller, yet the expected places are measured from it, so it has to
        // stay alive through the three runs of the round.
        PlacedCanvasView view;
        TpMacImageColorController controller(Controller::kBrightnessContrast);
        run(controller, [&](TpCocoaImageColorDialog& dialog) {
            const QRect frame = dialog.frameGeometry();
            EXPECT_EQ(frame.y(), 50 + 188);
            if (c.left < 0)
                EXPECT_EQ(frame.x() + frame.width(), 10 + 780 - 16);
            else
                EXPECT_EQ(frame.x(), c.left);
            // The centres are compared, which tells the side without depending on the widths of
            // the preview and the button.
            const int preview = dialog.preview()->geometry().center().x();
            const int controls = outletOf<QPushButton>(dialog, "m_OKBtn")->geometry().center().x();
            EXPECT_EQ(preview < controls, c.previewFirst);
            // Only the sides of the dialog are swapped. The slider itself must not be mirrored, or
            // its larger values would lie to the left for a left-handed painter.
            EXPECT_EQ(dialog.slider(Controller::kBrightness)->layoutDirection(), Qt::LeftToRight);
            // The dialog is moved and then cancelled: the place is remembered on Cancel as well,
            // as the next run shows.
            dialog.move(300, 200);
            dialog.onCancel();
        });
        TpMacImageColorController again(Controller::kBrightnessContrast);
        run(again, [&](TpCocoaImageColorDialog& dialog) {
            EXPECT_EQ(dialog.frameGeometry().topLeft(), QPoint(300, 200)) << "where it was left";
            // Leaves a place that no screen shows for the third run, which must not open there.
            dialog.move(5000, 5000);
            dialog.onCancel();
        });
        TpMacImageColorController lost(Controller::kBrightnessContrast);
        run(lost, [&](TpCocoaImageColorDialog& dialog) {
            EXPECT_EQ(dialog.frameGeometry().y(), 50 + 188) << "off every screen: by the canvas again";
            dialog.onCancel();
        });
    }
    // Both settings outlast this test. Left as they are, a later test would get the left-handed
    // layout or a leftover place instead of the default ones.
    leftHanded = false;
    TpModelessDialogManager::theOne().setImageColorEditorPosition(32767, 32767);
}

// A stack of its own whose one layer shows the preview, as the dialog's view has.
int addViewerStack(int width, int height)
{
    // The view size and the canvas image agree, so a pixel of the view is a pixel of the stack's
    // image. The caller owns the returned stack and has to delete it.
    ViewerParms parms;
    parms.m_canvasImage = new ilVQMemoryImg(ilSize(width, height, 1, 4), ilUChar, ilInterleaved);
    parms.m_viewWidth = width;
    parms.m_viewHeight = height;
    // The previews work on the current document's stack, so the one that was current is noted
    // before the viewer stack is added and made current again afterwards.
    const int document = PaintCore.GetCurrentLayerStack();
    const int viewer = PaintCore.AddLayerStack(parms);
    PaintCore.GetLayerStack(viewer)->AddLayer(nullptr, nullptr, false, false, false, false, ShapeType(0), -2, false, 0,
                                              0, false, nullptr, true);
    PaintCore.SetCurrentLayerStack(document);
    return viewer;
}

// The whole canvas of the current layer in one colour.
void fillCurrentLayer(UndoCanvas& canvas, std::uint32_t pixel)
{
    // The fill starts at the bounds' own x and y, so it covers the canvas even where its origin is
    // not at 0, 0.
    const ilTile bounds = *PaintCore.GetLayerStack(canvas.stack())->GetCanvasBounds();
    qo::Reference<ilSmartImage> filled(new ilSmartImage(ilPixel(ilUChar, 4)));
    filled->fillTile3D(bounds.x, bounds.y, 0, bounds.nx, bounds.ny, 1, &pixel, nullptr, nullptr);
    // Tests that compare history take their step count after this call, so whatever the
    // replacement records is not blamed on the preview.
    PaintCore.GetLayerStack(canvas.stack())->ReplaceLayerImage(filled.get(), kCurrentLayerHandle, false, false);
}

// Reads one pixel of the current layer in the image's own coordinates, with red in the low byte.
// Without an image it returns 0, which is neither the red nor the white the tests compare with.
std::uint32_t shownPixel(int viewer, int x, int y)
{
    int lx = 0, ly = 0;
    ilImage* image = PaintCore.GetLayerStack(viewer)->GetRawLayerImage(lx, ly, kCurrentLayerHandle);
    std::uint32_t pixel = 0;
    if (image)
        image->getSubTile3D(x, y, 0, 1, 1, 1, &pixel, x, y, 0, 1, 1, 1, nullptr);
    return pixel;
}

// A canvas over 800 pixels a side is previewed through the engine's private
// copy, whose canvas only the dialog's side renders: the picture must show
// the document, not the white behind it, and follow the hue slider.
TEST(ImageColorPreview, ShowsALargeDocumentAndFollowsTheSliders)
{
    // Both sides are over 800. The viewer below has the same proportions at a tenth of the size,
    // so its centre, 50, 45, is well inside the picture.
    UndoCanvas canvas(1000, 900);
    const std::uint32_t red = 0xff0000ffu;
    fillCurrentLayer(canvas, red);
    const size_t steps = canvas.groups().size();
    const int viewer = addViewerStack(100, 90);

    TpMacImageColorController controller(Controller::kHueSaturationLightness);
    run(controller, [&](TpCocoaImageColorDialog& dialog) {
        // Lives inside the script, so it is gone before the viewer stack it draws into is deleted
        // after the run.
        TpImageColorPreviewGenerator generator(100, 90, viewer, &controller);
        generator.generatePreview();
        EXPECT_EQ(shownPixel(viewer, 50, 45), red) << "unadjusted at hue 0";
        dialog.slider(Controller::kHue)->setValue(120);
        // Moving the slider does not redraw this generator's picture by itself; the test asks for
        // the new one.
        generator.generatePreview();
        const std::uint32_t turned = shownPixel(viewer, 50, 45);
        EXPECT_NE(turned, red);
        EXPECT_NE(turned, 0xffffffffu) << "white: the copy's canvas was not rendered";
        // Being neither red nor white is not enough: the red byte has to fall from 255 to below
        // 32, as a real turn of the hue by 120 makes it.
        EXPECT_LT(turned & 0xffu, 0x20u) << "red turned to another hue";
        EXPECT_EQ(PaintCore.GetCurrentLayerStack(), canvas.stack());
        EXPECT_EQ(canvas.groups().size(), steps) << "previews touch no history";
        dialog.onCancel();
    });
    PaintCore.DeleteLayerStack(viewer);
}

// The dialog's own view: value changes between two ticks cost one preview,
// a tick without a change none, and Preview off shows the document as it is.
TEST(ImageColorPreview, TheViewRendersOncePerTickAfterAChange)
{
    UndoCanvas canvas(1000, 900);
    const std::uint32_t red = 0xff0000ffu;
    fillCurrentLayer(canvas, red);
    const size_t steps = canvas.groups().size();

    TpMacImageColorController controller(Controller::kHueSaturationLightness);
    run(controller, [&](TpCocoaImageColorDialog& dialog) {
        TpCocoaImageColorPreview& preview = *dialog.preview();
        EXPECT_TRUE(preview.isUpdating());
        EXPECT_EQ(preview.frameBufferSize(), QSize(preview.widthInPixel(), preview.heightInPixel()));
        const int centreX = preview.widthInPixel() / 2, centreY = preview.heightInPixel() / 2;
        // The timer's slot is called directly, so the test sets the ticks itself instead of
        // waiting for them.
        preview.onUpdateTimer();
        EXPECT_EQ(shownPixel(preview.layerStack(), centreX, centreY), red);
        // Taken after the first tick, so the preview made for the opening is not counted with
        // those of the changes.
        const int before = preview.previewsGenerated();
        // Three calls but two real changes, since QSlider reports nothing when it is set to the
        // value it already has. The first tick after them draws once and the second finds nothing
        // to do, hence before + 1.
        dialog.slider(Controller::kHue)->setValue(120);
        dialog.slider(Controller::kSaturation)->setValue(-20);
        dialog.slider(Controller::kHue)->setValue(120);
        preview.onUpdateTimer();
        preview.onUpdateTimer();
        EXPECT_EQ(preview.previewsGenerated(), before + 1);
        const std::uint32_t turned = shownPixel(preview.layerStack(), centreX, centreY);
        EXPECT_NE(turned, red);
        EXPECT_NE(turned, 0xffffffffu);

        outletOf<QCheckBox>(dialog, "m_isPreviewed")->setChecked(false);
        // Unchecking the box shows nothing at once; the unadjusted picture is expected after the
        // next tick, with the sliders still at their values.
        preview.onUpdateTimer();
        EXPECT_EQ(shownPixel(preview.layerStack(), centreX, centreY), red) << "Preview off";
        EXPECT_EQ(canvas.groups().size(), steps) << "previews touch no history";
        click(dialog, "m_cancelBtn");
    });
    EXPECT_EQ(PaintCore.GetCurrentLayerStack(), canvas.stack());
}

// The frame buffer follows the view's pixel size, and each opening's stack
// goes with its dialog.
TEST(ImageColorPreview, SizesItsBufferToTheViewAndLeavesNoStackBehind)
{
    UndoCanvas canvas(300, 200);
    // Counted before any preview exists; the views below must bring the number back to this.
    const int stacks = PaintCore.GetLayerStackCount();
    {
        // The block ends the preview's life before the stacks are counted, and destroys it before
        // the controller it refers to.
        TpMacImageColorController controller(Controller::kBrightnessContrast);
        TpCocoaImageColorPreview preview(controller, QSize(900, 900));
        // The view was made for 900 by 900 and is now smaller and not square, so a buffer that
        // kept the first size would be noticed.
        preview.setFixedSize(450, 300);
        preview.show();
        // Lets Qt deliver the pending show and resize events, which must have arrived before the
        // buffer is compared.
        QApplication::processEvents();
        EXPECT_EQ(preview.frameBufferSize(), QSize(preview.widthInPixel(), preview.heightInPixel()));
        preview.onUpdateTimer();
    }
    // One stack left per opening would add ten to the count.
    for (int i = 0; i < 10; ++i) {
        TpMacImageColorController controller(Controller::kColorBalance);
        run(controller, [](TpCocoaImageColorDialog& dialog) { click(dialog, "m_cancelBtn"); });
    }
    EXPECT_EQ(PaintCore.GetLayerStackCount(), stacks);
    EXPECT_EQ(PaintCore.GetCurrentLayerStack(), canvas.stack());
}

// The view on a screen of twice the density: the same points are twice the
// pixels each way, and the buffer, the generator and the picture follow.
class TwiceAsDensePreview : public TpCocoaImageColorPreview
{
public:
    using TpCocoaImageColorPreview::TpCocoaImageColorPreview;
    // As the window reports a move to a screen of scale 2.
    void moveToDenseScreen()
    {
        // Set before the event goes out, because the handler asks for the pixel ratio through
        // metric(). sendEvent delivers at once, so the new size can be checked as soon as this
        // returns.
        m_dense = true;
        QEvent changed(QEvent::ScreenChangeInternal);
        QCoreApplication::sendEvent(this, &changed);
    }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        if (m_dense && metric == PdmDevicePixelRatio)
            return 2;
        // Qt keeps the fractional ratio as an integer multiplied by devicePixelRatioFScale, and
        // devicePixelRatioF divides by it again; this gives exactly 2.0.
        if (m_dense && metric == PdmDevicePixelRatioScaled)
            return int(2 * devicePixelRatioFScale());
        return TpCocoaImageColorPreview::metric(metric);
    }

private:
    // False at first, so the view begins at the platform's own scale and the change to 2 is a real
    // one.
    bool m_dense = false;
};

TEST(ImageColorPreview, AViewAtScaleTwoDrawsInsideABufferOfItsPixelSize)
{
    UndoCanvas canvas(1000, 900);
    const std::uint32_t red = 0xff0000ffu;
    fillCurrentLayer(canvas, red);
    TpMacImageColorController controller(Controller::kHueSaturationLightness);
    run(controller, [&](TpCocoaImageColorDialog& dialog) {
        // A second view on the same controller, beside the dialog's own. It is not shown; the tick
        // is called by hand.
        TwiceAsDensePreview preview(controller, QSize(900, 900));
        preview.moveToDenseScreen();
        ASSERT_EQ(preview.devicePixelRatioF(), 2.0);
        // 900 points at two pixels each are 1800 each way.
        EXPECT_EQ(preview.frameBufferSize(), QSize(1800, 1800));
        preview.onUpdateTimer();
        EXPECT_EQ(preview.previewsGenerated(), 1) << "a new size is a new picture";
        int x = 0, y = 0;
        ilImage* shown = PaintCore.GetLayerStack(preview.layerStack())->GetRawLayerImage(x, y, kCurrentLayerHandle);
        ASSERT_NE(shown, nullptr);
        EXPECT_LE(shown->getWidth(), 1800);
        EXPECT_LE(shown->getHeight(), 1800);
        // The canvas fills the width: its right edge is drawn at the
        // buffer's, not at half of it.
        EXPECT_EQ(shownPixel(preview.layerStack(), 1790, 900), red);
        preview.moveToDenseScreen();
        preview.onUpdateTimer();
        EXPECT_EQ(preview.previewsGenerated(), 1) << "the same scale again changes nothing";
        dialog.onCancel();
    });
}

// A flipbook is previewed as the canvas shows it: the frame over the
// background, whichever of the two is being edited.
unsigned leftHalfRed(int x, int) { return x < 20 ? 0xff0000ffu : 0u; }
// Blue is in the third byte, so this is opaque blue everywhere. leftHalfRed is opaque for x below
// 20 and wholly transparent from there on, which lets the layer beneath show.
unsigned opaqueBlue(int, int) { return 0xffff0000u; }

TEST(ImageColorPreview, AFlipbookShowsItsFrameOverItsBackground)
{
    for (const bool editingFrame : {true, false}) {
        SCOPED_TRACE(editingFrame ? "editing the frame" : "editing the background");
        DocumentsOnDisk world;
        TpAnimDocument& flipbook = attachedFlipbook(world, 40, 30, 10);
        const int background = flipbook.GetBackgroundLayerStackHandle();
        const int frame = flipbook.GetFrameLayerStackHandle(1);
        ASSERT_NE(background, frame);
        // With the background colour off, the blue seen on the right can come only from the
        // painted layer.
        PaintCore.SetBackgroundColorOn(false, background, false);
        addPaintedLayer(background, "Sky", &opaqueBlue);
        addPaintedLayer(frame, "Ball", &leftHalfRed);
        // Each stack is made current before its turn, since the caching works on the current one.
        // The region is damaged and the bits are updated first, so that the cached image contains
        // the new layer.
        for (int stack : {background, frame}) {
            PaintCore.SetCurrentLayerStack(stack);
            PaintCore.DamageRegion(ilTile(0, 0, 0, 40, 30, 1), stack);
            PaintCore.UpdateImagePlaneBits(true, true, stack, true);
            flipbook.getFrameManager().cacheCurrentLayerStackImages(true, true, true);
        }
        // The loop above leaves the frame current, so the stack under edit has to be chosen
        // afterwards.
        PaintCore.SetCurrentLayerStack(editingFrame ? frame : background);

        const int viewer = addViewerStack(40, 30);
        TpMacImageColorController controller(Controller::kHueSaturationLightness);
        run(controller, [&](TpCocoaImageColorDialog& dialog) {
            TpImageColorPreviewGenerator generator(40, 30, viewer, &controller);
            generator.generatePreview();
            // The viewer is as large as the flipbook, so positions match one to one: x 5 lies in
            // the red half and x 35 in the transparent one.
            EXPECT_EQ(shownPixel(viewer, 5, 15), 0xff0000ffu) << "the frame";
            EXPECT_EQ(shownPixel(viewer, 35, 15), 0xffff0000u) << "the background";
            dialog.onCancel();
        });
        PaintCore.DeleteLayerStack(viewer);
        PaintCore.SetCurrentLayerStack(editingFrame ? frame : background);
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Lives until the process ends: the offscreen platform does not free its
    // screens when an application goes.
    new QApplication(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
