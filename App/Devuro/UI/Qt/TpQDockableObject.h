#pragma once

#include "qoRTBSignal.h"
#include "qoUIWindow.h"

class QWidget;

namespace qoUI {
class DockAttribute;
class FakeMainWindow;
}

// The toolkit window that stands for a Qt window in pane docking.  It has no
// platform window of its own: the Qt window keeps the proxy's frame equal to
// its own, asks it before moving, and follows it when docking moves it.  Dock
// changes recorded on the proxy come back through sigDocked.
class TpQDockableObject : public qoUI::Window
{
public:
    explicit TpQDockableObject(QWidget* widget);
    ~TpQDockableObject() override;

    // Sets the frame and sends sigFrameChanged.
    void setFrame(const qoUI::Rectangle& frame) override;
    // Sets the frame and sends nothing.
    void setFrameSilent(const qoUI::Rectangle& frame);
    // Whole numbers, y flipped with the primary screen's height.
    bool toScreenAtLeftUpper(qoLinear::Point2& point) override;
    // The same with a given screen height.
    static void toScreenAtLeftUpper(qoLinear::Point2& point, double screenHeight);
    void realizeWindow() override;
    void onInit() override;

    // A move of the Qt window has ended: the position algorithms record docks.
    void onMoved(qoUI::Window* window);
    void onHandleDocked(qoUI::DockAttribute* dock, bool docked);

    bool isDocked() const;
    // The dock position on that window, 0 when not docked to it.
    int getDockPos(qoUI::Window* window) const;
    int getDefaultDockPos() const { return 0; }
    int getDefaultDockKind() const { return 0; }
    qoUI::FakeMainWindow* getDefaultDockTarget() const;

    QWidget* widget() const { return m_widget; }

    // Every dock change: the target's dock and whether the proxy is now
    // docked to it.
    qoRTB::Signal2Args<qoUI::DockAttribute*, bool> sigDocked;

private:
    QWidget* m_widget; // not owned
};
