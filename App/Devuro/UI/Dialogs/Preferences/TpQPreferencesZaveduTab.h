#pragma once

#include "TpQPreferencesTab.h"

class TpPreferencesZavedu;
class TpQMMCommandTree;
class TpQMMWidget;
class TpQZaveduIconWidget;
class TpQZaveduWidget;

// The Zavedu page: the ring picture to pick a menu button, the icons for
// that button, its menu to pick an item and the commands for the item.
// Icons wait for OK in the editor; commands go into the live menus at once,
// and the controller stores or undoes both when the dialog closes.
class TpQPreferencesZaveduTab : public TpQPreferencesTab
{
    Q_OBJECT

public:
    // The editor is borrowed; it outlives the page.
    TpQPreferencesZaveduTab(TpPreferencesZavedu* model, QWidget* parent);

    bool allowResetButton() const override { return true; }
    // "Reset".
    qoString::IString getResetButtonText() const override;
    // The factory's icons and commands, unless silent (the controller then
    // resets the editor itself).
    void resetAllToDefaults(bool silent) override;
    void loadSettings() override;
    // The controller stores the editor's changes.
    bool saveSettings() override { return true; }

    TpQZaveduWidget* zaveduWidget() const { return m_zaveduWidget; }
    TpQZaveduIconWidget* iconWidget() const { return m_iconWidget; }
    TpQMMWidget* mmWidget() const { return m_mmWidget; }
    TpQMMCommandTree* commandTree() const { return m_commandTree; }

signals:
    void zaveduDirty();

private slots:
    void updateWidgets();
    void updateZavedu();
    void onZaveduPenDown(QPoint& point);
    void onOverlaysPenDown(unsigned int index);
    void onMMItemsPenDown(QPoint& point);
    void onSelectedMMItemChanged();
    void onSelectedMMCmdChanged();

private:
    TpPreferencesZavedu* m_zaveduModel; // borrowed
    TpQZaveduWidget* m_zaveduWidget;
    TpQZaveduIconWidget* m_iconWidget;
    TpQMMWidget* m_mmWidget;
    TpQMMCommandTree* m_commandTree;
    // While the page itself moves the tree to the item's command.
    bool m_selectingFromMenu = false;
};
