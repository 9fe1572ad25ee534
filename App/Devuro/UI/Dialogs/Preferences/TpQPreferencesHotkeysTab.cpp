/*
 * Shows the key bindings in a two-column tree and edits them in place, with the model holding the
 * keys and the delegate running the editor. Making a hotkey cell current is what opens its editor,
 * so much of the code here steers the view's current index. The delegate reports back by signals:
 * an input error fills the panel under the tree, and a closed editor either leads to the edit that
 * was waiting or leaves no cell current. Changed keys stay in the model until saveSettings.
 */
#include "TpQPreferencesHotkeysTab.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>

#include "TpPreferencesAlert.h"
#include "TpQKeyBindingEditorDelegate.h"
#include "TpQKeyBindingTreeModel.h"
#include "TpQt.h"

namespace {

const int kHotkeyColumnWidth = 150;
const int kWarningIconSize = 16;

} // namespace

TpQPreferencesHotkeysTab::TpQPreferencesHotkeysTab(QWidget* parent)
    : TpQPreferencesTab(parent),
      m_view(new QTreeView(this)),
      m_model(new TpQKeyBindingTreeModel(this)),
      m_delegate(new TpQKeyBindingEditorDelegate(this)),
      m_errorPanel(new QWidget(this)),
      m_errorLabel(new QLabel(m_errorPanel)),
      m_deleteButton(new QPushButton(localized(L"Delete"), this)),
      m_resetButton(new QPushButton(localized(L"Reset"), this))
{
    setFixedSize(getTabSize());
    auto* layout = new QVBoxLayout(this);

    auto* intro = new QLabel(localized(L"To change a hotkey, select it and enter the new key(s)."), this);
    intro->setObjectName("preferencesLabel");
    intro->setWordWrap(true);
    layout->addWidget(intro);

    m_view->setObjectName("keyBindingView");
    m_view->setModel(m_model);
    m_view->setItemDelegate(m_delegate);
    m_view->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Tab reaches the tree and the arrows each cell, so that every key can
    // be changed from the keyboard too.
    m_view->setFocusPolicy(Qt::TabFocus);
    // A single click already toggles a row in onItemSingleClicked; the built-in double-click
    // toggle would work against it.
    m_view->setExpandsOnDoubleClick(false);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setSelectionBehavior(QAbstractItemView::SelectItems);
    // An editor opens whenever the current cell changes, by mouse, keyboard or setCurrentIndex.
    // onCreateEditorRequested and onEditorClosed rely on this.
    m_view->setEditTriggers(QAbstractItemView::CurrentChanged);
    QHeaderView* header = m_view->header();
    // With the last section no longer stretching, column 1 keeps its 150 pixels and column 0 takes
    // the rest.
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    header->setSectionResizeMode(1, QHeaderView::Fixed);
    header->resizeSection(1, kHotkeyColumnWidth);
    m_view->expandAll();
    layout->addWidget(m_view);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    m_errorPanel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    auto* panel = new QHBoxLayout(m_errorPanel);
    panel->setContentsMargins(0, 0, 0, 0);
    panel->setSpacing(4);
    auto* icon = new QLabel(m_errorPanel);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(kWarningIconSize));
    panel->addWidget(icon);
    m_errorLabel->setObjectName("keyBindingErrorMsg");
    m_errorLabel->setWordWrap(true);
    panel->addWidget(m_errorLabel, 2);
    m_errorPanel->hide();
    row->addWidget(m_errorPanel);

    auto* buttons = new QWidget(this);
    auto* buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->setSpacing(6);
    for (QPushButton* button : {m_deleteButton, m_resetButton}) {
        // A click on either button must not take the focus from the open editor, since that could
        // end the very edit the button acts on.
        button->setFocusPolicy(Qt::NoFocus);
        // Both stay off until onCurrentChanged finds an editable hotkey cell.
        button->setEnabled(false);
        buttonRow->addWidget(button);
    }
    m_deleteButton->setObjectName("keyBindingDeleteButton");
    m_resetButton->setObjectName("keyBindingResetButton");
    row->addWidget(buttons, 0, Qt::AlignRight);
    layout->addLayout(row);

    connect(m_view, &QTreeView::clicked, this, &TpQPreferencesHotkeysTab::onItemSingleClicked);
    connect(m_model, &TpQKeyBindingTreeModel::hotkeysDirty, this, &TpQPreferencesHotkeysTab::hotkeysDirty);
    // This has to follow setModel, which gives the view a new selection model; a connection made
    // earlier would be to the old one.
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TpQPreferencesHotkeysTab::onCurrentChanged);
    connect(m_delegate, &TpQKeyBindingEditorDelegate::requestEditLater, this,
            &TpQPreferencesHotkeysTab::onRequestEditLater);
    connect(m_delegate, &TpQKeyBindingEditorDelegate::editorClosed, this, &TpQPreferencesHotkeysTab::onEditorClosed);
    connect(m_delegate, &TpQKeyBindingEditorDelegate::checkInputError, this,
            &TpQPreferencesHotkeysTab::onCheckInputError);
    connect(m_deleteButton, &QPushButton::clicked, this, &TpQPreferencesHotkeysTab::onDeleteClicked);
    connect(m_resetButton, &QPushButton::clicked, this, &TpQPreferencesHotkeysTab::onResetClicked);
}

qoString::IString TpQPreferencesHotkeysTab::getResetButtonText() const
{
    return TpQt::asIString(localized(L"Reset All"));
}

void TpQPreferencesHotkeysTab::resetAllToDefaults(bool silent)
{
    // Leaving the current cell makes the view close an editor open on it before the model's keys
    // are replaced.
    m_view->setCurrentIndex(QModelIndex());
    m_view->clearSelection();
    // A cell that is current even now means that the view could not be cleared, for example
    // because a waiting edit was started, so nothing is asked or reset.
    if (m_view->currentIndex().isValid())
        return;
    if (!silent && !TpPreferencesAlert::confirm(L"All hotkeys settings will be reset to factory defaults."))
        return;
    m_model->resetToDefaults();
}

bool TpQPreferencesHotkeysTab::saveSettings()
{
    return m_model->saveSettings();
}

bool TpQPreferencesHotkeysTab::isEditingHotkey() const
{
    return m_delegate && m_delegate->isEditing();
}

void TpQPreferencesHotkeysTab::cancelHotkeyEdit()
{
    m_delegate->cancelEdit();
}

void TpQPreferencesHotkeysTab::onItemSingleClicked(const QModelIndex& index)
{
    // For a row without children the toggle shows nothing.
    m_view->setExpanded(index, !m_view->isExpanded(index));
}

bool TpQPreferencesHotkeysTab::isEditableCurrent() const
{
    const QModelIndex current = m_view->currentIndex();
    // Column 1 holds the keys; the model's flags then decide whether this row's key may be edited.
    return current.isValid() && current.column() == 1 && (m_model->flags(current) & Qt::ItemIsEditable);
}

void TpQPreferencesHotkeysTab::onCurrentChanged(const QModelIndex&, const QModelIndex&)
{
    // The message belonged to the cell just left.
    m_errorPanel->hide();
    const bool editable = isEditableCurrent();
    m_deleteButton->setEnabled(editable);
    m_resetButton->setEnabled(editable);
}

void TpQPreferencesHotkeysTab::onCheckInputError(int code)
{
    switch (code) {
    case TpQKeyBindingEditorDelegate::kReservedKey:
        m_errorLabel->setText(localized(L"The key pressed cannot be used as a hotkey."));
        m_errorPanel->show();
        break;
    case TpQKeyBindingEditorDelegate::kModifiedMomentary:
        m_errorLabel->setText(localized(L"Your input key won't work. It must be only one character."));
        m_errorPanel->show();
        break;
    // Every other code clears the panel, so an earlier error goes away once the delegate reports
    // something else.
    default:
        m_errorPanel->hide();
        break;
    }
}

void TpQPreferencesHotkeysTab::onDeleteClicked()
{
    if (isEditableCurrent())
        m_delegate->deleteKeyBinding();
}

void TpQPreferencesHotkeysTab::onResetClicked()
{
    if (isEditableCurrent())
        m_delegate->resetKeyBinding();
}

void TpQPreferencesHotkeysTab::onRequestEditLater(const QModelIndex& index)
{
    // Only the latest request is kept; it waits here until onEditorClosed.
    m_pendingEditIndex = index;
}

void TpQPreferencesHotkeysTab::onEditorClosed()
{
    const QModelIndex pending = m_pendingEditIndex;
    // Cleared before the next edit starts, so that the closing of that editor does not open the
    // same cell again.
    m_pendingEditIndex = QModelIndex();
    if (pending.isValid()) {
        onCreateEditorRequested(pending);
        return;
    }
    // With no cell current, choosing the same cell again counts as a change and reopens its
    // editor.
    m_view->setCurrentIndex(QModelIndex());
    m_view->clearSelection();
}

void TpQPreferencesHotkeysTab::onCreateEditorRequested(const QModelIndex& index)
{
    // A request for any cell of a row is turned to its key: row 3, column 0 becomes row 3, column
    // 1.
    const QModelIndex cell = index.model() ? index.sibling(index.row(), 1) : QModelIndex();
    // Read before setCurrentIndex, after which the two would be equal anyway. A new cell opens its
    // editor through the edit trigger; one that was current already causes no change and needs the
    // explicit edit call.
    const bool wasCurrent = cell == m_view->currentIndex();
    m_view->setCurrentIndex(cell);
    if (wasCurrent)
        m_view->edit(cell);
}
