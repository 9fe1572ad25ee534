#pragma once

#include "TpMMDefinitionMgr.h"

// The full product's tool-ring menus: tools and views, brushes, colours,
// editing, files, and the interface controls of the right- and the left-handed
// nub.
class TpFullFeatureMMDefMgr : public TpMMDefinitionMgr
{
public:
    static constexpr int sm_menuCount = 7;

    qoString::IString getName(int index) override;
    qoString::IString getTooltip(int index) override;
    bool getOverlayeIcons(int index, qoString::IString& normal, qoString::IString& disabled,
                          qoString::IString& rolledOver, qoString::IString& pressed) override;
    bool getCmdIds(int index, unsigned int* eightIds) override;
    // The user may change the menus.
    virtual bool isCustomizable() const;
};
