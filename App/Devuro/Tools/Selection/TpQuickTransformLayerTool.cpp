/*
 * Runs two other tools as one: the phase field picks whether the selection tool or the layer
 * transform tool gets exit, pause and resume. init() chooses the starting phase, setPhase() ends
 * one tool and starts the other, and exit() closes the running one and gives the selection tool
 * its own shape back. The undo group ids noted in init() and setPhase() let onUndo() see when an
 * undo has reached the start, and let a selection be joined to its transform.
 */
#include "TpQuickTransformLayerTool.h"

#include "MaskImageManager.h"
#include "TpDevuroToolManager.h"
#include "TpSelectNew.h"
#include "TpSelectOptionsController.h"
#include "TpSelectionSupport.h"
#include "TpToolNeighbours.h"
#include "TpTransformLayerTool.h"
#include "qoUndoGroup.h"
#include "qoUndoManager.h"

namespace {

constexpr int kDontCursor = 33;

} // namespace

TpQuickTransformLayerTool::TpQuickTransformLayerTool(TpDevuroToolManager* manager) : TpTool(manager, true) {}

TpQuickTransformLayerTool::~TpQuickTransformLayerTool() = default;

TpQuickTransformLayerTool* TpQuickTransformLayerTool::find()
{
    TpDevuroToolManager* manager = TpDevuroToolManager::existing();
    return manager ? dynamic_cast<TpQuickTransformLayerTool*>(manager->getTool(kToolId)) : nullptr;
}

// The selection tool must be registered before this is called, as the pointer from find() is used
// without a test.
TpSelectNew& TpQuickTransformLayerTool::selectTool() { return *TpSelectNew::find(); }

TpTransformLayerTool& TpQuickTransformLayerTool::transformTool()
{
    return *dynamic_cast<TpTransformLayerTool*>(
        TpDevuroToolManager::instance()->getTool(TpDevuroToolManager::kTransformLayerTool));
}

int TpQuickTransformLayerTool::newestGroupId()
{
    qoUndo::Manager* undo = qoUndo::getInstalledManager();
    // A result of -1 means no undo manager or no group; onUndo() and setPhase() take a negative
    // stored id as nothing to compare or join.
    qoUndo::Group* group = undo ? undo->getGroup(-1) : nullptr;
    return group ? group->getID() : -1;
}

void TpQuickTransformLayerTool::optionsOn()
{
    // The keep flag lasts for one activation: it spares the panel here and is then cleared, so the
    // next ordinary start opens the panel again.
    if (!m_keepOptionsPanel)
        selectTool().optionsController().activateOptionsPanel();
    m_keepOptionsPanel = false;
    activeToolPaletteIcon(true);
}

bool TpQuickTransformLayerTool::init()
{
    TpSelectNew& select = selectTool();
    TpTransformLayerTool& transform = transformTool();
    // The shape has to be saved before the quick shape replaces it, because exit() puts the saved
    // one back.
    m_savedSelectShape = select.getShapeType();
    select.setShapeType(TpSelectNew::EShapeType(m_quickShape));
    // Also for a whole layer (a paste, a text layer): an undo past what
    // started the tool ends it.
    m_startGroupId = newestGroupId();
    if (m_entireLayer) {
        select.setShapeType(TpSelectNew::kEntireLayer);
        m_phase = kTransform;
        select.setClassicMode(true);
        transform.setStartToolFromSelection(false);
        optionsOn();
        select.optionsController().setShapeMode(TpSelectNew::kEntireLayer);
        if (transform.canTransformCurrentLayer()) {
            transform.doInit();
            TpToolNeighbours::theOne().showMainWindow();
        } else {
            TpSelectionSupport::setCursor(kDontCursor);
        }
        return true;
    }
    select.setClassicMode(true);
    transform.setStartToolFromSelection(true);
    // The engine answers by the mask's content, so an emptied selection
    // starts the select phase.
    const bool selected = MaskImageManager::instance()->hasSelection();
    m_phase = selected ? kTransform : kSelect;
    if (TpToolNeighbours::theOne().canUseQuickTransformTool()) {
        if (selected)
            transform.doInit();
        else
            select.doInit();
        optionsOn();
    } else {
        optionsOn();
        TpSelectionSupport::setCursor(kDontCursor);
    }
    return true;
}

bool TpQuickTransformLayerTool::exit()
{
    m_startGroupId = -1;
    TpSelectNew& select = selectTool();
    TpTransformLayerTool& transform = transformTool();
    if (m_phase == kTransform)
        transform.doExit();
    else
        select.doExit();
    // The shape in use is read before the next line overwrites it, and the next init() starts with
    // it.
    m_quickShape = select.getShapeType();
    select.setShapeType(TpSelectNew::EShapeType(m_savedSelectShape));
    select.setClassicMode(false);
    transform.setStartToolFromSelection(false);
    deactivateOptionsPanel();
    activeToolPaletteIcon(false);
    return true;
}

void TpQuickTransformLayerTool::pause()
{
    if (m_phase == kTransform)
        transformTool().pause();
    else
        selectTool().pause();
}

void TpQuickTransformLayerTool::resume()
{
    // The cast gives both branches one common type, which the conditional expression needs.
    TpTool& tool = m_phase == kTransform ? static_cast<TpTool&>(transformTool()) : selectTool();
    tool.resume();
    // This tool's icon stays the highlighted one.
    tool.activeToolPaletteIcon(false);
}

void TpQuickTransformLayerTool::setPhase(EPhase phase)
{
    // Without this return the running tool would be ended and started again for no change.
    if (phase == m_phase)
        return;
    if (phase == kSelect) {
        transformTool().doExit();
        // The transform's exit comes first, so that the group it may add counts as the newest.
        // With 12 noted at the hand-over and 15 newest now, groups 12 and 15 are associated.
        if (m_handOverGroupId >= 0) {
            if (qoUndo::Manager* undo = qoUndo::getInstalledManager())
                undo->associateGroups(m_handOverGroupId, newestGroupId());
            m_handOverGroupId = -1;
        }
        selectTool().doInit();
    } else {
        selectTool().doExit();
        // Taken after the selection tool's exit and before the transform starts, so it names the
        // last group of the selection.
        m_handOverGroupId = newestGroupId();
        transformTool().doInit();
    }
    m_phase = phase;
}

void TpQuickTransformLayerTool::returnToSelectPhase()
{
    selectTool().setClassicMode(true);
    setPhase(kSelect);
}

void TpQuickTransformLayerTool::switchToTransform()
{
    if (m_entireLayer)
        return;
    TpDevuroToolManager* manager = devuroToolManager();
    // A running tool must be closed in its old mode and opened in the new one. When another tool
    // is active, setting the flag is enough, since init() reads it.
    if (manager && manager->activeTool() == this) {
        m_keepOptionsPanel = true;
        exit();
        m_entireLayer = true;
        init();
    } else {
        m_entireLayer = true;
    }
}

void TpQuickTransformLayerTool::switchBackFromTransform()
{
    if (!m_entireLayer)
        return;
    m_entireLayer = false;
    m_keepOptionsPanel = true;
    if (TpDevuroToolManager* manager = devuroToolManager()) {
        // The brush tool is activated in between, so that activating this tool again is a change
        // of tool and starts it with entire-layer mode off.
        manager->activateTool(TpDevuroToolManager::kBrushTool);
        manager->activateTool(kToolId);
    }
}

void TpQuickTransformLayerTool::onUndo()
{
    qoUndo::Manager* undo = qoUndo::getInstalledManager();
    if (!undo || m_startGroupId < 0)
        return;
    // No current group: the undo went back before every step.
    qoUndo::Group* current = undo->getCurrentGroup();
    // With a start id of 10, a current group 12 keeps the tool running, while 11 or 10 ends it.
    if (current && current->getID() > m_startGroupId + 1)
        return;
    if (TpDevuroToolManager* manager = devuroToolManager())
        manager->activateTool(TpDevuroToolManager::kBrushTool);
}

void TpQuickTransformLayerTool::onClear()
{
    if (m_phase == kTransform)
        transformTool().onClear();
}

qo::Reference<ilImage> TpQuickTransformLayerTool::getTempLayerImage(int* x, int* y)
{
    // Only the transform phase holds pixels apart from their layer.
    return m_phase == kTransform ? transformTool().getTempLayerImage(x, y) : nullptr;
}

void TpQuickTransformLayerTool::clearTempMaskingBoundary() { transformTool().clearCurrentBoundaryPoints(); }

void TpQuickTransformLayerTool::deactivateOptionsPanel()
{
    if (!m_keepOptionsPanel)
        selectTool().optionsController().deactivateOptionsPanel();
}
