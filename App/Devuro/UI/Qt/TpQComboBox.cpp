/*
 * Remembers the row pressed in the popup and, when Qt reports an activation, emits itemActivated
 * with that row in place of Qt's index if the two differ. The check mark's icon is built while
 * painting and handed to the delegate that draws the rows.
 */
#include "TpQComboBox.h"

#include <QAbstractItemView>

#include "TpQComboBoxItemDelegate.h"
#include "TpQScaleFactorChangedEvent.h"

TpQComboBox::TpQComboBox(QWidget* parent, int markX, int textX, int separatorHeight, int itemHeight)
    : QComboBox(parent),
      m_delegate(new TpQComboBoxItemDelegate(this, markX, textX, separatorHeight, itemHeight, this)),
      m_markRep(new TpQIconRep("comboMarkRep", L"menu_selected_normal.png", L"menu_selected_hover.png",
                               L"menu_selected_hover.png", qoString::IString()))
{
    setItemDelegate(m_delegate);
    connect(view(), &QAbstractItemView::pressed, this, &TpQComboBox::onPressed);
    connect(this, QOverload<int>::of(&QComboBox::activated), this, &TpQComboBox::onActivated);
}

TpQComboBox::~TpQComboBox() = default;

void TpQComboBox::showPopup()
{
    // A press left over from an earlier popup must not decide this one's activation.
    m_pressedRow = -1;
    QComboBox::showPopup();
}

void TpQComboBox::onPressed(const QModelIndex& index)
{
    m_pressedRow = index.row();
}

void TpQComboBox::onActivated(int index)
{
    const int pressed = m_pressedRow;
    m_pressedRow = -1;
    // With row 3 pressed and 2 reported, row 3 becomes current and is emitted; with no press (-1),
    // 2 is emitted unchanged.
    if (pressed != index && pressed >= 0 && pressed < count()) {
        setCurrentIndex(pressed);
        emit itemActivated(pressed);
        return;
    }
    emit itemActivated(index);
}

bool TpQComboBox::event(QEvent* event)
{
    if (event->type() == TpQScaleFactorChangedEvent::type()) {
        m_markRep->reset();
        update();
    }
    return QComboBox::event(event);
}

void TpQComboBox::paintEvent(QPaintEvent* event)
{
    if (m_markRep->isDirty())
        m_delegate->setSelectIcon(m_markRep->buildIcon(this));
    QComboBox::paintEvent(event);
}
