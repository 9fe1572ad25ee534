#pragma once

#include <QModelIndex>

#include "TpQPreferencesTab.h"

class QLabel;
class QPushButton;
class QTreeView;
class TpQKeyBindingEditorDelegate;
class TpQKeyBindingTreeModel;

// The Hotkeys page: the command tree with its keys edited in place, the
// input error under it, and Delete and Reset for the key being edited.
// The hotkey handler sees the edits only when the dialog is confirmed.
class TpQPreferencesHotkeysTab : public TpQPreferencesTab
{
    Q_OBJECT

public:
    explicit TpQPreferencesHotkeysTab(QWidget* parent);

    bool allowResetButton() const override { return true; }
    // "Reset All".
    qoString::IString getResetButtonText() const override;
    // Every key back to its factory key in the tree; asks first unless
    // silent.
    void resetAllToDefaults(bool silent) override;
    // The tree reads the hotkey handler once, when the page is built.
    void loadSettings() override {}
    bool saveSettings() override;

    bool isEditingHotkey() const;
    void cancelHotkeyEdit();

signals:
    void hotkeysDirty();

private slots:
    void onItemSingleClicked(const QModelIndex& index);
    void onCurrentChanged(const QModelIndex& current, const QModelIndex& previous);
    void onCheckInputError(int code);
    void onDeleteClicked();
    void onResetClicked();
    void onRequestEditLater(const QModelIndex& index);
    void onEditorClosed();

private:
    // The row's hotkey cell becomes current, and its editor opens.
    void onCreateEditorRequested(const QModelIndex& index);
    bool isEditableCurrent() const;

    QTreeView* m_view;
    TpQKeyBindingTreeModel* m_model;
    TpQKeyBindingEditorDelegate* m_delegate;
    QWidget* m_errorPanel;
    QLabel* m_errorLabel;
    QPushButton* m_deleteButton;
    QPushButton* m_resetButton;
    QModelIndex m_pendingEditIndex;
};
