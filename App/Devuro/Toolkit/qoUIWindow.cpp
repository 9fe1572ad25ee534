/*
 * Keeps the state of a pane and passes screen work to the platform implementation, if there is
 * one. A subclass provides the implementation and then calls realizeWindow, which connects frame
 * changes to the position algorithms. From then on setFrame updates the root layout, then the
 * platform, then sends sigFrameChanged, which reaches handleMoveDone. Walks of the layout tree
 * come back through doVisit, which picks the hook for the context's kind. When the platform
 * destroys its side, destroyedImpl clears the pointer and the window goes on without it.
 */
#include "qoUIWindow.h"

#include <cmath>

#include "qoAppOutput.h"
#include "qoUIDumpFile.h"
#include "qoUILayoutItemVisitContext.h"
#include "qoUIRound.h"
#include "qoUIToolkitWindowImpl.h"
#include "qoUIWindowManager.h"
#include "qoUIWindowVisitContext.h"

namespace qoUI {

// The layout, style and dock objects exist from construction on, which is why the methods here use
// them without a null check, unlike m_impl.
Window::Window()
    : m_root(new WindowRootLayout()),
      m_style(new WindowStyle()),
      m_dockStyle(new WindowDockStyle()),
      m_dockedTargets(new WindowDockTargets()),
      m_dockToTargets(new WindowDockTargets())
{
}

Window::~Window()
{
    WindowManager::instance().unregWindow(this);
    // Must run in the destructor body, while both dock lists are still held.
    undock();
    m_impl = nullptr;
    m_parent = nullptr;
    m_posAlgs.clear();
}

// The docks of other windows that name this one would be left pointing at
// nothing: the windows it is docked to forget it, and the windows docked to it
// are no longer docked to anything here.
void Window::undock()
{
    qo::vector<Window*> windows;
    qo::vector<qo::Reference<DockAttribute>> docks;
    m_dockToTargets->targets(windows, docks);
    // Each dock is recorded on both sides: if A is docked to B, A's dockToTargets names B and B's
    // dockedTargets names A. This pass removes this window from the lists of the windows it is
    // docked to.
    for (Window* target : windows)
        target->dockedTargets()->removeDockTarget(this);
    // The vectors serve both passes; cleared so that no window from the first is handled as one
    // docked here.
    windows.clear();
    docks.clear();
    m_dockedTargets->targets(windows, docks);
    for (Window* docked : windows)
        docked->dockToTargets()->removeDockTarget(this);
}

bool Window::visit(ILayoutItemVisitContext* ctx)
{
    // A refused walk ends here without onVisitEnd, so onVisitBegin must undo its own preparations
    // before it answers false.
    if (!onVisitBegin(ctx))
        return false;
    m_root->visit(ctx);
    onVisitEnd(ctx);
    return true;
}

void Window::visit(IWindowVisitContext* ctx)
{
    onWindowVisit(ctx);
}

bool Window::handleResize(const Rectangle&, Rectangle&)
{
    return false;
}

void Window::doVisit(ILayoutItemVisitContext* ctx, WindowLayoutItem* item)
{
    // The casts are unchecked and rely on kind() alone: a context must report the kind that
    // matches its class.
    switch (ctx->kind()) {
    case ILayoutItemVisitContext::kUpdate:
        onUpdate(static_cast<WindowUpdateContext*>(ctx), item);
        break;
    case ILayoutItemVisitContext::kDraw:
        onDraw(static_cast<WindowDrawContext*>(ctx), item);
        break;
    case ILayoutItemVisitContext::kHit:
        onHit(static_cast<WindowHitContext*>(ctx), item);
        break;
    case ILayoutItemVisitContext::kCustom:
        onCustomVisit(static_cast<IWindowCustomVisitContext*>(ctx), item);
        break;
    default:
        break;
    }
}

void Window::afterShown()
{
}

void Window::beforeHide()
{
}

WindowLayoutItem* Window::hit(WindowHitContext* ctx)
{
    // Goes straight to the root layout, so onVisitBegin and onVisitEnd do not run for this walk.
    m_root->visit(ctx);
    return ctx->hitItem();
}

void Window::onWindowVisit(IWindowVisitContext* ctx)
{
    if (ctx->windowToSkip() != this)
        ctx->visitWindow(this);
}

bool Window::onDraw(WindowDrawContext* ctx, WindowLayoutItem* item)
{
    return !ctx->isSuppressed() && item->defaultVisit(ctx);
}

bool Window::onUpdate(WindowUpdateContext* ctx, WindowLayoutItem* item)
{
    return item->defaultVisit(ctx);
}

bool Window::onHit(WindowHitContext* ctx, WindowLayoutItem* item)
{
    return item->defaultVisit(ctx);
}

bool Window::onCustomVisit(IWindowCustomVisitContext* ctx, WindowLayoutItem* item)
{
    return item->defaultVisit(ctx);
}

void Window::handleMoveDone(Window* window)
{
    // Reached through the sigFrameChanged connection made in realizeWindow; window is the one
    // whose frame changed.
    m_posAlgs.handleMoveDone(window);
}

void Window::onWindowCreated(Window*)
{
}

bool Window::allowMove(double& dx, double& dy)
{
    return m_posAlgs.allowMove(this, dx, dy);
}

void Window::setUpdateNeed(bool background, const Rectangle& rect)
{
    if (m_impl)
        m_impl->setUpdateNeedImpl(background, rect);
}

void Window::display()
{
    if (m_impl)
        m_impl->displayImpl();
}

void Window::refresh()
{
    // Unlike display(), this also needs m_visible, so a hidden window is not refreshed.
    if (m_impl && m_visible)
        m_impl->refreshImpl();
}

void Window::refreshTip()
{
    if (m_impl)
        m_impl->refreshTipImpl();
}

void Window::onActive(bool)
{
}

void Window::setFrame(const Rectangle& frame)
{
    // Stored even without an implementation, so getFrame() answers the new frame in either case,
    // and receivers of sigFrameChanged already read it.
    m_root->setFrame(frame);
    if (!m_impl)
        return;
    m_impl->setFrameImpl(frame);
    sigFrameChanged.send(this);
}

Rectangle Window::getFrame() const
{
    return m_root->getFrame();
}

bool Window::toScreenAtLeftUpper(qoLinear::Point2& point)
{
    if (!m_impl)
        return false;
    m_impl->toScreenAtLeftUpper(point);
    return true;
}

qoLinear::Tuple2 Window::getRequestedMinSize() const
{
    return qoLinear::Tuple2(0, 0);
}

qoLinear::Tuple2 Window::getRequestedInitialSize() const
{
    return qoLinear::Tuple2(0, 0);
}

// The base body of a pure virtual: a subclass override calls it by its qualified name once the
// implementation is provided.
void Window::realizeWindow()
{
    onInit();
    WindowManager::instance().regWindow(this);
    if (m_impl)
        m_impl->realizeImpl();
    // Connected after realizeImpl, so frame changes made while the platform window is being
    // created do not run the position algorithms. closeWindow cuts this connection, so realizing
    // again does not leave two.
    sigFrameChanged.addCallback(new qoRTB::FunctionArgMember<Window*, Window>(this, &Window::handleMoveDone),
                                signalClient());
    // Set before the signal, so receivers of sigCreated see isRealized() true.
    m_realized = true;
    sigCreated.send(this);
    onWindowCreated(this);
}

void Window::raiseWindow()
{
    // Set ahead of raiseImpl so that a refresh() arriving during the raise is not dropped;
    // markShown then also resets the minimized state.
    m_visible = true;
    if (m_impl)
        m_impl->raiseImpl();
    markShown();
}

void Window::markShown()
{
    m_visible = true;
    m_minimized = false;
    m_minimizeOption = false;
}

void Window::hideWindow()
{
    // Cleared first, so a refresh() arriving while the platform hides the window does nothing.
    m_visible = false;
    if (m_impl)
        m_impl->hideImpl();
}

void Window::closeWindow()
{
    if (!m_impl)
        return;
    // State and connections go before closeImpl, because closing may destroy the implementation
    // and bring control back through destroyedImpl. Connections that other objects made to these
    // signals stay.
    m_realized = false;
    sigCreated.disconnectInstance(static_cast<void*>(this));
    sigFrameChanged.disconnectInstance(static_cast<void*>(this));
    m_impl->closeImpl();
}

void Window::minimizeWindow(bool minimize, bool option)
{
    // Without an implementation the flags stay as they were, so isWindowMinimized() does not
    // report a request that went nowhere.
    if (!m_impl)
        return;
    m_minimized = minimize;
    m_minimizeOption = option;
    m_impl->minimizeImpl(minimize);
}

void Window::onWindowDidResize(const Rectangle&)
{
}

void Window::onWindowEndResize(const Rectangle&)
{
}

void Window::addNativeControl(NativeCommonControl* control)
{
    m_root->addNativeControl(control);
}

void Window::removeNativeControl(NativeCommonControl* control)
{
    m_root->removeNativeControl(control);
}

void Window::onInit()
{
}

bool Window::onVisitBegin(ILayoutItemVisitContext*)
{
    return true;
}

void Window::onVisitEnd(ILayoutItemVisitContext*)
{
}

void Window::onScaleFactorChanged()
{
}

bool Window::dump(DumpFile& file, int indent, const char* label) const
{
    // The details follow only when the base dump answers true; the answer is passed on so that an
    // override can decide the same way.
    const bool first = Entity::dump(file, indent, label);
    if (first) {
        getFrame().dump(file, indent + 1, "frame");
        if (m_impl)
            m_impl->dump(file, indent + 1);
    }
    return first;
}

WindowLayoutItem* Window::hit(const qoLinear::Point2& point)
{
    qo::Reference<WindowHitContext> ctx(new WindowHitContext(this, toPixel(point.x), toPixel(point.y)));
    // Ends in the virtual hit(), so a subclass that overrides it changes the lookup by point as
    // well.
    return hit(ctx.get());
}

bool Window::getWorkScreenFrame(Rectangle& frame) const
{
    if (!m_impl)
        return false;
    m_impl->getWorkScreenFrame(frame);
    return true;
}

bool Window::getWorkScreenSize(int& width, int& height) const
{
    if (!m_impl)
        return false;
    m_impl->getWorkScreenSize(width, height);
    return true;
}

bool Window::getAllScreenFrame(qo::vector<Rectangle>& frames) const
{
    if (!m_impl)
        return false;
    m_impl->getAllScreenFrame(frames);
    return true;
}

void Window::setMaxWindowSize(int width, int height)
{
    if (m_impl)
        m_impl->setMaxWindowSize(width, height);
}

void Window::setMinWindowSize(int width, int height)
{
    if (m_impl)
        m_impl->setMinWindowSize(width, height);
}

void Window::setResizeable(bool resizeable)
{
    if (m_impl)
        m_impl->setResizeable(resizeable);
}

Image* Window::getDrawImage() const
{
    return m_impl ? m_impl->getDrawImageImpl() : nullptr;
}

void Window::setScaleFactor(float factor)
{
    // Keeps tiny float differences from setting off a new layout: going from 1.0 to 1.0000001
    // sends nothing.
    if (std::fabs(factor - m_scaleFactor) < 1e-6f)
        return;
    // Stored before the hook and the signal, so toPixelSize() already uses the new factor in both.
    m_scaleFactor = factor;
    onScaleFactorChanged();
    sigScaleFactorChanged.send(this, factor);
}

int Window::toPixelSize(int units) const
{
    // At factor 1.25, 10 units give 12.5 + 0.5, so 13 pixels.
    return static_cast<int>(units * m_scaleFactor + 0.5);
}

void Window::setWindowOpacity(float opacity)
{
    m_style->setOpacity(opacity);
}

void Window::setIgnoresMouseEvents(bool ignores)
{
    m_style->setIgnoresMouseEvents(ignores);
}

void Window::provideToolkitImpl(ToolkitWindowImpl* impl)
{
    // The window does not delete a previous implementation, and its callback stays connected;
    // destroyedImpl tells the two apart by pointer.
    m_impl = impl;
    if (impl)
        impl->sigDestroyed.addCallback(
            new qoRTB::FunctionArgMember<ToolkitImpl*, Window>(this, &Window::destroyedImpl), signalClient());
}

void Window::destroyedImpl(ToolkitImpl* impl)
{
    // An implementation replaced earlier may go later; it is not this one's.
    if (impl != m_impl)
        return;
    appout().stream(qoOS::AppOutput::kUIStream)(3, "Window toolkit impl destroyed: %p\n", static_cast<void*>(this));
    // Cleared before the signal, so receivers find getToolkitImpl() null and forwarded calls no
    // longer reach the dying object.
    m_impl = nullptr;
    sigImplDestroyed.send(this);
}

} // namespace qoUI
