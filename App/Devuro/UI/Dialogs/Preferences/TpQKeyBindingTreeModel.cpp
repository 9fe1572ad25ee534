/*
 * Holds a two-level tree, groups under a root and commands under groups, as a working copy of the
 * hotkeys. init fills it from the handler, setData and resetToDefaults change just the nodes, and
 * saveSettings compares each node with the handler and passes on the differences. Model indexes
 * carry raw node pointers, which stay good because m_root owns the nodes and is filled once, in
 * the constructor. Keys taken from commands without a row wait in m_releasedKeys until the save.
 */
#include "TpQKeyBindingTreeModel.h"

#include <QKeySequence>

#include "NetworkPort.h"
#include "TpCommandControls.h"
#include "TpFeatureManager.h"
#include "TpHotkeyHandler.h"
#include "TpPreferencesHost.h"
#include "TpQt.h"
#include "TpServiceRegistry.h"
#include "qoResourceManager.h"

namespace {

QString localized(const wchar_t* key)
{
    return TpQt::asQString(qoResourceManager::makeMeTheOne()->localizedString(qoString::IString(key)));
}

struct Row {
    int command;
    // Bits of UpdateMask: 5 is menu item plus marking menu (1 + 4), 7 is all three places, and 0
    // means the key is shown in none of them.
    int mask;
};

struct Group {
    // Null for the group that carries the product's name.
    const wchar_t* title;
    std::vector<Row> rows;
};

const int kQuitCommand = 2004;

// The customisable commands, in the order shown.
const std::vector<Group>& groups()
{
    // Commands 508 and 534 stand in two groups each. The first row saved brings the handler up to
    // date and the second then finds no difference, so the first row's mask decides what is
    // refreshed; keep both masks equal.
    static const std::vector<Group> sGroups = {
        {L"File", {{541, 5}, {542, 5}, {543, 5}, {2000, 1}, {2002, 1}, {2003, 1}}},
        {L"Edit",
         {{532, 7}, {533, 7}, {538, 5}, {535, 5}, {536, 5}, {537, 5}, {534, 5}, {507, 5}, {508, 7}, {2023, 3}}},
        {nullptr, {{2010, 1}, {kQuitCommand, 1}}},
        {L"Tools", {{688, 4}, {689, 4}, {2022, 4}, {508, 7}, {540, 7}, {589, 6}, {2050, 0}, {2051, 0}, {602, 6},
                    {604, 6}, {605, 6}, {637, 6}, {690, 2}, {606, 7}, {607, 7}, {2030, 7}, {684, 0}, {685, 0},
                    {686, 0}, {2100, 0}}},
        {L"Layer", {{590, 4}, {736, 4}, {534, 5}, {593, 4}}},
        {L"View", {{502, 6}, {501, 4}, {500, 4}, {2156, 0}, {2155, 0}, {2501, 0}, {2500, 0}, {2502, 0}}},
        {L"Brush", {{2510, 1}, {2082, 0}, {2083, 0}, {505, 4}, {2080, 0}, {2081, 0}, {2084, 0}, {2101, 0}}},
        {L"Color", {{2040, 0}, {2041, 0}}},
        {L"FlipBook", {{2110, 0}, {2111, 0}, {2120, 0}, {2121, 0}, {2115, 0}}},
    };
    return sGroups;
}

int firstKey(const QVariant& value)
{
    // An invalid value or an empty sequence gives 0, which means no key.
    const QKeySequence sequence = value.value<QKeySequence>();
    return sequence.isEmpty() ? 0 : sequence[0];
}

// Every command row, in pre-order.
template <class Visit>
void forEachCommand(const TpQKeyBindingTreeItem& node, const Visit& visit)
{
    for (int i = 0; i < node.getChildCount(); ++i) {
        const TpQKeyBindingTreeItem::Ptr child = node.getChild(i);
        if (child->isCommand())
            visit(*child);
        forEachCommand(*child, visit);
    }
}

} // namespace

TpQKeyBindingTreeModel::TpQKeyBindingTreeModel(QObject* parent) : QAbstractItemModel(parent)
{
    init();
}

TpQKeyBindingTreeModel::~TpQKeyBindingTreeModel() = default;

void TpQKeyBindingTreeModel::init()
{
    // Built without begin and end of a model reset, since the constructor is the one caller and no
    // view is attached yet.
    m_root = std::make_shared<TpQKeyBindingTreeItem>(-1);
    TpHotkeyHandler* handler = TpHotkeyHandler::makeMeTheOne();
    TpCommandControls& commands = TpCommandControls::theOne();
    for (const Group& group : groups()) {
        auto node = std::make_shared<TpQKeyBindingTreeItem>(-1);
        node->setLabel(group.title ? localized(group.title)
                                   : TpQt::asQString(TpFeatureManager::theOne()->productName()));
        for (const Row& row : group.rows) {
            auto command = std::make_shared<TpQKeyBindingTreeItem>(row.command);
            command->setUpdateMask(row.mask);
            QString label;
            // This command takes its label from the menu, and from the command controls like the
            // rest when the menu gives none.
            if (row.command == kQuitCommand)
                label = TpQt::asQString(TpPreferencesHost::theOne().menuItemLabel(row.command));
            if (label.isEmpty())
                label = TpQt::asQString(commands.getCommandLabel(TpCommandID(row.command)));
            command->setLabel(label.remove('&'));
            command->setKeyBinding(handler->getCommandHotkey(TpCommandID(row.command)));
            command->setDefaultKeyBinding(handler->getDefaultCommandHotkey(TpCommandID(row.command)));
            node->appendChild(command);
        }
        // Empty groups are left out, so a group in the tree has at least one row, which
        // resetToDefaults counts on.
        if (node->getChildCount() > 0)
            m_root->appendChild(node);
    }
}

TpQKeyBindingTreeItem* TpQKeyBindingTreeModel::item(const QModelIndex& index) const
{
    return index.isValid() ? static_cast<TpQKeyBindingTreeItem*>(index.internalPointer()) : nullptr;
}

QModelIndex TpQKeyBindingTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    // hasIndex checks row and column against rowCount and columnCount, so the code below sees
    // valid positions only.
    if (!hasIndex(row, column, parent))
        return QModelIndex();
    TpQKeyBindingTreeItem* group = parent.isValid() ? item(parent) : m_root.get();
    if (!group->isGroup())
        return QModelIndex();
    const TpQKeyBindingTreeItem::Ptr child = group->getChild(row);
    // Both cells of a row carry the same node pointer; just the column tells them apart.
    return child ? createIndex(row, column, child.get()) : QModelIndex();
}

QModelIndex TpQKeyBindingTreeModel::parent(const QModelIndex& index) const
{
    TpQKeyBindingTreeItem* node = item(index);
    TpQKeyBindingTreeItem* group = node ? node->getParent() : nullptr;
    if (!group || group == m_root.get())
        return QModelIndex();
    // The group's row is looked up in the root, which is enough because groups lie directly under
    // it. By Qt's convention a parent index has column 0.
    return createIndex(m_root->indexOf(group), 0, group);
}

int TpQKeyBindingTreeModel::rowCount(const QModelIndex& parent) const
{
    if (parent.column() > 0)
        return 0;
    const TpQKeyBindingTreeItem* node = parent.isValid() ? item(parent) : m_root.get();
    return node->isGroup() ? node->getChildCount() : 0;
}

int TpQKeyBindingTreeModel::columnCount(const QModelIndex&) const
{
    return 2;
}

Qt::ItemFlags TpQKeyBindingTreeModel::flags(const QModelIndex& index) const
{
    const TpQKeyBindingTreeItem* node = item(index);
    if (!node)
        return Qt::NoItemFlags;
    if (node->isGroup())
        return Qt::ItemIsEnabled;
    // The key cell of a command is the one editable cell, so the view opens no editor on labels or
    // groups.
    if (index.column() == 1)
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

QVariant TpQKeyBindingTreeModel::data(const QModelIndex& index, int role) const
{
    const TpQKeyBindingTreeItem* node = item(index);
    if (!node)
        return QVariant();
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignVCenter);
    // Without this, column 0 would answer with a string further down; an invalid value means no
    // check box.
    if (role == Qt::CheckStateRole)
        return QVariant();
    if (index.column() == 1) {
        switch (role) {
        case Qt::UserRole:
            return node->isCommand() ? QVariant(QKeySequence(node->getDefaultKeyBinding())) : QVariant();
        case Qt::EditRole:
            // Key 0 becomes an empty but valid value, while a group gives an invalid one; the
            // delegate's conflict search tells them apart by this.
            return node->isCommand() ? QVariant(QKeySequence(node->getKeyBinding())) : QVariant();
        case Qt::DisplayRole:
            return node->isCommand() ? TpHotkeyHandler::getHotkeyQString(node->getKeyBinding()) : QString();
        default:
            return QVariant();
        }
    }
    if (index.column() == 0)
        return role == Qt::DisplayRole || role == Qt::ToolTipRole ? node->getLabel() : QString();
    return QVariant();
}

bool TpQKeyBindingTreeModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    TpQKeyBindingTreeItem* node = item(index);
    if (!node || index.column() != 1 || role != Qt::EditRole)
        return false;
    // An equal key sends no dataChanged, yet the call still returns true, as it does for a group.
    if (node->isCommand() && node->getKeyBinding() != firstKey(value)) {
        node->setKeyBinding(firstKey(value));
        emit dataChanged(index, index);
    }
    return true;
}

QVariant TpQKeyBindingTreeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    if (section == 0)
        return localized(L"Command");
    if (section == 1)
        return localized(L"Hotkey");
    return QVariant();
}

void TpQKeyBindingTreeModel::resetToDefaults()
{
    forEachCommand(*m_root, [](TpQKeyBindingTreeItem& node) { node.setKeyBinding(node.getDefaultKeyBinding()); });
    // Hidden commands keep their keys after all, since the edits that took them are undone.
    m_releasedKeys.clear();
    // The nodes were written past setData, so the views are told here, one signal per group
    // because a range must lie under one parent. For File with six commands it covers rows 0 to 5.
    for (int g = 0; g < rowCount(); ++g) {
        const QModelIndex group = index(g, 0);
        emit dataChanged(index(0, 1, group), index(rowCount(group) - 1, 1, group));
    }
}

void TpQKeyBindingTreeModel::releaseHiddenKey(int command, int key)
{
    // A second release for the same command replaces the noted key.
    m_releasedKeys[command] = key;
}

bool TpQKeyBindingTreeModel::saveSettings()
{
    TpHotkeyHandler* handler = TpHotkeyHandler::makeMeTheOne();
    TpCommandControls& commands = TpCommandControls::theOne();
    TpPreferencesHost& host = TpPreferencesHost::theOne();
    bool changed = false;
    const auto apply = [&](TpCommandID command, int key, int mask) {
        // Read before the update, because the comparison with the factory key at the end needs the
        // key being left.
        const int old = handler->getCommandHotkey(command);
        if (key == old)
            return;
        changed = true;
        handler->updateHotkey(command, key, true);
        if (mask & TpQKeyBindingTreeItem::kMenuItem)
            host.updateMenuItemHotkey(command, key);
        if (mask & TpQKeyBindingTreeItem::kToolTip)
            host.updateToolTip(command, key);
        if (mask & TpQKeyBindingTreeItem::kMarkingMenu)
            host.updateMarkingMenuLabel(command, key);
        commands.updateHotkey(command, key, false);
        // Reported only when a command leaves its factory key; going from one custom key to
        // another sends nothing.
        if (old == handler->getDefaultCommandHotkey(command))
            tpPort<NetworkPort>().preferencesHotkeyEvent(commands.getCommandEnLabel(command));
    };
    // A hidden command shows its key wherever it may.
    const int everywhere = TpQKeyBindingTreeItem::kMenuItem | TpQKeyBindingTreeItem::kToolTip |
                           TpQKeyBindingTreeItem::kMarkingMenu;
    // Released keys go first, so a key is free before its new command takes it. If the handler's
    // key is no longer the noted one, the command is left alone.
    for (const auto& released : m_releasedKeys)
        if (handler->getCommandHotkey(TpCommandID(released.first)) == released.second)
            apply(TpCommandID(released.first), 0, everywhere);
    m_releasedKeys.clear();
    forEachCommand(*m_root, [&](TpQKeyBindingTreeItem& node) {
        apply(TpCommandID(node.getCommandID()), node.getKeyBinding(), node.getUpdateMask());
    });
    if (changed) {
        // Done once after all rows: when two commands swap keys, both have the same one between
        // their two updates.
        handler->syncHotkeyCommandMap();
        emit hotkeysDirty();
    }
    return true;
}
