#pragma once

#include <map>

#include <QAbstractItemModel>

#include "TpQKeyBindingTreeItem.h"

// The data of the Hotkeys page: the customisable commands in their groups,
// each with the key being edited (column 1) beside its label (column 0).
// Filled from the hotkey handler when built; the edits reach the handler
// only through saveSettings, when the dialog is confirmed.  Column 1 gives
// the current key as a QKeySequence in the edit role and the factory key in
// the user role.
class TpQKeyBindingTreeModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    explicit TpQKeyBindingTreeModel(QObject* parent);
    ~TpQKeyBindingTreeModel() override;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // Column 1 in the edit role only: the sequence's first key (a group row
    // stays as it is).
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The node of an index; null for an invalid one.
    TpQKeyBindingTreeItem* item(const QModelIndex& index) const;
    // Every command's key back to its factory key (in the model only).
    void resetToDefaults();
    // The handler's key of a command the tree does not show is taken from it
    // when the edits are saved.
    void releaseHiddenKey(int command, int key);
    // The edits into the hotkey handler, the menu bar, the tool tips and the
    // marking menus; hotkeysDirty when anything changed.
    bool saveSettings();

signals:
    void hotkeysDirty();

private:
    void init();

    TpQKeyBindingTreeItem::Ptr m_root;
    // Commands outside the tree that lose their key on save, with that key.
    std::map<int, int> m_releasedKeys;
};
