/*
 * Draws and sizes the popup rows of a combo box. paint splits on isSeparator: a separator gets its
 * line and nothing else, while another row gets its background, then the mark if it is the current
 * row, then its text. sizeHint makes the same split, so heights and drawing agree.
 */
#include "TpQComboBoxItemDelegate.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QPainter>

const QColor TpQComboBoxItemDelegate::kSeparatorColour(0xe5, 0xe5, 0xe5);

TpQComboBoxItemDelegate::TpQComboBoxItemDelegate(QComboBox* combo, int markX, int textX, int separatorHeight,
                                                 int itemHeight, QObject* parent)
    : QItemDelegate(parent), m_markX(markX), m_textX(textX), m_separatorHeight(separatorHeight),
      m_itemHeight(itemHeight), m_combo(combo)
{
}

TpQComboBoxItemDelegate::~TpQComboBoxItemDelegate() = default;

void TpQComboBoxItemDelegate::setSelectIcon(const QIcon& icon)
{
    m_selectIcon = icon;
}

bool TpQComboBoxItemDelegate::isSeparator(const QModelIndex& index)
{
    return index.data(Qt::AccessibleDescriptionRole).toString() == QLatin1String("separator");
}

void TpQComboBoxItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const
{
    if (!index.isValid())
        return;
    const QRect& row = option.rect;
    if (isSeparator(index)) {
        painter->save();
        painter->setPen(QPen(kSeparatorColour, 1));
        // The middle of the row: top 10 and bottom 14 make 5 pixels, so the line lies at 12.
        const int y = row.top() + (row.bottom() - row.top() + 1) / 2;
        painter->drawLine(row.left(), y, row.right(), y);
        painter->restore();
        return;
    }
    drawBackground(painter, option, index);
    // Until setSelectIcon has supplied an icon, the current row is drawn without a mark.
    if (m_combo && index.row() == m_combo->currentIndex() && !m_selectIcon.isNull() && !row.isEmpty()) {
        const QIcon::Mode mode = option.state & QStyle::State_HasFocus ? QIcon::Active : QIcon::Normal;
        const QPixmap mark = m_selectIcon.pixmap(QSize(5, 5), mode, QIcon::Off);
        // A row from 0 to 19 puts the mark's top at 8.
        painter->drawPixmap(QRect(row.left() + m_markX, (row.top() + row.bottom()) / 2 - 1, 5, 5), mark);
    }
    const QString text = index.data(Qt::DisplayRole).toString();
    if (text.isEmpty())
        return;
    painter->save();
    const QFont font = option.font;
    painter->setFont(font);
    const int tight = QFontMetrics(font).tightBoundingRect(text).height();
    // Centres the ink of this text instead of the font's full line height: in a row of height 20
    // at top 0, ink 8 high gives baseline 14, so letters without descenders fill 6 to 14.
    const double baseline = (row.height() + tight) * 0.5 + row.top();
    const QColor colour = option.state & QStyle::State_Selected ? option.palette.color(QPalette::HighlightedText)
                                                                : option.palette.color(QPalette::Text);
    painter->setPen(QPen(colour, 1));
    painter->drawText(QPointF(row.left() + m_textX, baseline), text);
    painter->restore();
}

QSize TpQComboBoxItemDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    // The hint fixes the height only; its width of 0 asks for no room for the text.
    return QSize(0, isSeparator(index) ? m_separatorHeight : m_itemHeight);
}
