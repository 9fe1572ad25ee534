#pragma once

#include "qoIString.h"

class TpMM;

// What the preferences controller needs of the running program after OK and
// around a factory reset: the preference files, the canvas view, the tool
// ring and its menus, the tools, the panes and analytics.  The program
// installs its own; without one, nothing is reached.
class TpPreferencesHost
{
public:
    virtual ~TpPreferencesHost();

    virtual void storeUserPreferences() = 0;
    virtual void storeHotkeysPreferences() = 0;
    virtual void storeZaveduPreferences() = 0;

    // The current canvas view's scroll bars.
    virtual void showScrollBars(bool show) = 0;
    // The tool and layer panes' tool tips, after the hotkeys changed.
    virtual void refreshPaneToolTips() = 0;

    // The current view's tool ring rereads its menus' pictures.
    virtual void reloadMMOverlays() = 0;
    // The application's tool-ring menus; null before the program made them.
    virtual TpMM* markingMenus() = 0;
    virtual void saveMMToZaveduData() = 0;
    virtual void setupAllMenus(bool reload) = 0;
    virtual void resetMMsToFactoryDefaults() = 0;
    // The tool ring takes the interface mode (the recorded "Nub" action).
    virtual void performNubAction(bool isNub, bool isFullScreen, bool isLeftHanded) = 0;

    // A selection tool is the active tool.
    virtual bool isSelectActive() = 0;
    // The tool exists and is the active one.
    virtual bool isToolActive(unsigned int id) = 0;
    // exit() then init() of the tool, when it exists.
    virtual void rearmTool(unsigned int id) = 0;

    // The view's document redraws its background.
    virtual void updateBackground() = 0;
    virtual void updateLayerPane(bool refreshAll) = 0;
    // The canvas cursor set anew, after the dialog.
    virtual void setCursor() = 0;

    // Where a command's hotkey shows: the title of its menu bar item (empty
    // without one), then the item's key, the tool bar's tool tips and the
    // marking menus' label, told the new key.
    virtual qoString::IString menuItemLabel(int command) = 0;
    virtual void updateMenuItemHotkey(int command, int key) = 0;
    virtual void updateToolTip(int command, int key) = 0;
    virtual void updateMarkingMenuLabel(int command, int key) = 0;

    // Analytics sending held back (true) or resumed; the previous state.
    virtual bool suspendAnalytics(bool suspended) = 0;

    // Borrowed; null removes it.
    static void install(TpPreferencesHost* host);
    // The installed host, or one that reaches nothing.
    static TpPreferencesHost& theOne();
};
