/*
 * Keeps track of the one active guide, records pen strokes over a guide as actions, and drives the
 * brush on the guide's behalf. OnSnapPenDown, OnSnapPenDrag and OnSnapPenUp work on m_action, and
 * an up or a new down closes what the last down opened. beginSnapStroke, snapStrokeDrag and
 * endSnap work on m_snapState and the brush instead.
 */
#include "TpSnapTool.h"

#include "TpBrush.h"
#include "TpDevuroDocument.h"
#include "TpDocumentManager.h"
#include "TpDevuroToolManager.h"
#include "TpPenEvent.h"
#include "TpPersistentLayerStackAction.h"
#include "qoActionFactory.h"
#include "qoPlaybackManager.h"

namespace {

TpSnapTool* sm_activeTool = nullptr;

constexpr unsigned kPanZoomTool = 5;

TpBrush* brush()
{
    return dynamic_cast<TpBrush*>(TpDevuroToolManager::instance()->getTool(TpDevuroToolManager::kBrushTool));
}

} // namespace

TpSnapTool::TpSnapTool(TpDevuroToolManager* manager) : TpGuidesToolBase(manager) {}

TpSnapTool::~TpSnapTool()
{
    dropOpenAction();
    // Another guide may have become active since, and its pointer must survive this one's
    // destruction.
    if (sm_activeTool == this)
        sm_activeTool = nullptr;
}

TpSnapTool* TpSnapTool::activeTool()
{
    return sm_activeTool;
}

void TpSnapTool::activate()
{
    sm_activeTool = this;
}

void TpSnapTool::deactivate()
{
    sm_activeTool = nullptr;
}

bool TpSnapTool::isPanZoomToolActive() const
{
    qoTool* active = TpDevuroToolManager::instance()->activeTool();
    return active && active->getToolName() == kPanZoomTool;
}

void TpSnapTool::dropOpenAction()
{
    if (!m_action)
        return;
    qoPlaybackManager* playback = qoPlaybackManager::instance();
    // The playback manager must forget the action before reset destroys it.
    playback->unregisterPersistentAction(m_action.get());
    // The dropped stroke is no longer in progress.
    playback->setGestureInProgress(false);
    m_action.reset();
}

void TpSnapTool::OnSnapPenDown(const TpPenEvent& event)
{
    dropOpenAction();
    // Pressing a handle paints nothing, so it skips the brush check. When the brush refuses, no
    // action opens and the following drags and up do nothing.
    if (!IsOnManip(event)) {
        TpBrush* painter = brush();
        if (painter && !painter->canStroke())
            return;
        if (TpDevuroDocument* document = TpDocumentManager::theOne()->currentDevuroDocument())
            document->GetReadyToEdit();
    }
    qoAction* made = qoActionFactory::instance()->createAction("SnapAction", nullptr, {});
    // If the cast fails m_action stays empty and made is still owned here, hence the delete.
    m_action.reset(dynamic_cast<TpPersistentLayerStackAction*>(made));
    if (!m_action) {
        delete made;
        return;
    }
    m_action->begin(0, 0);
    m_action->down(event);
}

bool TpSnapTool::OnSnapPenDrag(const TpPenEvent& event)
{
    if (!m_action)
        return false;
    m_action->drag(event);
    return true;
}

void TpSnapTool::OnSnapPenUp(const TpPenEvent& event)
{
    if (!m_action)
        return;
    m_action->up(event);
    qoPlaybackManager::instance()->addAction(m_action.release(), false);
}

void TpSnapTool::beginSnapStroke(const TpPenEvent& event)
{
    m_snapState = kSnapStroking;
    if (TpBrush* painter = brush()) {
        // The brush takes scaled positions: x = 120.5 at a view scale of 2 becomes 241.
        const float s = event.m_viewScale;
        painter->OnDown(event.m_x * s, event.m_y * s, 1.0f, 0, 0, 0, event.m_modifiers);
    }
}

void TpSnapTool::snapStrokeDrag(const TpPenEvent& event)
{
    if (TpBrush* painter = brush()) {
        const float s = event.m_viewScale;
        painter->OnDrag(event.m_x * s, event.m_y * s, event.m_pressure, event.m_rotation, event.m_tiltAltitude,
                        event.m_tiltDirection);
    }
}

void TpSnapTool::endSnap()
{
    // After a handle drag the brush has no stroke to end, so only the state is reset.
    if (m_snapState == kSnapStroking) {
        if (TpBrush* painter = brush())
            painter->OnUp(0, 0, 0, 0, 90, 0);
    }
    m_snapState = kIdle;
}
