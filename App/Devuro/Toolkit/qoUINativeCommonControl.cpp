/*
 * Carries a platform control through its life. The window's creation signal leads to realize,
 * which a subclass defines; once an implementation is provided, realizeIfVisible creates the
 * platform control, now or at a later show. Calls are forwarded only while an implementation
 * exists, and its destruction returns the control to the unrealized state.
 */
#include "qoUINativeCommonControl.h"

#include "qoAppOutput.h"
#include "qoUIToolkitControlImpl.h"
#include "qoUIWindow.h"

namespace qoUI {

NativeCommonControl::NativeCommonControl(const qoString::CString& name, Window* window)
    : m_name(name), m_parent(window)
{
    if (!window)
        return;
    window->addNativeControl(this);
    window->sigCreated.addCallback(
        new qoRTB::FunctionArgMember<Window*, NativeCommonControl>(this, &NativeCommonControl::onWindowCreated),
        signalClient());
}

NativeCommonControl::~NativeCommonControl()
{
    if (!m_impl)
        return;
    // Gone without a word to this half-destroyed control.
    ToolkitControlImpl* impl = m_impl;
    m_impl = nullptr;
    // Must come before the delete, so that the dying implementation cannot call destroyedImpl
    // here.
    impl->sigDestroyed.disconnectInstance(this);
    delete impl;
}

void NativeCommonControl::onInit()
{
}

void NativeCommonControl::onCreated()
{
}

void NativeCommonControl::setFrame(const Rectangle& frame)
{
    m_frame = frame;
    if (m_impl && m_realized)
        m_impl->setFrameImpl(frame);
}

void NativeCommonControl::show(bool visible)
{
    m_visible = visible;
    if (!m_impl)
        return;
    if (visible) {
        realizeIfVisible();
        // Realizing may have lost the implementation.
        if (m_impl)
            m_impl->raiseImpl();
    } else {
        m_impl->hideImpl();
    }
}

void NativeCommonControl::update()
{
    if (m_impl)
        m_impl->updateImpl();
}

void NativeCommonControl::display()
{
    if (m_impl)
        m_impl->displayImpl();
}

void NativeCommonControl::onWindowCreated(Window*)
{
    realize();
}

void NativeCommonControl::provideToolkitImpl(ToolkitControlImpl* impl)
{
    m_impl = impl;
    if (impl)
        impl->sigDestroyed.addCallback(
            new qoRTB::FunctionArgMember<ToolkitImpl*, NativeCommonControl>(this, &NativeCommonControl::destroyedImpl),
            signalClient());
}

void NativeCommonControl::destroyedImpl(ToolkitImpl* impl)
{
    // A notice from an implementation that is no longer the current one must not clear its
    // successor.
    if (impl != m_impl)
        return;
    appout().stream(qoOS::AppOutput::kUIStream)(3, "EditBox toolkit impl destroyed: %p\n", static_cast<void*>(this));
    // Cleared before the signal goes out, so receivers already find the control unrealized and
    // without an implementation.
    m_impl = nullptr;
    m_realized = false;
    implDestroyed.send(this);
}

void NativeCommonControl::realizeIfVisible()
{
    if (!m_realized && m_visible && m_impl)
        _realize();
}

// Needs an implementation, which realizeIfVisible checks.
void NativeCommonControl::_realize()
{
    onInit();
    m_impl->realizeImpl();
    // Set before onCreated, so a setFrame made from that hook is passed on rather than just
    // stored.
    m_realized = true;
    m_visible = true;
    onCreated();
    controlRealized.send(this);
}

} // namespace qoUI
