#pragma once

#include <QWidget>

#include <functional>
#include <stdexcept>
#include <memory>
#include <string>
#include <vector>

#include "ShellFakes.h"
#include "ShellTestSupport.h"
#include "TpPreferencesHost.h"
#include "qoAlertMessage.h"
#include "qoPreferenceResetEventHandler.h"

class QWidget;
class TpQPreferencesDialog;

// The program's side of the dialog as one call log: what OK and the resets
// reach, in order.  Its answers for the active tools are set by the test.
class RecordingHost : public TpPreferencesHost
{
public:
    explicit RecordingHost(std::vector<std::string>& log) : m_log(log) { install(this); }
    ~RecordingHost() override { install(nullptr); }

    void storeUserPreferences() override { add("storeUserPreferences"); }
    void storeHotkeysPreferences() override { add("storeHotkeysPreferences"); }
    void storeZaveduPreferences() override { add("storeZaveduPreferences"); }
    void showScrollBars(bool show) override { add("showScrollBars(" + std::to_string(show) + ")"); }
    void refreshPaneToolTips() override { add("refreshToolTip"); }
    void reloadMMOverlays() override { add("reloadMMOverlays"); }
    TpMM* markingMenus() override { return menus; }
    void saveMMToZaveduData() override { add("saveMMToZaveduData"); }
    void setupAllMenus(bool reload) override { add("setupAllMenus(" + std::to_string(reload) + ")"); }
    void resetMMsToFactoryDefaults() override { add("resetMMsToFactoryDefaults"); }
    void performNubAction(bool isNub, bool isFullScreen, bool isLeftHanded) override
    {
        add("TpNubAction(" + std::to_string(isNub) + "," + std::to_string(isFullScreen) + "," +
            std::to_string(isLeftHanded) + ")");
    }
    bool isSelectActive() override { return selectActive; }
    bool isToolActive(unsigned int id) override { return id == activeTool; }
    void rearmTool(unsigned int id) override { add("exit+init(" + std::to_string(id) + ")"); }
    void updateBackground() override { add("updateBackground"); }
    void updateLayerPane(bool refreshAll) override { add("updateLayerPane(" + std::to_string(refreshAll) + ")"); }
    void setCursor() override { add("onSetCursor"); }
    qoString::IString menuItemLabel(int command) override
    {
        return command == 2004 ? qoString::IString(L"Quit &Brenvik") : qoString::IString();
    }
    void updateMenuItemHotkey(int command, int key) override { add(showKey("menuItem", command, key)); }
    void updateToolTip(int command, int key) override { add(showKey("toolTip", command, key)); }
    void updateMarkingMenuLabel(int command, int key) override { add(showKey("markingMenu", command, key)); }
    bool suspendAnalytics(bool suspended) override
    {
        add("suspendAnalytics(" + std::to_string(suspended) + ")");
        const bool before = m_suspended;
        m_suspended = suspended;
        return before;
    }

    bool selectActive = false;
    unsigned int activeTool = 0;
    TpMM* menus = nullptr;

private:
    void add(const std::string& call) { m_log.push_back(call); }
    static std::string showKey(const char* where, int command, int key)
    {
        return std::string(where) + "(" + std::to_string(command) + "," + std::to_string(key) + ")";
    }
    std::vector<std::string>& m_log;
    bool m_suspended = false;
};

// Message boxes answered from a script (OK when it runs out), each recorded
// as "text | informative text".
class ScriptedAlerts : public qoAlertMessage::Presenter
{
public:
    ScriptedAlerts() : m_before(qoAlertMessage::setPresenter(this)) {}
    ~ScriptedAlerts() override { qoAlertMessage::setPresenter(m_before); }
    int present(const qoAlertMessage::Alert& alert) override;

    std::vector<std::string> shown;
    std::vector<qoAlertMessage::Button> answers;

private:
    qoAlertMessage::Presenter* m_before;
};

// A reset handler of the program as the owners of the pages' preferences
// are: it logs the type and puts the undo size (type 8) back.
class RecordingResetHandler : public qoPreferenceResetEventHandler
{
public:
    explicit RecordingResetHandler(std::vector<std::string>& log);
    ~RecordingResetHandler();
    void OnToResetData(qoPersistentData::PrefResetType type) override;
    void OnToUpdateUI(qoPersistentData::PrefResetType) override {}

private:
    std::vector<std::string>& m_log;
};

// The user's folders, the shell's fakes, the recording host and scripted
// message boxes, and the preferences' live values back at their defaults.
class PreferencesFixture : public ShellFolders
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the dialog and plays script inside its modal run; a script that
    // leaves the dialog up fails and ends it.
    void showWith(const std::function<void(TpQPreferencesDialog&)>& script);

    template <class T>
    static T& child(QWidget& parent, const char* name);

    std::vector<std::string> m_log;
    std::unique_ptr<TpFakeShell> m_shell;
    std::unique_ptr<RecordingHost> m_host;
    std::unique_ptr<ScriptedAlerts> m_alerts;
};

// The named child; the test fails (and throws) without it.
template <class T>
T& PreferencesFixture::child(QWidget& parent, const char* name)
{
    T* found = parent.template findChild<T*>(name);
    if (!found)
        throw std::runtime_error(std::string("no widget ") + name);
    return *found;
}
