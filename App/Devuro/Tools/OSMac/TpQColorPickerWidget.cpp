#include "TpQColorPickerWidget.h"

#include <QCursor>
#include <QPainter>

// A tool-tip window is the one kind the window manager neither frames nor
// places, and it stays above the program's floating panels.
TpQColorPickerWidget::TpQColorPickerWidget(TpEyeDropper* dropper, QWidget* parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint | Qt::WindowStaysOnTopHint),
      m_dropper(dropper)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    setCursor(Qt::BlankCursor);
}

void TpQColorPickerWidget::moveSelf()
{
    const QPoint cursor = QCursor::pos();
    const QPoint place(cursor.x() - width() / 2, cursor.y() - height() / 2);
    // Each move asks the window system again, which a pick does at every
    // pointer sample.
    if (place != pos())
        move(place);
}

void TpQColorPickerWidget::update(const QPixmap& picture)
{
    m_pixmap = picture;
    repaint();
}

void TpQColorPickerWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect(), Qt::transparent);
    if (m_pixmap.isNull())
        return;
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawPixmap(rect(), m_pixmap);
}
