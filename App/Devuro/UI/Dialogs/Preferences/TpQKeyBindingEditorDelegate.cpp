/*
 * Runs the in-place edit of a hotkey from the opening of the editor to the notice that it has
 * closed. The view calls createEditor and setEditorData, each captured key passes through
 * inputError and goes out as checkInputError, and a commit reaches setModelData, which tests the
 * rules again, asks about conflicts and writes the cells. Conflicts are looked for in the tree
 * first, then in the handler for commands without a row. m_editing tells cancelEdit whether there
 * is anything to close, and m_closePending decides whether a hidden editor leads to editorClosed.
 */
#include "TpQKeyBindingEditorDelegate.h"

#include <set>
#include <vector>

#include <QTimer>

#include "TpCommandControls.h"
#include "TpCommandManager.h"
#include "TpHotkeyHandler.h"
#include "TpPreferencesAlert.h"
#include "TpQKeyBindingTreeModel.h"
#include "TpQKeySequenceEdit.h"
#include "TpQt.h"
#include "qoResourceManager.h"

namespace {

int firstKey(const QKeySequence& k)
{
    return k.isEmpty() ? 0 : k[0];
}

QStringList keyTexts(const QKeySequence& k)
{
    // An empty sequence gives an empty list and so shares a key with nothing. A comma key survives
    // the split: "Ctrl+,, Ctrl+A" breaks at the second comma into "Ctrl+," and "Ctrl+A".
    return k.toString(QKeySequence::PortableText).split(", ", Qt::SkipEmptyParts);
}

// Whether any key of one is a key of the other, letter case aside.
bool sharesKey(const QKeySequence& a, const QKeySequence& b)
{
    const QStringList theirs = keyTexts(b);
    for (const QString& text : keyTexts(a))
        if (theirs.contains(text, Qt::CaseInsensitive))
            return true;
    return false;
}

int commandOf(const QModelIndex& index)
{
    // A group, an invalid index and an index of another model all give -1.
    const auto* model = qobject_cast<const TpQKeyBindingTreeModel*>(index.model());
    const TpQKeyBindingTreeItem* node = model ? model->item(index) : nullptr;
    return node ? node->getCommandID() : -1;
}

// Every row of the tree, depth first with a stack: later groups first, and
// the rows of a group from the top.
template <class Visit>
void walkRows(const QAbstractItemModel& model, const Visit& visit)
{
    std::vector<QModelIndex> stack{QModelIndex()};
    while (!stack.empty()) {
        // Copied, because the push_back below may move the stack's storage.
        const QModelIndex parent = stack.back();
        stack.pop_back();
        for (int row = 0; row < model.rowCount(parent); ++row) {
            const QModelIndex i0 = model.index(row, 0, parent);
            visit(i0, model.index(row, 1, parent));
            stack.push_back(i0);
        }
    }
}

} // namespace

TpQKeyBindingEditorDelegate::TpQKeyBindingEditorDelegate(QObject* parent) : QStyledItemDelegate(parent)
{
    // Connected before a view can connect its own slot; Qt calls slots in order of connection, so
    // the flags are set before the view hides the editor.
    connect(this, &QAbstractItemDelegate::closeEditor, this, &TpQKeyBindingEditorDelegate::onCloseEditor);
}

void TpQKeyBindingEditorDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const
{
    QStyleOptionViewItem styled(option);
    styled.font.setPixelSize(12);
    initStyleOption(&styled, index);
    QStyledItemDelegate::paint(painter, styled, index);
}

QWidget* TpQKeyBindingEditorDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                                   const QModelIndex& index) const
{
    if (index.column() != 1)
        return QStyledItemDelegate::createEditor(parent, option, index);
    // Drops a notice of the previous editor that still waits on the timer: postNotifyEditorClosed
    // then returns without a signal.
    m_closePending = false;
    auto* editor = new TpQKeySequenceEdit(parent);
    editor->setFocusPolicy(Qt::StrongFocus);
    m_editor = editor;
    connect(editor, &TpQKeySequenceEdit::keySequenceChanged, this,
            &TpQKeyBindingEditorDelegate::onKeySequenceChanged);
    connect(editor, &TpQKeySequenceEdit::closed, this, &TpQKeyBindingEditorDelegate::onEditorClosed);
    return editor;
}

void TpQKeyBindingEditorDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* edit = qobject_cast<TpQKeySequenceEdit*>(editor);
    if (index.column() != 1 || !edit) {
        QStyledItemDelegate::setEditorData(editor, index);
        return;
    }
    // The view also refills an open editor when its cell changes, as during a commit, so this can
    // become true again after setModelData cleared it; onCloseEditor clears it for good.
    m_editing = true;
    m_editIndex = index;
    edit->setKeySequence(index.data(Qt::EditRole).value<QKeySequence>());
    edit->setDefaultSequence(index.data(Qt::UserRole).value<QKeySequence>());
}

TpQKeyBindingEditorDelegate::InputError TpQKeyBindingEditorDelegate::inputError(const QKeySequence& k,
                                                                                const QModelIndex& index) const
{
    if (checkHardcodedConflicts(k))
        return kReservedKey;
    if (TpCommandManager::isMomentaryCommand(TpCommandID(commandOf(index))) &&
        TpHotkeyHandler::hasModifiers(firstKey(k)))
        return kModifiedMomentary;
    return kNoError;
}

void TpQKeyBindingEditorDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                               const QModelIndex& index) const
{
    auto* edit = qobject_cast<TpQKeySequenceEdit*>(editor);
    auto* tree = qobject_cast<TpQKeyBindingTreeModel*>(model);
    if (index.column() != 1 || !edit || !tree) {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    // Cleared before the question below can open, so a cancelEdit that arrives meanwhile does
    // nothing.
    m_editing = false;
    const QKeySequence k = edit->keySequence();
    if (inputError(k, index) != kNoError)
        return;
    // Clearing a key takes it from nobody, so an empty sequence goes straight to the write.
    if (!k.isEmpty()) {
        const Conflicts conflicts = checkHasConflicts(k, *tree, index);
        if (!conflicts.empty()) {
            QStringList labels;
            for (const QModelIndex& row : conflicts.rows)
                labels << row.data(Qt::DisplayRole).toString().remove('&');
            TpCommandControls& commands = TpCommandControls::theOne();
            // A command outside the table is named by its number.
            for (int command : conflicts.hiddenCommands) {
                const QString label = TpQt::asQString(commands.getCommandLabel(TpCommandID(command))).remove('&');
                labels << (label.isEmpty() ? QString::number(command) : label);
            }
            // The text's own quotes enclose the joined list: holders Cut and Copy read as "Cut",
            // "Copy". A translation has to keep the %1.
            const QString question =
                TpQt::asQString(qoResourceManager::makeMeTheOne()->localizedString(
                                    qoString::IString(L"The specified hotkey is assigned to \"%1\". Replace?")))
                    .arg(labels.join("\", \""));
            const bool replace = TpPreferencesAlert::confirm(TpQt::asIString(question));
            // Set whatever hint the close will carry, so that editorClosed follows and the tab can
            // act on requestEditLater.
            m_closePending = true;
            if (!replace) {
                emit requestEditLater(index.sibling(index.row(), 0));
                return;
            }
            // A holder shown twice is in rows twice and also among its own equivalents; the
            // repeated clears change nothing, as setData ignores an equal key.
            for (const QModelIndex& row : conflicts.rows) {
                QModelIndexList cells{row.sibling(row.row(), 1)};
                QModelIndexList equivalents;
                getEquivalentItems(*model, row, equivalents);
                cells += equivalents;
                for (const QModelIndex& cell : cells)
                    model->setData(cell, QVariant::fromValue(QKeySequence()), Qt::EditRole);
            }
            // The model has no cell for these, so the key is noted and leaves the handler in
            // saveSettings.
            for (int command : conflicts.hiddenCommands)
                tree->releaseHiddenKey(command, firstKey(k));
            // The first holder that lost its key is offered for editing next, so the user can give
            // it another.
            if (!conflicts.rows.isEmpty())
                emit requestEditLater(conflicts.rows.front());
        }
    }
    // Both rows of a command must agree, because saveSettings applies every row in turn. If
    // command 508 were changed under Edit alone, its row under Tools would put the old key back.
    QModelIndexList cells{index};
    QModelIndexList equivalents;
    getEquivalentItems(*model, index, equivalents);
    cells += equivalents;
    for (const QModelIndex& cell : cells)
        model->setData(cell, QVariant::fromValue(k), Qt::EditRole);
}

void TpQKeyBindingEditorDelegate::onKeySequenceChanged(const QKeySequence& k)
{
    emit checkInputError(inputError(k, m_editIndex));
}

void TpQKeyBindingEditorDelegate::onCloseEditor(QWidget*, QAbstractItemDelegate::EndEditHint hint)
{
    // The view's own Escape cancels without cancelEdit.
    m_editing = false;
    // The two hints left out, EditNextItem and EditPreviousItem, move on to another cell, so
    // editing has not ended.
    if (hint == NoHint || hint == SubmitModelCache || hint == RevertModelCache)
        m_closePending = true;
}

void TpQKeyBindingEditorDelegate::onEditorClosed()
{
    // An editor is also hidden along with its page, without being closed; the flag is then unset
    // and no notice goes out. The timer lets the view finish closing first.
    if (m_closePending)
        QTimer::singleShot(0, this, &TpQKeyBindingEditorDelegate::postNotifyEditorClosed);
}

void TpQKeyBindingEditorDelegate::postNotifyEditorClosed()
{
    // Two hides can start two timers; the first to fire clears the flag and the second stops here.
    if (!m_closePending)
        return;
    m_closePending = false;
    m_editor = nullptr;
    emit editorClosed();
}

void TpQKeyBindingEditorDelegate::deleteKeyBinding()
{
    if (m_editor)
        m_editor->clearShortcut();
}

void TpQKeyBindingEditorDelegate::resetKeyBinding()
{
    if (m_editor)
        m_editor->resetShortcut();
}

void TpQKeyBindingEditorDelegate::cancelEdit()
{
    if (!m_editing)
        return;
    // Cleared before the signal, which runs onCloseEditor at once. No commitData is sent, so
    // setModelData is not called.
    m_editing = false;
    if (m_editor)
        emit closeEditor(m_editor, RevertModelCache);
}

bool TpQKeyBindingEditorDelegate::checkHardcodedConflicts(const QKeySequence& k)
{
    static const std::set<int> sSequences = {
        0x04000048, 0x0C000048, 0x0400004D, 0x0600004D, 0x04000057, Qt::Key_Left,
        Qt::Key_Up, Qt::Key_Right, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown,
    };
    const int k0 = firstKey(k);
    // The whole code is compared, modifier bits included, so a modifier lifts a key out of these
    // ranges: 1 is 0x31 and refused, Ctrl+1 is 0x04000031 and passes.
    if (k0 >= Qt::Key_CapsLock && k0 <= Qt::Key_Direction_R)
        return true;
    if (k0 >= Qt::Key_1 && k0 <= Qt::Key_6)
        return true;
    // The list holds exact codes and applies to a single key; a longer sequence is judged by its
    // first key in the ranges above.
    return k.count() == 1 && sSequences.count(k0) > 0;
}

TpQKeyBindingEditorDelegate::Conflicts TpQKeyBindingEditorDelegate::checkHasConflicts(
    const QKeySequence& k, const TpQKeyBindingTreeModel& model, const QModelIndex& edited)
{
    Conflicts found;
    const int editedCommand = commandOf(edited);
    std::set<int> shown;
    walkRows(model, [&](const QModelIndex& i0, const QModelIndex& i1) {
        const int command = commandOf(i0);
        // Noted before the edited command is skipped. Otherwise the loop over the handler would
        // take it for a hidden one and report its own old key as a conflict.
        shown.insert(command);
        if (i1 == edited || command == editedCommand)
            return;
        if (checkConflictsHelper(k, i1))
            found.rows << i0;
    });
    // Commands the tree does not show keep their keys in the handler only.
    const TpHotkeyHandler* handler = TpHotkeyHandler::makeMeTheOne();
    for (const auto& binding : handler->commandMap()) {
        const int command = int(binding.first);
        const int key = handler->getCommandHotkey(binding.first);
        // For a command in the tree the handler may still hold the key from before the edits, so
        // its row alone counts.
        if (key == 0 || shown.count(command) > 0)
            continue;
        if (sharesKey(k, QKeySequence(key)))
            found.hiddenCommands.push_back(command);
    }
    return found;
}

void TpQKeyBindingEditorDelegate::getEquivalentItems(const QAbstractItemModel& model, const QModelIndex& index,
                                                     QModelIndexList& list)
{
    list.clear();
    // Compared by column 0, so index may be either cell of the row. It must belong to a command: a
    // group's -1 would match all other groups.
    const QModelIndex own = index.sibling(index.row(), 0);
    const int command = commandOf(index);
    walkRows(model, [&](const QModelIndex& i0, const QModelIndex& i1) {
        if (i0 != own && commandOf(i0) == command)
            list << i1;
    });
}

bool TpQKeyBindingEditorDelegate::checkConflictsHelper(const QKeySequence& k, const QModelIndex& cell)
{
    if (!cell.isValid())
        return false;
    // A group's cell has no value here, while a command without a key gives an empty sequence,
    // which shares nothing.
    const QVariant value = cell.data(Qt::EditRole);
    if (!value.isValid())
        return false;
    return sharesKey(k, value.value<QKeySequence>());
}
