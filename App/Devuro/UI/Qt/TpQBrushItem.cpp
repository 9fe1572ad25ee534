/*
 * Runs a brush button's press as a small state machine and keeps its two icons. A left press
 * enters kPressed and, for a brush, starts the timer; then whichever comes first decides: release
 * selects, enough movement scrolls, the timeout starts a drag through TpDrag. The release ends
 * each of these and returns to kIdle. Icons are loaded apart from construction, by
 * checkPropertyLoaded or on a scale change, and the hidden flag chooses between the normal and the
 * dimmed one.
 */
#include "TpQBrushItem.h"

#include <algorithm>
#include <cstdlib>

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include "BrushWindowsPort.h"
#include "PaintColor.h"
#include "TpBrushManager.h"
#include "TpDrag.h"
#include "TpDragData.h"
#include "TpQHDModeScope.h"
#include "TpQScaleFactorChangedEvent.h"
#include "TpQWindow.h"
#include "TpQWindowMgr.h"
#include "TpQt.h"
#include "TpServiceRegistry.h"
#include "qoResourceManager.h"

const char* const TpQBrushItem::kDragName = "BrushItem_Drag";

TpQBrushItem::TpQBrushItem(unsigned int brushId, const qoString::IString& setName, int setIndex, QWidget* parent)
    : QPushButton(parent), m_brushId(brushId), m_setName(setName), m_setIndex(setIndex)
{
    // The button filters its own events, so eventFilter sees an Enter before event() does.
    setAttribute(Qt::WA_AcceptTouchEvents);
    installEventFilter(this);
    m_dragTimer.setSingleShot(true);
    m_dragTimer.setInterval(kDragDelay);
    connect(&m_dragTimer, &QTimer::timeout, this, &TpQBrushItem::updateToDragStatus);
    initLook();
}

TpQBrushItem::~TpQBrushItem()
{
    removeEventFilter(this);
}

void TpQBrushItem::initLook()
{
    setFlat(true);
    setAutoFillBackground(true);
    setIconSize(QSize(kIconSize, kIconSize));
    setFixedSize(kIconSize, kIconSize);
    // Closing the button deletes it, so it must live on the heap.
    setAttribute(Qt::WA_DeleteOnClose);
    setCheckable(true);
}

void TpQBrushItem::InitItem(unsigned int brushId)
{
    // Clearing the icon name is what turns an icon button back into a brush's, since isIconButton
    // tests only the name.
    m_brushId = brushId;
    m_iconName = qoString::IString();
    m_loaded = false;
    initLook();
}

void TpQBrushItem::initAsIcon(const qoString::IString& iconName)
{
    m_brushId = unsigned(-1);
    m_iconName = iconName;
    m_loaded = false;
    initLook();
}

// May come before the icons are loaded: the flag is kept, and loadBrushProperties then sets the
// dimmed icon.
void TpQBrushItem::hideBrush()
{
    m_brushHidden = true;
    setIcon(QIcon(m_dimmedIcon));
    update();
}

void TpQBrushItem::showBrush()
{
    m_brushHidden = false;
    setIcon(QIcon(m_icon));
    update();
}

void TpQBrushItem::checkPropertyLoaded()
{
    if (!m_loaded)
        loadBrushProperties();
}

void TpQBrushItem::loadBrushProperties()
{
    const TpQHDModeScope scope(window());
    const int ratio = std::max(1, window()->devicePixelRatio());
    const bool highDensity = ratio > 1;
    TpBrushManager& brushes = TpBrushManager::theOne();
    const qo::Reference<ilVQMemoryImg> image =
        isIconButton() ? brushes.loadIcon(m_iconName, highDensity, true)
                       : brushes.loadIcon(m_brushId, highDensity, true, PaintColor(0, 0, 0, 1));
    // Without an image the old icons stay and m_loaded is not set, so after a failed first load
    // the next checkPropertyLoaded tries again.
    const QPixmap upright = TpQt::asQPixmap(image);
    if (upright.isNull())
        return;
    m_icon = upright;
    m_icon.setDevicePixelRatio(ratio);
    QImage dimmed = upright.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    {
        QPainter painter(&dimmed);
        // DestinationIn keeps the image's colours and scales its opacity by the fill's alpha, here
        // 128 of 255, about half. The inner block ends the painter before the image is converted.
        painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        painter.fillRect(dimmed.rect(), QColor(0, 0, 0, 128));
    }
    m_dimmedIcon = QPixmap::fromImage(dimmed);
    m_dimmedIcon.setDevicePixelRatio(ratio);
    setIcon(QIcon(m_brushHidden ? m_dimmedIcon : m_icon));
    if (!isIconButton())
        setToolTip(TpQt::asQString(brushes.getBrushDisplayName(m_brushId)));
    m_loaded = true;
}

// Buttons with equal places keep their present order.
void TpQBrushItem::sortBrushItems(QList<TpQBrushItem*>& items)
{
    std::stable_sort(items.begin(), items.end(),
                     [](const TpQBrushItem* a, const TpQBrushItem* b) { return a->setIndex() < b->setIndex(); });
}

// ---- the press ------------------------------------------------------------------------

void TpQBrushItem::mousePressEvent(QMouseEvent* event)
{
    // The base class handler is not called, so its signal is sent from here, for any mouse button.
    emit pressed();
    if (event->button() != Qt::LeftButton)
        return;
    // Keeps moves and the release coming to this button when the cursor leaves it;
    // mouseReleaseEvent gives the mouse back.
    if (!isIconButton())
        grabMouse();
    m_hotSpotExtra = event->source() != Qt::MouseEventNotSynthesized ? kTouchOffset : 0;
    m_pressPosition = event->globalPos();
    m_dragTimer.stop();
    m_pressState = kPressed;
    m_scrollStarted = false;
    if (!isIconButton())
        m_dragTimer.start();
}

void TpQBrushItem::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton)
        moveClick(event->globalPos());
}

void TpQBrushItem::moveClick(const QPoint& global)
{
    if (m_pressState == kPressed) {
        const QPoint moved = global - m_pressPosition;
        // Both axes count: a move of (10, 5) makes 15 and is still a press, (10, 6) makes 16 and
        // starts the scroll.
        if (std::abs(moved.x()) + std::abs(moved.y()) < kScrollDistance)
            return;
        m_pressState = kScrolling;
        setDown(true);
        m_dragTimer.stop();
    }
    // Not an else, so the move that starts the scroll also sets the reference height. Pressed at y
    // 100 and moved to 120, then 127, the list is told 7: the distance before the start is not
    // sent.
    if (m_pressState == kScrolling) {
        if (m_scrollStarted)
            emit ScrollMove(global.y() - m_lastY);
        m_lastY = global.y();
        m_scrollStarted = true;
    } else if (m_pressState == kDragging) {
        TpDrag::instance()->onDragMove();
    }
}

void TpQBrushItem::updateToDragStatus()
{
    // The slot is public and can be called in any state; only a brush still in a plain press may
    // start a drag.
    if (m_pressState != kPressed || isIconButton())
        return;
    m_pressState = kDragging;
    TpDragData data;
    data.logicName = kDragName;
    data.source = this;
    // The middle of the icon, (20, 20), or (20, 50) for a touch: a point below the image's lower
    // edge, which puts the image above the finger.
    data.hotSpot = QPoint(kIconSize / 2, kIconSize / 2 + m_hotSpotExtra);
    data.image = &m_icon;
    data.size = size();
    TpDrag::instance()->startDrag(data);
    setDown(true);
    sendLeave();
}

void TpQBrushItem::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    endClick();
    if (!isIconButton())
        releaseMouse();
}

void TpQBrushItem::endClick()
{
    m_dragTimer.stop();
    const PressState state = m_pressState;
    // Set back before the signals go out, so a receiver that asks already finds kIdle.
    m_pressState = kIdle;
    if (state == kPressed) {
        if (isIconButton())
            emit ItemSelected(m_iconName);
        else
            emit ItemSelected(m_brushId);
        return;
    }
    if (state == kDragging) {
        TpDrag::instance()->stopDrag();
        setDown(false);
        return;
    }
    m_scrollStarted = false;
    if (state == kScrolling)
        emit ScrollEnd();
    setDown(false);
}

// Does not enter kPressed, so the release that follows finds kIdle and the brush is not selected a
// second time.
void TpQBrushItem::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || isIconButton())
        return;
    tpPort<BrushWindowsPort>().show(BrushWindowsPort::kBrushEditor);
    if (QWidget* editor = TpQWindowMgr::instance()->brushEditorDialogQWindow())
        editor->raise();
}

void TpQBrushItem::sendLeave()
{
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(this, &leave);
}

bool TpQBrushItem::event(QEvent* event)
{
    // The icons were made for the former pixel ratio and are read again for the new one.
    if (event->type() == TpQScaleFactorChangedEvent::type())
        loadBrushProperties();
    return QPushButton::event(event);
}

bool TpQBrushItem::eventFilter(QObject* watched, QEvent* event)
{
    // No hover look while a button is held (a drag passing over).
    if (watched == this && event->type() == QEvent::Enter && QApplication::mouseButtons() != Qt::NoButton)
        sendLeave();
    return QPushButton::eventFilter(watched, event);
}
