/*
 * Runs the warp frame between the recorded action and the warp manipulator. init starts the
 * action, whose callbacks then drive everything: onStart picks up the pixels and readies the
 * engine, the pointer and nudge calls change the frame, and onFinish applies or drops it. Input
 * such as nudges, cancel and mode changes is sent to the action first and takes effect when it
 * calls back, so live use and replay share one path. m_changed tells whether there is anything to
 * commit, and m_applyOnFinish how the frame ends.
 */
#include "TpWarpTool.h"

#include <vector>

#include "MaskImage.h"
#include "MaskImageManager.h"
#include "PaintManager.h"
#include "TpDevuroToolManager.h"
#include "TpPaintCoreCommand.h"
#include "TpPenEvent.h"
#include "TpSelectNew.h"
#include "TpSelectionSupport.h"
#include "TpToolNeighbours.h"
#include "TpWarpAction.h"
#include "TpWarpCommand.h"
#include "TpWarpCommandCreator.h"
#include "TpWarpController.h"
#include "TpWarpManipView.h"
#include "WarpEngineCreator.h"
#include "WarpManip.h"
#include "ilPixel.h"
#include "ilSmartImage.h"
#include "qoPlaybackManager.h"
#include "qoResourceManager.h"
#include "qoUndoManager.h"

namespace {

constexpr int kArrowCursor = 25;
constexpr int kLockedCursor = 33;

// The cursor over the frame's part.
int cursorFor(int handle)
{
    // Tests by range, so it relies on the corner handles up to the bias handle, and the four
    // edges, having consecutive values.
    if ((handle >= Warp::kManipLeftBottom && handle <= Warp::kManipBias) ||
        (handle >= Warp::kManipLeftEdge && handle <= Warp::kManipBottomEdge))
        return 41;
    if (handle == Warp::kManipMove)
        return 42;
    if (handle == Warp::kManipRotate)
        return 17;
    return kArrowCursor;
}

// The current layer's pixels under the selection, at their place, over the
// selection's box: each one as much as it is selected.
qo::Reference<ilSmartImage> selectedPixels(MaskImage& mask, const ilTile& tile)
{
    qo::Reference<ilSmartImage> image(new ilSmartImage(NullPixel));
    int x = 0, y = 0;
    ilSmartImage* layer = PaintCore.GetRawLayerImage(x, y, PaintCore.GetLayerHandle(-2, -2, true), -2);
    if (layer) {
        const size_t count = size_t(tile.nx) * size_t(tile.ny);
        std::vector<unsigned char> pixels(count * 4, 0), coverage(count, 0);
        // The layer's image has its own origin at x, y, so the tile is shifted into it: a tile at
        // 120 on a layer at 100 is read from 20. The mask below is read at the tile's own place.
        layer->getSubTile3D(tile.x - x, tile.y - y, 0, tile.nx, tile.ny, 1, pixels.data(), tile.x - x, tile.y - y, 0,
                            tile.nx, tile.ny, 1, nullptr);
        mask.getZUZImage()->getSubTile3D(tile.x, tile.y, 0, tile.nx, tile.ny, 1, coverage.data(), tile.x, tile.y, 0,
                                         tile.nx, tile.ny, 1, nullptr);
        // Premultiplied: every channel scales with the coverage.
        for (size_t i = 0; i < count; ++i)
            for (int c = 0; c < 4; ++c)
                pixels[i * 4 + c] = (unsigned char)((pixels[i * 4 + c] * coverage[i] + 127) / 255);
        // Adding 127 rounds the division to the nearest value: a channel of 200 at coverage 128
        // gives 25727 / 255 = 100, and at coverage 255 it stays 200.
        image->setSubTile3D(tile.x, tile.y, 0, tile.nx, tile.ny, 1, pixels.data(), tile.x, tile.y, 0, tile.nx,
                            tile.ny, 1, nullptr);
    }
    // Set without a layer too, so the image has the selection's box even when it holds no pixels.
    image->SetBounds_(tile, 1);
    return image;
}

} // namespace

TpWarpTool::TpWarpTool(TpDevuroToolManager* manager)
    : TpFrameTool(manager, true), m_view(std::make_unique<TpWarpManipView>()),
      m_options(std::make_unique<TpWarpController>(this))
{
    m_manip = std::make_unique<WarpManip>(m_view.get(), qo::Reference<WarpEngineCreatorBase>(new WarpEngineCreator()),
                                          qo::Reference<WarpCommandCreator>(new TpWarpCommandCreator()));
    // Matches the initial m_mode, kDistort.
    m_manip->setTransformMode(WarpManip::kModeWarp);
}

// m_manip belongs to the base class and would otherwise be destroyed after m_view, whose raw
// pointer it was given; hence the explicit reset. The link is cleared only if this is the
// registered tool, so another instance's link stays.
TpWarpTool::~TpWarpTool()
{
    if (find() == this)
        TpWarpToolLink::install(nullptr);
    // The manipulator's engine goes before the view it draws through.
    m_manip.reset();
}

TpWarpTool* TpWarpTool::find()
{
    TpDevuroToolManager* manager = TpDevuroToolManager::existing();
    return manager ? dynamic_cast<TpWarpTool*>(manager->getTool(kToolId)) : nullptr;
}

// ---- activation ---------------------------------------------------------------

bool TpWarpTool::init()
{
    connectSignals(true);
    m_exited = m_changed = m_undoSeen = false;
    m_applyOnFinish = true;
    // An action that is already there is kept, and only a new one is begun and given the mode.
    if (!m_action) {
        auto action = std::make_unique<TpWarpAction>(true);
        action->begin(0, 0);
        // The mode chosen before the tool started is the recording's too.
        action->setOperationMode(m_mode);
        m_action = std::move(action);
    }
    qoResourceManager* resources = qoResourceManager::makeMeTheOne();
    TpToolNeighbours::theOne().setCurrentToolIcon(resources->loadImage(L"CurrentTool_distort.png", true).get(),
                                                  resources->loadImage(L"CurrentTool_distort@2x.png", true).get());
    activeToolPaletteIcon(true);
    m_options->activateOptionsPanel();
    // onStart may have left no frame, for instance when the distort tool cannot be used or the
    // engine did not start.
    if (manipulating())
        m_manip->updateManipsWithMode();
    return true;
}

bool TpWarpTool::exit()
{
    if (m_exited)
        return true;
    TpFrameTool::exit();
    m_changed = false;
    m_options->deactivateOptionsPanel();
    return true;
}

void TpWarpTool::onStart(TpWarpAction&)
{
    // A replayed frame is applied unless its recording says it was not.
    m_applyOnFinish = true;
    PaintCore.ClearBrushPreview(false, true);
    // A frame still open from before is dropped without applying it.
    if (m_manip->isReady())
        doExit(false);
    if (!TpToolNeighbours::theOne().canUseDistortTool())
        return;
    MaskImage* mask = MaskImageManager::instance()->paintCoreSelectionMaskImage();
    const ilTile tile = mask ? mask->imageTile() : ilTile(0, 0, 0, 0, 0, 1);
    qo::Reference<ilSmartImage> image, selection;
    if (!tile.isEmpty()) {
        // Only the selected pixels are warped; the selection goes in the
        // same step as their pick-up.
        // The engine clears the picked-up pixels from the layer through a
        // view of the selection.
        if (ilImage* engineMask = PaintCore.GetSelMaskImage(-2))
            selection = qo::Reference<ilSmartImage>(new ilSmartImage(engineMask, 0, 0, 0, -1));
        qoUndo::Manager* undo = qoUndo::getInstalledManager();
        qoUndo::Group* group = undo ? undo->newGroup("ClearMask", false, false) : nullptr;
        // Commands made while the selection is cleared join this group. It is set back to null
        // afterwards so that later commands do not end up in it.
        TpPaintCoreCommand::setUndoGroupNoUpdate(group);
        image = selectedPixels(*mask, tile);
        if (TpSelectNew* select = TpSelectNew::find()) {
            select->clearMaskImg(group);
        } else {
            // Without the selection tool both copies have to be cleared here, the mask image and
            // the engine's own selection.
            mask->clear();
            PaintCore.ClearSelectionMask(-2);
        }
        TpPaintCoreCommand::setUndoGroupNoUpdate(nullptr);
    }
    qo::vector<int> layers;
    TpToolNeighbours::theOne().selectedLayers(layers);
    // With nothing selected, image and selection are null and the selected layers are warped as
    // they are. On failure the view is still redrawn, since the selection may be gone by now, and
    // no frame is started.
    if (!m_manip->initEngine(image, selection, layers, 1)) {
        redrawView();
        return;
    }
    m_manip->setTransformMode(WarpManip::EMode(m_mode == kScale ? WarpManip::kModeCrop : WarpManip::kModeWarp));
    doStart();
}

// The view comes first: its controls must exist before the manipulator updates them, or those
// updates would find nothing to show.
void TpWarpTool::doStart()
{
    m_view->init();
    m_manip->init();
    m_manip->updateManipsWithMode();
    redrawView();
}

// The flag is true from init and onStart on, unless performCancel cleared it in between.
void TpWarpTool::onFinish() { doExit(m_applyOnFinish); }

void TpWarpTool::doExit(bool apply)
{
    // Makes a second finish, or one after a failed start, do nothing.
    if (!m_manip->isReady())
        return;
    m_manip->exit(apply);
    redrawView();
}

void TpWarpTool::onResolutionChanged()
{
    if (!manipulating())
        return;
    m_view->reloadRes();
    // reloadRes removed all overlays, so the manipulator has to show every part again.
    m_manip->forceUpdate();
}

bool TpWarpTool::isPending() { return m_manip->isReady() && m_changed; }

void TpWarpTool::commit()
{
    // An untouched frame is closed without applying it, so it leaves no warp behind.
    if (m_manip->isReady())
        terminateTool(m_changed, m_changed);
}

void TpWarpTool::setOperationMode(int mode)
{
    // With an action m_mode is not set here but in performSetOperationMode, when the action calls
    // back. Any value other than kScale counts as kDistort.
    if (m_action)
        static_cast<TpWarpAction*>(m_action.get())->setOperationMode(mode);
    else
        m_mode = mode == kScale ? kScale : kDistort;
}

void TpWarpTool::performSetOperationMode(int mode)
{
    // Stored and shown even without a frame; the next onStart takes the mode from here.
    m_mode = mode == kScale ? kScale : kDistort;
    m_options->showMode(m_mode);
    if (!manipulating())
        return;
    m_manip->setTransformMode(WarpManip::EMode(m_mode == kScale ? WarpManip::kModeCrop : WarpManip::kModeWarp));
    m_manip->updateManipsWithMode();
}

// The arrow and handle cursors need a frame; a usable layer alone still gives the locked cursor.
void TpWarpTool::DoCursor(float, float)
{
    const bool usable = isActiveFlagSet() || TpToolNeighbours::theOne().canUseDistortTool();
    if (!usable || !manipulating()) {
        TpSelectionSupport::setCursor(kLockedCursor);
        return;
    }
    TpSelectionSupport::setCursor(cursorFor(m_manip->currentHandle()));
}

// ---- the frame, through the action -------------------------------------------------

void TpWarpTool::onDown(float x, float y)
{
    if (!manipulating() || m_nudging)
        return;
    m_dragging = true;
    // Where the frame stood at the press; onDrag compares with this to tell a real change from a
    // drag that moved nothing.
    m_pressCorners = corners();
    const bool replaying = qoPlaybackManager::instance()->isPlaying();
    // In a replay any part still marked as current is cleared before the recorded press.
    if (replaying)
        m_manip->updateManip(Warp::kManipNone, WarpManip::kStateNormal);
    m_manip->onManipDown(x, y, replaying);
}

void TpWarpTool::onDrag(float x, float y)
{
    if (!manipulating() || m_nudging)
        return;
    // A drag that leaves the frame where it was changes nothing.
    if (m_manip->onManipDrag(x, y) && corners() != m_pressCorners)
        changed();
}

void TpWarpTool::onUp(float x, float y)
{
    if (!manipulating() || m_nudging)
        return;
    m_dragging = false;
    m_manip->onManipUp(x, y);
}

void TpWarpTool::onNudged() { changed(); }

void TpWarpTool::recordNudge(float dx, float dy)
{
    if (m_action)
        static_cast<TpWarpAction*>(m_action.get())->nudge(dx, dy);
}

// Leads back to performCancel, which only clears m_applyOnFinish; the frame itself is dropped when
// onFinish runs.
void TpWarpTool::recordCancel()
{
    if (m_action)
        static_cast<TpWarpAction*>(m_action.get())->cancel();
}

void TpWarpTool::recordNudgeEnd()
{
    if (m_action)
        static_cast<TpWarpAction*>(m_action.get())->endNudge();
}

// Corner i sits at 2i and 2i + 1, so p[2] fills entries 4 and 5. Without a boundary all eight are
// zero, and two such results compare equal, which counts as no change.
std::array<float, 8> TpWarpTool::corners()
{
    qoLinear::PointFlt p[4];
    std::array<float, 8> xy{};
    if (m_manip->getBoundaryPosition(p[0], p[1], p[2], p[3]))
        for (int i = 0; i < 4; ++i) {
            xy[size_t(2 * i)] = p[i].x;
            xy[size_t(2 * i + 1)] = p[i].y;
        }
    return xy;
}

void TpWarpTool::changed()
{
    m_changed = true;
    m_options->onChangeOptionsStatus(true);
}

// Shared by undo and redo: puts the manipulator into the command's state, without touching
// m_changed.
void TpWarpTool::restore(WarpCommandState* state)
{
    m_manip->update(state, false);
    redrawView();
}

void TpWarpTool::onUndo(const TpWarpCommand& command)
{
    m_undoSeen = true;
    restore(command.getOldState());
}

void TpWarpTool::onRedo(const TpWarpCommand& command) { restore(command.getNewState()); }
