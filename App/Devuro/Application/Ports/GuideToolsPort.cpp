/*
 * Stands in for absent guide and shape tools: commands do nothing and questions answer false.
 */
#include "GuideToolsPort.h"

bool GuideToolsPort::hasActiveSnapGuide() { return false; }
void GuideToolsPort::terminateSnapGuide() {}
// False tells the caller that the key was not consumed.
bool GuideToolsPort::onSnapGuideStateKeyDown(int) { return false; }
bool GuideToolsPort::onSnapGuideStateKeyUp(int) { return false; }
void GuideToolsPort::setCurrentShapeTool(int) {}
void GuideToolsPort::activateToolOptionsPanel() {}
bool GuideToolsPort::isXSymmetry() { return false; }
bool GuideToolsPort::isYSymmetry() { return false; }
bool GuideToolsPort::isRadialSymmetry() { return false; }
// Nothing is stored: after setXSymmetry(true), isXSymmetry() still answers false.
void GuideToolsPort::setXSymmetry(bool) {}
void GuideToolsPort::setYSymmetry(bool) {}
void GuideToolsPort::setRadialSymmetry(bool) {}
void GuideToolsPort::setLastXSymmetry(bool) {}
void GuideToolsPort::setLastYSymmetry(bool) {}
void GuideToolsPort::setLastRadialSymmetry(bool) {}
void GuideToolsPort::updateSymmetry(bool) {}
