#pragma once

#include <QWidget>

namespace qoUI {
class CocoaPanelWindow;
class Rectangle;
class Window;
} // namespace qoUI
class CocoaPaneDelegate;
class CocoaPaneView;

// The platform window of a pane: a frameless tool window above its parent
// (the parent pane's panel or the main window), filled by the pane's view.
// Made hidden.  Without a compositing manager its rounded corners are a mask
// and its opacity is not shown.
class CocoaPaneImpl : public QWidget
{
public:
    // The frame in the toolkit's screen space, rounded to whole points.
    CocoaPaneImpl(QWidget* parent, const qoUI::Rectangle& frame, qoUI::Window& window,
                  qoUI::CocoaPanelWindow& cocoaWindow, bool resizable);
    ~CocoaPaneImpl() override;

    CocoaPaneView* paneView() const { return m_paneView; }
    // The frame in the toolkit's screen space.
    qoUI::Rectangle toolkitFrame() const;

    // The scale factor, given to the toolkit window: the override of the
    // environment, else the screen's; whether it changed.
    bool updateScaleFactor();
    // The opacity and the tooltips from the toolkit window.
    void initData();
    void initTips();
    void removeAllTips();
    // Moves and sizes the panel; the view is rebuilt unless only the position
    // changed.
    void updateFrame(const qoUI::Rectangle& frame);
    void updateViewFrame(const qoUI::Rectangle& frame);
    void updateWithRect(const qoUI::Rectangle& rect, bool background);
    void displayImpl();
    void setResizable(bool resizable);

    // The main window was minimised (true) or restored: a pane shown then is
    // hidden, and shown again at the restore.
    void onWindowMinimized(bool minimized);

    // The toolkit window is gone.
    void forgetWindow();
    // Inside one of its own or its view's event handlers.
    bool isDispatching() const;

    // The override of the environment, IKZ_HD_FACTOR: 1 or 2, a positive
    // number rounded and held to them (with a warning when that changed it);
    // false, with a warning, for anything else.
    static bool readScaleOverride(const char* text, float& factor);

protected:
    bool event(QEvent* event) override;

private:
    void setupNotifications();
    void updateMask();

    qoUI::Window* m_window;
    qoUI::CocoaPanelWindow& m_cocoaWindow;
    CocoaPaneDelegate* m_delegate; // a child
    CocoaPaneView* m_paneView;     // a child
    bool m_cachedVisibleOnMinimized = true;
    bool m_translucent;
    int m_dispatching = 0;
};
