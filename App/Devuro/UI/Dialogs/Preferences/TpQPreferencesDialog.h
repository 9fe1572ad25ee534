#pragma once

#include <QDialog>

#include "TpQHotkeyEditing.h"

class QDialogButtonBox;
class QPushButton;
class QShowEvent;
class TpPreferencesController;
class TpQPreferencesTab;
class TpQPreferencesTabWidget;
class TpQPreferencesHotkeysTab;

// The modal preferences window: one page per area of settings, OK that
// checks every page before any saves, the current page's reset button, and
// the three factory resets of its last page.  Escape first ends a hotkey
// edit in place.
class TpQPreferencesDialog : public QDialog, public TpQHotkeyEditing
{
    Q_OBJECT

public:
    // The pages are built and loaded from the controller's live values.
    explicit TpQPreferencesDialog(TpPreferencesController* controller);
    ~TpQPreferencesDialog() override;

    // Every page again from the live values (after a reset).
    void updateUI();
    // The dialog takes the size of the page at index.
    void updateSize(int index);

    TpQPreferencesTabWidget* tabs() const { return m_tabs; }

    bool isEditingHotkey() const override;
    void cancelHotkeyEdit() override;

public slots:
    void onCurrentChanged(int index);
    void resizeDialog();
    void onOK();
    void onResetClicked();
    void onResetBrushPaletteAndLib();
    void onResetColorPalette();
    void onResetPreferenceSettings();

protected:
    void showEvent(QShowEvent* event) override;

private:
    TpQPreferencesTab* page(int index) const;

    TpPreferencesController* m_controller; // borrowed
    TpQPreferencesTabWidget* m_tabs;
    TpQPreferencesHotkeysTab* m_hotkeys;
    QDialogButtonBox* m_buttons;
    QPushButton* m_resetButton;
};
