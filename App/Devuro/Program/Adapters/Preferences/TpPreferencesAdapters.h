#pragma once

#include "PreferencesDialogPort.h"
#include "TpPreferencesHost.h"

class TpServiceRegistry;

// The shell's Preferences command: the modal preferences dialog.
class TpPreferencesDialogPortAdapter : public PreferencesDialogPort
{
public:
    void showDialog() override;
};

// The preferences dialog's host in the running program: the application's
// preference files, the current canvas view and its document, the tool ring
// and its menus, the tool manager, the menu bar, the tool bar, and the
// shell's panes and analytics.
class TpProgramPreferencesHost : public TpPreferencesHost
{
public:
    void storeUserPreferences() override;
    void storeHotkeysPreferences() override;
    void storeZaveduPreferences() override;
    void showScrollBars(bool show) override;
    void refreshPaneToolTips() override;
    void reloadMMOverlays() override;
    TpMM* markingMenus() override;
    void saveMMToZaveduData() override;
    void setupAllMenus(bool reload) override;
    void resetMMsToFactoryDefaults() override;
    void performNubAction(bool isNub, bool isFullScreen, bool isLeftHanded) override;
    bool isSelectActive() override;
    bool isToolActive(unsigned int id) override;
    void rearmTool(unsigned int id) override;
    void updateBackground() override;
    void updateLayerPane(bool refreshAll) override;
    void setCursor() override;
    qoString::IString menuItemLabel(int command) override;
    void updateMenuItemHotkey(int command, int key) override;
    void updateToolTip(int command, int key) override;
    void updateMarkingMenuLabel(int command, int key) override;
    bool suspendAnalytics(bool suspended) override;
};

// Installs the dialog's port adapter and its host; the program's adapters
// call it with the others.
void registerPreferencesAdapters(TpServiceRegistry& registry);
