#include "TpFullFeatureMMDefMgr.h"

qoString::IString TpFullFeatureMMDefMgr::getName(int) { return qoString::IString(); }
qoString::IString TpFullFeatureMMDefMgr::getTooltip(int) { return qoString::IString(); }

bool TpFullFeatureMMDefMgr::getOverlayeIcons(int, qoString::IString&, qoString::IString&, qoString::IString&,
                                             qoString::IString&)
{
    return false;
}

bool TpFullFeatureMMDefMgr::getCmdIds(int, unsigned int*) { return false; }
bool TpFullFeatureMMDefMgr::isCustomizable() const { return true; }
