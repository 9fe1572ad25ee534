/*
 * Paints image-backed tabs by hand on top of QTabBar's own layout and selection. Mouse moves and
 * Leave keep m_hoveredTab current and a scale change resets the reps; these handlers only ask for
 * a repaint. paintEvent then rebuilds the icons if a rep is dirty and draws the other tabs, the
 * current one over them and the texts.
 */
#include "TpQTabBar.h"

#include <QMouseEvent>
#include <QPainter>

#include "TpQPixmapDrawing.h"
#include "TpQScaleFactorChangedEvent.h"

const QColor TpQTabBar::kTextColour(0x6b, 0x61, 0x71);
const QColor TpQTabBar::kCurrentTextColour(0x2b, 0x2d, 0x30);

namespace {

// The current tab's image spans both tabs.
constexpr int kCurrentWidth = 304;

} // namespace

TpQTabBar::TpQTabBar(QWidget* parent)
    : QTabBar(parent),
      m_leftRep(new TpQIconRep("tabLeftRep", L"BrushProperty_tabL.png", L"BrushProperty_tabL_over.png",
                               L"BrushProperty_tabL_pressed.png", qoString::IString())),
      m_rightRep(new TpQIconRep("tabRightRep", L"BrushProperty_tabR.png", L"BrushProperty_tabR_over.png",
                                L"BrushProperty_tabR_pressed.png", qoString::IString()))
{
    // Without tracking, moves arrive only while a button is down, and the hover look would not
    // follow the pointer.
    setMouseTracking(true);
}

TpQTabBar::~TpQTabBar() = default;

QSize TpQTabBar::tabSizeHint(int) const
{
    return QSize(kTabWidth, kTabHeight);
}

bool TpQTabBar::event(QEvent* event)
{
    if (event->type() == TpQScaleFactorChangedEvent::type()) {
        m_leftRep->reset();
        m_rightRep->reset();
        update();
    } else if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
        // No mouse move follows once the pointer is outside, so the hover has to be cleared here.
        if (event->type() == QEvent::Leave)
            m_hoveredTab = -1;
        update();
    }
    return QTabBar::event(event);
}

void TpQTabBar::mouseMoveEvent(QMouseEvent* event)
{
    // tabAt gives -1 where there is no tab, which matches none of them when painting.
    const int under = tabAt(event->pos());
    if (under != m_hoveredTab) {
        m_hoveredTab = under;
        update();
    }
    QTabBar::mouseMoveEvent(event);
}

QRect TpQTabBar::textSlot(int index) const
{
    const int slotWidth = count() > 0 ? width() / count() : width();
    return QRect(index * kTabWidth, 0, slotWidth, height());
}

void TpQTabBar::paintEvent(QPaintEvent*)
{
    if (m_leftRep->isDirty() || m_rightRep->isDirty()) {
        m_leftIcon = m_leftRep->buildIcon(this);
        m_rightIcon = m_rightRep->buildIcon(this);
    }
    QPainter painter(this);
    const int last = count() - 1;
    const int current = currentIndex();
    for (int i = 0; i < count(); ++i) {
        if (i == current)
            continue;
        const QRect tab = tabRect(i);
        const QIcon::Mode mode = i == m_hoveredTab ? QIcon::Active : QIcon::Normal;
        // With two tabs 155 wide, the right one starts at 155 and its image covers 149 to 303,
        // ending where the current tab's 304 wide image ends. A tab between the first and the last
        // gets its text but no image.
        if (i == 0)
            TpQPixmapDrawing::drawIconCentred(painter, *this, m_leftIcon,
                                              QRect(QPoint(0, tab.top()), QPoint(kTabWidth - 1, tab.bottom())), mode);
        else if (i == last)
            TpQPixmapDrawing::drawIconCentred(
                painter, *this, m_rightIcon,
                QRect(QPoint(tab.left() - 6, tab.top()), QPoint(tab.left() + kTabWidth - 7, tab.bottom())), mode);
    }
    // In an empty bar current and last are both -1; the test for current > 0 keeps an image from
    // being drawn then.
    if (current == 0 || (current == last && current > 0))
        TpQPixmapDrawing::drawIconCentred(painter, *this, current == 0 ? m_leftIcon : m_rightIcon,
                                          QRect(QPoint(0, 0), QPoint(kCurrentWidth - 1, height() - 1)),
                                          QIcon::Selected);
    // The texts come last: the current tab's image spans the whole bar and
    // would hide the other tab's name.
    for (int i = 0; i < count(); ++i) {
        painter.setPen(i == current ? kCurrentTextColour : kTextColour);
        painter.drawText(textSlot(i), Qt::AlignCenter, tabText(i));
    }
}
