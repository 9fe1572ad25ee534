#pragma once

#include "qoLinearVector2.h"
#include "qoRTBSignal.h"
#include "qoReference.h"
#include "qoUIEntity.h"
#include "qoUIRectangle.h"
#include "qoUIWindowDockStyle.h"
#include "qoUIWindowDockTargets.h"
#include "qoUIWindowInteractionHandler.h"
#include "qoUIWindowPosAlgs.h"
#include "qoUIWindowRootLayout.h"
#include "qoUIWindowStyle.h"
#include "qoVector.h"

namespace qoUI {

class IWindowCustomVisitContext;
class IWindowVisitContext;
class Image;
class ILayoutItemVisitContext;
class NativeCommonControl;
class ToolkitImpl;
class ToolkitWindowImpl;
class WindowDrawContext;
class WindowHitContext;
class WindowLayoutItem;
class WindowUpdateContext;

// The platform-neutral half of a floating pane: it owns the pane's layout
// tree, its drawing style, its docking relations and its position
// algorithms, keeps its frame (the root layout's, in screen coordinates with
// y up) and its scale factor, and forwards what needs the screen to the
// platform implementation it is given when it is realized.  Without an
// implementation every forwarded operation does nothing, or answers false.
//
// The implementation belongs to the platform, which destroys it with its
// platform window; the window then carries on without one (destroyedImpl).
class Window : public Entity, public IWindowInteractionHandler
{
public:
    Window();
    // Unregisters the window, and undoes its docks with other windows.
    ~Window() override;

    // Walks the layout tree: onVisitBegin, which may refuse (false), then the
    // root layout, then onVisitEnd.
    virtual bool visit(ILayoutItemVisitContext* ctx);
    virtual void visit(IWindowVisitContext* ctx);
    // May adjust a size the platform asks for; false when it keeps it.
    virtual bool handleResize(const Rectangle& requested, Rectangle& out);
    // The window's turn at an item of a walk with this window: the hook for
    // the context's kind, none for other kinds.
    virtual void doVisit(ILayoutItemVisitContext* ctx, WindowLayoutItem* item);
    virtual void afterShown();
    virtual void beforeHide();
    // Visits the root layout; the item hit, or null.
    virtual WindowLayoutItem* hit(WindowHitContext* ctx);
    // Runs the context's operation on this window unless it is the one to skip.
    virtual void onWindowVisit(IWindowVisitContext* ctx);
    // Per-item hooks of the walks; here they hand the item to its default
    // visit (for drawing only when drawing is not suppressed) and answer it.
    virtual bool onDraw(WindowDrawContext* ctx, WindowLayoutItem* item);
    virtual bool onUpdate(WindowUpdateContext* ctx, WindowLayoutItem* item);
    virtual bool onHit(WindowHitContext* ctx, WindowLayoutItem* item);
    virtual bool onCustomVisit(IWindowCustomVisitContext* ctx, WindowLayoutItem* item);
    // A move of the window has ended: the position algorithms in order, until
    // one handles it.  Runs after every frame change of a realized window.
    virtual void handleMoveDone(Window* window);
    virtual void onWindowCreated(Window* window);
    // Asks the position algorithms in order, which may rewrite the offsets;
    // false at the first that refuses.
    virtual bool allowMove(double& dx, double& dy);
    // Marks a rectangle for redrawing (with the background when asked).
    virtual void setUpdateNeed(bool background, const Rectangle& rect);
    virtual void display();
    // Only while the window is visible.
    virtual void refresh();
    virtual void refreshTip();
    virtual void onActive(bool active);
    virtual bool isPanelWindow() const { return false; }
    // Sets the root layout's frame; with an implementation it goes to the
    // platform and then sigFrameChanged is sent.
    virtual void setFrame(const Rectangle& frame);
    virtual Rectangle getFrame() const;
    virtual bool acceptTabletEvent() const { return false; }
    // Converts the point in place to screen coordinates from the upper-left
    // corner; false, point untouched, without an implementation.
    virtual bool toScreenAtLeftUpper(qoLinear::Point2& point);
    virtual qoLinear::Tuple2 getRequestedMinSize() const;
    virtual qoLinear::Tuple2 getRequestedInitialSize() const;
    // Subclasses get an implementation and then call this: onInit, the
    // registration, the platform window, position algorithms on every frame
    // change, sigCreated, onWindowCreated.
    virtual void realizeWindow() = 0;
    // Shows the window and brings it to the front; it is no longer minimized.
    virtual void raiseWindow();
    virtual void hideWindow();
    // The window is no longer realized and its own connections to sigCreated
    // and sigFrameChanged are cut; nothing without an implementation.
    virtual void closeWindow();
    virtual void minimizeWindow(bool minimize, bool option);
    virtual void onWindowDidResize(const Rectangle& frame);
    virtual void onWindowEndResize(const Rectangle& frame);
    // The window's root layout holds the native controls made in it.
    virtual void addNativeControl(NativeCommonControl* control);
    virtual void removeNativeControl(NativeCommonControl* control);
    virtual void onInit();
    virtual bool onVisitBegin(ILayoutItemVisitContext* ctx);
    virtual void onVisitEnd(ILayoutItemVisitContext* ctx);
    virtual void onScaleFactorChanged();

    bool dump(DumpFile& file, int indent, const char* label) const override;

    // The item under a point of the window's local space, or null.
    WindowLayoutItem* hit(const qoLinear::Point2& point);

    WindowRootLayout* rootLayout() const { return m_root.get(); }
    WindowStyle* wndStyle() const { return m_style.get(); }
    WindowDockStyle* dockStyle() const { return m_dockStyle.get(); }
    // The windows docked to this one, which follow its moves.
    WindowDockTargets* dockedTargets() const { return m_dockedTargets.get(); }
    // The windows this one is docked to.
    WindowDockTargets* dockToTargets() const { return m_dockToTargets.get(); }
    WindowPosAlgs& posAlgs() { return m_posAlgs; }
    Window* parent() const { return m_parent; }
    void setParent(Window* parent) { m_parent = parent; }
    ToolkitWindowImpl* getToolkitImpl() const { return m_impl; }
    float scaleFactor() const { return m_scaleFactor; }
    bool isWindowMinimized() const { return m_minimized; }
    bool minimizeOption() const { return m_minimizeOption; }
    bool isVisible() const { return m_visible; }
    bool isRealized() const { return m_realized; }
    // The platform panel is made resizable when set.
    bool isResizeable() const { return m_resizeable; }

    // The screen of the window and all screens, primary first; false, outputs
    // untouched, without an implementation.
    bool getWorkScreenFrame(Rectangle& frame) const;
    bool getWorkScreenSize(int& width, int& height) const;
    bool getAllScreenFrame(qo::vector<Rectangle>& frames) const;
    void setMaxWindowSize(int width, int height);
    void setMinWindowSize(int width, int height);
    void setResizeable(bool resizeable);
    // The platform's drawing image of the window, or null.
    Image* getDrawImage() const;

    // A factor within 1e-6 of the current one changes nothing; otherwise it is
    // stored, onScaleFactorChanged runs and sigScaleFactorChanged is sent.
    void setScaleFactor(float factor);
    // Layout units to pixels, rounded.
    int toPixelSize(int units) const;

    // Stored for the platform, which reads them when it makes its window.
    void setWindowOpacity(float opacity);
    void setIgnoresMouseEvents(bool ignores);

    // Takes the platform implementation and watches its destruction.
    void provideToolkitImpl(ToolkitWindowImpl* impl);
    // The implementation is gone: the window forgets it and sends
    // sigImplDestroyed.
    void destroyedImpl(ToolkitImpl* impl);

    qoRTB::SignalArg<Window*> sigImplDestroyed;
    // After a frame change has reached the platform.
    qoRTB::SignalArg<Window*> sigFrameChanged;
    qoRTB::SignalArg<Window*> sigCreated;
    qoRTB::Signal2Args<Window*, float> sigScaleFactorChanged;

protected:
    // Visible and no longer minimized, as raiseWindow leaves the window.
    void markShown();

    bool m_resizeable = false; // set by the resizable panes themselves

private:
    void undock();

    ToolkitWindowImpl* m_impl = nullptr; // the platform's
    qo::Reference<WindowRootLayout> m_root;
    qo::Reference<WindowStyle> m_style;
    qo::Reference<WindowDockStyle> m_dockStyle;
    qo::Reference<WindowDockTargets> m_dockedTargets;
    qo::Reference<WindowDockTargets> m_dockToTargets;
    WindowPosAlgs m_posAlgs;
    Window* m_parent = nullptr;
    float m_scaleFactor = 1.0f;
    bool m_minimized = false;
    bool m_minimizeOption = false;
    bool m_visible = false;
    bool m_realized = false;
};

} // namespace qoUI
