/*
 * Turns a press on the canvas into one recorded fill action, and carries out the flood fill when
 * that action is performed. The press handler only gathers the seed, tolerance, colour and layer
 * choice; DoFloodFill gets them back as arguments, so a replay does not depend on the tool's
 * settings at that moment.
 */
#include "TpSolidFillTool.h"

#include <algorithm>
#include <memory>

#include "TpBrush.h"
#include "TpDevuroDocument.h"
#include "TpDevuroToolManager.h"
#include "TpDocumentManager.h"
#include "TpFillActions.h"
#include "TpFillToolLink.h"
#include "TpPenEvent.h"
#include "TpToolNeighbours.h"
#include "qoPlaybackManager.h"

TpSolidFillTool::TpSolidFillTool(TpDevuroToolManager* manager) : TpFillTool(manager)
{
    m_fillContext.m_fillType = FillContext::kSolid;
}

void TpSolidFillTool::onHandleDeferPenDown(const TpPenEvent& event)
{
    // The colour pad is offered the event first: a press it handles starts no fill.
    if (TpToolNeighbours::theOne().colorPadHandleEvent(event) || !canStroke())
        return;
    TpDevuroDocument* document = TpDocumentManager::theOne()->currentDevuroDocument();
    if (!document)
        return;
    document->GetReadyToEdit();
    int x = 0, y = 0;
    if (!seedOf(event, x, y))
        return;
    qoPlaybackManager::instance()->addAction(
        new TpSolidFillAction(x, y, m_tolerance, TpBrush::m_color, m_useAllLayers), true);
}

void TpSolidFillTool::cancel(bool)
{
    if (TpDevuroToolManager* manager = devuroToolManager())
        manager->activateLastModalTool();
}

bool TpSolidFillTool::DoFloodFill(int x, int y, int tolerance, const PaintColor& colour, bool sampleAllLayers)
{
    // A recording may carry any number.
    return TpFillToolLink::solidFill(m_fillContext, x, y, std::clamp(tolerance, 1, 255), colour, sampleAllLayers);
}
