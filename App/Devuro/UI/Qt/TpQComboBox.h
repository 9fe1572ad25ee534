#pragma once

#include <QComboBox>

#include "TpQIconRep.h"
#include "qoReference.h"

class TpQComboBoxItemDelegate;

// A combo box whose rows its own delegate draws, and whose activation reports
// the row the user pressed in the popup rather than the one the popup names.
// A press counts for the one activation that follows it in the same popup.
class TpQComboBox : public QComboBox
{
    Q_OBJECT
public:
    TpQComboBox(QWidget* parent, int markX, int textX, int separatorHeight, int itemHeight);
    ~TpQComboBox() override;

    TpQComboBoxItemDelegate* itemDelegate() const { return m_delegate; }
    void showPopup() override;

signals:
    void itemActivated(int index);

protected slots:
    void onActivated(int index);
    void onPressed(const QModelIndex& index);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    TpQComboBoxItemDelegate* m_delegate; // a child
    qo::Reference<TpQIconRep> m_markRep;
    int m_pressedRow = -1;
};
