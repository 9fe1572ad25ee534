#pragma once

#include <QList>
#include <QPixmap>
#include <QPoint>
#include <QPushButton>
#include <QTimer>

#include "qoIString.h"

// A brush's button in a brush set's grid, 40 by 40: the brush it shows, the
// set it belongs to and its place there; or, made with initAsIcon, a button
// of a named brush icon.  A click selects, a vertical drag of 16 points or
// more scrolls the list it sits in, and a press held still for 200 ms lifts
// a brush into a drag ("BrushItem_Drag"); icon buttons never drag.  While
// the brush is dragged away its icon shows dimmed.
class TpQBrushItem : public QPushButton
{
    Q_OBJECT
public:
    static constexpr int kIconSize = 40;
    static constexpr int kDragDelay = 200;
    static constexpr int kScrollDistance = 16;
    // A press the system synthesized (a touch) lifts the drag image this
    // much higher, clear of the finger.
    static constexpr int kTouchOffset = 30;
    // The drag logic of brushes registers under this very name.
    static const char* const kDragName;

    enum PressState { kIdle = 0, kPressed = 1, kScrolling = 2, kDragging = 3 };

    TpQBrushItem(unsigned int brushId, const qoString::IString& setName, int setIndex, QWidget* parent = nullptr);
    ~TpQBrushItem() override;

    // A brush's button, or a button of the named icon.
    void InitItem(unsigned int brushId);
    void initAsIcon(const qoString::IString& iconName);
    bool isIconButton() const { return !m_iconName.isEmpty(); }

    unsigned int brushId() const { return m_brushId; }
    const qoString::IString& iconName() const { return m_iconName; }
    const qoString::IString& setName() const { return m_setName; }
    int setIndex() const { return m_setIndex; }
    PressState pressState() const { return m_pressState; }

    void hideBrush();
    void showBrush();
    bool isBrushHidden() const { return m_brushHidden; }
    void checkPropertyLoaded();
    bool isLoaded() const { return m_loaded; }
    // Reads the brush's icon (or the named one) and its name again.
    virtual void loadBrushProperties();
    const QPixmap& normalIcon() const { return m_icon; }
    const QPixmap& dimmedIcon() const { return m_dimmedIcon; }
    QTimer& dragTimer() { return m_dragTimer; }

    // Puts the buttons back in the order of their places in the set.
    static void sortBrushItems(QList<TpQBrushItem*>& items);

signals:
    void ItemSelected(unsigned int brushId);
    void ItemSelected(const qoString::IString& iconName);
    void ScrollMove(int deltaY);
    void ScrollEnd();

public slots:
    void updateToDragStatus();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void initLook();
    void moveClick(const QPoint& global);
    void endClick();
    void sendLeave();

    unsigned int m_brushId;
    qoString::IString m_setName;
    int m_setIndex;
    qoString::IString m_iconName;
    bool m_brushHidden = false;
    bool m_loaded = false;
    QPixmap m_icon;
    QPixmap m_dimmedIcon;
    PressState m_pressState = kIdle;
    int m_lastY = 0;
    bool m_scrollStarted = false;
    QTimer m_dragTimer;
    QPoint m_pressPosition;
    int m_hotSpotExtra = 0;
};
