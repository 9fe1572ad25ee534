/*
 * Forwards symmetry calls to the tool most recently installed, held in one pointer for the whole
 * program. While that pointer is null, a plain base object takes the calls and reports no tool.
 */
#include "TpSymmetryToolLink.h"

namespace {

TpSymmetryToolLink* sm_installed = nullptr;

} // namespace

TpSymmetryToolLink::~TpSymmetryToolLink() = default;

bool TpSymmetryToolLink::hasSymmetryTool() { return false; }
void TpSymmetryToolLink::performInit() {}
void TpSymmetryToolLink::performExit() {}
void TpSymmetryToolLink::setCenter(float, float, bool) {}
void TpSymmetryToolLink::setXSymmetry(bool) {}
void TpSymmetryToolLink::setYSymmetry(bool) {}
void TpSymmetryToolLink::setRadialSymmetry(bool) {}
void TpSymmetryToolLink::setRadialSymmetrySections(int) {}
int TpSymmetryToolLink::radialSymmetrySections() { return 0; }
void TpSymmetryToolLink::setStopAtCenter(bool) {}
void TpSymmetryToolLink::setLocked(bool) {}
void TpSymmetryToolLink::setVisible(bool) {}

TpSymmetryToolLink& TpSymmetryToolLink::theOne()
{
    static TpSymmetryToolLink sNone;
    return sm_installed ? *sm_installed : sNone;
}

void TpSymmetryToolLink::install(TpSymmetryToolLink* tool)
{
    // Nothing is owned here, so a tool must install null before it is destroyed.
    sm_installed = tool;
}
