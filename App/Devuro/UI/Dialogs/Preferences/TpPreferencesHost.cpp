/*
 * Keeps the one pointer through which the preferences code reaches the program, and supplies a
 * host that does nothing while none is installed, so callers need no null check on the host
 * itself.
 */
#include "TpPreferencesHost.h"

namespace {

class AbsentHost : public TpPreferencesHost
{
public:
    void storeUserPreferences() override {}
    void storeHotkeysPreferences() override {}
    void storeZaveduPreferences() override {}
    void showScrollBars(bool) override {}
    void refreshPaneToolTips() override {}
    void reloadMMOverlays() override {}
    TpMM* markingMenus() override { return nullptr; }
    void saveMMToZaveduData() override {}
    void setupAllMenus(bool) override {}
    void resetMMsToFactoryDefaults() override {}
    void performNubAction(bool, bool, bool) override {}
    bool isSelectActive() override { return false; }
    bool isToolActive(unsigned int) override { return false; }
    void rearmTool(unsigned int) override {}
    void updateBackground() override {}
    void updateLayerPane(bool) override {}
    void setCursor() override {}
    qoString::IString menuItemLabel(int) override { return qoString::IString(); }
    void updateMenuItemHotkey(int, int) override {}
    void updateToolTip(int, int) override {}
    void updateMarkingMenuLabel(int, int) override {}
    // False reports analytics as not held back, so a caller that puts the returned state back asks
    // for sending to resume.
    bool suspendAnalytics(bool) override { return false; }
};

// Not owned: a host must be uninstalled before it is destroyed, or theOne() would return a
// dangling reference.
TpPreferencesHost* sHost = nullptr;

} // namespace

TpPreferencesHost::~TpPreferencesHost() = default;

void TpPreferencesHost::install(TpPreferencesHost* host)
{
    sHost = host;
}

TpPreferencesHost& TpPreferencesHost::theOne()
{
    static AbsentHost absent;
    return sHost ? *sHost : absent;
}
