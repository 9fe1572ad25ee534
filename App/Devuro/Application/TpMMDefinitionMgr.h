#pragma once

#include "qoIString.h"
#include "qoReferenceCount.h"

// The factory definitions of the tool ring's seven marking menus, numbered 0
// to 6: what a product configuration offers before the user changes them.
class TpMMDefinitionMgr : public qo::ReferenceCount
{
public:
    ~TpMMDefinitionMgr() override;

    // The menu's key ("MM0" to "MM6") and its tooltip; empty when there is no
    // such menu.
    virtual qoString::IString getName(int index) = 0;
    virtual qoString::IString getTooltip(int index) = 0;
    // The file names of the menu's ring-button pictures in each state; false,
    // and the names unchanged, when there is no such menu.
    virtual bool getOverlayeIcons(int index, qoString::IString& normal, qoString::IString& disabled,
                                  qoString::IString& rolledOver, qoString::IString& pressed) = 0;
    // The eight command ids of the menu, north-west to south-east in reading
    // order (0 for an empty position); false, and the ids unchanged, when
    // there is no such menu.
    virtual bool getCmdIds(int index, unsigned int* eightIds) = 0;
};
