// The colour dialog's preview as drawn, on a real GL context under xvfb-run
// and the program's own engine host: the picture grabbed after a hue change
// is what Apply then makes of the same pixels, within a level per channel.
#include <cstdint>
#include <cstdlib>

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include "DialogTestSupport.h"
#include "LayerStack.h"
#include "LayerTypes.h"
#include "PaintManager.h"
#include "TpActionTypes.h"
#include "TpCocoaImageColorDialog.h"
#include "TpCocoaImageColorPreview.h"
#include "TpDevuroDocument.h"
#include "TpDocumentManager.h"
#include "TpHostCallBacks.h"
#include "TpMacGLView.h"
#include "TpMacImageColorController.h"
#include "ViewerParms.h"
#include "ilSmartImage.h"
#include "ilVQMemoryImg.h"

const bool sActionTypes = (TpActionTypes::registerAll(), true);

namespace {

using Controller = TpImageColorController;

// A current document of one opaque layer of one colour.
class Canvas
{
public:
    // Builds the stack and its layer first and ties them to a new document last, so the document
    // gets a stack that is already painted.
    Canvas(int width, int height, std::uint32_t pixel)
    {
        // As the canvas view makes it: the canvas is its image's size.
        ViewerParms parms;
        parms.m_canvasImage = new ilVQMemoryImg(ilSize(width, height, 1, 4), ilUChar, ilInterleaved);
        parms.m_viewWidth = width;
        parms.m_viewHeight = height;
        m_stack = PaintCore.AddLayerStack(parms);
        qo::Reference<ilSmartImage> image(new ilSmartImage(ilPixel(ilUChar, 4)));
        image->fillTile3D(0, 0, 0, width, height, 1, &pixel, nullptr, nullptr);
        PaintCore.AddLayer(image.get(), nullptr, false, false, false, m_stack, false, 0, 0, -2, true, false, false,
                           nullptr, true);
        m_document = TpDocumentManager::theOne()->createNewDevuroDocument();
        // The new document knows nothing of the stack until its handle is set here.
        m_document->SetLayerStackHandle(m_stack);
    }
    // Gives back the document only; the stack is not deleted here by name.
    ~Canvas() { TpDocumentManager::theOne()->releaseDevuroDocument(m_document); }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // The layer's pixel, red in the low byte.
    std::uint32_t pixel(int x, int y) const
    {
        int lx = 0, ly = 0;
        ilImage* image = PaintCore.GetLayerStack(m_stack)->GetRawLayerImage(lx, ly, kCurrentLayerHandle);
        std::uint32_t out = 0;
        // Without an image the result stays 0.
        if (image)
            image->getSubTile3D(x, y, 0, 1, 1, 1, &out, x, y, 0, 1, 1, 1, nullptr);
        return out;
    }

private:
    int m_stack = -1;
    TpDevuroDocument* m_document = nullptr;
};

// Shifts of 0, 8 and 16 give red, green and blue. For 0xff2040c0 these are 192, 64 and 32.
int channel(std::uint32_t pixel, int shift) { return int((pixel >> shift) & 0xffu); }

TEST(ImageColorScreen, ThePreviewShowsWhatApplyMakesOfThePixels)
{
    // Three different channel values, so a preview that swapped channels or left the hue alone
    // would not match the applied pixel.
    Canvas canvas(200, 150, 0xff2040c0u);
    TpMacImageColorController controller(Controller::kHueSaturationLightness);
    // Declared outside the run because both are compared after the dialog has closed.
    QImage shown;
    std::uint32_t applied = 0;
    duringModalRun([&] { controller.doModal(nullptr); },
                   [] { return qobject_cast<QDialog*>(QApplication::activeModalWidget()); },
                   [&](QDialog& window) {
                       auto& dialog = static_cast<TpCocoaImageColorDialog&>(window);
                       // There is no picture to grab until the window system has shown the window.
                       ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
                       TpCocoaImageColorPreview& preview = *dialog.preview();
                       dialog.slider(Controller::kHue)->setValue(120);
                       preview.onUpdateTimer();
                       // The engine's timers bring the picture to the view's buffer.
                       const auto drawn = [&] {
                           // Each call replaces the kept picture, so the last grab is the one
                           // compared later. A white centre counts as not yet drawn.
                           shown = preview.grabFramebuffer();
                           return shown.pixel(shown.width() / 2, shown.height() / 2) != qRgb(255, 255, 255);
                       };
                       QElapsedTimer waited;
                       waited.start();
                       // Handles events for up to 50 ms a round so that the timers can run, and
                       // gives up after a minute; the comparison below then fails on the white
                       // picture.
                       while (!drawn() && waited.elapsed() < 60000)
                           QApplication::processEvents(QEventLoop::AllEvents, 50);
                       // Comes after the grab, because Apply sets the sliders back to 0 and
                       // changes the layer the preview starts from.
                       outletOf<QPushButton>(dialog, "m_applyBtn")->click();
                       // The middle of the 200 by 150 canvas, to match the middle of the grabbed
                       // picture. It is read before Cancel, which keeps what was applied.
                       applied = canvas.pixel(100, 75);
                       outletOf<QPushButton>(dialog, "m_cancelBtn")->click();
                   },
                   [](QDialog& window) { static_cast<TpCocoaImageColorDialog&>(window).onCancel(); });
    ASSERT_FALSE(shown.isNull());
    ASSERT_NE(applied, 0xff2040c0u) << "Apply changed the layer";
    const QRgb centre = shown.pixel(shown.width() / 2, shown.height() / 2);
    // QRgb has red in its third byte and the engine's pixel has it in the lowest, so each is taken
    // apart by its own functions. One level of difference is allowed for rounding.
    EXPECT_LE(std::abs(qRed(centre) - channel(applied, 0)), 1) << std::hex << centre << " " << applied;
    EXPECT_LE(std::abs(qGreen(centre) - channel(applied, 8)), 1) << std::hex << centre << " " << applied;
    EXPECT_LE(std::abs(qBlue(centre) - channel(applied, 16)), 1) << std::hex << centre << " " << applied;
}

} // namespace

int main(int argc, char** argv)
{
    // Called before the application is made, since Qt takes its setting for shared contexts when
    // the application is constructed.
    TpMacGLView::setUpSharedContexts();
    // Lives until the process ends, as the program's does.
    new QApplication(argc, argv);
    // The host's callbacks are set up before the paint manager starts, and both before a test
    // touches PaintCore.
    PntCallBackInitialize();
    PaintCore.InitPaintManager();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
