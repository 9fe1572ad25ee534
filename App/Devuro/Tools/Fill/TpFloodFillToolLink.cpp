/*
 * Forwards calls to the fill tools object, and the gradient's calls to whichever fill is current.
 * The current fill is fetched and its kind tested at each call, so no pointer is kept across a
 * change of fill. While the current fill isn't a gradient, the action calls and the reversal do
 * nothing.
 */
#include "TpFloodFillToolLink.h"

#include "TpFillTool.h"
#include "TpFloodFillTools.h"
#include "TpGradientFillTool.h"
#include "TpSolidFillTool.h"

void TpFloodFillToolLink::setCurrentFillToolType(int type) { m_tools.setCurrentFillToolType(type); }
int TpFloodFillToolLink::currentFillToolType() { return m_tools.getCurrentFillToolType(); }

bool TpFloodFillToolLink::doFloodFill(int seedX, int seedY, int tolerance, const PaintColor& colour,
                                      bool useAllLayers)
{
    auto* solid = dynamic_cast<TpSolidFillTool*>(m_tools.getCurrentFillTool());
    // False stands for two cases: the current fill isn't the solid one, or the fill itself
    // returned false.
    return solid && solid->DoFloodFill(seedX, seedY, tolerance, colour, useAllLayers);
}

bool TpFloodFillToolLink::isUseAllLayers() { return m_tools.isUseAllLayers(); }
int TpFloodFillToolLink::getTolerance() { return m_tools.getTolerance(); }
// Reaches the current fill only, not the setting the fill tools object reports, and needs a
// current fill to exist; the same holds for the tolerance below.
void TpFloodFillToolLink::setSubToolUseAllLayers(bool on) { m_tools.getCurrentFillTool()->setUseAllLayers(on); }
void TpFloodFillToolLink::setSubToolTolerance(int tolerance) { m_tools.getCurrentFillTool()->setTolerance(tolerance); }

TpGradientFillTool* TpFloodFillToolLink::currentGradient() const
{
    // Null when there is no current fill or it is of another kind, so callers test the result.
    return dynamic_cast<TpGradientFillTool*>(m_tools.getCurrentFillTool());
}

void TpFloodFillToolLink::onStartAction(TpGradientFillAction& action)
{
    if (TpGradientFillTool* gradient = currentGradient())
        gradient->OnStartAction(action);
}

void TpFloodFillToolLink::onFinishAction()
{
    if (TpGradientFillTool* gradient = currentGradient())
        gradient->OnFinishAction();
}

void TpFloodFillToolLink::onDownAction(float x, float y)
{
    if (TpGradientFillTool* gradient = currentGradient())
        gradient->OnDownAction(x, y);
}

void TpFloodFillToolLink::onDragAction(float x, float y)
{
    if (TpGradientFillTool* gradient = currentGradient())
        gradient->OnDragAction(x, y);
}

void TpFloodFillToolLink::onUpAction(float x, float y)
{
    if (TpGradientFillTool* gradient = currentGradient())
        gradient->OnUpAction(x, y);
}

void TpFloodFillToolLink::updateUseAllLayers() { m_tools.updateUseAllLayers(); }

void TpFloodFillToolLink::onReverseColorSequence()
{
    if (TpGradientFillTool* gradient = currentGradient())
        gradient->onReverseColorSequence();
}

IGradientFillCommandHandler* TpFloodFillToolLink::gradientCommandHandler(int subTool)
{
    // Looks the fill up by type, not by what is current, so the linear handler can be had while
    // the radial fill is in use. Solid and unknown types give null without a lookup.
    return subTool == TpFloodFillTools::kLinear || subTool == TpFloodFillTools::kRadial
               ? dynamic_cast<TpGradientFillTool*>(m_tools.getFillTool(subTool))
               : nullptr;
}
