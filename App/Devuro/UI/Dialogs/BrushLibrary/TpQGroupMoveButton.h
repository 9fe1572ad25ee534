#pragma once

#include <QPixmap>
#include <QPushButton>

// The handle of a selected brush-set panel: pressed, it lifts the whole
// panel into a set drag ("BrushGroup_Drag") that follows the pointer until
// the release.
class TpQGroupMoveButton : public QPushButton
{
    Q_OBJECT
public:
    explicit TpQGroupMoveButton(QWidget* parent = nullptr);

    // Starts the drag of the panel the button's owner names, from a point of
    // Qt's screen coordinates.
    void beginClick(QPoint screenPos);

signals:
    void parentWidget(QWidget*& panel);
    void dragBegin();
    void dragEnd();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_hover = false;
    bool m_dragging = false;
    QPixmap m_image;
};
