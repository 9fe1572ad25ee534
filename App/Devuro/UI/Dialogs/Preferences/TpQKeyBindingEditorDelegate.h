#pragma once

#include <vector>

#include <QModelIndex>
#include <QPointer>
#include <QStyledItemDelegate>

class TpQKeySequenceEdit;
class TpQKeyBindingTreeModel;

// Edits the hotkey column of the hotkey tree in place and keeps the rules
// of assignment: reserved keys are refused, held commands take single keys,
// a key another command uses is taken only when the user agrees (and every
// holder loses it), and both rows of a command shown twice get the same key.
// It writes into the model only.
class TpQKeyBindingEditorDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    // What checkInputError reports while the user types.
    enum InputError { kNoError = 0, kReservedKey = 1, kModifiedMomentary = 2 };

    explicit TpQKeyBindingEditorDelegate(QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    // Commits the edit under the rules above.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

    // Clears the key, or puts the factory key back, in the open editor.
    void deleteKeyBinding();
    void resetKeyBinding();
    bool isEditing() const { return m_editing; }
    // Closes the open editor without committing.
    void cancelEdit();

    // Keys no command may take: lock, function and system keys and the
    // digits 1 to 6 without modifiers, and the window and arrow keys.
    static bool checkHardcodedConflicts(const QKeySequence& k);
    // Every other command that holds k: the column-0 rows of the tree, in
    // the search order (later groups first, upper rows first), and the
    // commands the tree does not show.
    struct Conflicts {
        QModelIndexList rows;
        std::vector<int> hiddenCommands;
        bool empty() const { return rows.isEmpty() && hiddenCommands.empty(); }
    };
    static Conflicts checkHasConflicts(const QKeySequence& k, const TpQKeyBindingTreeModel& model,
                                       const QModelIndex& edited);
    // The column-1 cells of the other rows of index's command.
    static void getEquivalentItems(const QAbstractItemModel& model, const QModelIndex& index, QModelIndexList& list);
    // Whether the cell's key is one of k's keys, letter case aside.
    static bool checkConflictsHelper(const QKeySequence& k, const QModelIndex& cell);

signals:
    void checkInputError(int code);
    void editorClosed();
    // The tab opens an editor on index once the current one has closed.
    void requestEditLater(const QModelIndex& index) const;

private slots:
    void onKeySequenceChanged(const QKeySequence& k);
    void onCloseEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint);
    void onEditorClosed();
    void postNotifyEditorClosed();

private:
    // The reserved-key and held-command rules; kNoError when k may be written.
    InputError inputError(const QKeySequence& k, const QModelIndex& index) const;

    mutable QPointer<TpQKeySequenceEdit> m_editor; // the view owns it
    mutable bool m_editing = false;
    mutable bool m_closePending = false;
    mutable QPersistentModelIndex m_editIndex;
};
