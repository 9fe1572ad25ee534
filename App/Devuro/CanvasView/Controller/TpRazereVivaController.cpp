/*
 * Offers each pen event of the canvas to the tools in a fixed order and stops at the first that
 * takes it; what nobody takes goes out as a pen signal. Tools, menus and the layer stack display
 * are reached through the TpCanvasNeighbours singleton, while start-up actions go through the
 * playback manager. A press suspends gestures and sets m_penDown, and the release undoes both, so
 * the two handlers must be changed together. Preferences are pointers to stored values, so a write
 * through them changes the preference itself. Attaching a document fills its layer stack with
 * redrawing blocked, then lets the view draw again.
 */
#include "TpRazereVivaController.h"

#include <cmath>
#include <cstdio>

#include "TpCanvasNeighbours.h"
#include "ilVQMemoryImg.h"
#include "TpDevuroDocument.h"
#include "TpPenEvent.h"
#include "qoAction.h"
#include "qoActionFactory.h"
#include "qoAlertMessage.h"
#include "qoBusyCursor.h"
#include "qoDictionary.h"
#include "qoNumberValue.h"
#include "qoPlaybackManager.h"
#include "qoResourceManager.h"
#include "qoUITimer.h"
#include "qoUserPreferenceTypes.h"

// Set by each constructor, so a newer controller replaces an older one, and cleared by the
// destructor of the controller it points to.
TpRazereVivaController* TpRazereVivaController::s_currentController = nullptr;

namespace {

// Tool ids of the tool manager.
enum ToolId : int {
    kLayerTransformTool = 4,
    kPanZoomTool = 5,
    kBrushResizeTool = 9,
    kSymmetryTool = 13,
    // The shape-tool loops run from this id to kPolylineTool, so 15, 16, 17 and 18 are tested in
    // turn. Moving either end changes which tools get shape input.
    kLineTool = 15,
    kPolylineTool = 18,
};

// Marking-menu commands of the classic selection tools and the mask-based
// ones that replace them.
enum MarkingMenuCommand : int {
    // onRightMouseDown turns 503 into 689 and 506 into 688 before the command is run.
    kCmdLassoSelect = 503,
    kCmdSelect = 506,
    kCmdRectangle = 688,
    kCmdLasso = 689,
};

const PaintColor kTransparent(0, 0, 0, 0);

TpCanvasNeighbours& neighbours() { return TpCanvasNeighbours::theOne(); }

// Compares exactly and on all four components: a white with alpha 0 does not count as transparent,
// so setLastColor would keep it as a colour.
bool isTransparent(const PaintColor& c)
{
    return c.r == kTransparent.r && c.g == kTransparent.g && c.b == kTransparent.b && c.a == kTransparent.a;
}

// Gives 0 for 0.00005, 1 for 0.99995 and leaves 0.5 alone. Values beyond the range are pulled in
// too, so 1.3 becomes 1.
float snap(float component)
{
    if (component < 0.0001f)
        return 0;
    if (component > 0.9999f)
        return 1;
    return component;
}

// Corrects the stored value as well as the result: with a high of 180, a stored 200 is 180 from
// then on.
float clampInPlace(float* value, float high)
{
    if (*value < 0)
        *value = 0;
    if (*value > high)
        *value = high;
    return *value;
}

// Hands an action made by name to the playback manager, performed at once.
void handOver(const char* name, qoDictionary* properties)
{
    // When the factory returns null for a name, nothing is performed and the caller is not told.
    if (qoAction* action = qoActionFactory::instance()->createAction(name, properties, {}))
        qoPlaybackManager::instance()->addAction(action, true);
}

// Keeps redrawing blocked for a scope and restores the previous state.
class RedrawBlock
{
public:
    // blockRedraw returns the former state, so blocking and remembering are one call. Blocks can
    // nest: an inner one finds true, puts true back, and only the outermost lets drawing resume.
    explicit RedrawBlock(TpRazereVivaController& controller)
        : m_controller(controller), m_wasBlocked(controller.blockRedraw(true))
    {
    }
    // Covers a scope that ends without an explicit restore.
    ~RedrawBlock() { restore(); }
    void restore()
    {
        // After an early restore the destructor comes here again; without this test it would
        // overwrite a state set in between.
        if (m_restored)
            return;
        m_restored = true;
        m_controller.blockRedraw(m_wasBlocked);
    }
    // True when redrawing was already blocked before this object was made, which means that the
    // caller's block is still in force.
    bool wasBlocked() const { return m_wasBlocked; }

private:
    TpRazereVivaController& m_controller;
    bool m_wasBlocked;
    bool m_restored = false;
};

} // namespace

// The preference pointers are bound in the initialiser list because the body already reads and
// writes through m_initialBrushId.
TpRazereVivaController::TpRazereVivaController()
    : m_showBrushCursor(qoUserPreferenceInt::sCreate(L"Show Brush Cursor", 1, 0)),
      m_displayLayerThumbnail(qoUserPreferenceBool::sCreate(L"Display Layer Thumbnail", true, 0)),
      m_displayLayerTextName(qoUserPreferenceBool::sCreate(L"Display Layer Text Name", true, 0)),
      m_useScrollBar(qoUserPreferenceBool::sCreate(L"UseScrollBar", false, 0)),
      m_autoCollapse(qoUserPreferenceBool::sCreate(L"AutoCollapse", false, 0)),
      m_prefStartPage(qoUserPreferenceInt::sCreate(L"PrefStartPage", 0, 0)),
      m_isFullScreen(qoUserPreferenceBool::sCreate(L"IsFullScreen", false, 0)),
      m_isNub(qoUserPreferenceBool::sCreate(L"IsNub", false, 0)),
      m_initialColor(qoUserPreferenceColor::sCreate(L"Initial Color", PaintColor(0, 0, 0, 1))),
      m_initialJitterH(qoUserPreferenceFloat::sCreate(L"Initial JitterH", 0)),
      m_initialJitterS(qoUserPreferenceFloat::sCreate(L"Initial JitterS", 0)),
      m_initialJitterL(qoUserPreferenceFloat::sCreate(L"Initial JitterL", 0)),
      m_initialTavixId(qoUserPreferenceInt::sCreate(L"InitialTavixID", -1, 0)),
      m_initialBrushId(qoUserPreferenceInt::sCreate(L"InitialBrushID", 0, 0)),
      m_initialTavixGroupId(qoUserPreferenceInt::sCreate(L"InitialTavixGroupID", 0, 0))
{
    qoPersistentData::registerResetHandler(this);
    s_currentController = this;
    // A stored id that is no longer valid is replaced by 0 in the preference itself, so later
    // readers need no check of their own.
    if (!neighbours().isValidBrush(static_cast<unsigned int>(*m_initialBrushId)))
        *m_initialBrushId = 0;
    // Only created and connected here, not started.
    m_displayFilterTimer = new qoUI::Timer(0.1);
    m_displayFilterTimer->sigFired.addCallback(
        new qoRTB::FunctionArgMember<qoUI::Timer*, TpRazereVivaController>(
            this, &TpRazereVivaController::onRestoreDisplayFilterTimer),
        m_client);
}

TpRazereVivaController::~TpRazereVivaController()
{
    // Stopped first, so that the callback cannot reach a controller that is being taken apart.
    m_displayFilterTimer->stop();
    // A newer controller may have become the current one; clearing without this test would lose
    // it.
    if (s_currentController == this)
        s_currentController = nullptr;
    qoPersistentData::revokeResetHandler(this);
    m_displayFilterTimer = nullptr;
    // OnAppShutdown releases the tool ring as well, so this can be the second call.
    neighbours().releaseZavedu();
}

void TpRazereVivaController::OnToResetData(qoPersistentData::PrefResetType type)
{
    // The type is a bit mask, so a value of 9 runs both blocks and a value of 2 changes nothing.
    if (type & 1) {
        *m_showBrushCursor = 1;
        *m_autoCollapse = false;
    }
    // The start page and the start-up brush, colour and jitter keep their values in every kind of
    // reset.
    if (type & 8) {
        *m_isFullScreen = false;
        *m_isNub = false;
        *m_useScrollBar = false;
        *m_displayLayerThumbnail = true;
        *m_displayLayerTextName = true;
    }
}

void TpRazereVivaController::OnToUpdateUI(qoPersistentData::PrefResetType) {}

// ---- pen input ------------------------------------------------------------------

void TpRazereVivaController::onPenDown(const TpPenEvent& event)
{
    // Leaves before any state changes, so a refused press neither suspends gestures nor counts as
    // pen down.
    if (m_layerStackBusy)
        return;
    TpCanvasNeighbours& n = neighbours();
    // Done before anyone is asked, because the press may end at any of the returns below and
    // onPenUp resumes gestures whoever took it.
    n.suspendGestures();
    m_penDown = true;
    if (n.zaveduPenDown(event))
        return;
    if (n.isEyeDropperExecuting() && n.eyeDropperPenDown(event))
        return;
    // The press counts as a right press and ends here, even when onRightMouseDown declines to open
    // the menu.
    if (m_showMMOnDown) {
        onRightMouseDown(event);
        return;
    }
    if (n.isToolFlagActive(kSymmetryTool) && n.symmetryPenDown(event))
        return;
    if (shapeToolHandlePenDown(event))
        return;
    // A line shape tool cannot work without a document or on a text layer, so the press is dropped
    // instead of being signalled.
    if (n.lineShapeToolIsActive() && (!m_document || m_document->IsTextLayer(-2, true)))
        return;
    n.emitPenDown(event);
}

// True means that a shape tool has consumed the press. False lets onPenDown go on to the pen
// signal, also when a pad has taken the press.
bool TpRazereVivaController::shapeToolHandlePenDown(const TpPenEvent& event)
{
    TpCanvasNeighbours& n = neighbours();
    if (!m_document || m_showMMOnDown || m_document->IsTextLayer(-2, true) ||
        n.isMomentaryToolActive(kBrushResizeTool))
        return false;
    bool padTook = false;
    // During flood fill the resize pad is passed over, but the colour pad is still asked.
    if (!n.isFloodFillActive())
        padTook = n.resizePadPenDown(event);
    if (!padTook)
        padTook = n.colorPadPenDown(event);
    // The active tool asks the pads again itself.
    if (padTook)
        return false;
    // The lowest active id wins, and the others do not see the press.
    for (int id = kLineTool; id <= kPolylineTool; ++id)
        if (n.isToolFlagActive(id)) {
            n.shapeToolPenDown(id, event);
            return true;
        }
    return false;
}

void TpRazereVivaController::onPenDrag(const TpPenEvent& event)
{
    if (m_layerStackBusy)
        return;
    TpCanvasNeighbours& n = neighbours();
    // The order is that of onPenDown, so a drag meets the same takers in the same sequence as its
    // press.
    if (n.zaveduPenDrag(event))
        return;
    if (n.isEyeDropperExecuting() && n.eyeDropperPenDrag(event))
        return;
    if (n.isToolFlagActive(kSymmetryTool) && n.symmetryPenDrag(event))
        return;
    if (shapeToolHandlePenDrag(event))
        return;
    if (n.lineShapeToolIsActive() && (!m_document || m_document->IsTextLayer(-2, true)))
        return;
    n.emitPenDrag(event);
}

// Returns as shapeToolHandlePenDown does: a drag taken by a pad gives false and is still
// signalled.
bool TpRazereVivaController::shapeToolHandlePenDrag(const TpPenEvent& event)
{
    TpCanvasNeighbours& n = neighbours();
    if (!m_document || m_document->IsTextLayer(-2, true))
        return false;
    bool padTook = false;
    if (!n.isFloodFillActive())
        padTook = n.resizePadPenDrag(event);
    if (!padTook)
        padTook = n.colorPadPenDrag(event);
    if (padTook)
        return false;
    for (int id = kLineTool; id <= kPolylineTool; ++id)
        if (n.isToolFlagActive(id)) {
            n.shapeToolPenDrag(id, event);
            return true;
        }
    return false;
}

void TpRazereVivaController::onPenUp(const TpPenEvent& event)
{
    if (!m_document || m_layerStackBusy)
        return;
    TpCanvasNeighbours& n = neighbours();
    n.resumeGestures();
    m_penDown = false;
    // A request for the marking menu lasts for one press at most.
    m_showMMOnDown = false;
    // When the tool ring takes the release, neither the pads nor the pen signal get it.
    if (!n.zaveduPenUp(event)) {
        bool padTook = false;
        if (!n.isFloodFillActive())
            padTook = n.resizePadPenUp(event);
        // The result is not used: a release taken by a pad is still signalled below.
        if (!padTook)
            n.colorPadPenUp(event);
        // Needs no null test, unlike the press and the drag, because the guard at the top has
        // already required a document.
        if (!(n.lineShapeToolIsActive() && m_document->IsTextLayer(-2, true)))
            n.emitPenUp(event);
    }
    // Runs whoever took the release, since setCurrentCursor skips unchanged ids while the pen is
    // down.
    setCursor();
}

void TpRazereVivaController::onPenMoveInAir(const TpPenEvent& event)
{
    if (m_layerStackBusy)
        return;
    TpCanvasNeighbours& n = neighbours();
    if (n.zaveduPenMoveInAir(event))
        return;
    // Having no document is treated like a text layer: shape tools cannot draw in either case.
    const bool textLayer = !m_document || m_document->IsTextLayer(-2, true);
    // The polyline's rubber-band segment follows the pen.
    if (!textLayer && n.isToolFlagActive(kPolylineTool))
        n.shapeToolPenDrag(kPolylineTool, event);
    // Hovering is not signalled here; the cursor alone shows that the tool has no effect.
    if (n.lineShapeToolIsActive() && textLayer) {
        setCurrentCursor(33);
        return;
    }
    n.emitPenMoveInAir(event);
}

void TpRazereVivaController::onPenFlip()
{
    if (m_layerStackBusy)
        return;
    // Set before the signal, so that a receiver asking isPenFlipped gets the new state.
    m_penFlipped = true;
    neighbours().emitPenFlip();
}

void TpRazereVivaController::onPenUnflip()
{
    if (m_layerStackBusy)
        return;
    m_penFlipped = false;
    neighbours().emitPenUnflip();
}

bool TpRazereVivaController::shouldHandleRightMouseDown()
{
    TpCanvasNeighbours& n = neighbours();
    // The document test comes first and protects the call after it. A stroke, a momentary tool, a
    // selection ready to transform or either of the two tools named here keeps the menu closed.
    return m_document && !m_document->InBrushStroke() && !n.isAnyMomentaryToolActive() &&
           !n.isSelectionReadyToXform() && !n.isToolActive(kLayerTransformTool) && !n.isToolActive(kPanZoomTool);
}

void TpRazereVivaController::onRightMouseDown(const TpPenEvent& event)
{
    if (!shouldHandleRightMouseDown())
        return;
    TpCanvasNeighbours& n = neighbours();
    // Coming from onPenDown, the ring has already declined this press once; on a direct call it is
    // asked here for the first time.
    if (n.zaveduPenDown(event))
        return;
    // Copies, because the conversion changes its arguments in place and the event is const.
    float x = event.m_x, y = event.m_y;
    convertViewportToScreenCoord(x, y);
    // A result of 0 means that there is no command to run.
    int command = n.runMarkingMenu(m_mmIndex, x, y);
    if (command != 0) {
        // The mask-based selection tools are always the ones in use.
        if (command == kCmdLassoSelect)
            command = kCmdLasso;
        else if (command == kCmdSelect)
            command = kCmdRectangle;
        n.runMarkingMenuCommand(command);
    }
    // Reached only after the menu has run; after the early returns above, the flag stays set until
    // onPenUp.
    m_showMMOnDown = false;
}

// ---- cursors and warnings ------------------------------------------------------------

void TpRazereVivaController::setCurrentCursor(int id)
{
    if (m_penDown && id == m_currentCursor)
        return;
    // setCursor takes no argument, so the id must be stored before the call.
    m_currentCursor = id;
    setCursor();
}

// The English text itself is passed to localizedString, so rewording a warning also changes what
// is looked up.
void TpRazereVivaController::warn(const wchar_t* title, const wchar_t* message)
{
    qoResourceManager* resources = qoResourceManager::makeMeTheOne();
    const qoString::IString localTitle = resources->localizedString(qoString::IString(title));
    // A modal box would hang an unattended replay: it is logged, and the
    // default answer (OK) taken.
    if (qoPlaybackManager::instance()->isPlaying()) {
        std::fprintf(stderr, "warning during playback: %s\n", localTitle.asUTF8());
        return;
    }
    qoAlertMessage::showMessageDialog(localTitle, resources->localizedString(qoString::IString(message)),
                                      qoAlertMessage::kWarning, qoAlertMessage::kOKOnly, qoAlertMessage::kOK,
                                      qoString::IString());
}

// This and the three warnings after it only show a text. They test neither brush nor layer, so the
// caller decides when one applies.
void TpRazereVivaController::warnCurrentBrushIsInvalid()
{
    warn(L"A white marker or felt tip pen is invisible. Select another brush or another color.",
         L"Markers and felt tip pens work by blending the current canvas color with the pen color.\n"
         L"Blending any color in this manner with white leaves the original color\n"
         L"unchanged, therefore a white marker or felt tip pen will have no visible effect.");
}

void TpRazereVivaController::warnEmptyLayer()
{
    warn(L"Blur / Sharpen: Layer is empty.", L"There is no image to Blur or Sharpen.\n");
}

void TpRazereVivaController::warnEraserIsInvalid()
{
    warn(L"The Transparency of the active layer is locked. Unlock it's transparency or select another brush.",
         L"Erasers work by affecting the transparency of the current layer.\n"
         L"Erasing on a layer while it's transparency is locked would leave the image unchanged, therefore an "
         L"eraser would have no visible effect.");
}

void TpRazereVivaController::warnTransparencyBrushIsInvalid()
{
    warn(L"The transparency of the active layer is locked. Unlock its transparency to use Transparent color and "
         L"remove additional pixels.",
         L"A brush using the Transparent color erases color pixels from that layer. If this brush is used on a "
         L"layer with its transparency locked, it has no effect because you can only add pixels to that layer, "
         L"not remove them.");
}

// ---- start-up choices ------------------------------------------------------------

unsigned int TpRazereVivaController::initialBrushId() const { return static_cast<unsigned int>(*m_initialBrushId); }
// Stored unchecked; it is the constructor that replaces an invalid id by 0.
void TpRazereVivaController::setInitialBrushId(unsigned int id) { *m_initialBrushId = static_cast<int>(id); }

PaintColor TpRazereVivaController::initialColor()
{
    // A reference, so the corrections below are written to the preference. For example, (0.99995,
    // 1, 1) with alpha 0.5 becomes opaque, is snapped to pure white and ends as black.
    PaintColor& c = *m_initialColor;
    // Snapping belongs to this case alone: a colour that is already opaque keeps a component such
    // as 0.99995.
    if (c.a != 1) {
        c.a = 1;
        c.r = snap(c.r);
        c.g = snap(c.g);
        c.b = snap(c.b);
    }
    // The test for white is exact, so it has to follow the snapping.
    if (c.r == 1 && c.g == 1 && c.b == 1 && c.a == 1)
        c = PaintColor(0, 0, 0, 1);
    return c;
}

void TpRazereVivaController::setInitialColor(const PaintColor& colour) { *m_initialColor = colour; }
float TpRazereVivaController::initialColorJitterH() { return clampInPlace(m_initialJitterH, 180); }
float TpRazereVivaController::initialColorJitterS() { return clampInPlace(m_initialJitterS, 100); }
float TpRazereVivaController::initialColorJitterL() { return clampInPlace(m_initialJitterL, 100); }
// The jitter setters store any value; the limits are applied, and written back, at the next read.
void TpRazereVivaController::setInitialColorJitterH(float jitter) { *m_initialJitterH = jitter; }
void TpRazereVivaController::setInitialColorJitterS(float jitter) { *m_initialJitterS = jitter; }
void TpRazereVivaController::setInitialColorJitterL(float jitter) { *m_initialJitterL = jitter; }
int TpRazereVivaController::initialTavixId() const { return *m_initialTavixId; }
int TpRazereVivaController::initialTavixGroupId() const { return *m_initialTavixGroupId; }

void TpRazereVivaController::setInitialTavixId(int group, int id)
{
    *m_initialTavixGroupId = group;
    *m_initialTavixId = id;
}

// ---- colour -----------------------------------------------------------------------

void TpRazereVivaController::setLastColor(const PaintColor& colour)
{
    // Returns before m_lastColor is touched. After red and then transparent, getCurrentColor gives
    // transparent while getLastColor still gives red.
    if (isTransparent(colour)) {
        m_eraserMode = true;
        return;
    }
    m_eraserMode = false;
    m_lastColor = colour;
}

PaintColor TpRazereVivaController::getCurrentColor() const { return m_eraserMode ? kTransparent : m_lastColor; }

// ---- tool ring and marking menu ------------------------------------------------------

void TpRazereVivaController::createZavedu()
{
    TpCanvasNeighbours& n = neighbours();
    // The menus and the ring must exist before the actions below, which are performed at once.
    n.setupAllMenus();
    n.createZavedu();

    const unsigned int brush = initialBrushId();
    {
        qoValueOwner<qoDictionary> properties(new qoDictionary);
        // An eraser or smear brush is replaced by brush 0 for this action only; the stored id
        // stays as it is.
        properties->setValueForKey(L"brushType", new qoNumberValue(n.isEraserOrSmearBrush(brush) ? 0u : brush));
        properties->setValueForKey(L"flags", new qoNumberValue(1));
        handOver("ChangeBrush", properties.get());
    }
    {
        qoValueOwner<qoDictionary> properties(new qoDictionary);
        // Read through the getters, so that out-of-range jitter is clamped before it reaches the
        // action.
        properties->setValueForKey(L"colorJitterH", new qoNumberValue(initialColorJitterH()));
        properties->setValueForKey(L"colorJitterS", new qoNumberValue(initialColorJitterS()));
        properties->setValueForKey(L"colorJitterL", new qoNumberValue(initialColorJitterL()));
        handOver("ChangeColorJitter", properties.get());
    }
    {
        qoValueOwner<qoDictionary> properties(new qoDictionary);
        properties->setValueForKey(L"isNub", new qoNumberValue(*m_isNub));
        properties->setValueForKey(L"isFullScreen", new qoNumberValue(*m_isFullScreen));
        properties->setValueForKey(L"isLeftHanded", new qoNumberValue(n.isLeftHandedPreference()));
        handOver("Nub", properties.get());
    }
}

// The tool ring goes before the panes and the tool manager it refers to.
void TpRazereVivaController::OnAppShutdown() { neighbours().releaseZavedu(); }

void TpRazereVivaController::setZaveduState(bool nub, bool fullScreen, bool leftHanded)
{
    TpCanvasNeighbours& n = neighbours();
    n.setFullScreen(fullScreen);
    n.zaveduSetHandedness(leftHanded);
    n.zaveduSetNubMode(nub);
}

void TpRazereVivaController::setMMIndex(int index)
{
    // The cast lets one comparison cover both ends: -1 becomes a huge unsigned number and is
    // refused just as 7 is, leaving the old index.
    if (static_cast<unsigned int>(index) <= 6)
        m_mmIndex = index;
}

// ---- document and busy state -----------------------------------------------------------

bool TpRazereVivaController::setDocument(TpDevuroDocument* document, bool, bool create, bool, bool)
{
    TpCanvasNeighbours& n = neighbours();
    // Keeps a pending display-filter callback from firing in the middle of the change of document.
    m_displayFilterTimer->stop();
    m_document = document;
    // Null detaches the document and counts as success; the canvas image and the redraw state are
    // left alone.
    if (!document)
        return true;

    RedrawBlock redraw(*this);
    bool updateImagePlanes = false;
    if (create) {
        // Filling the stack must not be recorded as undoable work. The former state is put back
        // afterwards, as the caller may have suspended undo already.
        const bool wasSuspended = document->suspendedUndo();
        document->setSuspendUndo(true);
        const int stack = createNewLayerStack(0, 0);
        n.setDisplayUpdate(stack);
        // Content from a file, the auto-save folder or a capture needs its
        // image planes updated.
        const qo::Reference<ilVQMemoryImg> image = document->populateLayerStack(stack, updateImagePlanes);
        document->setSuspendUndo(wasSuspended);
        if (image) {
            setCanvasImage(image.get());
        } else {
            // Without an image from the document, the canvas becomes a blank one of the view's
            // size. With a view of 800 × 600 and a canvas of 1024 × 768 a new 800 × 600 image is
            // made; with equal sizes the present one stays.
            int viewWidth = 0, viewHeight = 0, canvasWidth = 0, canvasHeight = 0;
            getViewSizeNoScrollBars(viewWidth, viewHeight);
            getCanvasSize(canvasWidth, canvasHeight);
            if (viewWidth != canvasWidth || viewHeight != canvasHeight) {
                qo::Reference<ilVQMemoryImg> blank(
                    new ilVQMemoryImg(ilSize(viewWidth, viewHeight, 1, 4), ilUChar, ilInterleaved));
                setCanvasImage(blank.get());
            }
        }
    }

    // Asked of the document because, without create, no stack was made above.
    const int stack = document->GetLayerStackHandle();
    const qoBusyCursor busy;
    // Must be matched by the call with false below; a return added in between would leave the
    // switch on.
    n.setGenerateMiscImagesDuringBlending(true, stack);
    // If the caller had blocked redrawing, both steps are skipped and the guard's destructor
    // leaves the block in place.
    if (!redraw.wasBlocked()) {
        if (updateImagePlanes)
            n.updateImagePlaneBits(stack);
        // Restored here rather than at the end of the scope, so drawing is possible again while
        // miscellaneous images are still being generated.
        redraw.restore();
    }
    document->FlushUndoQueue();
    setDocumentIsDirty(document->isDirty());
    n.setGenerateMiscImagesDuringBlending(false, stack);
    document->resetSymmetry(false, true);
    n.symmetryChangeDocument();
    showControlsOnViewer();
    return true;
}

bool TpRazereVivaController::setLayerStackBusy(bool busy, bool)
{
    // Returned so that a nested task can put back the state it found instead of always clearing
    // it.
    const bool previous = m_layerStackBusy;
    m_layerStackBusy = busy;
    // Runs on every clearing call, even if the stack was not busy; the redraw below needs a real
    // change from busy to idle.
    if (!busy && m_document)
        m_document->updateUndoRedoStatus();
    // While busy the view shows grey; the canvas comes back at once, not at
    // the next move of the pointer.
    if (previous && !busy)
        redrawAll();
    return previous;
}
