#include "TpQMMWidget.h"

#include <QMouseEvent>

#include "TpQt.h"
#include "qoCocoaMarkImageItem.h"
#include "qoMarkMenu.h"

TpQMMPushButton::TpQMMPushButton(QWidget* parent) : QPushButton(parent) {}

void TpQMMPushButton::mousePressEvent(QMouseEvent* event)
{
    event->ignore();
}

TpQMMWidget::TpQMMWidget(QWidget* parent) : QFrame(parent)
{
    setObjectName("MMPicture");
    setFixedSize(kSize, kSize);
    for (int i = 0; i < kItemCount; ++i) {
        auto* button = new TpQMMPushButton(this);
        button->setObjectName("MMItemButton");
        button->setFocusPolicy(Qt::NoFocus);
        button->setFixedSize(kButtonSize, kButtonSize);
        button->setIconSize(QSize(kButtonSize, kButtonSize));
        button->hide();
        m_buttons.push_back(button);
    }
}

void TpQMMWidget::setMM(qoMarkMenu* menu)
{
    m_menu = menu;
    updateLayout();
}

void TpQMMWidget::updateLayout()
{
    const int count = m_menu ? m_menu->itemCount() : 0;
    for (int i = 0; i < kItemCount; ++i) {
        TpQMMPushButton* button = m_buttons[i];
        const qoMarkItem* item = i < count ? m_menu->item(i) : nullptr;
        if (!item) {
            button->hide();
            continue;
        }
        button->setIcon(QIcon(getImageFromMMItem(item)));
        button->setToolTip(TpQt::asQString(item->tooltip()));
        float x = 0, y = 0;
        item->getCenter().getPosition(x, y);
        const int offset = (kSize - kButtonSize) / 2;
        button->move(int(x + offset), int(offset - y));
        button->show();
    }
}

QPixmap TpQMMWidget::getImageFromMMItem(const qoMarkItem* item)
{
    const auto* pictured = dynamic_cast<const qoCocoaMarkImageItem*>(item);
    if (!pictured)
        return QPixmap();
    const qoMarkImagePair& images = pictured->currentImage();
    if (images.high.isNull())
        return QPixmap::fromImage(images.standard);
    // Drawn at its own density: the high picture fills the button sharply.
    QPixmap pixmap = QPixmap::fromImage(images.high);
    pixmap.setDevicePixelRatio(2.0);
    return pixmap;
}

void TpQMMWidget::mousePressEvent(QMouseEvent* event)
{
    QPoint point(event->pos().x() - kSize / 2, kSize / 2 - event->pos().y());
    emit mmItemsPenDown(point);
}
