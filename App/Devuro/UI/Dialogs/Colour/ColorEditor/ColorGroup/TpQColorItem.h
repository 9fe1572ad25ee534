#pragma once

#include <string>

#include <QColor>
#include <QPoint>
#include <QPushButton>
#include <QSize>
#include <QTimer>

// One swatch of the colour editor: a click makes its colour current, a hold
// without moving starts dragging a copy, and a vertical swipe scrolls the
// swatch area instead.  A fully transparent swatch (the drop cell, the eraser
// colour) takes no clicks and no drags.
class TpQColorItem : public QPushButton
{
    Q_OBJECT
public:
    enum PressState { kIdle = 0, kPressed = 1, kScrolling = 2, kDragging = 3 };

    TpQColorItem(const QSize& size, int holdMs, QWidget* parent = nullptr);
    ~TpQColorItem() override;

    void InitItem(const QColor& colour);
    void setColor(const QColor& colour);
    QColor color() const { return m_color; }
    void setGroupName(const std::string& name) { m_groupName = name; }
    const std::string& groupName() const { return m_groupName; }
    void setIndex(int index) { m_index = index; }
    int index() const { return m_index; }
    void setPressPos(const QPoint& p) { m_pressPos = p; }
    QPoint pressPos() const { return m_pressPos; }
    int pressState() const { return m_pressState; }
    QSize itemSize() const { return m_itemSize; }

    virtual void updateItem();
    // The hold ended: a copy of the swatch starts dragging.
    virtual void updateToDragStatus();

signals:
    void colorSelected(QColor colour);
    void ScrollMove(int delta);
    void ScrollEnd();

public slots:
    void itemSelected(int);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // The shared part of the press: grab, remember and start the hold.
    void beginPress(QMouseEvent* event);
    void endPress();
    // The held swatch's copy starts dragging; a copy from outside the grid
    // carries no index.
    void dragCopy(bool withIndex);
    static bool isTransparent(const QColor& colour) { return colour.alpha() == 0; }

    QSize m_itemSize;
    QColor m_color{Qt::black};
    std::string m_groupName;
    QTimer m_holdTimer;
    int m_pressState = kIdle;
    QPoint m_pressPos;
    bool m_scrollPhase = false;
    int m_lastScrollY = 0;
    int m_index = -1;
};
