#pragma once

#include <QPixmap>
#include <QWidget>

class TpEyeDropper;

// The eye dropper's magnifier: a frameless, see-through window of its own
// that follows the mouse cursor and shows the picture it is given.  It takes
// no input, so the pen keeps reaching the canvas beneath.
class TpQColorPickerWidget : public QWidget
{
public:
    TpQColorPickerWidget(TpEyeDropper* dropper, QWidget* parent);

    // Centres the window on the mouse cursor.
    void moveSelf();
    // Shows this picture, drawn at its device pixel ratio.
    void update(const QPixmap& picture);
    using QWidget::update;

    const QPixmap& picture() const { return m_picture; }
    TpEyeDropper* dropper() const { return m_dropper; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TpEyeDropper* m_dropper; // the pick's picker, which owns this window
    QPixmap m_picture;
};
