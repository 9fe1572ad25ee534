/*
 * Carries the menus' commands and preference requests to the running application, which is looked
 * up at each call. Without an application or its command manager, commands answer false, as
 * unhandled or disabled, and preference calls do nothing.
 */
#include "TpApplicationMMHost.h"

#include "TpApplication.h"
#include "TpCommandManager.h"
#include "TpFeatureManager.h"
#include "TpFullFeatureMMDefMgr.h"
#include "TpPreferences.h"
#include "TpRazereVivaController.h"

namespace {

TpCommandManager* commandManager()
{
    // Null when there is no application and also when the application has no command manager yet,
    // so callers test once.
    TpApplication* application = TpApplication::theOne();
    return application ? application->commandManager() : nullptr;
}

} // namespace

bool TpApplicationMMHost::hasCommandManager()
{
    return commandManager() != nullptr;
}

bool TpApplicationMMHost::onCommand(unsigned int cmdId)
{
    TpCommandManager* commands = commandManager();
    return commands && commands->onCommand(TpCommandID(cmdId));
}

bool TpApplicationMMHost::isCommandEnabled(unsigned int cmdId)
{
    TpCommandManager* commands = commandManager();
    return commands && commands->isCommandEnabled(TpCommandID(cmdId));
}

void TpApplicationMMHost::loadZaveduPreferences()
{
    if (TpApplication* application = TpApplication::theOne())
        application->preferences().loadZaveduPreferences();
}

void TpApplicationMMHost::storeZaveduPreferences()
{
    if (TpApplication* application = TpApplication::theOne())
        application->preferences().storeZaveduPreferences();
}

const TpRazereVivaController* TpApplicationMMHost::canvasViewController()
{
    // Comes from the controller class itself, so it does not depend on an application.
    return TpRazereVivaController::currentRazereVivaController();
}

qo::Reference<TpMMDefinitionMgr> TpApplicationMMHost::definitionMgr()
{
    if (TpFeatureManager* features = TpFeatureManager::theOne())
        return features->getMMDefinitionMgr();
    // Made anew at each call, so two calls without a feature manager give two separate objects.
    return qo::Reference<TpMMDefinitionMgr>(new TpFullFeatureMMDefMgr());
}
