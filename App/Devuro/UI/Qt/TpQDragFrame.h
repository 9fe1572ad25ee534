#pragma once

#include <QFrame>

// A frame that turns a vertical drag with the left button into scroll
// requests for the list around it.
class TpQDragFrame : public QFrame
{
    Q_OBJECT
public:
    explicit TpQDragFrame(QWidget* parent = nullptr);
    ~TpQDragFrame() override;

    // Whether a press grabs the mouse (on at first).
    void setGrabOnPress(bool grab) { m_grabOnPress = grab; }

signals:
    // Screen pixels moved down since the last report.
    void dragToScroll(int deltaY);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int m_lastY = 0;
    bool m_grabOnPress = true;
};
