/*
 * Draws the two editing pucks and works out which part of a puck the cursor is over. The base
 * class first finds an area, then updateCurrentState() divides the middle ring further by the
 * cursor's angle about the centre. The resulting area picks the picture, both in draw(), which
 * hands it to the layer stack viewer, and in getPopImage(). Pictures are loaded by draw() when
 * missing and kept until resetImages().
 */
#include "TpEditPucks.h"

#include <cmath>

#include "HDImageUtil.h"
#include "TpLSVBase.h"
#include "TpRazereVivaController.h"
#include "qoResourceManager.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Null when there is no controller. The cast is unchecked, so the controller's viewer has to be a
// TpLSVBase.
TpLSVBase* viewer()
{
    TpRazereVivaController* controller = TpRazereVivaController::currentRazereVivaController();
    return controller ? static_cast<TpLSVBase*>(controller->getLayerStackViewer()) : nullptr;
}

// Loads the named pictures into the holders at the view's density.
void loadAll(std::initializer_list<std::pair<qo::Reference<ilVQMemoryImg>*, const wchar_t*>> pictures)
{
    qoResourceManager* resources = qoResourceManager::makeMeTheOne();
    // The resource manager is shared, so its density mode is changed just for these loads and then
    // put back; otherwise later loads elsewhere would use the canvas view's density.
    const EHDMode saved = resources->mode();
    resources->setHDMode(HDImageUtil::currentRazereVivaMode());
    for (const auto& [holder, name] : pictures)
        *holder = resources->loadImage(name, false);
    resources->setHDMode(saved);
}

// The puck picture of the area, with the outline only for area 0; an area
// without a picture shows nothing.
void show(ilVQMemoryImg* puck, ilVQMemoryImg* outline)
{
    if (TpLSVBase* v = viewer()) {
        v->SetPuckImg(puck);
        v->SetPuckOutlineImg(outline);
    }
}

} // namespace

// Radii run from the inner disc outwards, and their number has to match the 3 passed to the TpPuck
// constructor.
const int TpTransformPuck::kRingRadii[3] = {23, 47, 62};
const TpPuck::CloseTab TpTransformPuck::kCloseTab = {99, 126, 115, 8};
const int TpSelectionPuck::kRingRadii[3] = {23, 47, 62};
const TpPuck::CloseTab TpSelectionPuck::kCloseTab = {99, 126, 115, 8};

// ---- the transform puck ------------------------------------------------------------

TpTransformPuck::TpTransformPuck(std::function<bool()> cursorInZavedu)
    : TpPuck(3, 70, kRingRadii, &kCloseTab), m_cursorInZavedu(std::move(cursorInZavedu))
{
}

// Defined here because the header merely declares ilVQMemoryImg, which the picture references
// hold.
TpTransformPuck::~TpTransformPuck() = default;

void TpTransformPuck::loadImages()
{
    loadAll({{&m_close, L"Puck_Transform_Close.png"},
             {&m_move, L"Puck_Transform_Move.png"},
             {&m_outline, L"Puck_Transform_Outline.png"},
             {&m_scale, L"Puck_Transform_Scale.png"},
             {&m_rotate, L"Puck_Transform_Rotate.png"},
             {&m_oneAxisScale, L"Puck_Transform_Scale_NP.png"}});
}

void TpTransformPuck::draw(int area)
{
    // m_close stands for the whole set: loadImages() fills all the holders together and
    // resetImages() empties them together.
    if (!m_close)
        loadImages();
    switch (area) {
    case kCloseTabArea: show(m_close.get(), nullptr); break;
    case kNoArea: show(nullptr, m_outline.get()); break;
    case kScaleArea: show(m_scale.get(), nullptr); break;
    case kRotateArea: show(m_rotate.get(), nullptr); break;
    case kMoveArea: show(m_move.get(), nullptr); break;
    case kOneAxisScaleArea: show(m_oneAxisScale.get(), nullptr); break;
    default: show(nullptr, nullptr);
    }
    invalidateArea(true);
}

// Turns the top sector of the rotating ring into one-axis scaling. The base call comes first, as
// the area tested here is the one it leaves behind.
void TpTransformPuck::updateCurrentState()
{
    TpPuck::updateCurrentState();
    const int dx = cursorX() - centerX(), dy = cursorY() - centerY();
    // A dy above 0 lies towards the top, so the lower half of the ring keeps rotating.
    if (highlightArea() != kRotateArea || dy <= 0)
        return;
    // Straight above the centre dx is 0 and the division has to be avoided, so 90 is set
    // beforehand.
    double angle = 90;
    if (dx != 0) {
        angle = std::atan(double(dy) / dx) * 180 / kPi;
        // The arctangent is negative to the upper left, and adding 180 brings it between 90 and
        // 180. For dx = -10, dy = 5 it gives about -26.6, hence 153.4, which is outside the sector
        // and still rotates; dx = 10, dy = 20 gives 63.4 and scales along one axis.
        if (angle < 0)
            angle += 180;
    }
    if (angle > 44 && angle < 136)
        setHighlightArea(kOneAxisScaleArea);
}

// Loads nothing itself, so it depends on an earlier draw() for its pictures. The move picture also
// serves the close tab and the case of no area.
ilVQMemoryImg* TpTransformPuck::getPopImage()
{
    switch (highlightArea()) {
    case kScaleArea: return m_scale.get();
    case kRotateArea: return m_rotate.get();
    case kOneAxisScaleArea: return m_oneAxisScale.get();
    default: return m_move.get();
    }
}

void TpTransformPuck::resetImages()
{
    // Emptying m_close is what makes the next draw() load again, at the density then in force.
    m_close = m_move = m_outline = m_scale = m_rotate = m_oneAxisScale = nullptr;
}

// ---- the selection puck ------------------------------------------------------------

TpSelectionPuck::TpSelectionPuck(std::function<bool()> cursorInZavedu)
    : TpPuck(3, 70, kRingRadii, &kCloseTab), m_cursorInZavedu(std::move(cursorInZavedu))
{
}

TpSelectionPuck::~TpSelectionPuck() = default;

void TpSelectionPuck::loadImages()
{
    loadAll({{&m_close, L"Puck_Selection_Close.png"},
             {&m_move, L"Puck_Selection_Move.png"},
             {&m_outline, L"Puck_Selection_Outline.png"},
             {&m_scale, L"Puck_Selection_Scale.png"},
             {&m_resizeLeft, L"Puck_Selection_Resize_Left.png"},
             {&m_resizeRight, L"Puck_Selection_Resize_Right.png"},
             {&m_resizeTop, L"Puck_Selection_Resize_Top.png"},
             {&m_resizeBottom, L"Puck_Selection_Resize_Bottom.png"}});
}

void TpSelectionPuck::draw(int area)
{
    if (!m_close)
        loadImages();
    switch (area) {
    case kCloseTabArea: show(m_close.get(), nullptr); break;
    case kNoArea: show(nullptr, m_outline.get()); break;
    case kScaleArea: show(m_scale.get(), nullptr); break;
    case kMoveArea: show(m_move.get(), nullptr); break;
    case kResizeTopArea: show(m_resizeTop.get(), nullptr); break;
    case kResizeRightArea: show(m_resizeRight.get(), nullptr); break;
    case kResizeBottomArea: show(m_resizeBottom.get(), nullptr); break;
    case kResizeLeftArea: show(m_resizeLeft.get(), nullptr); break;
    default: show(nullptr, nullptr);
    }
    invalidateArea(true);
}

void TpSelectionPuck::updateCurrentState()
{
    TpPuck::updateCurrentState();
    // 2 is the middle ring as the base class reports it; the code below always replaces it with
    // one of the four sides.
    if (highlightArea() != 2)
        return;
    const int dx = cursorX() - centerX(), dy = cursorY() - centerY();
    // Degrees in [0, 360) from the right towards the top.
    double angle;
    // Points on an axis are settled first, which avoids dividing by zero and leaves the arctangent
    // with points strictly inside a quadrant.
    if (dx == 0) {
        angle = dy > 0 ? 90 : 270;
    } else if (dy == 0) {
        angle = dx > 0 ? 0 : 180;
    } else {
        angle = std::atan(double(dy) / dx) * 180 / kPi;
        // The arctangent covers just -90 to 90, so the sign of dy tells opposite quadrants apart.
        // For dx = -10, dy = -5 it gives 26.6, and 180 is added for 206.6, the left side. For dx =
        // 10, dy = -20 it gives -63.4, and 360 is added for 296.6, the bottom.
        if (angle < 0)
            angle += dy > 0 ? 180 : 360;
        else if (dy <= 0)
            angle += 180;
    }
    // Each side takes its upper bound and leaves its lower one to the side before, so no angle
    // falls between two sides. The right side wraps through 0, from above 315 up to and including
    // 45, and is therefore the final else.
    if (angle > 45 && angle <= 135)
        setHighlightArea(kResizeTopArea);
    else if (angle > 135 && angle <= 225)
        setHighlightArea(kResizeLeftArea);
    else if (angle > 225 && angle <= 315)
        setHighlightArea(kResizeBottomArea);
    else
        setHighlightArea(kResizeRightArea);
}

ilVQMemoryImg* TpSelectionPuck::getPopImage()
{
    switch (highlightArea()) {
    case kScaleArea: return m_scale.get();
    case kResizeTopArea: return m_resizeTop.get();
    case kResizeRightArea: return m_resizeRight.get();
    case kResizeBottomArea: return m_resizeBottom.get();
    case kResizeLeftArea: return m_resizeLeft.get();
    default: return m_move.get();
    }
}

void TpSelectionPuck::resetImages()
{
    // All the holders are emptied together, since draw() looks at m_close alone to decide whether
    // to load.
    m_close = m_move = m_outline = m_scale = m_resizeLeft = m_resizeRight = m_resizeTop = m_resizeBottom = nullptr;
}
