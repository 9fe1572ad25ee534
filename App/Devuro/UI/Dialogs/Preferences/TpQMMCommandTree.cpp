#include "TpQMMCommandTree.h"

#include <QMouseEvent>
#include <QTreeWidgetItemIterator>
#include <vector>

#include "TpMMControls.h"
#include "TpQt.h"
#include "qoResourceManager.h"

TpQMMCommandTreeItem::TpQMMCommandTreeItem(QTreeWidget* tree, int commandID, const QString& label)
    : QTreeWidgetItem(tree), m_commandID(commandID), m_label(label)
{
    show();
}

TpQMMCommandTreeItem::TpQMMCommandTreeItem(QTreeWidgetItem* parent, int commandID, const QString& label)
    : QTreeWidgetItem(parent), m_commandID(commandID), m_label(label)
{
    show();
}

void TpQMMCommandTreeItem::show()
{
    setText(0, m_label);
    setToolTip(0, m_label);
    QFont face = font(0);
    face.setPixelSize(12);
    setFont(0, face);
}

TpQMMCommandTree::TpQMMCommandTree(QWidget* parent) : QTreeWidget(parent)
{
    setObjectName("MMCommandTree");
    setColumnCount(1);
}

void TpQMMCommandTree::loadItems(const qo::map<unsigned int, TpMMCmdInfo>& commands)
{
    clear();
    // Each row at its place; a place out of range or taken twice is a fault
    // of the list, and such an entry is left out rather than misplaced.
    std::vector<std::pair<unsigned int, QString>> places(commands.size());
    for (auto it = commands.begin(); it != commands.end(); ++it) {
        const int order = it.value().order;
        if (order < 0 || size_t(order) >= places.size() || places[size_t(order)].first != 0)
            continue;
        places[size_t(order)] = {it.key(), TpQt::asQString(it.value().label)};
    }
    TpQMMCommandTreeItem* header = nullptr;
    for (const auto& place : places) {
        if (place.first == 0)
            continue;
        if (TpMMControls::sIsValidCmd(place.first)) {
            if (header)
                new TpQMMCommandTreeItem(header, int(place.first), place.second);
            continue;
        }
        header = new TpQMMCommandTreeItem(this, int(place.first), place.second);
        header->setFlags(header->flags() & ~Qt::ItemIsSelectable);
    }
    setHeaderLabel(TpQt::asQString(qoResourceManager::makeMeTheOne()->localizedString(L"Command")));
}

void TpQMMCommandTree::selectItem(int command)
{
    for (QTreeWidgetItemIterator it(this); *it; ++it) {
        auto* row = static_cast<TpQMMCommandTreeItem*>(*it);
        if (row->commandID() == command && (row->flags() & Qt::ItemIsSelectable)) {
            setCurrentItem(row);
            return;
        }
    }
}

int TpQMMCommandTree::selectedItemCmd() const
{
    const QList<QTreeWidgetItem*> selected = selectedItems();
    if (selected.isEmpty())
        return -1;
    return static_cast<TpQMMCommandTreeItem*>(selected.first())->commandID();
}

void TpQMMCommandTree::mousePressEvent(QMouseEvent* event)
{
    QTreeWidgetItem* row = itemAt(event->pos());
    if (row && !(row->flags() & Qt::ItemIsSelectable) && visualItemRect(row).contains(event->pos())) {
        event->accept();
        return;
    }
    QTreeWidget::mousePressEvent(event);
}
