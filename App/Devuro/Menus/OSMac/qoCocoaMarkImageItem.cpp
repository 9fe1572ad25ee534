/*
 * Supplies a menu item's pictures, its size and its tooltip. A picture is made the first time its
 * state is asked for and then kept in a cache that const methods fill; the image name setters drop
 * the entry for their own state. The size comes from the Normal picture, so layout does not shift
 * when an item becomes selected. Items are placed relative to the menu's centre with y upwards,
 * and the tooltip is converted here to device coordinates because it has to be compared with the
 * screen's bounds.
 */
#include "qoCocoaMarkImageItem.h"

#include "qoCocoaMarkCallbacks.h"
#include "qoCocoaMarkRender.h"

#include "qoNSString.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {

// What an item shows when its picture is missing: the window icon, else a
// plain grey square.
qoMarkImagePair placeholderImage()
{
    const QIcon icon = QApplication::windowIcon();
    QImage standard = icon.isNull() ? QImage() : icon.pixmap(32, 32).toImage();
    // An icon that exists can still yield an empty pixmap, so the test is on the image and not on
    // the icon.
    if (standard.isNull()) {
        standard = QImage(32, 32, QImage::Format_RGBA8888_Premultiplied);
        standard.fill(QColor(128, 128, 128));
    }
    return {standard, QImage()};
}

} // namespace

void qoCocoaMarkImageItem::setTooltip(const qoString::IString& tooltip)
{
    qoMarkImageItem::setTooltip(tooltip);
    m_tooltipText = qoNSString::stringWithIString(tooltip);
}

const qoMarkImagePair& qoCocoaMarkImageItem::loadImg(ItemState state) const
{
    // The state is the index into both three-entry arrays, so its value must be 0 to 2.
    const size_t index = static_cast<size_t>(state);
    if (m_loaded[index])
        return m_images[index];
    qoMarkImagePair image;
    if (qoCocoaMarkCallbacks::ImageBlender blender = qoCocoaMarkCallbacks::imageBlenderCallBack()) {
        // The blender gets the normal name for every state and derives the look from the state;
        // the selected and disabled names matter only to the loader.
        image = blender(m_normalImage, state, m_command);
    } else {
        const qoString::IString& name =
            state == Selected ? m_selectedImage : state == Disabled ? m_disabledImage : m_normalImage;
        image = qoCocoaMarkCallbacks::imageLoaderCallBack()(name);
    }
    // The placeholder is cached like a real picture, so a failed load is not tried again until
    // forget() clears the entry.
    if (image.standard.isNull() && image.high.isNull())
        image = placeholderImage();
    m_images[index] = image;
    m_loaded[index] = true;
    return m_images[index];
}

const qoMarkImagePair& qoCocoaMarkImageItem::currentImage() const
{
    return loadImg(m_state);
}

namespace {
QSizeF pointSize(const qoMarkImagePair& image)
{
    // The size is in points: a 64 by 64 picture of ratio 2 counts as 32 by 32.
    const QImage& picture = image.standard.isNull() ? image.high : image.standard;
    return QSizeF(picture.width(), picture.height()) / picture.devicePixelRatio();
}
} // namespace

float qoCocoaMarkImageItem::width() const
{
    return static_cast<float>(pointSize(loadImg(Normal)).width());
}

float qoCocoaMarkImageItem::height() const
{
    return static_cast<float>(pointSize(loadImg(Normal)).height());
}

void qoCocoaMarkImageItem::forget(ItemState state) const
{
    m_images[static_cast<size_t>(state)] = {};
    m_loaded[static_cast<size_t>(state)] = false;
}

void qoCocoaMarkImageItem::setNormalImageName(const qoString::IString& name)
{
    qoMarkImageItem::setNormalImageName(name);
    // Dropped even when the name is the same, unlike in the two setters below, so setting it again
    // makes the picture anew.
    forget(Normal);
}

void qoCocoaMarkImageItem::setSelectedImageName(const qoString::IString& name)
{
    // Compared before the base setter runs, while the member still holds the old name. An empty
    // name counts as a change.
    const bool changed = name.isEmpty() || !(name == m_selectedImage);
    qoMarkImageItem::setSelectedImageName(name);
    if (changed)
        forget(Selected);
}

void qoCocoaMarkImageItem::setDisabledImageName(const qoString::IString& name)
{
    const bool changed = name.isEmpty() || !(name == m_disabledImage);
    qoMarkImageItem::setDisabledImageName(name);
    if (changed)
        forget(Disabled);
}

void qoCocoaMarkImageItem::drawGestureSelection(float x, float y, qoMarkRender& render)
{
    // (x, y) is the picture's middle: a 40 by 30 picture at (100, 60) gets its corner at (80, 45).
    render.drawImage(currentImage(), x - width() * 0.5f, y - height() * 0.5f);
}

void qoCocoaMarkImageItem::drawSelf(qoMarkRender& render, bool showTooltip, float screenX, float screenY)
{
    render.drawImage(currentImage(), left(), bottom());
    // The tooltip needs the painter and the centre's offsets, so with another kind of renderer
    // only the picture is drawn.
    auto* platformRender = dynamic_cast<qoCocoaMarkRender*>(&render);
    if (showTooltip && platformRender && !m_tooltipText.isEmpty())
        drawTooltip(*platformRender, left() + platformRender->xOffset(), bottom() + platformRender->yOffset(),
                    screenX, screenY);
}

QRectF qoCocoaMarkImageItem::tooltipBox(float ix, float iy, float itemWidth, float textWidth, float textHeight,
                                        float paddingH, float paddingV, float xOffset)
{
    // With y upwards the rectangle's top() is its lower edge. Picture at (100, 50), 40 wide, text
    // 60 by 14, paddings 3 and 2: the text starts at 135, and the box spans x 132 to 198 and y 39
    // to 57.
    const float textLeft = ix + itemWidth - 5.0f;
    const float textTop = iy + 5.0f;
    QRectF box(textLeft - paddingH, textTop - textHeight - paddingV, textWidth + 2 * paddingH,
               textHeight + 2 * paddingV);
    if (textLeft + textWidth > 2.0f * xOffset)
        box.moveLeft(2.0f * xOffset - textWidth - itemWidth);
    return box;
}

void qoCocoaMarkImageItem::drawTooltip(qoCocoaMarkRender& render, float ix, float iy, float screenX, float screenY)
{
    // Read again for each drawing, so a changed preference shows at the next repaint.
    const qoMarkTooltipStyle style = qoMarkTooltipStyle::fromPreferences();
    QPainter& painter = render.painter();
    const QFontMetricsF metrics(style.font);
    const QSizeF text(metrics.horizontalAdvance(m_tooltipText), metrics.height());
    // The box still has y upwards, so bottom() is the edge seen on top, and deviceY() of it gives
    // the device's top.
    const QRectF box = tooltipBox(ix, iy, width(), static_cast<float>(text.width()),
                                  static_cast<float>(text.height()), style.paddingH, style.paddingV,
                                  render.xOffset());
    // To the device's frame (y down), then kept inside the screen the run
    // started on.
    QRectF deviceBox(box.left(), render.deviceY(static_cast<float>(box.bottom())), box.width(), box.height());
    if (const auto* widget = dynamic_cast<const QWidget*>(painter.device())) {
        QScreen* screen = QGuiApplication::screenAt(QPoint(static_cast<int>(screenX), static_cast<int>(screenY)));
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        if (screen) {
            const QRectF frame = screen->geometry();
            QPointF global = widget->mapToGlobal(deviceBox.topLeft().toPoint());
            global.setX(std::min(frame.right() + 1 - deviceBox.width(), std::max(frame.left(), global.x())));
            global.setY(std::min(frame.bottom() + 1 - deviceBox.height(), std::max(frame.top(), global.y())));
            deviceBox.moveTopLeft(widget->mapFromGlobal(global.toPoint()));
        }
    }
    painter.save();
    if (style.drawBorder && style.borderSize > 0.0f) {
        QPainterPath path;
        path.addRect(deviceBox);
        painter.strokePath(path, QPen(style.borderColor, style.borderSize));
    }
    // After the border, so that the fill covers its inner half.
    if (style.drawBackground)
        painter.fillRect(deviceBox, style.backColor);
    painter.setFont(style.font);
    // drawText() takes the baseline, hence the ascent below the padded top.
    const QPointF origin(deviceBox.left() + style.paddingH, deviceBox.top() + style.paddingV + metrics.ascent());
    for (int i = 0; i < style.textDrawRepeat; ++i) {
        if (style.usesShadows) {
            painter.setPen(style.shadowColor);
            // The offset has y upwards and the device has y downwards, so the default of -1 puts
            // the shadow one unit below the text.
            painter.drawText(origin + QPointF(style.shadowOffset.x(), -style.shadowOffset.y()), m_tooltipText);
        }
        painter.setPen(style.textColor);
        painter.drawText(origin, m_tooltipText);
    }
    painter.restore();
}
