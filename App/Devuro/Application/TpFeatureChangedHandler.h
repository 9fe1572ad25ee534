#pragma once

// Told when the product configuration is replaced: every registered handler
// hears OnFeatureWillChange before, then every one OnFeatureChangedUpdateData,
// then every one OnFeatureChangedUpdateUI.  A handler revokes itself
// (TpFeatureManager::revokeChangedHandler) before it is destroyed.
class TpFeatureChangedHandler
{
public:
    virtual ~TpFeatureChangedHandler();
    virtual void OnFeatureWillChange();
    virtual void OnFeatureChangedUpdateData();
    virtual void OnFeatureChangedUpdateUI();
};
