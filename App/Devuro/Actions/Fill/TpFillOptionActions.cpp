/*
 * Applies a changed layer option or tolerance to the fill tool's sub-tool, or reverses a
 * gradient's colours, and refuses when there is no fill tool. The two option actions take their
 * value from the tool in live use and from their recorded properties during playback, so the same
 * performAction() serves both. Reversing has no value of its own to record.
 */
#include "TpFillOptionActions.h"

#include <algorithm>

#include "TpActionSupport.h"
#include "TpFillToolLink.h"
#include "qoNumberValue.h"
#include "qoPlaybackManager.h"

namespace {

using TpActionSupport::readBool;
using TpActionSupport::readInt;

bool replaying() { return qoPlaybackManager::instance()->isPlaying(); }

} // namespace

qoAction* TpFloodFillChangeSampleOptionAction::createInstance(qoDictionary* properties,
                                                              const qo::vector<qoActionEvent*>& events)
{
    return TpActionSupport::create<TpFloodFillChangeSampleOptionAction>(properties, events);
}

bool TpFloodFillChangeSampleOptionAction::performAction()
{
    TpFillToolLink& tool = TpFillToolLink::theOne();
    if (!tool.hasFillTool())
        return false;
    // In live use the tool already holds the user's choice, and copying it here lets properties()
    // record it. During playback the copy is skipped, as it would overwrite the recorded value.
    if (!replaying())
        m_useAllLayers = tool.isUseAllLayers();
    tool.setSubToolUseAllLayers(m_useAllLayers);
    return true;
}

void TpFloodFillChangeSampleOptionAction::setProperties(qoDictionary* properties)
{
    qoAction::setProperties(properties);
    readBool(properties, L"useAllLayer", m_useAllLayers);
}

qoDictionary* TpFloodFillChangeSampleOptionAction::properties()
{
    qoDictionary* values = TpActionSupport::baseProperties(*this);
    values->setValueForKey(L"useAllLayer", new qoNumberValue(m_useAllLayers));
    return values;
}

qoAction* TpFloodFillChangeToleranceAction::createInstance(qoDictionary* properties,
                                                           const qo::vector<qoActionEvent*>& events)
{
    return TpActionSupport::create<TpFloodFillChangeToleranceAction>(properties, events);
}

bool TpFloodFillChangeToleranceAction::performAction()
{
    TpFillToolLink& tool = TpFillToolLink::theOne();
    if (!tool.hasFillTool())
        return false;
    // A live tolerance is taken as the tool gives it; the clamp in setProperties() applies to
    // recorded values.
    if (!replaying())
        m_tolerance = tool.getTolerance();
    tool.setSubToolTolerance(m_tolerance);
    return true;
}

void TpFloodFillChangeToleranceAction::setProperties(qoDictionary* properties)
{
    qoAction::setProperties(properties);
    readInt(properties, L"tolerance", m_tolerance);
    // A recorded 0 becomes 1 and 300 becomes 255.
    m_tolerance = std::clamp(m_tolerance, 1, 255);
}

qoDictionary* TpFloodFillChangeToleranceAction::properties()
{
    qoDictionary* values = TpActionSupport::baseProperties(*this);
    values->setValueForKey(L"tolerance", new qoNumberValue(m_tolerance));
    return values;
}

qoAction* TpGradientFillReverseAction::createInstance(qoDictionary* properties,
                                                      const qo::vector<qoActionEvent*>& events)
{
    return TpActionSupport::create<TpGradientFillReverseAction>(properties, events);
}

bool TpGradientFillReverseAction::performAction()
{
    TpFillToolLink& tool = TpFillToolLink::theOne();
    const int subTool = tool.currentFillToolType();
    // 1 and 2 are the linear and radial sub-tools; a solid fill, 0, has no colour stops to
    // reverse.
    if (!tool.hasFillTool() || (subTool != 1 && subTool != 2))
        return false;
    tool.onReverseColorSequence();
    return true;
}
