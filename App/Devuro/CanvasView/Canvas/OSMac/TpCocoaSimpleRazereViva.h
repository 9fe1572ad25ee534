#pragma once

#include "TpCocoaPaintCoreView.h"

class QMouseEvent;
class QTabletEvent;

// The paint view with a small pen, or the small eraser while the pen's
// eraser end is in use: a drag paints a stroke whose radius and flow follow
// the pressure (pen: radius 1.1 to 1.4, flow 0.05 to 0.4).  A locked view
// starts no stroke and shows the don't cursor.  Main thread only.
class TpCocoaSimpleRazereViva : public TpCocoaPaintCoreView
{
public:
    explicit TpCocoaSimpleRazereViva(QWidget* parent = nullptr);

    // The engine's brush becomes the small pen or the small eraser.
    void setBrush();
    void setEraser();
    void setLocked(bool locked) override;

    // A stroke with the pen, or the eraser; then one point at view pixel
    // (x, y) with pressure 0 to 1 per drag.
    void penDown(bool eraser = false);
    void penDrag(float x, float y, float pressure);
    void penUp();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void tabletEvent(QTabletEvent* event) override;
    // Adds the stroke point; tests look at what is added.
    virtual void addStrokePoint(float x, float y, float radius, float flow);

private:
    void useCursor();
    bool m_stroking = false;
    float m_minRadius = 1.1f, m_maxRadius = 1.4f, m_minFlow = 0.05f, m_maxFlow = 0.4f;
};
