/*
 * Joins the preferences dialog to the running program in two directions. The shell opens the
 * dialog through a registered port, and the dialog reaches back through a host that passes its
 * requests to the application, canvas view, tool ring, menus, tools and other ports. The host
 * keeps no state: it looks its targets up at the time of the call, so a document or view that
 * changes while the dialog is up is picked up. Where a view, ring, menu set or tool manager may be
 * absent, the request does nothing or gives a null, false or empty answer.
 * registerPreferencesAdapters must run before the port is asked for.
 */
#include "TpPreferencesAdapters.h"

#include <memory>

#include "NetworkPort.h"
#include "PanesPort.h"
#include "TpApplication.h"
#include "TpBrushActions.h"
#include "TpCocoaDevuroMenuDispatcher.h"
#include "TpDevuroDocument.h"
#include "TpDevuroToolManager.h"
#include "TpDevuroWindowController.h"
#include "TpDevuroZavedu.h"
#include "TpMM.h"
#include "TpMMControls.h"
#include "TpOnCanvasRing.h"
#include "TpPreferences.h"
#include "TpPreferencesController.h"
#include "TpRazereVivaController.h"
#include "TpQt.h"
#include "TpSelectNew.h"
#include "TpServiceRegistry.h"
#include "TpToolItems.h"
#include "qoPlaybackManager.h"
#include "qoTool.h"

namespace {

TpPreferences& preferences()
{
    return TpApplication::theOne()->preferences();
}

// Null when there is no current canvas view, so callers test it before use.
TpRazereVivaController* view()
{
    return TpRazereVivaController::currentRazereVivaController();
}

// The tools that select: the rectangle and the lasso, and the selection
// tool that serves them both.
const unsigned int kSelectingTools[] = {TpDevuroToolManager::kRectSelectTool, TpDevuroToolManager::kLassoTool,
                                        TpSelectNew::kToolId};

} // namespace

void TpPreferencesDialogPortAdapter::showDialog()
{
    TpPreferencesController::showDialog();
}

void TpProgramPreferencesHost::storeUserPreferences()
{
    preferences().storeUserPreferences();
}

void TpProgramPreferencesHost::storeHotkeysPreferences()
{
    preferences().storeHotkeysPreferences();
}

void TpProgramPreferencesHost::storeZaveduPreferences()
{
    preferences().storeZaveduPreferences();
}

void TpProgramPreferencesHost::showScrollBars(bool show)
{
    if (TpRazereVivaController* controller = view())
        controller->showScrollBars(show);
}

// The tool and layer panes keep no hotkeys in their tool tips yet.
void TpProgramPreferencesHost::refreshPaneToolTips() {}

void TpProgramPreferencesHost::reloadMMOverlays()
{
    if (TpDevuroZavedu* ring = TpOnCanvasRing::ring())
        ring->reloadMMOverlays();
}

// May be null; the three menu calls below make the same test for themselves.
TpMM* TpProgramPreferencesHost::markingMenus()
{
    return TpOnCanvasRing::menus();
}

void TpProgramPreferencesHost::saveMMToZaveduData()
{
    if (TpMM* menus = TpOnCanvasRing::menus())
        menus->saveMMToZaveduData();
}

void TpProgramPreferencesHost::setupAllMenus(bool reload)
{
    if (TpMM* menus = TpOnCanvasRing::menus())
        menus->setupAllMenus(reload);
}

void TpProgramPreferencesHost::resetMMsToFactoryDefaults()
{
    if (TpMM* menus = TpOnCanvasRing::menus())
        menus->resetMMsToFactoryDefaults();
}

void TpProgramPreferencesHost::performNubAction(bool isNub, bool isFullScreen, bool isLeftHanded)
{
    // The change is handed to the playback manager as an action instead of being applied to the
    // ring here.
    qoPlaybackManager::instance()->addAction(new TpNubAction(isNub, isFullScreen, isLeftHanded), true);
}

// True as soon as one of the selecting tools is active; without a tool manager the answer is
// false.
bool TpProgramPreferencesHost::isSelectActive()
{
    for (unsigned int id : kSelectingTools)
        if (isToolActive(id))
            return true;
    return false;
}

bool TpProgramPreferencesHost::isToolActive(unsigned int id)
{
    TpDevuroToolManager* manager = TpDevuroToolManager::existing();
    // The tool is looked up before its state is asked for, so an id the manager doesn't know
    // answers false.
    return manager && manager->getTool(id) && manager->isToolActive(id);
}

void TpProgramPreferencesHost::rearmTool(unsigned int id)
{
    TpDevuroToolManager* manager = TpDevuroToolManager::existing();
    if (qoTool* tool = manager ? manager->getTool(id) : nullptr) {
        // Leaving comes before starting again, so the tool sets itself up anew. Whether it is the
        // active tool is not tested here; isToolActive answers that.
        tool->exit();
        tool->init();
    }
}

void TpProgramPreferencesHost::updateBackground()
{
    TpRazereVivaController* controller = view();
    // Two things can be absent, the view and its document, and either one ends the call quietly.
    if (TpDevuroDocument* document = controller ? controller->document() : nullptr)
        document->updateBackground();
}

void TpProgramPreferencesHost::updateLayerPane(bool refreshAll)
{
    tpPort<PanesPort>().updateLayerPane(refreshAll);
}

void TpProgramPreferencesHost::setCursor()
{
    // The cast gives null both for a missing window controller and for one of another type, so one
    // test covers both.
    if (auto* window = dynamic_cast<TpDevuroWindowController*>(TpApplication::theOne()->windowController()))
        window->onSetCursor();
}

qoString::IString TpProgramPreferencesHost::menuItemLabel(int command)
{
    TpCocoaDevuroMenuDispatcher* menus = TpCocoaDevuroMenuDispatcher::theOne();
    return menus ? TpQt::asIString(menus->getMenuItemLabel(command)) : qoString::IString();
}

void TpProgramPreferencesHost::updateMenuItemHotkey(int command, int key)
{
    // The dispatcher takes the key first and the command second, the reverse of this method. Both
    // are int, so the compiler would not notice them swapped.
    if (TpCocoaDevuroMenuDispatcher* menus = TpCocoaDevuroMenuDispatcher::theOne())
        menus->updateMenuItemHotkey(key, command);
}

void TpProgramPreferencesHost::updateToolTip(int command, int key)
{
    TpToolItems::theOne().updateToolTipByCmdId(TpCommandID(command), key);
}

void TpProgramPreferencesHost::updateMarkingMenuLabel(int command, int key)
{
    TpMMControls::updateCommandLabel(TpCommandID(command), key);
}

bool TpProgramPreferencesHost::suspendAnalytics(bool suspended)
{
    return tpPort<NetworkPort>().suspendAnalytics(suspended);
}

void registerPreferencesAdapters(TpServiceRegistry& registry)
{
    registry.install<PreferencesDialogPort>(std::make_unique<TpPreferencesDialogPortAdapter>());
    // The registry owns the port adapter, but the host is lent as a plain pointer. Being static,
    // it lives until the program ends, and a second registration installs the same object again.
    static TpProgramPreferencesHost sHost;
    TpPreferencesHost::install(&sHost);
}
