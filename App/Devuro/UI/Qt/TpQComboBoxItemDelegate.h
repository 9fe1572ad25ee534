#pragma once

#include <QIcon>
#include <QItemDelegate>

class QComboBox;

// The rows of the set's combo boxes: a separator row is one grey line, any
// other row its text, with a mark before the combo box's current row.
class TpQComboBoxItemDelegate : public QItemDelegate
{
    Q_OBJECT
public:
    static const QColor kSeparatorColour;

    TpQComboBoxItemDelegate(QComboBox* combo, int markX, int textX, int separatorHeight, int itemHeight,
                            QObject* parent);
    ~TpQComboBoxItemDelegate() override;

    void setSelectIcon(const QIcon& icon);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The row is the marker row that QComboBox::insertSeparator makes.
    static bool isSeparator(const QModelIndex& index);

private:
    int m_markX;
    int m_textX;
    int m_separatorHeight;
    int m_itemHeight;
    QIcon m_selectIcon;
    QComboBox* m_combo; // not owned
};
