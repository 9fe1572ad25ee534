#pragma once

#include <QTreeWidget>
#include <QTreeWidgetItem>

#include "TpMMCmdInfo.h"
#include "qoMap.h"

// A command of the list, or a group header, with the label it shows.
class TpQMMCommandTreeItem : public QTreeWidgetItem
{
public:
    TpQMMCommandTreeItem(QTreeWidget* tree, int commandID, const QString& label);
    TpQMMCommandTreeItem(QTreeWidgetItem* parent, int commandID, const QString& label);

    int commandID() const { return m_commandID; }
    const QString& label() const { return m_label; }

private:
    void show();

    int m_commandID;
    QString m_label;
};

// The commands a menu item may take, under their group headers, which are
// not selectable.
class TpQMMCommandTree : public QTreeWidget
{
    Q_OBJECT

public:
    explicit TpQMMCommandTree(QWidget* parent);

    // The rows anew, in the list's order.
    void loadItems(const qo::map<unsigned int, TpMMCmdInfo>& commands);
    // The command's row becomes current; without one nothing changes.
    void selectItem(int command);
    // The command of the first selected row; -1 for none.
    int selectedItemCmd() const;

protected:
    // A press on a header's label leaves the selection as it is.
    void mousePressEvent(QMouseEvent* event) override;
};
