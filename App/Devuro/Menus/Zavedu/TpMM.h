#pragma once

#include <memory>
#include <vector>

#include "OnCanvasPort.h"
#include "TpBrushManager.h"
#include "TpMMDefinitionMgr.h"
#include "TpMarkingMenu.h"
#include "qoMarkingMenu.h"
#include "qoPreferenceResetEventHandler.h"
#include "qoRTBSignalBase.h"
#include "qoReference.h"

class TpMMDefinition;
class TpRazereVivaController;

// The tool ring's seven marking menus, numbered 0 to 6 and stored under the
// keys "MM0" to "MM6": built from the stored definitions (the user's file or
// the factory's), enabled before a run, kept in step with labels and custom
// brushes, reset to the factory's and written back into the definitions.  The
// application owns one.  Main thread only.
class TpMM : public qoPreferenceResetEventHandler, public OnCanvasPort::MarkingMenus
{
public:
    static constexpr int sm_menuCount = 7;
    // The reset bit of the tool-ring menus.
    static constexpr unsigned int sm_resetZaveduMenus = 4;

    // What the menus need of the application: its command manager, its
    // preference files, the canvas view and the product's factory menus.
    class Host
    {
    public:
        virtual ~Host();
        // False without a command manager.
        virtual bool hasCommandManager() = 0;
        virtual bool onCommand(unsigned int cmdId) = 0;
        virtual bool isCommandEnabled(unsigned int cmdId) = 0;
        // The menus file of the preference folder into the store, and back.
        virtual void loadZaveduPreferences() = 0;
        virtual void storeZaveduPreferences() = 0;
        // The menus' owner; null before there is a view.
        virtual const TpRazereVivaController* canvasViewController() = 0;
        // A new source of the factory definitions.
        virtual qo::Reference<TpMMDefinitionMgr> definitionMgr() = 0;
    };

    // Registers for preference resets and label changes; no menus yet.
    explicit TpMM(std::unique_ptr<Host> host);
    ~TpMM() override;
    TpMM(const TpMM&) = delete;
    TpMM& operator=(const TpMM&) = delete;

    // Makes all seven menus again from the stored definitions, which come
    // from the factory when the store is empty; with reload the file is read
    // again first.
    void setupAllMenus(bool reload);
    // Null outside 0 to 6 and before setupAllMenus.
    qoMarkingMenu* getMM(int index) const;
    // Runs a command a menu returned; the command manager's result.
    bool OnMMCmd(int cmdId);
    // Enables every item whose command may run now and disables the others.
    void checkMMState(qoMarkingMenu* menu);
    // The live menus get the factory commands; the stored definitions stay.
    void resetMMsToFactoryDefaults();
    // The live menus' commands go into the stored definitions.
    void saveMMToZaveduData();
    void onCommandLabelChanged(unsigned int cmdId);
    // Rewrites the brush's row of the command table and renews its items.
    void notifyCustomBrushChanged(const TpBrushManager::CustomBrushMMData& data);
    // Custom brushes in the menus become built-in brush 0's command.
    void notifyAllCustomBrushesDeleted();
    bool isCommandUsed(unsigned int cmdId) const;
    // The factory definition of menu index; outside 0 to 6 the name and
    // tooltip become empty and the rest stays.
    void setMMDefinitionWithFactoryDefaults(int index, TpMMDefinition* definition);

    // The steps of setupAllMenus.
    void setZaveduFactoryDefaults();
    void readXMLDefinition(bool reload);
    void createMM(const TpRazereVivaController* owner, unsigned int index);

    void OnToResetData(qoPersistentData::PrefResetType type) override;
    void OnToUpdateUI(qoPersistentData::PrefResetType type) override;

    // "MM0" to "MM6".
    static qoString::IString keyOf(int index);

private:
    // The factory commands of menu index in list order; false outside 0 to 6.
    bool factoryCmds(int index, unsigned int (&cmds)[8]);

    std::unique_ptr<Host> m_host;
    qoRTB::SignalClient m_client;
    // By menu number; an entry is null only before setupAllMenus.
    std::vector<std::unique_ptr<TpMarkingMenu>> m_menus;
};
