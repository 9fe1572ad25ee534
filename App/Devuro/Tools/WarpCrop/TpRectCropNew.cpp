/*
 * Lets the user draw, adjust and apply a rectangular crop frame. Presses, drags and releases
 * arrive from the recorded action as onDown, onDrag and onUp, in screen coordinates. They take one
 * of two paths: with m_newFrame set, the tool tracks two corners itself while the manipulator is
 * paused, and onUp hands over the finished box; otherwise the manipulator edits the existing
 * frame. Changes to the frame are followed by a validity check that sets the options bar's status,
 * and doExit repeats that check before it applies a crop.
 */
#include "TpRectCropNew.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "CropManipViewer.h"
#include "MaskImage.h"
#include "MaskImageManager.h"
#include "PaintManager.h"
#include "TpCoords.h"
#include "TpCropActionNew.h"
#include "TpCropCommandCreator.h"
#include "TpCropCommandNew.h"
#include "TpCropController.h"
#include "TpCropEngine.h"
#include "TpDevuroToolManager.h"
#include "TpPaintCoreCommand.h"
#include "TpPenEvent.h"
#include "TpRazereVivaController.h"
#include "TpSelectNew.h"
#include "TpSelectionSupport.h"
#include "TpToolNeighbours.h"
#include "WarpManip.h"
#include "ilPixel.h"
#include "ilSmartImage.h"
#include "qoPlaybackManager.h"
#include "qoResourceManager.h"
#include "qoUndoManager.h"

namespace {

constexpr int kArrowCursor = 25;
constexpr int kLockedCursor = 33;
// A release this close to its press, in canvas units, draws no frame.
constexpr float kLeastDrag = 3;
constexpr double kCompressSeconds = 0.05;

// Zero width and height make this the answer for "no frame" and "no selection"; isEmpty() is true
// for it.
const ilTile kEmpty(0, 0, 0, 0, 0, 1);

// The cursor over the frame's part.
int cursorFor(int handle)
{
    // Corners and edges are tested as ranges, so the values of each group must stay consecutive in
    // the Warp enumeration.
    if (handle >= Warp::kManipLeftBottom && handle <= Warp::kManipRightTop)
        return 20;
    if (handle >= Warp::kManipLeftEdge && handle <= Warp::kManipBottomEdge)
        return 41;
    if (handle == Warp::kManipMove)
        return 42;
    if (handle == Warp::kManipRotate)
        return 30;
    return kArrowCursor;
}

// The frame's state for the box between two corners.
qo::Reference<WarpCommandState> boxState(float x0, float y0, float x1, float y1)
{
    // A state takes its corners from an engine; this one only holds them.
    TpCropEngine box;
    // The corners go in as left-top, left-bottom, right-bottom, right-top. With y upwards, y1 is
    // the top when the box is drawn from its lower left corner.
    box.setBoundaryPoints({x0, y1, 0.0f}, {x0, y0, 0.0f}, {x1, y0, 0.0f}, {x1, y1, 0.0f});
    qo::Reference<WarpCommandState> state(new TpCropCommandState());
    state->cache(&box);
    return state;
}

} // namespace

TpRectCropNew::TpRectCropNew(TpDevuroToolManager* manager)
    : TpFrameTool(manager, false), m_view(std::make_unique<CropManipViewer>()),
      m_options(std::make_unique<TpCropController>(this)), m_compressor(kCompressSeconds)
{
    // The manipulator gets a bare pointer to m_view, so the view has to exist first and outlive
    // it.
    m_manip = std::make_unique<WarpManip>(m_view.get(), qo::Reference<WarpEngineCreatorBase>(new TpCropEngineCreator()),
                                          qo::Reference<WarpCommandCreator>(new TpCropCommandCreator()));
    m_manip->setTransformMode(WarpManip::kModeCrop);
    m_manip->setButtonHotspotSize(20);
    using Handler = qoRTB::FunctionArgMember<const TpPenEvent&, TpRectCropNew>;
    // The compressor hands the thinned-out events back to the base class's deferred handlers,
    // which pass them to the action.
    m_compressor.sigDown.addCallback(new Handler(this, &TpRectCropNew::onHandleDeferPenDown), m_signalClient);
    m_compressor.sigDrag.addCallback(new Handler(this, &TpRectCropNew::onHandleDeferPenDrag), m_signalClient);
    m_compressor.sigUp.addCallback(new Handler(this, &TpRectCropNew::onHandleDeferPenUp), m_signalClient);
}

// m_view belongs to this class and m_manip to the base, so by the language's order the view would
// be destroyed first; the explicit reset reverses that. The link is removed only if the manager
// still has this very object under the tool id.
TpRectCropNew::~TpRectCropNew()
{
    if (find() == this)
        TpCropToolLink::install(nullptr);
    // The manipulator's engine goes before the view it draws through.
    m_manip.reset();
}

// Gives null when there is no manager, when nothing is registered under the id, or when the tool
// there is of another type.
TpRectCropNew* TpRectCropNew::find()
{
    TpDevuroToolManager* manager = TpDevuroToolManager::existing();
    return manager ? dynamic_cast<TpRectCropNew*>(manager->getTool(kToolId)) : nullptr;
}

// ---- activation ---------------------------------------------------------------

bool TpRectCropNew::init()
{
    connectSignals(true);
    // These flags belong to one run of the tool and are reset before the action begins, so that
    // nothing from the last frame decides how this one ends.
    m_exited = m_undoSeen = false;
    m_applyOnFinish = true;
    // exit() gives the action away, so a normal start makes a new one; if init() is called again
    // without an exit, the running action is kept.
    if (!m_action) {
        m_action = std::make_unique<TpCropActionNew>(true);
        m_action->begin(0, 0);
    }
    activeToolPaletteIcon(true);
    m_options->activateOptionsPanel();
    if (manipulating()) {
        // A frame that is already open can be applied only if it has been changed and is valid.
        m_options->onChangeOptionsStatus(m_manip->doesChanged() && frameIsValidCrop());
        m_manip->updateManipsWithMode();
    }
    qoResourceManager* resources = qoResourceManager::makeMeTheOne();
    TpToolNeighbours::theOne().setCurrentToolIcon(resources->loadImage(L"modeIndicator_crop.png", true).get(),
                                                  resources->loadImage(L"modeIndicator_crop@2x.png", true).get());
    return true;
}

bool TpRectCropNew::exit()
{
    // The base also returns true when there was nothing to exit, so its result cannot tell the
    // cases apart; the test is repeated here to leave the panel alone the second time.
    if (m_exited)
        return true;
    TpFrameTool::exit();
    // Cleared only after the base's exit: the up it sends for an unfinished drag needs m_newFrame
    // to turn the drawn box into a frame.
    m_newFrame = false;
    m_options->deactivateOptionsPanel();
    return true;
}

void TpRectCropNew::onStart(TpCropActionNew&)
{
    // A replayed frame is applied unless its recording says it was not.
    m_applyOnFinish = true;
    PaintCore.ClearBrushPreview(false, true);
    // A frame left open from before is closed without being applied, so that the engine starts
    // afresh.
    if (m_manip->isReady())
        doExit(false);
    MaskImage* mask = MaskImageManager::instance()->paintCoreSelectionMaskImage();
    // Without a mask the tile is empty, so selected also guarantees below that mask is not null.
    const ilTile tile = mask ? mask->imageTile() : kEmpty;
    qo::Reference<ilSmartImage> image, selection;
    const bool selected = !tile.isEmpty();
    if (selected) {
        // The selection's pixels are picked up and the selection cleared,
        // one undo step; the frame starts on their box.
        qoUndo::Manager* undo = qoUndo::getInstalledManager();
        qoUndo::Group* group = undo ? undo->newGroup("ClearMask", false, false) : nullptr;
        TpPaintCoreCommand::setUndoGroupNoUpdate(group);
        selection = qo::Reference<ilSmartImage>(new ilSmartImage(NullPixel));
        image = qo::Reference<ilSmartImage>(new ilSmartImage(NullPixel));
        int x = 0, y = 0;
        // The source position is relative to the layer's own origin: a selection at x 120 on a
        // layer that starts at 100 is read from column 20. With no layer image, nothing is copied.
        if (ilSmartImage* layer = PaintCore.GetRawLayerImage(x, y, PaintCore.GetLayerHandle(-2, -2, true), -2))
            image->copyTile3D(tile.x, tile.y, 0, tile.nx, tile.ny, 1, layer, tile.x - x, tile.y - y, 0, nullptr, 1);
        image->SetBounds_(tile, 1);
        // The selection tool, when there is one, clears its mask itself within the undo group;
        // otherwise the mask image and the paint core's selection are cleared one after the other.
        if (TpSelectNew* select = TpSelectNew::find()) {
            select->clearMaskImg(group);
        } else {
            mask->clear();
            PaintCore.ClearSelectionMask(-2);
        }
        // The group has to be taken off again, or later paint commands would join the "ClearMask"
        // step.
        TpPaintCoreCommand::setUndoGroupNoUpdate(nullptr);
    }
    qo::vector<int> layers;
    TpToolNeighbours::theOne().selectedLayers(layers);
    // With no selection, image and selection are still null references here. On failure no frame
    // is started, and the redraw shows the canvas without one.
    if (!m_manip->initEngine(image, selection, layers, 1)) {
        redrawView();
        return;
    }
    doStart();
    m_manip->acceptChange(selected);
}

void TpRectCropNew::doStart()
{
    m_manip->init();
    redrawView();
}

// The action's finish leads here. performCancel() has cleared m_applyOnFinish by then if the
// recording holds a cancel.
void TpRectCropNew::onFinish() { doExit(m_applyOnFinish); }

void TpRectCropNew::doExit(bool apply)
{
    if (!m_manip->isReady())
        return;
    // Being asked to apply is not enough: a frame that fails the validity check is ended as if
    // cancelled. The test above lets a second end pass without effect once the frame is closed.
    m_manip->exit(apply && frameIsValidCrop());
    redrawView();
}

void TpRectCropNew::commit()
{
    // Deferred, so that the tool is not switched away while the caller's handler is still running.
    if (m_manip->isReady())
        terminateTool(true, true);
}

// ---- the pen --------------------------------------------------------------------

bool TpRectCropNew::constrainsDrag(const TpPenEvent& event) const
{
    // A new frame is drawn as dragged; its corners and edges keep their
    // proportions with proportional scale on, a move does not.
    return !m_newFrame && (TpFrameTool::constrainsDrag(event) ||
                           (m_proportional && m_manip->currentHandle() != Warp::kManipMove));
}

void TpRectCropNew::DoCursor(float, float)
{
    // The position is not needed: hover() has already made the part under the pen the current one,
    // and the cursor follows that part.
    if (!manipulating()) {
        TpSelectionSupport::setCursor(kLockedCursor);
        return;
    }
    TpSelectionSupport::setCursor(cursorFor(m_manip->currentHandle()));
}

// ---- the frame, through the action -------------------------------------------------

void TpRectCropNew::onDown(float x, float y)
{
    m_newFrame = false;
    float lx = x, ly = y;
    TpCoords::convertToLayerStackCoords(lx, ly);
    TpSelectNew::clipCoords(lx, ly);
    // Both corners start at the press, so isSelecting() stays false until the pen has moved in x
    // and in y.
    m_startX = m_dragX = lx;
    m_startY = m_dragY = ly;
    // An open nudge step shuts out the pen; onDrag and onUp make the same test, so the whole
    // gesture is skipped while it lasts.
    if (m_nudging)
        return;
    m_dragging = true;
    int hit = Warp::kManipNone;
    // An empty frame has its handles on one point, which a press there
    // would drag: a press with no frame draws one.
    if (!manipulating() || m_manip->boundary(true).isEmpty() ||
        (!m_manip->hitTest(x, y, hit) && hit == Warp::kManipRotate)) {
        m_newFrame = true;
        // Paused while the new box is drawn; onUp resumes it before giving it the result.
        m_manip->pause();
        redrawView();
        return;
    }
    // Hovering is not recorded, so in a replay the current part may be left over from something
    // else. It is cleared to let the press find its own.
    if (qoPlaybackManager::instance()->isPlaying())
        m_manip->updateManip(Warp::kManipNone, WarpManip::kStateNormal);
    m_manip->onManipDown(x, y, qoPlaybackManager::instance()->isPlaying());
}

void TpRectCropNew::onDrag(float x, float y)
{
    if (m_nudging)
        return;
    // Only the dragged corner moves, and the manipulator is not told yet. The redraw lets the
    // canvas view fetch the new outline through getScreenSelectPts.
    if (m_newFrame) {
        TpCoords::convertToLayerStackCoords(x, y);
        TpSelectNew::clipCoords(x, y);
        m_dragX = x;
        m_dragY = y;
        redrawView();
        return;
    }
    if (!manipulating() || !m_manip->onManipDrag(x, y))
        return;
    // A move leaves the size as it was, so the panel's numbers need no update.
    if (m_manip->currentHandle() != Warp::kManipMove)
        updateOptionPanel();
}

void TpRectCropNew::onUp(float x, float y)
{
    if (m_nudging)
        return;
    m_dragging = false;
    if (m_newFrame) {
        m_newFrame = false;
        TpCoords::convertToLayerStackCoords(x, y);
        TpSelectNew::clipCoords(x, y);
        m_dragX = x;
        m_dragY = y;
        // Both distances must be small for the drag to count as a click. A drag of 2 by 50 still
        // makes a frame, while one of 2 by 3 falls back to the start point and leaves an empty
        // frame.
        if (std::fabs(m_dragX - m_startX) <= kLeastDrag && std::fabs(m_dragY - m_startY) <= kLeastDrag) {
            m_dragX = m_startX;
            m_dragY = m_startY;
        }
        // Corners are cut to whole pixels: from (10.7, 20.2) to (110.9, 60.5) gives 10, 20 to 110,
        // 60, a frame of 100 by 40.
        qo::Reference<WarpCommandState> state = boxState(std::trunc(m_startX), std::trunc(m_startY),
                                                         std::trunc(m_dragX), std::trunc(m_dragY));
        m_manip->resume();
        m_manip->update(state.get(), true);
        redrawView();
    } else if (!manipulating() || !m_manip->onManipUp(x, y)) {
        return;
    }
    updateOptionPanel();
    m_options->onChangeOptionsStatus(frameIsValidCrop());
}

void TpRectCropNew::performResizeRegion(int width, int height)
{
    if (isSelecting() || !manipulating() || m_manip->boundary(true).isEmpty())
        return;
    const ilTile frame = m_manip->boundary(false);
    m_manip->pause();
    // The frame grows or shrinks about its centre. A frame at x 100 and 50 wide, set to 80, starts
    // at 100 - 15 = 85 and ends at 165, with the centre still at 125. An odd difference is cut
    // towards zero: 5 pixels more move the left side by 2.
    const int left = frame.x - int((width - frame.nx) * 0.5);
    const int bottom = frame.y - int((height - frame.ny) * 0.5);
    qo::Reference<WarpCommandState> state =
        boxState(float(left), float(bottom), float(left + width), float(bottom + height));
    m_manip->resume();
    m_manip->update(state.get(), true);
    redrawView();
    m_options->onChangeOptionsStatus(frameIsValidCrop());
}

// Goes through the action so that the typed size is recorded; the action then calls
// performResizeRegion. The cast holds because init() creates m_action as a TpCropActionNew.
void TpRectCropNew::resizeRegion(int width, int height)
{
    if (m_action)
        static_cast<TpCropActionNew*>(m_action.get())->resizeRegion(width, height);
}

void TpRectCropNew::onUndo(const TpCropCommandNew& command)
{
    // Tells the base's onUndo() that this undo belonged to the frame, which keeps the tool open.
    m_undoSeen = true;
    doTxnUpdate(command.getOldState());
    updateOptionPanel();
}

void TpRectCropNew::onRedo(const TpCropCommandNew& command)
{
    doTxnUpdate(command.getNewState());
    updateOptionPanel();
}

void TpRectCropNew::doTxnUpdate(WarpCommandState* state)
{
    // Undo and redo put back a state that a command already holds, and pass false where a newly
    // drawn or resized frame passes true.
    m_manip->update(state, false);
    redrawView();
    m_options->onChangeOptionsStatus(frameIsValidCrop());
}

void TpRectCropNew::onNudgeEnded() { m_options->onChangeOptionsStatus(frameIsValidCrop()); }

void TpRectCropNew::recordNudge(float dx, float dy)
{
    if (m_action)
        static_cast<TpCropActionNew*>(m_action.get())->nudge(dx, dy);
}

void TpRectCropNew::recordCancel()
{
    if (m_action)
        static_cast<TpCropActionNew*>(m_action.get())->cancel();
}

void TpRectCropNew::recordNudgeEnd()
{
    if (m_action)
        static_cast<TpCropActionNew*>(m_action.get())->endNudge();
}

// ---- what the canvas view and the options bar ask -------------------------------------

bool TpRectCropNew::isSelecting() const { return m_newFrame && m_startX != m_dragX && m_startY != m_dragY; }

bool TpRectCropNew::isCropRegionSelected() const
{
    // While a new box is drawn the manipulator still holds the previous frame, which must not be
    // offered for cropping.
    if (isSelecting())
        return false;
    return m_manip->isReady() && !m_manip->boundary(true).isEmpty();
}

ilTile TpRectCropNew::frameTile() const
{
    if (!m_manip->isReady())
        return kEmpty;
    qoLinear::PointFlt lt, lb, rb, rt;
    if (!m_manip->getBoundaryPosition(lt, lb, rb, rt))
        return kEmpty;
    // A temporary engine works out the tile from the corners, so the checks see the same tile that
    // the crop would use.
    TpCropEngine box;
    box.setBoundaryPoints(lt, lb, rb, rt);
    return box.cropTile();
}

bool TpRectCropNew::frameIsValidCrop() const
{
    const ilTile tile = frameTile();
    // The sides and the area are limited separately: 8192 by 8192 is exactly 67108864 pixels and
    // passes, while 10000 by 8000 fails although each side is allowed. An empty tile fails on the
    // first test. The last one demands that the frame overlaps the canvas.
    return tile.nx >= kMinSide && tile.ny >= kMinSide && tile.nx <= kMaxSide && tile.ny <= kMaxSide &&
           std::int64_t(tile.nx) * tile.ny <= kMaxPixels && TpCropEngine::isValidCrop(tile) &&
           !ilTile(tile, TpSelectionSupport::canvasBounds()).isEmpty();
}

void TpRectCropNew::getSize(int& width, int& height) const
{
    if (isSelecting()) {
        // Each corner is cut before subtracting, as onUp does, so the size shown during the drag
        // is the one the frame will get: 10.7 to 4.2 gives 6, not 6.5.
        width = int(std::fabs(std::trunc(m_dragX) - std::trunc(m_startX)));
        height = int(std::fabs(std::trunc(m_dragY) - std::trunc(m_startY)));
    } else {
        const ilTile frame = m_manip->isReady() ? m_manip->boundary(false) : kEmpty;
        width = frame.nx;
        height = frame.ny;
    }
    if (width <= 0 || height <= 0) {
        const ilTile canvas = MaskImageManager::instance()->paintCoreSelectionMaskImage()->canvasTile();
        width = canvas.nx;
        height = canvas.ny;
    }
}

void TpRectCropNew::updateOptionPanel()
{
    int width = 0, height = 0;
    getSize(width, height);
    m_options->updateSize(width, height);
}

ilTile TpRectCropNew::getScreenSelectRegion(int margin) const
{
    const ilTile frame = m_manip->boundary(false);
    // The margin is added before the conversion, so it counts in canvas units and scales with the
    // view.
    float x0 = float(frame.x - margin), y0 = float(frame.y - margin);
    float x1 = float(frame.x + frame.nx + margin), y1 = float(frame.y + frame.ny + margin);
    TpCoords::convertToScreenCoordsSkipRotate(x0, y0);
    TpCoords::convertToScreenCoordsSkipRotate(x1, y1);
    // The conversion can swap the ends of an axis, since y runs upwards on the canvas and
    // downwards on screen, so the sides are sorted again to keep width and height from going
    // negative.
    const int left = int(std::min(x0, x1)), right = int(std::max(x0, x1));
    const int top = int(std::min(y0, y1)), bottom = int(std::max(y0, y1));
    return ilTile(left, top, 0, right - left, bottom - top, 1);
}

std::vector<float> TpRectCropNew::getScreenSelectPts(bool drawing) const
{
    std::vector<float> points;
    auto add = [&points](float x, float y, bool whole) {
        TpCoords::convertToScreenCoords(x, y);
        points.push_back(whole ? std::trunc(x) : x);
        points.push_back(whole ? std::trunc(y) : y);
    };
    if (drawing) {
        // The corners follow the outline, each sharing a side with the next, and give eight
        // numbers. A box being drawn keeps its fractions to follow the pen; a finished frame is
        // cut to whole screen pixels.
        for (const auto& corner : {std::pair<float, float>{m_startX, m_startY}, {m_startX, m_dragY},
                                   {m_dragX, m_dragY}, {m_dragX, m_startY}})
            add(corner.first, corner.second, false);
        return points;
    }
    const ilTile frame = m_manip->boundary(false);
    const float x = float(frame.x), y = float(frame.y), w = float(frame.nx), h = float(frame.ny);
    for (const auto& corner : {std::pair<float, float>{x, y}, {x, y + h}, {x + w, y + h}, {x + w, y}})
        add(corner.first, corner.second, true);
    return points;
}
