#pragma once

#include <functional>
#include <map>
#include <memory>

#include <QMainWindow>
#include <QPointer>

#include "qoReference.h"
#include "qoUICocoaToolkitImpl.h"
#include "qoUIFakeMainWindow.h"
#include "qoUIToolkitWindowImpl.h"

class MainWindowNotificationCenter;
class QWidget;

namespace qoUI {

// The platform side of a window the toolkit does not make: it never moves,
// shows or hides it, and answers only the screen queries.
class CocoaFakeWindow : public CocoaToolkitImpl, public ToolkitWindowImpl
{
public:
    void realizeImpl() override {}
    void raiseImpl() override {}
    int raiseModalImpl() override { return 0; }
    void stopModalImpl(int) override {}
    void abortModalImpl() override {}
    void hideImpl() override {}
    void closeImpl() override {}
    void minimizeImpl(bool) override {}
    void setFrameImpl(const Rectangle&) override {}
    void refreshImpl() override {}
    void refreshTipImpl() override {}
    void setUpdateNeedImpl(bool, const Rectangle&) override {}
    void toScreenAtLeftUpper(qoLinear::Point2&) override {}
    void displayImpl() override {}
    void setMaxWindowSize(int, int) override {}
    void setMinWindowSize(int, int) override {}
    void setResizeable(bool) override {}
};

// The application's main window for the toolkit: the one follower binds the
// QMainWindow (made elsewhere) to the toolkit's main window, passes its moves
// and resizes on as the toolkit main window's frame (its client area, menu bar
// included, which the bar height leaves out), and keeps the windows that
// follow it.  The toolkit itself moves the panes docked to the main window;
// panes and other floating windows stay above it as its transient children.
// A follower window floats on its own when detached, and then hides while the
// application is inactive, as every pane does by default.
class CocoaFakeMainWindow : public CocoaFakeWindow
{
public:
    // Told of the main window's minimising (true) and restoring; the window
    // manager of the floating Qt windows registers it.
    using MinimizedHandler = std::function<void(bool minimized)>;

    CocoaFakeMainWindow();
    ~CocoaFakeMainWindow() override;

    static CocoaFakeMainWindow* instance();
    static bool valid() { return instance() != nullptr; }
    // None by default: nothing is told.
    static void setMinimizedHandler(MinimizedHandler handler);

    // The main window; a QMainWindow.
    void* getNSObject() const override;
    void getWorkScreenFrame(Rectangle& frame) const override;
    void getWorkScreenSize(int& width, int& height) const override;
    void getAllScreenFrame(qo::vector<Rectangle>& frames) const override;

    // Holds the toolkit main window and is its implementation.
    void setFakeMainWindow(FakeMainWindow* window);
    FakeMainWindow* fakeMainWindow() const { return m_toolkitMain.get(); }
    QMainWindow* mainWindow() const { return m_mainWindow; }
    // Binds the main window: its notifications, the toolkit main window
    // realized and shown, and its present frame.
    void init(QMainWindow* window);

    // Attaches (follow) or detaches a pane's platform window; with remember
    // the choice is kept for later re-attaching.
    void followMoving(QWidget* window, bool follow, bool remember);
    // The same for a floating window that is not a pane, which stays on top
    // of the others when detached.
    void followMovingForNonFramework(QWidget* window, bool follow, bool remember);
    // Applies the kept choice again, if there is one.
    void updateFollower(QWidget* window);
    void removeChild(QWidget* window);
    // Passes a frame of the main window on: not under 20 x 20, not while the
    // toolkit main window is taking one, and as adjusted by its handleResize.
    void updateFrame(const QRect& frame, bool resize);
    void handleMinimized(bool minimized);
    // Whether the window hides while the application is inactive.
    void setHidesOnDeactivate(QWidget* window, bool hides);

    // From the notification centre.
    void onWindowMoved();
    void onWindowResized();
    void onAppWillActive();
    void onAppWillResignActive();

    MainWindowNotificationCenter* notificationCenter() const { return m_center.get(); }
    bool isFollowing(QWidget* window) const;

private:
    void followMovingImpl(QWidget* window, bool follow, bool nonFramework);
    // Raises the windows that stay on top of the panes above a pane just
    // raised, as the original platform's window levels keep them.
    void keepWindowsOnTopAbove(const QWidget* raised);
    void updateBarHeight();
    // Drops the window from every map when Qt destroys it.
    void watch(QWidget* window);
    void forget(QWidget* window);
    // Attaches or detaches every pane whose kept choice is to follow.
    void reattachFollowers(bool attach);

    qo::Reference<FakeMainWindow> m_toolkitMain;
    QPointer<QMainWindow> m_mainWindow;
    bool m_inFrameUpdate = false;
    std::unique_ptr<MainWindowNotificationCenter> m_center;
    std::map<QWidget*, bool> m_followers;      // panes: true while they follow
    std::map<QWidget*, bool> m_otherFollowers; // other floating windows
    std::map<QWidget*, bool> m_hidesOnDeactivate;
    std::map<QWidget*, QPointer<QWidget>> m_hiddenByDeactivation;
    std::map<QWidget*, QMetaObject::Connection> m_watched;
};

} // namespace qoUI
