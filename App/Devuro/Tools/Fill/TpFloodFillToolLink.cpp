#include "TpFloodFillToolLink.h"

#include "TpFillTool.h"
#include "TpFloodFillTools.h"
#include "TpSolidFillTool.h"

void TpFloodFillToolLink::setCurrentFillToolType(int type) { m_tools.setCurrentFillToolType(type); }
int TpFloodFillToolLink::currentFillToolType() { return m_tools.getCurrentFillToolType(); }

bool TpFloodFillToolLink::doFloodFill(int seedX, int seedY, int tolerance, const PaintColor& colour,
                                      bool useAllLayers)
{
    auto* solid = dynamic_cast<TpSolidFillTool*>(m_tools.getCurrentFillTool());
    return solid && solid->DoFloodFill(seedX, seedY, tolerance, colour, useAllLayers);
}

bool TpFloodFillToolLink::isUseAllLayers() { return m_tools.isUseAllLayers(); }
int TpFloodFillToolLink::getTolerance() { return m_tools.getTolerance(); }
void TpFloodFillToolLink::setSubToolUseAllLayers(bool on) { m_tools.getCurrentFillTool()->setUseAllLayers(on); }
void TpFloodFillToolLink::setSubToolTolerance(int tolerance) { m_tools.getCurrentFillTool()->setTolerance(tolerance); }
