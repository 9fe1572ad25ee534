#pragma once

#include "qoCString.h"
#include "qoRTBSignal.h"
#include "qoUIEntity.h"
#include "qoUIRectangle.h"

namespace qoUI {

class ToolkitControlImpl;
class ToolkitImpl;
class Window;

// The platform-neutral side of a platform control placed over a pane (text
// entry, web content): its frame in the pane's local space (y up), whether it
// is shown, and the platform implementation the factory gives it when its
// window is created, to which it forwards.  The window it is made in keeps it
// alive in its root layout's control list.
//
// The implementation is the control's: a control that goes first deletes it,
// and the platform control with it.  When the platform control goes first
// (its pane's platform window was destroyed), the implementation goes with it
// and the control carries on without one (destroyedImpl).
class NativeCommonControl : public Entity
{
public:
    // With a window, registers with it and is realized when it is created.
    NativeCommonControl(const qoString::CString& name, Window* window);
    ~NativeCommonControl() override;

    // Hooks around the platform control's creation.
    virtual void onInit();
    virtual void onCreated();
    // Stored; passed on once the control is realized.
    virtual void setFrame(const Rectangle& frame);
    // Asks the factory for the implementation, then realizes the control
    // unless it is hidden.
    virtual void realize() = 0;
    // Showing realizes a control that has an implementation but was hidden
    // when its window was created.
    virtual void show(bool visible);
    virtual void update();
    virtual void display();
    virtual bool isEditBox() const { return false; }

    void onWindowCreated(Window* window);

    const qoString::CString& name() const { return m_name; }
    Window* parentWnd() const { return m_parent; }
    bool realized() const { return m_realized; }
    bool isVisible() const { return m_visible; }
    Rectangle getFrame() const { return m_frame; }
    ToolkitControlImpl* getToolkitImpl() const { return m_impl; }

    // Takes the implementation and watches its destruction.
    void provideToolkitImpl(ToolkitControlImpl* impl);
    // The implementation is gone: forgotten, the control is no longer
    // realized, and implDestroyed is sent.
    void destroyedImpl(ToolkitImpl* impl);

    qoRTB::SignalArg<NativeCommonControl*> implDestroyed;
    qoRTB::SignalArg<NativeCommonControl*> controlRealized;

protected:
    // Realizes the control through its implementation when it is not
    // realized yet and is visible.
    void realizeIfVisible();
    // onInit, the platform control, realized and visible, onCreated, controlRealized.
    virtual void _realize();

private:
    qoString::CString m_name;
    Window* m_parent;
    ToolkitControlImpl* m_impl = nullptr; // see the class comment
    Rectangle m_frame{0, 0, 10, 10};
    bool m_realized = false;
    bool m_visible = true;
};

} // namespace qoUI
