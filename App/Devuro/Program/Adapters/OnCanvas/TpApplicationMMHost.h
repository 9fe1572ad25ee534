#pragma once

#include "TpMM.h"

// The tool-ring menus' way into the running application: its command
// manager and preferences, the current canvas view and the product
// configuration's factory menus.
class TpApplicationMMHost : public TpMM::Host
{
public:
    bool hasCommandManager() override;
    bool onCommand(unsigned int cmdId) override;
    bool isCommandEnabled(unsigned int cmdId) override;
    void loadZaveduPreferences() override;
    void storeZaveduPreferences() override;
    const TpRazereVivaController* canvasViewController() override;
    // Without a product configuration, the full product's.
    qo::Reference<TpMMDefinitionMgr> definitionMgr() override;
};
