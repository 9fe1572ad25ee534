#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QSize>
#include <QString>

#include "TpScrollBarMessage.h"

class QScrollBar;
class QWidget;
class TpCocoaDevuroWindow;
class TpShellWindowController;

// The main window's own side: it builds the window around the canvas view
// with a scroll bar at the right and one at the bottom, keeps the window's
// frame in the user preferences, sets the title, goes full screen, and
// answers the window's questions and notices: whether it may close (the
// window controller decides), minimising (the layer pane and the colour
// editor hide with the window and come back if they were up), and activation
// (touch gestures act only on the active main window).  Main thread only.
class TpCocoaDevuroWindowController
{
public:
    // The scroll bars' range: a position 0 to 1 is a value 0 to kScrollRange.
    static const int kScrollRange = 10000;

    TpCocoaDevuroWindowController();
    // Keeps the window's frame for the next run.
    ~TpCocoaDevuroWindowController();
    TpCocoaDevuroWindowController(const TpCocoaDevuroWindowController&) = delete;
    TpCocoaDevuroWindowController& operator=(const TpCocoaDevuroWindowController&) = delete;

    // Builds the window for the controller (not owned) around the canvas
    // view, at the frame kept from the last run, maximised; with a fixed size
    // (a replay's window) at that size instead.  False without a canvas
    // view.  Once only.  A window of a fixed size is not kept.
    bool createWindow(TpShellWindowController* parent, std::unique_ptr<QWidget> canvas,
                      std::optional<QSize> fixedSize = std::nullopt);
    // Null before createWindow.
    TpCocoaDevuroWindow* devuroWindow() const { return m_window.get(); }
    QWidget* razereViva() const { return m_razereViva; }

    // False without a window.
    bool setTitle(const QString& title, const QString& filePath);
    bool showWindow();
    void setFocus();
    // The unsaved-changes mark of the title.
    void setDocumentEdited(bool edited);
    bool setFullScreenOn();
    bool setFullScreenOff();
    // After a reset of the window preferences: the window fills the primary
    // screen's available area.
    void updateUI();

    // ---- the scroll bars --------------------------------------------------------
    // A bar is shown while its knob proportion is strictly between 0 and 1;
    // showing or hiding one gives its room to the canvas view or takes it.
    void setScrollers(float horizontalPosition, float horizontalProportion, float verticalPosition,
                      float verticalProportion);
    // The positions, -1 for a hidden bar.
    void getScrollers(float& horizontalPosition, float& verticalPosition) const;
    int scrollerWidth() const;
    QScrollBar* horizontalScroller() const { return m_horizScroller; }
    QScrollBar* verticalScroller() const { return m_vertScroller; }
    // Where a bar's steps go; by default to the current canvas view
    // controller.
    using ScrollTarget = std::function<void(const TpScrollBarMessage&)>;
    void setScrollTarget(ScrollTarget target) { m_scrollTarget = std::move(target); }
    // The hit part of a bar's action (QAbstractSlider::SliderAction); false
    // for an action that none stands for.
    static bool hitPartOfAction(int action, TpScrollBar::HitPart& part);

    // ---- the window's questions and notices ------------------------------------
    bool windowShouldClose();
    void windowWillClose();
    void windowDidMiniaturize();
    void windowDidDeminiaturize();
    void windowDidBecomeMain();
    void windowDidResignMain();

private:
    void scrollerAction(TpScrollBar::Orientation orientation, int action);
    void storeFrame();

    std::unique_ptr<TpCocoaDevuroWindow> m_window;
    bool m_layersEditorWasVisible = false;
    bool m_colorEditorWasVisible = false;
    TpShellWindowController* m_parentController = nullptr;
    QWidget* m_razereViva = nullptr;    // the window's
    QScrollBar* m_horizScroller = nullptr; // the window's
    QScrollBar* m_vertScroller = nullptr;  // the window's
    bool m_showHorizScroller = false;
    bool m_showVertScroller = false;
    // A replay's window leaves the user's kept frame alone.
    bool m_keepFrame = true;
    ScrollTarget m_scrollTarget;
};
