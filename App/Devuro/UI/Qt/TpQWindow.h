#pragma once

#include <QList>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QWidget>

#include "qoRTBSignal.h"
#include "qoReference.h"
#include "qoUIRectangle.h"

class QLayout;
class QScreen;
class TpQDockableObject;
class TpQWindowController;

namespace qoUI {
class DockAttribute;
class Window;
class WindowDockStyle;
}

// The base of every floating Qt panel: a frameless tool window over the main
// window, moved only by the grip widgets a subclass registers and resized by
// its resize grips.  Its dock proxy stands for it in pane docking: the proxy's
// frame follows the window, the dock algorithm may bend a move before it
// happens, and the window follows every frame the docking system gives the
// proxy (a docked panel moving with the main window, say).  Qt never closes
// it: a close goes to the controller, which decides.
//
// Two coordinate systems meet here: Qt's (y down from the primary screen's
// top) and the toolkit's (y up from its bottom); dockFrame and qtFrame turn
// one into the other with the one primary screen height.
class TpQWindow : public QWidget
{
    Q_OBJECT
public:
    explicit TpQWindow(QWidget* parent = nullptr);
    ~TpQWindow() override;

    // A frameless tool window above the main window, translucent; set before
    // the platform window exists, since changing them later makes a new one.
    static void initializePanelWindow(QWidget* widget);

    void setController(TpQWindowController* controller) { m_controller = controller; }
    TpQWindowController* controller() const { return m_controller; }
    // Before the first show: subclasses read them when they build the window.
    void setResizable(bool horizontal, bool vertical);
    bool isHResizable() const { return m_hResizable; }
    bool isVResizable() const { return m_vResizable; }
    QWidget* contentContainer() const { return m_contentContainer; }
    bool realized() const { return m_realized; }

    int titleBarHeight() const { return 19; }
    int resizeBarHeight() const { return 12; }
    int closeButtonHeight() const { return 14; }

    // Pressing and dragging the widget moves, or resizes, the window.
    void addGripWidget(QWidget* grip);
    void addVResizeGrip(QWidget* grip);

    TpQDockableObject* dockProxy() const { return m_dockProxy.get(); }
    bool isDocked() const;
    // Where subclasses declare the targets they dock to.
    qoUI::WindowDockStyle* dockStyle() const;

    // The first show builds the window (init), shows it and places it; every
    // show then applies its dock again.
    virtual void show();
    // Places the window: kept inside the screen it lands on, its frame given
    // to the proxy, docked at the default dock position when there is one.
    virtual bool positionWindow();
    virtual int getDockPos(qoUI::Window* window) const;
    // Between 1 and 255 the window docks there when placed; else it floats.
    virtual int getDefaultDockPos() const;
    virtual int getDefaultDockKind() const;
    virtual qoUI::Window* getDefaultDockTarget() const;
    // Docked to the main window, the window follows it; true in that case.
    virtual bool handleDocked(qoUI::DockAttribute* dock, bool docked);
    virtual bool isHLeftResizeGrip(QPoint& globalPos);
    virtual bool isHRightResizeGrip(QPoint& globalPos);

    // The frame in Qt coordinates, sized as the window's layout accepts.
    void setWindowFrame(const QRect& frame);
    void resizeWindow(const QSize& size);
    // Minimised (true), a shown window hides and remembers to show again
    // when restored (false).
    void onMainWindowMinimized(bool minimized);

    // The conversions between the toolkit's frames and Qt's.
    static qoUI::Rectangle dockFrame(const QRect& qtFrame);
    static QRect qtFrame(const qoUI::Rectangle& dockFrame);
    // The frame moved into the available geometry of the screen it lands on,
    // the nearest screen when it lands on none; shrunk to it when larger.
    static QRect keptOnScreen(const QRect& frame);
    // The main window's top-left corner in Qt coordinates.
    static QPoint getMainWindowTopLeftScreenPos();
    static void getPrimaryScreenSize(int& width, int& height);
    // Takes every item out of the layout, deleting no widget: only the
    // layout's own wrappers of them (and nested layouts) go.
    static void clearlayout(QLayout* layout);
    // Deletes the layout with its nested layouts and their widgets.
    static void removeLayout(QLayout* layout);

signals:
    void sigWindowShown();

public slots:
    void screenChanged(QScreen* screen);

protected slots:
    // The title's close button: the controller hides the window.
    virtual void closeButtonClicked();
    virtual bool moveGripEventFilter(QObject* grip, QEvent* event);
    virtual bool resizeGripEventFilter(QObject* grip, QEvent* event);
    void onWindowShown();

protected:
    // Builds the window at its first show; the base drops the current layout.
    virtual void init();
    // A step of a move-grip drag from the anchor to the pointer.
    virtual void doMove(QPointF windowPos, QPointF screenPos);
    void startMove(QPointF windowPos, QPointF screenPos);
    void doResize(QPoint screenPos);
    void forceDockIfNecessary();

    bool eventFilter(QObject* watched, QEvent* event) override;
    // Paints nothing: checks whether the scale changed.
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    // Without a compositing manager translucent pixels show black: the window
    // is then shaped by the alpha of its own painting (the content always
    // kept).  Subclasses call it when their background changes.
    void updateMask();

    QWidget* m_contentContainer = nullptr;
    QWidget* m_frameWidget = nullptr;

private:
    void onFrameMoved(qoUI::Window* window);
    void onDocked(qoUI::DockAttribute* dock, bool docked) { handleDocked(dock, docked); }
    void connectScreenChanges();
    void scaleChanged(float factor);

    qoRTB::SignalClient m_signalClient;
    TpQWindowController* m_controller = nullptr; // not owned
    bool m_vResizable = false;
    bool m_hResizable = false;
    bool m_realized = false;
    float m_lastScaleFactor = 0;
    bool m_moving = false;
    QPoint m_movePressPoint;
    QPointF m_moveAnchor;
    QPointF m_movePressWindowPos;
    QPointF m_movePressScreenPos;
    bool m_resizing = false;
    bool m_rightCorner = false;
    bool m_leftCorner = false;
    QPoint m_resizePressPoint;
    QRect m_resizeStartGeometry;
    QList<QWidget*> m_moveGrips;
    QList<QWidget*> m_resizeGrips;
    bool m_showAfterRestore = false;
    QMetaObject::Connection m_screenConnection;
    qo::Reference<TpQDockableObject> m_dockProxy;
};
