#pragma once

#include "qoIString.h"
#include "qoReferenceCount.h"

// Stand-in: the source of the marking menus' factory definitions, declared here
// with the interface the marking menus use so that the product configuration
// can hand one out.  The marking-menu work fills it in (names, tooltips, icons
// and commands of each menu); until then it defines no menu.
class TpFullFeatureMMDefMgr : public qo::ReferenceCount
{
public:
    // The name and tooltip of menu `index`; empty when there is no such menu.
    virtual qoString::IString getName(int index);
    virtual qoString::IString getTooltip(int index);
    // The base names of the menu's button images in each state; false when
    // there is no such menu.
    virtual bool getOverlayeIcons(int index, qoString::IString& normal, qoString::IString& disabled,
                                  qoString::IString& rolledOver, qoString::IString& pressed);
    // The eight command ids of the menu (north-west to south-east); false
    // when there is no such menu.
    virtual bool getCmdIds(int index, unsigned int* eightIds);
    // The user may change the menus.
    virtual bool isCustomizable() const;
};
