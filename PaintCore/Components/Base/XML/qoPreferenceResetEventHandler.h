#pragma once

#include "qoPersistentData.h"

// Told when settings are reset to their defaults, so that the owner of a setting
// can reload it and refresh what shows it.
class qoPreferenceResetEventHandler
{
public:
    virtual void OnToResetData(qoPersistentData::PrefResetType type) = 0;
    virtual void OnToUpdateUI(qoPersistentData::PrefResetType type) = 0;

protected:
    ~qoPreferenceResetEventHandler() = default;
};
