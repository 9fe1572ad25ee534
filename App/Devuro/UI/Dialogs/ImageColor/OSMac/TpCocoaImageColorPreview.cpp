/*
 * Gives the view a private engine layer stack, lets the generator fill its layer, and draws it
 * with OpenGL. Changes only raise m_needUpdate; a timer tick generates the preview and asks for a
 * redraw, and paintGL then draws the stack through m_frame. The engine's current layer stack is
 * shared with the document, so code that adds or deletes the private stack puts the document's
 * back afterwards.
 */
#include "TpCocoaImageColorPreview.h"

#include <algorithm>
#include <cmath>

#include <GL/gl.h>

#include <QResizeEvent>

#include "LayerTypes.h"
#include "PaintManager.h"
#include "TpCocoaLayerStackView.h"
#include "TpEngineUndoSuspension.h"
#include "TpImageColorPreviewGenerator.h"
#include "TpLayerStackFrame.h"
#include "TpRenderer.h"
#include "ViewerParms.h"
#include "ilVQMemoryImg.h"

namespace {

// Four interleaved 8-bit channels, each byte starting at 0xff: 200 by 100 pixels fill 80000 bytes.
qo::Reference<ilVQMemoryImg> newImage(int width, int height)
{
    qo::Reference<ilVQMemoryImg> image(new ilVQMemoryImg(ilSize(width, height, 1, 4), ilUChar, ilInterleaved));
    std::fill_n(image->getData(), size_t(width) * size_t(height) * 4, std::uint8_t(0xff));
    return image;
}

} // namespace

TpCocoaImageColorPreview::TpCocoaImageColorPreview(TpImageColorController& controller, const QSize& size,
                                                   QWidget* parent)
    : TpMacGLView(parent)
{
    setObjectName("m_imageColorPreview");
    setFixedSize(size);
    m_updateTimer.setInterval(kUpdateMilliseconds);
    QObject::connect(&m_updateTimer, &QTimer::timeout, [this] { onUpdateTimer(); });
    // Sets m_lsh, which the generator takes as the stack to draw into.
    setupLayerStack();
    // Made after the document's stack is current again: that is the one mirrored.
    m_generator = std::make_unique<TpImageColorPreviewGenerator>(widthInPixel(), heightInPixel(), m_lsh, &controller);
    m_needUpdate = true;
}

TpCocoaImageColorPreview::~TpCocoaImageColorPreview()
{
    // Teardown runs from user to used: no tick may reach a deleted generator, and the generator
    // goes before the stack it fills.
    m_updateTimer.stop();
    m_generator.reset();
    makeCurrent();
    // The frame was made from the renderer and the stack's viewer, so it goes before both, with
    // the GL context current.
    m_frame.reset();
    m_renderer.reset();
    doneCurrent();
    if (m_lsh < 0)
        return;
    TpEngineUndoSuspension suspension;
    const int document = PaintCore.GetCurrentLayerStack();
    PaintCore.DeleteLayerStack(m_lsh);
    // No stack is put back if none was current (-1) or if the current one was just deleted.
    if (document != m_lsh && document != -1)
        PaintCore.SetCurrentLayerStack(document);
}

int TpCocoaImageColorPreview::widthInPixel() const
{
    // Points times the screen's scale, rounded: 150 points at scale 1.5 are 225 pixels. The
    // minimum of 1 keeps an empty view from asking for an image of no size.
    return std::max(1, int(std::lround(width() * devicePixelRatioF())));
}

int TpCocoaImageColorPreview::heightInPixel() const
{
    return std::max(1, int(std::lround(height() * devicePixelRatioF())));
}

void TpCocoaImageColorPreview::setupLayerStack()
{
    ViewerParms parms;
    parms.m_canvasImage = newImage(widthInPixel(), heightInPixel());
    parms.m_nativeView = static_cast<TpNativeCanvasView*>(this);
    parms.m_viewWidth = widthInPixel();
    parms.m_viewHeight = heightInPixel();
    // Read before AddLayerStack, because the layer calls below rely on the new stack being
    // current.
    const int document = PaintCore.GetCurrentLayerStack();
    TpEngineUndoSuspension suspension;
    m_lsh = PaintCore.AddLayerStack(parms);
    if (m_lsh >= 0) {
        PaintCore.AddLayer(nullptr, nullptr, false, false, false, -2, false, 0, 0, -2, true, false, false, nullptr,
                           false);
        sizeFrameBuffer();
        PaintCore.ClearCurrentLayer(-2);
    }
    if (document != -1)
        PaintCore.SetCurrentLayerStack(document);
}

bool TpCocoaImageColorPreview::sizeFrameBuffer()
{
    const QSize size(widthInPixel(), heightInPixel());
    // An unchanged size keeps the buffer, so paintGL can come here at every draw. The first call
    // always makes one, as a default QSize is (-1, -1).
    if (m_lsh < 0 || size == m_frameBufferSize)
        return false;
    m_frameBuffer = newImage(size.width(), size.height());
    m_frameBufferSize = size;
    PaintCore.SetVirtualFrameBuffer(reinterpret_cast<unsigned int*>(m_frameBuffer->getData()), size.width(),
                                    size.height(), m_lsh);
    return true;
}

void TpCocoaImageColorPreview::fitToPixels()
{
    if (!sizeFrameBuffer())
        return;
    // Null while the constructor is still setting up the stack.
    if (m_generator)
        m_generator->onResize(widthInPixel(), heightInPixel());
    m_needUpdate = true;
}

void TpCocoaImageColorPreview::resizeEvent(QResizeEvent* event)
{
    TpMacGLView::resizeEvent(event);
    fitToPixels();
}

bool TpCocoaImageColorPreview::event(QEvent* event)
{
    const bool handled = TpMacGLView::event(event);
    // On a screen of another scale the same points are other pixels.
    if (event->type() == QEvent::ScreenChangeInternal)
        fitToPixels();
    return handled;
}

void TpCocoaImageColorPreview::updateCurrentLayer()
{
    if (m_generator)
        m_generator->updateCurrentLayer();
    m_needUpdate = true;
}

void TpCocoaImageColorPreview::setUpdatesEnabled(bool enabled)
{
    // Starting a running QTimer would begin its interval again, so repeated calls could keep
    // putting off the tick. Painting itself is not switched here.
    if (enabled && !m_updateTimer.isActive())
        m_updateTimer.start();
    else if (!enabled)
        m_updateTimer.stop();
}

void TpCocoaImageColorPreview::onUpdateTimer()
{
    if (!m_needUpdate || !m_generator)
        return;
    // Cleared before generating, so that a change arriving during the run marks another preview
    // for the next tick. Five slider steps between two ticks cost one preview, made from the last
    // values.
    m_needUpdate = false;
    // A draw asked for meanwhile is skipped; the view is redrawn after.
    m_isDrawBlocked = true;
    m_generator->generatePreview();
    ++m_previews;
    m_isDrawBlocked = false;
    update();
}

void TpCocoaImageColorPreview::damageRegion(const ilTile&, bool)
{
    // The tile is ignored: paintGL draws the whole view anyway.
    update();
}

void TpCocoaImageColorPreview::paintGL()
{
    if (m_isDrawBlocked || m_lsh < 0)
        return;
    const int w = widthInPixel(), h = heightInPixel();
    setGLViewport(0, 0, w, h);
    auto* viewer = static_cast<TpCocoaLayerStackView*>(PaintCore.GetViewer(m_lsh));
    if (!viewer)
        return;
    // Made at the first draw, when the viewer exists and the GL context is current, then kept
    // until the destructor.
    if (!m_frame) {
        m_renderer = TpRendererFactory::theOne().createRenderer();
        m_renderer->initialize(&viewer->GetViewerParms(), m_lsh);
        m_frame = std::make_unique<TpLayerStackFrame>(*viewer, *m_renderer);
    }
    // Catches a change of scale that no event announced; the tick after it then generates at the
    // new size.
    fitToPixels();
    const ilTile tile(0, 0, 0, w, h, 1);
    PaintCore.DamageRegion(tile, m_lsh);
    m_frame->setViewScale(float(devicePixelRatioF()));
    m_frame->PaintHandler(tile, true, false, nullptr);
    glGetError();
}
