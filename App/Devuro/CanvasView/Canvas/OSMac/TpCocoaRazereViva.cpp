/*
 * Shows the canvas of the controller's document in a GL widget and feeds the user's input to it.
 * Redraw requests meet in requestFrame, which sends them to Qt at once or leaves them in m_pending
 * for timerUpdate; paintGL then brings renderer, frame buffer and texture grid into line with the
 * shown stack before it draws. Pen and mouse events go through m_penInput, and touch, wheel, keys
 * and drops to the touch device or the controller. createCanvas has to make the first stack before
 * the timer runs. Widget sizes are in points, engine sizes in pixels, and view coordinates handed
 * to the controller count y from the bottom.
 */
#include "TpCocoaRazereViva.h"

#include <cmath>
#include <cstdio>

#include <GL/gl.h>

#include <QCoreApplication>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QFileInfo>
#include <QMouseEvent>
#include <QTouchEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QTabletEvent>
#include <QWheelEvent>

#include "PaintManager.h"
#include "TpCanvasGLTextureManager.h"
#include "TpCanvasMessagePump.h"
#include "TpCanvasNeighbours.h"
#include "TpCanvasPrint.h"
#include "TpCanvasWindowScrollers.h"
#include "TpCocoaLayerStackView.h"
#include "TpCocoaTabletManager.h"
#include "TpDevuroDocument.h"
#include "TpEngineTimers.h"
#include "TpLSVBase.h"
#include "TpLayerStackFrame.h"
#include "TpMacRazereVivaController.h"
#include "TpApplication.h"
#include "TpDevuroMenuManager.h"
#include "TpMacGestureNotificationCenter.h"
#include "TpQtTouchDevice.h"
#include "TpRenderer.h"
#include "TpTestHarness.h"
#include "NetworkPort.h"
#include "WindowsPort.h"
#include "ViewerParms.h"
#include "ilPageTileManager.h"
#include "qoPlaybackManager.h"

namespace {

qo::Reference<ilVQMemoryImg> whiteImage(int width, int height)
{
    qo::Reference<ilVQMemoryImg> image(new ilVQMemoryImg(ilSize(width, height, 1, 4), ilUChar, ilInterleaved));
    // The product is formed in size_t, so a large image does not overflow int.
    std::fill_n(image->getData(), size_t(width) * height * 4, uint8_t(0xFF));
    return image;
}

TpCocoaLayerStackView* viewerOf(int stack)
{
    // A negative stack gives null without asking the engine. The cast is unchecked: the stacks
    // passed in must have viewers of this type.
    return stack < 0 ? nullptr : static_cast<TpCocoaLayerStackView*>(PaintCore.GetViewer(stack));
}

} // namespace

TpCocoaRazereViva::TpCocoaRazereViva(QWidget* parent) : TpMacGLView(parent)
{
    // Without tracking, Qt reports mouse moves only while a button is held.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Qt delivers touch events only to widgets that ask for them; event() takes them from there.
    setAttribute(Qt::WA_AcceptTouchEvents);
    setAcceptDrops(true);
    TpGestureNotificationCenter::install(&TpMacGestureNotificationCenter::theOne());
    m_pump = std::make_unique<TpCanvasMessagePump>();
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(kTickMilliseconds);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { timerUpdate(); });
}

TpCocoaRazereViva::~TpCocoaRazereViva()
{
    // No more ticks reach the engine from this view while the rest is taken down.
    m_timer.stop();
    // The renderer's textures live in the shared context.
    makeCurrent();
    // The frame was built on the renderer, so it goes first.
    m_frame.reset();
    m_renderer.reset();
    doneCurrent();
}

void TpCocoaRazereViva::setController(TpMacRazereVivaController* controller)
{
    m_controller = controller;
    // The pen input is bound to one controller, so a new controller gets a new one. With null
    // there is none, and the tablet and mouse handlers then pass nothing on.
    m_penInput = controller ? std::make_unique<TpCanvasPenInput>(*controller) : nullptr;
    if (TpCocoaTabletManager* tablets = TpCocoaTabletManager::theOne())
        tablets->pointerChanged.addCallback(
            new qoRTB::FunctionVoidMember<TpCocoaRazereViva>(this, &TpCocoaRazereViva::tabletPointerChanged),
            m_tabletClient);
}

void TpCocoaRazereViva::tabletPointerChanged()
{
    // Compared with the last known end of the pen, so a notification that changes nothing causes
    // no second flip.
    if (!m_controller || TpCocoaTabletManager::isPointerEraser() == m_pointerIsEraser)
        return;
    m_pointerIsEraser = TpCocoaTabletManager::isPointerEraser();
    if (m_pointerIsEraser)
        m_controller->onPenFlip();
    else
        m_controller->onPenUnflip();
}

// ---- sizes ---------------------------------------------------------------------

int TpCocoaRazereViva::width() { return QWidget::width(); }
int TpCocoaRazereViva::height() { return QWidget::height(); }
// Points times the device ratio, rounded: 801 points at 1.25 make 1001 pixels. An empty widget
// gives 0, so code that sizes images or the viewport raises it to 1.
int TpCocoaRazereViva::widthInPixel() { return int(std::lround(QWidget::width() * devicePixelRatioF())); }
int TpCocoaRazereViva::heightInPixel() { return int(std::lround(QWidget::height() * devicePixelRatioF())); }
int TpCocoaRazereViva::widthInPixel() const { return int(std::lround(QWidget::width() * devicePixelRatioF())); }
int TpCocoaRazereViva::heightInPixel() const { return int(std::lround(QWidget::height() * devicePixelRatioF())); }

// ---- redraws --------------------------------------------------------------------

int TpCocoaRazereViva::shownLayerStack() const
{
    // The document's stack takes precedence; the first canvas stands in while there is no
    // document. A negative result means that there is nothing to show.
    if (m_controller && m_controller->document())
        return m_controller->document()->GetLayerStackHandle();
    return m_firstStack;
}

bool TpCocoaRazereViva::isCurrentLayerStack() const
{
    // Pen and mouse input is passed on only while this holds, since strokes go to the engine's
    // current stack and not to the one on screen.
    const int stack = shownLayerStack();
    return stack >= 0 && stack == PaintCore.GetCurrentLayerStack();
}

void TpCocoaRazereViva::damageRegion(const ilTile&, bool)
{
    // The whole frame is drawn each time; damage only limits the upload.
    requestFrame();
}

void TpCocoaRazereViva::redrawAll()
{
    if (isRedrawBlocked() || shownLayerStack() < 0)
        return;
    const int stack = shownLayerStack();
    // The damage covers the canvas image and not the view, so parts scrolled out of sight are
    // included.
    if (TpCocoaLayerStackView* viewer = viewerOf(stack))
        if (ilVQMemoryImg* image = viewer->GetViewerParms().m_canvasImage.get())
            PaintCore.DamageRegion(ilTile(0, 0, 0, image->getWidth(), image->getHeight(), 1), stack);
    redrawAllNoDamage();
}

void TpCocoaRazereViva::redrawAllNoDamage()
{
    // Tells the next paintGL to clear the window before it draws, which also removes what lay
    // outside the canvas.
    m_eraseAll = true;
    requestFrame();
}

void TpCocoaRazereViva::redrawTile(ilTile*)
{
    requestFrame();
}

void TpCocoaRazereViva::display()
{
    requestFrame();
}

void TpCocoaRazereViva::requestFrame()
{
    // Set before the test, so a request that cannot go out now is kept for timerUpdate. paintGL
    // sets the tick count to 0, so a request right after a frame waits for the next tick, which
    // raises the count to 1; this holds drawing to about one frame a tick.
    m_pending = true;
    if (m_ticksSinceFrame < 1 || isRedrawBlocked())
        return;
    m_pending = false;
    update();
}

void TpCocoaRazereViva::followPenInput()
{
    // Input that left no damage in the engine asks for no frame, so hovering does not redraw the
    // canvas.
    const int stack = shownLayerStack();
    const ilPageTileManager* damage = stack >= 0 ? PaintCore.GetUpdateRegions(stack) : nullptr;
    if (damage && !damage->isEmpty())
        requestFrame();
}

bool TpCocoaRazereViva::blockRedraw(bool block)
{
    TpCocoaLayerStackView* viewer = viewerOf(shownLayerStack());
    if (!viewer)
        return false;
    // The former state is returned so that a caller can put it back, which lets blocks nest.
    const bool was = viewer->isRedrawBlocked();
    viewer->blockRedraw(block);
    return was;
}

bool TpCocoaRazereViva::isRedrawBlocked()
{
    TpCocoaLayerStackView* viewer = viewerOf(shownLayerStack());
    return viewer && viewer->isRedrawBlocked();
}

// ---- coordinates and the cursor -------------------------------------------------------

QPointF TpCocoaRazereViva::mapToScreen(const QPointF& viewPoint)
{
    // View points count y from the bottom and Qt from the top: in a view 600 high, y = 50 becomes
    // 550 before it is mapped to the screen.
    return QPointF(mapToGlobal(QPoint(int(viewPoint.x()), QWidget::height() - int(viewPoint.y()))));
}

QPointF TpCocoaRazereViva::mapFromScreen(const QPointF& screenPoint)
{
    const QPoint local = mapFromGlobal(screenPoint.toPoint());
    // The same flip the other way round: local y = 550 in a view 600 high gives 50.
    return QPointF(local.x(), QWidget::height() - local.y());
}

QPointF TpCocoaRazereViva::cursorPosition()
{
    // In screen points, as the controller maps it into the view itself.
    return QCursor::pos();
}

void TpCocoaRazereViva::setWindowRectangle(const QRect& frame)
{
    if (QWidget* top = window())
        top->setGeometry(frame);
}

QRectF TpCocoaRazereViva::windowRectangle()
{
    const QWidget* top = window();
    const QRect frame = top ? top->frameGeometry() : QRect();
    // Qt reports the frame in points; the result is in pixels and includes the window's
    // decoration.
    const qreal scale = devicePixelRatioF();
    return QRectF(frame.x() * scale, frame.y() * scale, frame.width() * scale, frame.height() * scale);
}

QRectF TpCocoaRazereViva::clientRectangle()
{
    return QRectF(0, 0, widthInPixel(), heightInPixel());
}

void TpCocoaRazereViva::setWindowOpacity(float alpha)
{
    if (QWidget* top = window())
        top->setWindowOpacity(alpha);
}

float TpCocoaRazereViva::windowOpacity()
{
    const QWidget* top = window();
    return top ? float(top->windowOpacity()) : 1.0f;
}

ViewerParms TpCocoaRazereViva::viewParms(int w, int h)
{
    const int pixelWidth = std::max(1, widthInPixel()), pixelHeight = std::max(1, heightInPixel());
    // Both sizes must be positive to count. They affect the frame buffer alone, so viewParms(0,
    // 500) makes one of the view's size; the canvas image has the view's size in either case.
    const bool sized = w > 0 && h > 0;
    ViewerParms parms;
    parms.m_canvasImage = whiteImage(pixelWidth, pixelHeight);
    parms.m_vfbParms.m_image = whiteImage(sized ? w : pixelWidth, sized ? h : pixelHeight);
    parms.m_nativeView = static_cast<TpNativeCanvasView*>(this);
    parms.m_viewWidth = pixelWidth;
    parms.m_viewHeight = pixelHeight;
    // Later stacks are given the first stack's viewer; for the first one this is null.
    parms.m_viewer = m_firstStack >= 0 ? PaintCore.GetViewer(m_firstStack) : nullptr;
    return parms;
}

void TpCocoaRazereViva::showControlsOn(void* viewer)
{
    auto* shown = static_cast<TpCocoaLayerStackView*>(viewer);
    // Nothing to do when the controls are already on this viewer; handing them over to itself is
    // avoided.
    if (!shown || shown == m_controlsViewer.get())
        return;
    // The old viewer has to pass its controls on before it is replaced below. The first viewer
    // shown has no predecessor.
    if (m_controlsViewer)
        m_controlsViewer->handOverControlsTo(*shown);
    m_controlsViewer = shown;
}

void TpCocoaRazereViva::setViewCursor(const QCursor& cursor)
{
    setCursor(cursor);
}

bool TpCocoaRazereViva::isMouseDown()
{
    return m_penInput && m_penInput->isMouseDown();
}

void TpCocoaRazereViva::pumpMessages()
{
    // A true result is the user's Escape since the last pump, and it ends the playback.
    if (m_pump->pumpMessages())
        qoPlaybackManager::instance()->stopPlayback();
}

void TpCocoaRazereViva::setDocumentEdited(bool edited)
{
    if (QWidget* top = window())
        top->setWindowModified(edited);
}

TpCanvasWindowScrollers* TpCocoaRazereViva::windowScrollers()
{
    // Null when the window does not offer scrollers. The callers then do without: positions read
    // as 0.5, the middle, and the width as 0.
    return dynamic_cast<TpCanvasWindowScrollers*>(window());
}

void TpCocoaRazereViva::setScrollers(float hPos, float hProp, float vPos, float vProp)
{
    if (TpCanvasWindowScrollers* scrollers = windowScrollers())
        scrollers->setScrollers(hPos, hProp, vPos, vProp);
}

void TpCocoaRazereViva::getScrollers(float& horizontalPosition, float& verticalPosition)
{
    if (TpCanvasWindowScrollers* scrollers = windowScrollers())
        scrollers->getScrollers(horizontalPosition, verticalPosition);
    else
        horizontalPosition = verticalPosition = 0.5f;
}

int TpCocoaRazereViva::scrollerWidth()
{
    TpCanvasWindowScrollers* scrollers = windowScrollers();
    return scrollers ? scrollers->scrollerWidth() : 0;
}

// ---- the canvas -----------------------------------------------------------------------

int TpCocoaRazereViva::createCanvas(int w, int h)
{
    // Kept to the end of the method, as it holds the reference behind the plain buffer pointer
    // used below.
    const ViewerParms parms = viewParms(w, h);
    const int pixelWidth = parms.m_viewWidth, pixelHeight = parms.m_viewHeight;
    ilVQMemoryImg* buffer = parms.m_vfbParms.m_image.get();
    const int stack = PaintCore.AddLayerStack(parms);
    // On failure nothing else of the view has changed.
    if (stack < 0)
        return -1;
    PaintCore.AddLayer(nullptr, nullptr, false, false, false, -2, false, 0, 0, -2, true, false, false, nullptr,
                       false);
    PaintCore.SetVirtualFrameBuffer(reinterpret_cast<unsigned int*>(buffer->getData()), buffer->getWidth(),
                                    buffer->getHeight(), -2);
    PaintCore.ClearCurrentLayer(-2);
    PaintCore.DamageRegion(ilTile(0, 0, 0, pixelWidth, pixelHeight, 1), -2);
    PaintCore.UpdateImagePlaneBits(true, true, -2, true);
    PaintCore.ForceUpdate();
    // Only the first canvas sets the background, turns display updates on and starts the timer;
    // later calls just add a stack and return its handle.
    if (m_firstStack < 0) {
        m_firstStack = stack;
        PaintCore.SetBackgroundColor(PaintColor(1, 1, 1, 1), true, -2, true);
        PaintCore.SetDisplayUpdate(stack, true, true);
        m_eraseAll = false;
        // Set before the request, because requestFrame decides by this count whether the frame
        // goes out now or waits for a tick.
        m_ticksSinceFrame = kTicksAfterCanvas;
        requestFrame();
        m_timer.start();
    }
    return stack;
}

// ---- the frame --------------------------------------------------------------------------

void TpCocoaRazereViva::timerUpdate()
{
    // While the stack is busy the whole tick is skipped: the count stands still, the engine's
    // timers rest, and a pending frame stays pending.
    if (m_controller && m_controller->isLayerStackBusy())
        return;
    ++m_ticksSinceFrame;
    // During a replay the engine's timers are not driven from this clock.
    if (!qoPlaybackManager::instance()->isPlaying())
        ZUZ_Timer(TpEngineTimers::theOne().now());
    // Sends what requestFrame had to hold back, either because a frame had just been drawn or
    // because redraws were blocked.
    if (m_pending && !isRedrawBlocked()) {
        m_pending = false;
        update();
    }
}

void TpCocoaRazereViva::initializeGL()
{
    glDisable(GL_DEPTH_TEST);
}

void TpCocoaRazereViva::resizeGL(int, int)
{
    // The next tick that is free to draw asks for the frame.
    m_pending = true;
}

void TpCocoaRazereViva::resizeEvent(QResizeEvent* event)
{
    // The base class resizes the GL surface first, so the controller is told of a size already in
    // force.
    TpMacGLView::resizeEvent(event);
    if (m_controller)
        m_controller->onResized(widthInPixel(), heightInPixel());
}

void TpCocoaRazereViva::paintGL()
{
    // Starts the count that spaces frames; requests made from here on wait for a tick.
    m_ticksSinceFrame = 0;
    const int w = std::max(1, widthInPixel()), h = std::max(1, heightInPixel());
    setGLViewport(0, 0, w, h);
    const int stack = shownLayerStack();
    TpCocoaLayerStackView* viewer = viewerOf(stack);
    // With no viewer, or a busy stack, the engine is left alone and the view is grey. m_eraseAll
    // stays set for the first real frame.
    if (!viewer || (m_controller && m_controller->isLayerStackBusy())) {
        glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        return;
    }
    if (m_eraseAll) {
        glClearColor(0.2f, 0.2f, 0.2f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        m_eraseAll = false;
    }
    TpDevuroDocument* document = m_controller ? m_controller->document() : nullptr;
    // The renderer is initialized for one stack, document and viewer, so a change in any of them
    // calls for a new one. The viewer is compared as well because a stack handle alone does not
    // show that its viewer was replaced.
    if (!m_renderer || m_rendererStack != stack || m_rendererDocument != document || m_rendererViewer != viewer) {
        // The old frame was built on the old renderer and has to go before it.
        m_frame.reset();
        m_renderer = TpRendererFactory::theOne().createRenderer();
        if (document)
            m_renderer->initialize(&viewer->GetViewerParms(), document);
        else
            m_renderer->initialize(&viewer->GetViewerParms(), stack);
        m_rendererStack = stack;
        m_rendererDocument = document;
        m_rendererViewer = viewer;
        m_frame = std::make_unique<TpLayerStackFrame>(*viewer, *m_renderer);
    }
    // The grid tiles the frame buffer: a new size renews it and uploads the
    // whole buffer once.
    ilVQMemoryImg* buffer = sizeFrameBuffer(*viewer, stack, w, h);
    TpCanvasGLTextureManager& grid = TpCanvasGLTextureManager::instance();
    // Tested after sizeFrameBuffer, which may have replaced the buffer and asked the controller
    // for a renewal. That request matters when the new buffer has the old size, which the first
    // two tests would miss.
    if (grid.imageWidth() != buffer->getWidth() || grid.imageHeight() != buffer->getHeight() ||
        (m_controller && m_controller->isRenewCanvasTexturesRequested())) {
        grid.renewTextures(unsigned(buffer->getWidth()), unsigned(buffer->getHeight()), 1);
        grid.updateTextureContents(0, 0, buffer->getWidth(), buffer->getHeight(), buffer, 0, 0);
        if (m_controller)
            m_controller->canvasTexturesRenewed();
    }
    m_frame->setViewScale(viewScale());
    m_frame->PaintHandler(ilTile(0, 0, 0, w, h, 1), false, true, nullptr);
    ++m_framesDrawn;
    // Takes a pending GL error off, so that later code does not find it as its own.
    glGetError();
}

ilVQMemoryImg* TpCocoaRazereViva::sizeFrameBuffer(TpCocoaLayerStackView& viewer, int stack, int w, int h)
{
    ilTile shown;
    // Yields the part of the view that the buffer covers, both as a box in fractions and, through
    // shown, as a tile.
    const TpLSVBase::FloatTile box = TpLSVBase::getVFBTile(TpLSVBase::Size(w, h), stack, shown);
    // Sizes are rounded up and origins down: a box at x = -3.2 that is 640.3 wide gives origin -4
    // and width 641.
    const int bufferWidth = std::max(1, int(std::ceil(box.width)));
    const int bufferHeight = std::max(1, int(std::ceil(box.height)));
    TpVFBParms wanted;
    wanted.m_tile = shown;
    wanted.m_originX = int(std::floor(box.x));
    wanted.m_originY = int(std::floor(box.y));
    if (const LayerStackTransform* transform = PaintCore.GetLayerStackTransform(stack))
        wanted.m_transform = *transform;
    ViewerParms& parms = viewer.GetViewerParms();
    ilVQMemoryImg* old = parms.m_vfbParms.m_image.get();
    // Equal size is not enough to keep the buffer. The parameters with tile, origin and transform
    // must match too, so a moved or zoomed canvas can need a new buffer of the same size.
    if (old && old->getWidth() == bufferWidth && old->getHeight() == bufferHeight && parms.m_vfbParms == wanted)
        return parms.m_vfbParms.m_image.get();

    // The textures still hold the old buffer's pixels; paintGL sees this request right after the
    // return and uploads the new ones.
    if (m_controller)
        m_controller->requestRenewCanvasTextures();
    parms.m_viewWidth = w;
    parms.m_viewHeight = h;
    wanted.m_image = new ilVQMemoryImg(ilSize(bufferWidth, bufferHeight, 1, 4), ilUChar, ilInterleaved);
    // Gives the viewer its reference to the new image, which keeps the pixels alive once wanted is
    // gone; the engine below gets only their address. The old pointer must not be used from here
    // on.
    parms.m_vfbParms = wanted;
    unsigned int* pixels = reinterpret_cast<unsigned int*>(wanted.m_image->getData());
    const ilXYobj<ilXYstruct<int>, int> size(bufferWidth, bufferHeight), origin(wanted.m_originX, wanted.m_originY),
        view(w, h);
    // With a document the buffer is set through it; otherwise directly on the stack.
    TpDevuroDocument* document = m_controller ? m_controller->document() : nullptr;
    if (document)
        document->SetVirtualFrameBuffer(pixels, size, origin, view);
    else
        PaintCore.SetVirtualFrameBuffer(pixels, size, origin, view, stack);
    // The new buffer is drawn whole at this frame.
    PaintCore.DamageScreenRegion(ilTile(0, 0, 0, w, h, 1), false, stack);
    return parms.m_vfbParms.m_image.get();
}

// ---- input ----------------------------------------------------------------------------

bool TpCocoaRazereViva::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::WindowActivate:
        // The activation still goes on to the base class, unlike the touch events below.
        onBecomeKeyWindow();
        break;
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        touchEvent(*static_cast<QTouchEvent*>(event));
        // Taken, so that Qt makes no mouse events of it.
        event->accept();
        return true;
    default:
        break;
    }
    return TpMacGLView::event(event);
}

void TpCocoaRazereViva::touchEvent(const QTouchEvent& event)
{
    // Touch surfaces are connected by the shell at start-up, unless multi
    // touch is turned off.
    TpQtTouchDevice* device = TpQtTouchDevice::connected();
    if (!m_controller || !device)
        return;
    TpTouchViewState view;
    float centreX = 0, centreY = 0;
    // Read anew for each touch event, so gestures start from the present scale, rotation and
    // offset. The call also yields the centre, which the touch state does not carry.
    m_controller->getXFormState(view.scale, view.rotation, centreX, centreY, view.offsetX, view.offsetY);
    view.widthInPixel = widthInPixel();
    view.heightInPixel = heightInPixel();
    view.canRotate = TpCanvasNeighbours::theOne().canRotateCanvas();
    device->touchEvent(event, QWidget::width(), QWidget::height(), viewScale(), view);
}

void TpCocoaRazereViva::onBecomeKeyWindow()
{
    // A modal alert or pane would hang an unattended run.
    const bool unattended =
        qoPlaybackManager::instance()->isPlaying() || TpTestHarness::instance().haveTestToPerformAtStartup();
    WindowsPort& windows = tpPort<WindowsPort>();
    // An activation that finds the alert disabled only enables it, so the alert can appear at the
    // next activation at the earliest.
    if (!windows.isAnalyticsAlertEnabled())
        windows.setAnalyticsAlertEnabled(true);
    else if (unattended)
        std::fprintf(stderr, "popup not shown during an unattended run: the analytics opt-in alert\n");
    else
        windows.showAnalyticsAlert();
    if (unattended)
        std::fprintf(stderr, "popup not shown during an unattended run: the news pane\n");
    else
        tpPort<NetworkPort>().keyWindowNewsPopup();
}

void TpCocoaRazereViva::tabletEvent(QTabletEvent* event)
{
    // Taken even when dropped, so that Qt makes no mouse event of it.
    event->accept();
    // Dropped when the shown stack is not the engine's current one, so a stroke does not land on
    // another canvas.
    if (m_penInput && isCurrentLayerStack()) {
        m_penInput->tabletEvent(event);
        followPenInput();
    }
}

void TpCocoaRazereViva::mousePressEvent(QMouseEvent* event)
{
    // The tests run from left to right, so the pen input sees the event only when it may act on
    // it. A true answer means that it was taken; the move and release handlers follow the same
    // pattern.
    if (m_penInput && isCurrentLayerStack() && m_penInput->mouseEvent(event)) {
        event->accept();
        followPenInput();
    }
}

void TpCocoaRazereViva::mouseMoveEvent(QMouseEvent* event)
{
    if (m_penInput && isCurrentLayerStack() && m_penInput->mouseEvent(event)) {
        event->accept();
        followPenInput();
    }
}

void TpCocoaRazereViva::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_penInput && isCurrentLayerStack() && m_penInput->mouseEvent(event)) {
        event->accept();
        followPenInput();
    }
}

void TpCocoaRazereViva::wheelEvent(QWheelEvent* event)
{
    if (!m_controller)
        return;
    // Whole steps of 120; fractions add up.
    m_wheelRemainder += event->angleDelta().y();
    // Division truncates towards zero, so both directions behave alike. Three turns of 50 add up
    // to 150, which gives one step and leaves 30; -150 gives -1 and leaves -30.
    const int steps = m_wheelRemainder / 120;
    m_wheelRemainder -= steps * 120;
    if (steps == 0)
        return;
    const QPointF at = event->position();
    // The controller expects pixels with y from the bottom, so y is flipped in points first and
    // then scaled.
    m_controller->onMouseWheel(int(at.x() * devicePixelRatioF()),
                               int((QWidget::height() - at.y()) * devicePixelRatioF()), steps, true);
    event->accept();
}

void TpCocoaRazereViva::keyPressEvent(QKeyEvent* event)
{
    // Keys the controller does not take go to the base class, which lets Qt offer them to the
    // parent widget.
    if (m_controller && m_controller->handleKeyEvent(event))
        event->accept();
    else
        TpMacGLView::keyPressEvent(event);
}

void TpCocoaRazereViva::keyReleaseEvent(QKeyEvent* event)
{
    if (m_controller && m_controller->handleKeyEvent(event))
        event->accept();
    else
        TpMacGLView::keyReleaseEvent(event);
}

namespace {

QList<QUrl> addressesOf(const QMimeData* data)
{
    // Missing data or data without addresses gives an empty list, so callers need no null check.
    return data && data->hasUrls() ? data->urls() : QList<QUrl>();
}

} // namespace

void TpCocoaRazereViva::dragEnterEvent(QDragEnterEvent* event)
{
    // Qt delivers the later drop only if the enter event was accepted, so this is where unsuitable
    // files are turned away.
    if (m_controller && m_controller->canDropFiles(addressesOf(event->mimeData()))) {
        // Set before accept and in place of the proposed action: a link tells the source to keep
        // its files, where a move could make it delete them.
        event->setDropAction(Qt::LinkAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void TpCocoaRazereViva::dropEvent(QDropEvent* event)
{
    if (m_controller)
        m_controller->onDropFiles(addressesOf(event->mimeData()));
    // The same answer as on entering, so the source leaves its files in place.
    event->setDropAction(Qt::LinkAction);
    event->accept();
}

// ---- printing ---------------------------------------------------------------------------

QString TpCocoaRazereViva::printJobTitle() const
{
    const QWidget* top = window();
    const QString path = top ? top->windowFilePath() : QString();
    // The path "/work/tree.tif" gives "tree.tif"; a window without a file path gives "Untitled".
    return path.isEmpty() ? QStringLiteral("Untitled") : QFileInfo(path).fileName();
}

void TpCocoaRazereViva::print()
{
    // Comes first, so that the viewer's canvas image holds the finished picture when it is
    // printed.
    TpCanvasPrint::prepare();
    TpCocoaLayerStackView* viewer = viewerOf(shownLayerStack());
    if (!viewer)
        return;
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    // The canvas fills a single page, so the dialog offers no other range.
    dialog.setMinMax(1, 1);
    // Cancelling the dialog prints nothing.
    if (dialog.exec() == QDialog::Accepted)
        TpCanvasPrint::print(viewer->GetViewerParms().m_canvasImage.get(), printer, printJobTitle());
}

// ---- the Edit menu ----------------------------------------------------------------------

namespace {

TpDevuroMenuManager* menuManager()
{
    TpApplication* application = TpApplication::theOne();
    // Null while there is no application object; edit actions then do nothing and show as
    // disabled.
    return application ? application->menuManager() : nullptr;
}

} // namespace

void TpCocoaRazereViva::performEditAction(EditAction action)
{
    TpDevuroMenuManager* menu = menuManager();
    if (!menu)
        return;
    // There is no default case, so a compiler that checks switches over enumerations can point out
    // an action that was added without an entry here.
    switch (action) {
    case EditAction::Undo: menu->onEditUndo(); break;
    case EditAction::Redo: menu->onEditRedo(); break;
    case EditAction::Cut: menu->onEditCut(); break;
    case EditAction::Copy: menu->onEditCopy(); break;
    case EditAction::CopyMerged: menu->onEditCopyMerged(); break;
    case EditAction::Paste: menu->onEditPaste(); break;
    case EditAction::Delete: menu->onEditClear(); break;
    case EditAction::SelectAll: menu->onEditSelectAll(); break;
    }
}

bool TpCocoaRazereViva::isEditActionEnabled(EditAction action)
{
    const TpDevuroMenuManager* menu = menuManager();
    if (!menu)
        return false;
    switch (action) {
    case EditAction::Undo: return menu->canEditUndo();
    case EditAction::Redo: return menu->canEditRedo();
    case EditAction::Cut: return menu->canEditCut();
    case EditAction::Copy: return menu->canEditCopy(false);
    // Available whenever there is a menu manager, whatever the selection; the other actions ask
    // the manager.
    case EditAction::CopyMerged: return true;
    case EditAction::Paste: return menu->canEditPaste();
    case EditAction::Delete: return menu->canEditClear();
    case EditAction::SelectAll: return menu->canEditSelectAll();
    }
    // Reached only by a value that has no case above.
    return false;
}
