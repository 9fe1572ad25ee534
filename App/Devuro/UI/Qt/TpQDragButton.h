#pragma once

#include <QPushButton>

// A push button that a vertical drag with the left button turns into scroll
// requests; a press and release still clicks it, once.
class TpQDragButton : public QPushButton
{
    Q_OBJECT
public:
    explicit TpQDragButton(QWidget* parent = nullptr);
    ~TpQDragButton() override;

signals:
    void dragToScroll(int deltaY);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int m_lastY = 0;
};
