/*
 * Supplies the default answers behind the canvas controller's calls to the tools, pads, menus and
 * main window. Callers go through theOne(), which picks the installed object or a built-in
 * default, and the virtual calls then land on an override or on the bodies here. Most of those
 * bodies do nothing or return a fixed value, so a derived class overrides just the calls it can
 * answer. Real work is done by the scale limits, the zoom about a pixel and the engine calls,
 * which are passed to PaintCore.
 */
#include "TpCanvasNeighbours.h"

#include <cmath>

#include "PaintManager.h"

// Null stands for the defaults. Being a constant initialiser, it is in place before any
// constructor of a static object could call theOne().
TpCanvasNeighbours* TpCanvasNeighbours::sm_installed = nullptr;

TpCanvasNeighbours::~TpCanvasNeighbours() = default;

// The default object is made at the first call and stays for the life of the program. A reference
// kept across an install() still points to the earlier object, so ask again for each use.
TpCanvasNeighbours& TpCanvasNeighbours::theOne()
{
    static TpCanvasNeighbours sDefaults;
    return sm_installed ? *sm_installed : sDefaults;
}

// Neither takes ownership nor returns the former object, so nested installs cannot be undone from
// here. The destructor above does not reset the pointer: neighbours must be replaced, or null
// installed, before they are destroyed.
void TpCanvasNeighbours::install(TpCanvasNeighbours* neighbours) { sm_installed = neighbours; }

// Empty bodies let the controller send its signals without first asking whether anyone listens.
void TpCanvasNeighbours::emitPenDown(const TpPenEvent&) {}
void TpCanvasNeighbours::emitPenDrag(const TpPenEvent&) {}
void TpCanvasNeighbours::emitPenUp(const TpPenEvent&) {}
void TpCanvasNeighbours::emitPenMoveInAir(const TpPenEvent&) {}
void TpCanvasNeighbours::emitPenFlip() {}
void TpCanvasNeighbours::emitPenUnflip() {}
void TpCanvasNeighbours::emitViewChange() {}
void TpCanvasNeighbours::emitScrollBar(const TpScrollBarMessage&) {}
void TpCanvasNeighbours::emitUpdateScrollBars() {}
void TpCanvasNeighbours::emitResize() {}

// False leads callers down their path without tools. The headless controller's onMouseWheel, for
// one, may zoom because tool 9 is reported as not active.
bool TpCanvasNeighbours::isToolActive(int) { return false; }
bool TpCanvasNeighbours::isToolFlagActive(int) { return false; }
bool TpCanvasNeighbours::isMomentaryToolActive(int) { return false; }
bool TpCanvasNeighbours::isAnyMomentaryToolActive() { return false; }
bool TpCanvasNeighbours::lineShapeToolIsActive() { return false; }
bool TpCanvasNeighbours::isFloodFillActive() { return false; }
bool TpCanvasNeighbours::overriddedDisplayFilter() { return false; }
bool TpCanvasNeighbours::isFakePenDown() { return false; }
bool TpCanvasNeighbours::isSelectionReadyToXform() { return false; }

bool TpCanvasNeighbours::isEyeDropperExecuting() { return false; }
// For the pen calls that return bool, here and among the ring and pads below, false means the
// event was not taken.
bool TpCanvasNeighbours::eyeDropperPenDown(const TpPenEvent&) { return false; }
bool TpCanvasNeighbours::eyeDropperPenDrag(const TpPenEvent&) { return false; }
bool TpCanvasNeighbours::symmetryPenDown(const TpPenEvent&) { return false; }
bool TpCanvasNeighbours::symmetryPenDrag(const TpPenEvent&) { return false; }
void TpCanvasNeighbours::updateSymmetry(bool) {}
void TpCanvasNeighbours::showSymmetryOverlays(bool) {}
void TpCanvasNeighbours::symmetryChangeDocument() {}
void TpCanvasNeighbours::shapeToolPenDown(int, const TpPenEvent&) {}
void TpCanvasNeighbours::shapeToolPenDrag(int, const TpPenEvent&) {}
void TpCanvasNeighbours::guideUpdateHUD() {}
void TpCanvasNeighbours::guideShowHUD(bool) {}
bool TpCanvasNeighbours::isCropRegionSelected() { return false; }
void TpCanvasNeighbours::updateCropOverlay() {}

// Changes the scale in place: cut to four decimals, held between 0.05 and 30, and set to exactly 1
// when close to it. Zero and negative scales come out as 0.05.
void TpCanvasNeighbours::clampScale(float& scale)
{
    // The cast cuts and does not round: 1.23456 becomes 12345 and then 1.2345.
    scale = static_cast<float>(static_cast<int>(scale * 10000.0f)) * 0.0001f;
    if (scale < 0.05f)
        scale = 0.05f;
    if (scale > 30.0f)
        scale = 30.0f;
    // Lets zooming land on exactly 1 despite the cutting and float error above: 0.9996 becomes 1.
    if (scale > 0.999f && scale < 1.001f)
        scale = 1.0f;
}

// The canvas point under (x, y) keeps its place: with u the view pixel turned
// back about the centre, the new offset is s'·c − u.
LayerStackTransform TpCanvasNeighbours::zoomTransform(const LayerStackTransform& transform, float& scale, int x,
                                                      int y)
{
    // Comes first because the offsets below must be worked out with the scale that is really used.
    // The caller sees the limited value too, since scale is a reference.
    clampScale(scale);
    float cx = static_cast<float>(x), cy = static_cast<float>(y);
    // Turns the view pixel into its canvas point in place, using the transform from before the
    // zoom.
    transform.InvXformCoords(cx, cy, LayerStackTransform::kDefaultScale, false);
    // Degrees to radians, negated because the pixel is turned back against the view's rotation.
    const double angle = -static_cast<double>(transform.m_angle) * 3.14159265358979323846 / 180.0;
    const double dx = x - transform.m_centreX, dy = y - transform.m_centreY;
    // With an angle of 90 and the centre at (100, 100), pixel (150, 100) has dx = 50 and dy = 0,
    // which gives u = (100, 50).
    const double ux = std::cos(angle) * dx - std::sin(angle) * dy + transform.m_centreX;
    const double uy = std::sin(angle) * dx + std::cos(angle) * dy + transform.m_centreY;
    // Starting from a copy keeps the angle and the centre; only the scales and offsets change.
    LayerStackTransform zoomed = transform;
    zoomed.m_scaleX = zoomed.m_scaleY = scale;
    // Without rotation, canvas x 200 under pixel 150 at the new scale 2 gives 2 × 200 - 150 = 250.
    // Going back, 2 × 200 - 250 is pixel 150 again.
    zoomed.m_offsetX = static_cast<float>(scale * cx - ux);
    zoomed.m_offsetY = static_cast<float>(scale * cy - uy);
    // The matrix is built from the fields, so it has to be renewed after the last of them is set.
    zoomed.RegenMatrix();
    return zoomed;
}

bool TpCanvasNeighbours::createZavedu() { return false; }
void TpCanvasNeighbours::releaseZavedu() {}
bool TpCanvasNeighbours::hasZavedu() { return false; }
bool TpCanvasNeighbours::zaveduPenDown(const TpPenEvent&) { return false; }
bool TpCanvasNeighbours::zaveduPenDrag(const TpPenEvent&) { return false; }
bool TpCanvasNeighbours::zaveduPenUp(const TpPenEvent&) { return false; }
bool TpCanvasNeighbours::zaveduPenMoveInAir(const TpPenEvent&) { return false; }
void TpCanvasNeighbours::zaveduUpdatePosition() {}
void TpCanvasNeighbours::zaveduSetHandedness(bool) {}
void TpCanvasNeighbours::zaveduSetNubMode(bool) {}
bool TpCanvasNeighbours::zaveduIsLeftHanded() { return false; }
// Zero sizes let layout sums include the ring without asking first whether there is one.
int TpCanvasNeighbours::zaveduWidth() { return 0; }
int TpCanvasNeighbours::zaveduHeight() { return 0; }
bool TpCanvasNeighbours::resizePadPenDown(const TpPenEvent&) { return false; }
bool TpCanvasNeighbours::resizePadPenDrag(const TpPenEvent&) { return false; }
bool TpCanvasNeighbours::resizePadPenUp(const TpPenEvent&) { return false; }
bool TpCanvasNeighbours::colorPadPenDown(const TpPenEvent&) { return false; }
bool TpCanvasNeighbours::colorPadPenDrag(const TpPenEvent&) { return false; }
bool TpCanvasNeighbours::colorPadPenUp(const TpPenEvent&) { return false; }
void TpCanvasNeighbours::polishPadPositions() {}

void TpCanvasNeighbours::setupAllMenus() {}
int TpCanvasNeighbours::runMarkingMenu(int, float, float) { return 0; }
void TpCanvasNeighbours::runMarkingMenuCommand(int) {}

void TpCanvasNeighbours::suspendGestures() {}
void TpCanvasNeighbours::resumeGestures() {}
// Without a brush manager the stored brush is kept.
bool TpCanvasNeighbours::isValidBrush(unsigned int) { return true; }
bool TpCanvasNeighbours::isEraserOrSmearBrush(unsigned int) { return false; }
bool TpCanvasNeighbours::isLeftHandedPreference() { return false; }
// This and isValidBrush() are the only defaults that answer true: without anyone to ask, they
// permit and do not refuse.
bool TpCanvasNeighbours::canRotateCanvas() { return true; }
void TpCanvasNeighbours::setFullScreen(bool) {}
void TpCanvasNeighbours::setZoomLevel(float) {}
void TpCanvasNeighbours::showHUDText(const qoString::IString&) {}
void TpCanvasNeighbours::hideHUDText() {}
// None is -1 here but 0 for runMarkingMenu(), so the two results need different tests.
int TpCanvasNeighbours::heldCommand() { return -1; }

bool TpCanvasNeighbours::isHotkeyEnabled(int) { return false; }
bool TpCanvasNeighbours::isHotkeyUpEnabled(int) { return false; }
bool TpCanvasNeighbours::isMomentaryCommand(int) { return false; }
bool TpCanvasNeighbours::allowRepeat(int) { return false; }
bool TpCanvasNeighbours::stopHotkey() { return false; }
void TpCanvasNeighbours::onInstantaneous(int) {}
void TpCanvasNeighbours::onMomentaryDown(int) {}
void TpCanvasNeighbours::onMomentaryUp(int) {}

bool TpCanvasNeighbours::isModalWindowUp() { return false; }
bool TpCanvasNeighbours::isBrushFile(const qoString::IString&) { return false; }
bool TpCanvasNeighbours::canReadImageFile(const qoString::IString&) { return false; }
bool TpCanvasNeighbours::onDropFiles(const std::vector<qoString::IString>&) { return false; }

// Unlike the bodies above, the engine calls take effect even when nothing is installed. An
// override that should still reach the engine has to call these.
void TpCanvasNeighbours::overrideDisplayFilter(bool overridden) { PaintCore.OverrideDisplayFilter(overridden); }
bool TpCanvasNeighbours::isDisplayFilterOverridden() { return PaintCore.IsDisplayFilterOverridden(); }
// The caller chooses only the layer stack; the two flags are fixed here.
void TpCanvasNeighbours::setDisplayUpdate(int stack) { PaintCore.SetDisplayUpdate(stack, true, true); }
void TpCanvasNeighbours::setGenerateMiscImagesDuringBlending(bool on, int stack)
{
    PaintCore.SetGenerateMiscImagesDuringBlending(on, stack);
}
void TpCanvasNeighbours::updateImagePlaneBits(int stack) { PaintCore.UpdateImagePlaneBits(true, true, stack, true); }
void TpCanvasNeighbours::forceUpdate() { PaintCore.ForceUpdate(); }
