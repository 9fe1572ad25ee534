#pragma once

#include <QPushButton>

// The button of a selected brush-set panel that opens the library's marking
// menu: it acts on the press, as marking menus do.
class TpQBrushMMButton : public QPushButton
{
    Q_OBJECT
public:
    using QPushButton::QPushButton;

signals:
    void leftButtonPressed();

protected:
    void mousePressEvent(QMouseEvent* event) override;
};
