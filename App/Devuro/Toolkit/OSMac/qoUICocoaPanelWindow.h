#pragma once

#include <deque>

#include <QMetaObject>
#include <QPointer>

#include "CocoaPaneImpl.h"

#include "qoRTBSignal.h"
#include "qoUICocoaToolkitImpl.h"
#include "qoUIToolkitWindowImpl.h"

class QEventLoop;

namespace qoUI {

class DockAttribute;
class Entity;
class PanelWindow;

// The Qt back end of a panel window: one frameless tool window for the pane
// (CocoaPaneImpl) with its view, moved, sized, shown, hidden and run modally
// for the toolkit, telling the toolkit window of the moves, resizes and
// activation it sees.  The factory keeps it while its platform window lives:
// it goes when the toolkit closes the window or is itself destroyed, or when
// Qt destroys the platform window, and the toolkit window hears of it then.
class CocoaPanelWindow : public ToolkitPanelWindowImpl, public CocoaToolkitImpl
{
public:
    explicit CocoaPanelWindow(PanelWindow* window);
    ~CocoaPanelWindow() override;

    // Makes the platform window once, hidden, above its parent's platform
    // window or else the main window; nothing without either.
    void realizeImpl() override;
    void raiseImpl() override;
    // Shows the panel application-modal and runs an event loop until stopped;
    // -1 when the run ended otherwise.
    int raiseModalImpl() override;
    void stopModalImpl(int code) override;
    void abortModalImpl() override;
    void hideImpl() override;
    // Destroys the platform window, and with it this implementation.
    void closeImpl() override;
    void minimizeImpl(bool minimize) override;
    // Skips a frame equal to the panel's; a new size refreshes the pane.
    void setFrameImpl(const Rectangle& frame) override;
    void refreshImpl() override;
    void refreshTipImpl() override;
    void setUpdateNeedImpl(bool background, const Rectangle& rect) override;
    void toScreenAtLeftUpper(qoLinear::Point2& point) override;
    void getWorkScreenFrame(Rectangle& frame) const override;
    void getWorkScreenSize(int& width, int& height) const override;
    void getAllScreenFrame(qo::vector<Rectangle>& frames) const override;
    void displayImpl() override;
    void setMaxWindowSize(int width, int height) override;
    void setMinWindowSize(int width, int height) override;
    void setResizeable(bool resizeable) override;
    // The view's current image, into which the update pass draws.
    Image* getDrawImageImpl() override;
    // The panel, a QWidget.
    void* getNSObject() const override;

    // A dock to the main window makes the panel follow it; undocked it floats.
    void onHandleDocked(DockAttribute* attribute, bool docked);
    // The panel moved or was resized: the toolkit window takes its frame,
    // unless it is the late report of a frame asked before the last one.
    void handleWindowDimensions();
    void handleEndResize();

    PanelWindow* window() const { return m_window; }
    CocoaPaneImpl* panel() const { return m_panel; }

private:
    bool isChildOfMainWindow() const;
    void windowDestroyed(Entity* window);
    // Takes the platform window down: deleted now, or once its event handler
    // has returned.
    void destroyPanel();
    // The factory lets this implementation go.
    void release();

    PanelWindow* m_window; // null once the toolkit window is gone
    QPointer<CocoaPaneImpl> m_panel;
    QMetaObject::Connection m_panelGone; // Qt destroying the panel
    QEventLoop* m_modalLoop = nullptr; // while a modal run is on
    int m_modalResult = -1;
    bool m_closePending = false; // closed during its modal run
    // Frames asked of the platform window and not yet reported back, oldest
    // first: the X server reports each move late and in order.
    std::deque<Rectangle> m_askedFrames;
    bool m_askingFrame = false; // inside the request of one
    qoRTB::SignalClient m_client;
};

} // namespace qoUI
