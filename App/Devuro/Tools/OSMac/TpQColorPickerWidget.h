#pragma once

#include <QPixmap>
#include <QWidget>

class TpEyeDropper;

// The eye dropper's magnifier: a frameless, see-through window of its own
// that stays above every other window, follows the mouse cursor and shows the
// picture it is given.  The cursor is hidden over it, and it takes no input,
// so the pen keeps reaching the canvas beneath.
class TpQColorPickerWidget : public QWidget
{
public:
    TpQColorPickerWidget(TpEyeDropper* dropper, QWidget* parent);

    // Centres the window on the mouse cursor; it stays where it is while the
    // cursor does.
    void moveSelf();
    // Shows this picture at once, drawn at its device pixel ratio.
    void update(const QPixmap& picture);
    using QWidget::update;

    const QPixmap& picture() const { return m_pixmap; }
    TpEyeDropper* dropper() const { return m_dropper; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TpEyeDropper* m_dropper; // the pick's picker, which owns this window
    QPixmap m_pixmap;
};
