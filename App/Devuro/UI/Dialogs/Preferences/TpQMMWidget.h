#pragma once

#include <QFrame>
#include <QPushButton>
#include <QVector>

class qoMarkItem;
class qoMarkMenu;

// A picture of one menu item; presses go through it to the menu picture.
class TpQMMPushButton : public QPushButton
{
    Q_OBJECT

public:
    explicit TpQMMPushButton(QWidget* parent);

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

// The picture of a ring button's menu: its eight items where the menu puts
// them.  A press is reported from the menu's centre with y up.
class TpQMMWidget : public QFrame
{
    Q_OBJECT

public:
    static constexpr int kSize = 160;
    static constexpr int kButtonSize = 40;
    static constexpr int kItemCount = 8;

    explicit TpQMMWidget(QWidget* parent);

    // The menu is borrowed; null shows nothing.
    void setMM(qoMarkMenu* menu);
    // The buttons again from the menu's items.
    void updateLayout();
    const QVector<TpQMMPushButton*>& buttons() const { return m_buttons; }

    // The item's current picture; empty for an item without pictures.
    static QPixmap getImageFromMMItem(const qoMarkItem* item);

signals:
    void mmItemsPenDown(QPoint& point);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    qoMarkMenu* m_menu = nullptr; // borrowed
    QVector<TpQMMPushButton*> m_buttons;
};
