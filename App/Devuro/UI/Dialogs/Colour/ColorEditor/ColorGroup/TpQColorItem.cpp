/*
 * Turns the mouse events of one swatch into a click, a scroll or a drag, with m_pressState as the
 * only record of which it is. A press grabs the mouse and starts the hold timer. Release before
 * anything else happens selects the colour, 16 points of movement turn the press into scrolling,
 * and the timer turns it into a drag. During a drag this swatch keeps the mouse and forwards moves
 * and the release to TpQColorGroupItemDrag, which owns the copy.
 */
#include "TpQColorItem.h"

#include <cstdlib>

#include <QMouseEvent>
#include <QPixmap>

#include "TpColorEditorImages.h"
#include "TpQColorGroupItemDrag.h"

TpQColorItem::TpQColorItem(const QSize& size, int holdMs, QWidget* parent) : QPushButton(parent), m_itemSize(size)
{
    registerColorEditorImages();
    m_holdTimer.setSingleShot(true);
    m_holdTimer.setInterval(holdMs);
    connect(&m_holdTimer, &QTimer::timeout, this, [this] {
        // Fired inside a modal loop after the swatch was hidden: no drag.
        if (isVisible())
            updateToDragStatus();
    });
    setFlat(true);
    setCheckable(true);
    setAutoFillBackground(true);
    setIconSize(size);
    setFixedSize(size);
    setAttribute(Qt::WA_DeleteOnClose);
}

TpQColorItem::~TpQColorItem() = default;

void TpQColorItem::InitItem(const QColor& colour)
{
    setColor(colour);
}

void TpQColorItem::setColor(const QColor& colour)
{
    m_color = colour;
    updateItem();
}

void TpQColorItem::updateItem()
{
    if (isTransparent(m_color)) {
        setIcon(QIcon(QPixmap(QStringLiteral(":/Images/QColorEditor/colorItem_bkg_transparent.png"))
                          .scaled(m_itemSize)));
        // Drops the background rule left by an earlier opaque colour.
        setStyleSheet(QString());
        return;
    }
    // The empty icon replaces the image of an earlier transparent colour, so that the style
    // sheet's background shows.
    QPixmap clear(m_itemSize);
    clear.fill(Qt::transparent);
    setIcon(QIcon(clear));
    const QColor rgb = m_color.toRgb();
    setStyleSheet(QStringLiteral("background:rgb(%1, %2, %3);").arg(rgb.red()).arg(rgb.green()).arg(rgb.blue()));
}

void TpQColorItem::dragCopy(bool withIndex)
{
    // A press that already became a scroll, or has ended, can no longer start a drag.
    if (m_pressState != kPressed)
        return;
    m_pressState = kDragging;
    auto* copy = new TpQColorItem(QSize(33, 33), 500);
    copy->InitItem(m_color);
    copy->setGroupName(m_groupName);
    copy->setPressPos(m_pressPos);
    // Without this the copy keeps the default index of -1.
    if (withIndex)
        copy->setIndex(m_index);
    TpQColorGroupItemDrag::instance()->startDrag(copy);
}

void TpQColorItem::updateToDragStatus()
{
    dragCopy(true);
}

void TpQColorItem::itemSelected(int)
{
    emit colorSelected(m_color);
}

void TpQColorItem::beginPress(QMouseEvent* event)
{
    m_holdTimer.stop();
    // Keeps moves and the release coming here after the pointer leaves the swatch; endPress gives
    // the mouse back.
    grabMouse();
    TpQColorGroupItemDrag::instance()->setTouchOffset(event->source() == Qt::MouseEventSynthesizedBySystem ? 30 : 0);
    m_pressPos = event->globalPos();
    m_pressState = kPressed;
    m_scrollPhase = false;
    m_holdTimer.start();
}

void TpQColorItem::endPress()
{
    m_pressState = kIdle;
    m_scrollPhase = false;
    releaseMouse();
}

void TpQColorItem::mousePressEvent(QMouseEvent* event)
{
    if (isTransparent(m_color))
        return;
    // The base class handler isn't called, so its signal is sent by hand, for any button.
    emit pressed();
    if (event->button() == Qt::LeftButton)
        beginPress(event);
}

void TpQColorItem::mouseMoveEvent(QMouseEvent* event)
{
    if (isTransparent(m_color) || !(event->buttons() & Qt::LeftButton))
        return;
    const QPoint p = event->globalPos();
    if (m_pressState == kPressed) {
        // The distance is the sum of both axes: 7 across and 8 down is 15 and stays a press, 8 and
        // 9 is 17 and scrolls.
        if (std::abs(p.x() - m_pressPos.x()) + std::abs(p.y() - m_pressPos.y()) < 16)
            return;
        m_pressState = kScrolling;
        m_holdTimer.stop();
    }
    if (m_pressState == kDragging) {
        TpQColorGroupItemDrag::instance()->onDragMove(p);
    } else if (m_pressState == kScrolling) {
        // Every second move scrolls, so that the area follows the finger
        // without running ahead of it.
        if (m_scrollPhase)
            emit ScrollMove(p.y() - m_lastScrollY);
        m_scrollPhase = !m_scrollPhase;
        // Stored on skipped moves too, so a reported delta spans one move only. The move that
        // starts the scroll reports nothing, as no earlier y of this press is known yet.
        m_lastScrollY = p.y();
    }
}

void TpQColorItem::mouseReleaseEvent(QMouseEvent* event)
{
    if (isTransparent(m_color) || event->button() != Qt::LeftButton)
        return;
    // Stopped first, so that the hold can't fire once the button is up.
    m_holdTimer.stop();
    if (m_pressState == kDragging)
        TpQColorGroupItemDrag::instance()->endDrag(event->globalPos());
    else if (m_pressState == kPressed)
        emit colorSelected(m_color);
    else if (m_pressState == kScrolling)
        emit ScrollEnd();
    endPress();
}
