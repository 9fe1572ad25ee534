/*
 * Runs a small paint view on a layer stack of its own. createCanvas builds the images, the stack,
 * the renderer and the frame, then starts the timer that drives the engine's timers; close undoes
 * this in an order that keeps the GL context and the previous stack valid. Canvas and viewport are
 * measured in device pixels, the frame buffer in points, and paintGL renews the buffer when the
 * widget's size has changed. A negative m_layerStack means that there is no canvas, and the
 * methods that work on layers then return at once.
 */
#include "TpCocoaPaintCoreView.h"

#include <cmath>

#include <GL/gl.h>

#include "LayerTypes.h"
#include "LayerStackTransform.h"
#include "PaintManager.h"
#include "TpCocoaLayerStackView.h"
#include "TpEngineTimers.h"
#include "TpLayerStackFrame.h"
#include "TpRenderer.h"
#include "ViewerParms.h"
#include "ilVQMemoryImg.h"

namespace {

qo::Reference<ilVQMemoryImg> whiteImage(int width, int height)
{
    qo::Reference<ilVQMemoryImg> image(new ilVQMemoryImg(ilSize(width, height, 1, 4), ilUChar, ilInterleaved));
    // Four bytes a pixel, all 0xFF, give opaque white. The product is formed in size_t so that a
    // large image does not overflow int.
    std::fill_n(image->getData(), size_t(width) * height * 4, uint8_t(0xFF));
    return image;
}

float unit(unsigned packed, int shift)
{
    const float v = float((packed >> shift) & 0xff) / 255.0f;
    // Snaps the ends to exactly 0 and 1. The neighbours are untouched, as 1 / 255 is about 0.0039:
    // byte 128 gives about 0.502.
    return v < 0.0001f ? 0.0f : v > 0.9999f ? 1.0f : v;
}

} // namespace

TpCocoaPaintCoreView::TpCocoaPaintCoreView(QWidget* parent) : TpMacGLView(parent)
{
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(kTickMilliseconds);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { timerUpdate(); });
}

TpCocoaPaintCoreView::~TpCocoaPaintCoreView()
{
    close();
}

int TpCocoaPaintCoreView::widthInPixel() const
{
    // Rounded to the nearest pixel, so 101 points at a ratio of 1.5 make 152; the minimum of 1
    // keeps images and viewport from being empty.
    return std::max(1, int(std::lround(width() * devicePixelRatioF())));
}

int TpCocoaPaintCoreView::heightInPixel() const
{
    return std::max(1, int(std::lround(height() * devicePixelRatioF())));
}

void TpCocoaPaintCoreView::createCanvas()
{
    if (m_layerStack >= 0)
        return;
    m_frameBufferSize = QSize(std::max(1, width()), std::max(1, height()));
    ViewerParms parms;
    parms.m_canvasImage = whiteImage(widthInPixel(), heightInPixel());
    parms.m_vfbParms.m_image = whiteImage(m_frameBufferSize.width(), m_frameBufferSize.height());
    parms.m_nativeView = static_cast<TpNativeCanvasView*>(this);
    parms.m_viewWidth = widthInPixel();
    parms.m_viewHeight = heightInPixel();
    // Remembered before the new stack is added, so that close can make it current again.
    m_prevLayerStack = PaintCore.GetCurrentLayerStack();
    // A plain pointer; parms holds the reference that keeps the buffer alive through this method.
    ilVQMemoryImg* buffer = parms.m_vfbParms.m_image.get();
    m_layerStack = PaintCore.AddLayerStack(parms);
    if (m_layerStack < 0)
        return;
    PaintCore.AddLayer(nullptr, nullptr, false, false, false, -2, false, 0, 0, -2, true, false, false, nullptr,
                       false);
    PaintCore.SetVirtualFrameBuffer(reinterpret_cast<unsigned int*>(buffer->getData()), buffer->getWidth(),
                                    buffer->getHeight(), -2);
    PaintCore.ClearCurrentLayer(-2);
    PaintCore.DamageRegion(ilTile(0, 0, 0, widthInPixel(), heightInPixel(), 1), -2);
    PaintCore.UpdateImagePlaneBits(true, true, -2, true);
    PaintCore.ForceUpdate();
    const float nearWhite = 0.99607849f;
    PaintCore.SetBackgroundColor(PaintColor(nearWhite, nearWhite, nearWhite, 1.0f), true, -2, true);
    PaintCore.SetDisplayUpdate(m_layerStack, true, true);
    auto* viewer = static_cast<TpCocoaLayerStackView*>(PaintCore.GetViewer(m_layerStack));
    m_renderer = TpRendererFactory::theOne().createRenderer();
    m_renderer->initialize(&viewer->GetViewerParms(), m_layerStack);
    // The frame is built on the renderer, so close releases the frame first.
    m_frame = std::make_unique<TpLayerStackFrame>(*viewer, *m_renderer);
    m_timer.start();
}

void TpCocoaPaintCoreView::close()
{
    // Makes a second call harmless and lets the destructor run on a view whose canvas was not
    // made.
    if (m_layerStack < 0)
        return;
    m_timer.stop();
    // A stroke has to end while its stack still exists.
    if (PaintCore.InBrushStroke()) {
        PaintCore.EndBrushStroke();
        PaintCore.EndOperation(true);
    }
    // GL objects can be freed only with their context current, so the context is held until frame
    // and renderer are gone.
    makeCurrent();
    m_frame.reset();
    m_renderer.reset();
    doneCurrent();
    if (auto* viewer = static_cast<TpCocoaLayerStackView*>(PaintCore.GetViewer(m_layerStack)))
        viewer->GetViewerParms().m_canvasImage = nullptr;
    // The earlier stack becomes current before this one is deleted; -1 means that none was
    // recorded.
    if (m_prevLayerStack != -1)
        PaintCore.SetCurrentLayerStack(m_prevLayerStack);
    PaintCore.DeleteLayerStack(m_layerStack);
    m_layerStack = -1;
}

void TpCocoaPaintCoreView::timerUpdate()
{
    ZUZ_Timer(TpEngineTimers::theOne().now());
}

void TpCocoaPaintCoreView::damageRegion(const ilTile&, bool)
{
    // The tile is not needed, since paintGL damages and draws the whole view. Qt merges several
    // update calls into one paint.
    update();
}

void TpCocoaPaintCoreView::makeFrameBuffer()
{
    auto* viewer = static_cast<TpCocoaLayerStackView*>(PaintCore.GetViewer(m_layerStack));
    m_frameBufferSize = QSize(std::max(1, width()), std::max(1, height()));
    qo::Reference<ilVQMemoryImg> buffer = whiteImage(m_frameBufferSize.width(), m_frameBufferSize.height());
    // The engine gets a bare pixel address below, so the viewer's parameters take the reference
    // that keeps the pixels alive after this method returns.
    viewer->GetViewerParms().m_vfbParms.m_image = buffer;
    PaintCore.SetVirtualFrameBuffer(reinterpret_cast<unsigned int*>(buffer->getData()), buffer->getWidth(),
                                    buffer->getHeight(), -2);
}

void TpCocoaPaintCoreView::paintGL()
{
    const int w = widthInPixel(), h = heightInPixel();
    setGLViewport(0, 0, w, h);
    // Plain grey until createCanvas has made the frame.
    if (m_layerStack < 0 || !m_frame) {
        glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        return;
    }
    // A resize is noticed here, at the next paint, and compared in points like the stored size.
    if (m_frameBufferSize != QSize(std::max(1, width()), std::max(1, height())))
        makeFrameBuffer();
    const ilTile tile(0, 0, 0, w, h, 1);
    PaintCore.DamageRegion(tile, m_layerStack);
    m_frame->setViewScale(viewScale());
    m_frame->PaintHandler(tile, true, false, nullptr);
    ++m_framesDrawn;
    // Takes a pending GL error off, so that later code does not find it as its own.
    glGetError();
}

void TpCocoaPaintCoreView::clearWindow()
{
    if (m_layerStack >= 0)
        PaintCore.ClearCurrentLayer(m_layerStack);
}

void TpCocoaPaintCoreView::setImage(ilZUZImage* image)
{
    if (m_layerStack < 0 || !image)
        return;
    if (LayerStackTransform* transform = PaintCore.GetLayerStackTransform(m_layerStack)) {
        const ilSize size = image->getSize();
        // A size of zero would divide by zero below.
        if (size.x > 0 && size.y > 0) {
            // Each axis has its own scale, so the image fills the view even if its shape differs:
            // 400 pixels shown across 800 give 2.
            transform->m_scaleX = float(widthInPixel()) / float(size.x);
            transform->m_scaleY = float(heightInPixel()) / float(size.y);
            transform->RegenMatrix();
        }
    }
    PaintCore.ReplaceLayerImage(image, kCurrentLayerHandle, 0, false, true);
}

void TpCocoaPaintCoreView::getImage(ilZUZImage* image)
{
    if (m_layerStack < 0 || !image)
        return;
    if (LayerStackTransform* transform = PaintCore.GetLayerStackTransform(m_layerStack)) {
        // Undoes the scale set by setImage before the pixels are copied.
        transform->m_scaleX = transform->m_scaleY = 1;
        transform->RegenMatrix();
    }
    if (ilImage* layer = PaintCore.GetCurrentLayerImage(m_layerStack)) {
        // The target's size sets how much is copied, starting at the layer's origin.
        const ilSize size = image->getSize();
        layer->copyTile3D(0, 0, 0, size.x, size.y, 1, image, 0, 0, 0, nullptr, 0);
    }
}

void TpCocoaPaintCoreView::setBackgroundColor(unsigned packed)
{
    if (m_layerStack < 0)
        return;
    // Red is the lowest byte, so 0xFF0000FF is opaque red.
    PaintCore.SetBackgroundColor(PaintColor(unit(packed, 0), unit(packed, 8), unit(packed, 16), unit(packed, 24)),
                                 m_layerStack != 0, -2, true);
}
