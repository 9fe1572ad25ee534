/*
 * Shows the last picture given to it in a translucent tool window centred on the mouse cursor.
 */
#include "TpQColorPickerWidget.h"

#include <QCursor>
#include <QPainter>

TpQColorPickerWidget::TpQColorPickerWidget(TpEyeDropper* dropper, QWidget* parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_dropper(dropper)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
}

void TpQColorPickerWidget::moveSelf()
{
    const QPoint cursor = QCursor::pos();
    move(cursor.x() - width() / 2, cursor.y() - height() / 2);
}

void TpQColorPickerWidget::update(const QPixmap& picture)
{
    m_picture = picture;
    QWidget::update();
}

void TpQColorPickerWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Source mode overwrites the old pixels with transparent ones; blending transparency over them
    // would leave the previous picture visible.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect(), Qt::transparent);
    if (m_picture.isNull())
        return;
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // Stretched to the window, so the window's size sets the size on screen.
    painter.drawPixmap(rect(), m_picture);
}
