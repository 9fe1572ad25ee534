/*
 * Lets the pen edit a gradient through handles on the canvas: a bar, one handle per colour stop
 * and a marker for a stop about to be added. The fill context holds the gradient in layer
 * coordinates, while the two end points kept here are screen copies, so edits are converted
 * between the two and written to both. A press settles what is held and saves the state before the
 * edit, drags change the context and the handles, and the release makes an undo step from the two
 * states. Handles and context keys are matched by index, so additions, removals and reorderings
 * must keep both lists in step. The command functions replay saved states on the same data without
 * pushing new steps.
 */
#include "TpGradientFillManipulator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "FillContext.h"
#include "IGradientFillManipulatorHandler.h"
#include "PaintManager.h"
#include "TpColorManipulator.h"
#include "TpColorManipulatorConnectLine.h"
#include "TpColorManipulatorOverlay.h"
#include "TpGradientFillColorBar.h"
#include "TpLSVBase.h"

namespace {

// Slope given to a line with no horizontal run, where dividing by dx would fail.
constexpr float kVerticalSlope = std::numeric_limits<float>::max();
// An angle this close below a half-way one counts as it: the pen's float
// position can put an exact 22.5 degrees a hair below.
constexpr double kSnapTolerance = 1e-4;

// Rounds to the nearest pixel with halves going up: 2.5 gives 3 and -0.5 gives 0.
int pixel(float v) { return int(std::floor(v + 0.5f)); }

// Cuts toward zero, so 12.9 becomes 12. A handle can thus stand a fraction of a pixel off the
// line, which is why its exact place is kept as a position from 0 to 1.
TpFillManipulator::Point truncated(const TpGradientFillManipulator::Point& p)
{
    return TpFillManipulator::Point(int(p.x), int(p.y));
}

// Pulls values within 0.0001 of an end onto it, and values beyond the ends as well, so 0.99995 and
// 1.2 both give 1.
float snapped(float c)
{
    if (c < 0.0001f)
        return 0;
    return c > 0.9999f ? 1 : c;
}

} // namespace

TpGradientFillManipulator::TpGradientFillManipulator(IGradientFillManipulatorHandler* handler) : m_handler(handler) {}

TpGradientFillManipulator::~TpGradientFillManipulator() { dropHandles(); }

// The fill context uses layer coordinates, and the pen, the handles and the bar use screen ones.
// Values cross between them through this and toScreen().
TpGradientFillManipulator::Point TpGradientFillManipulator::toLayer(Point p)
{
    PaintCore.ScreenToCurrentLayerCoords(p.x, p.y, -2, -2);
    return p;
}

TpGradientFillManipulator::Point TpGradientFillManipulator::toScreen(Point p)
{
    PaintCore.CurrentLayerToScreenCoords(p.x, p.y, -2, -2);
    return p;
}

bool TpGradientFillManipulator::samePixel(const int a[2], float x, float y)
{
    return a[0] == pixel(x) && a[1] == pixel(y);
}

// ---- Life of the handles --------------------------------------------------------------------

void TpGradientFillManipulator::dropHandles()
{
    // Releases the handles only. The fill context is untouched, so generate() can build them again
    // from it.
    m_colorBar = nullptr;
    m_colorManips.clear();
    m_selectedManip = nullptr;
    m_hoveredManip = nullptr;
    m_addMarker = nullptr;
    m_addMarkerShown = false;
    m_connectLine = nullptr;
}

// Scrolling or zooming the view moves the screen points while the layer points stay, so the screen
// ones are taken afresh from the context before the handles are placed.
void TpGradientFillManipulator::startAndEndFromContext()
{
    if (!m_fillContext)
        return;
    m_startPoint = toScreen({m_fillContext->m_startX, m_fillContext->m_startY});
    m_endPoint = toScreen({m_fillContext->m_endX, m_fillContext->m_endY});
}

// The slope carries no direction: (10,10) to (30,50) gives 40 / 20 = 2, and so does the reverse.
void TpGradientFillManipulator::computeSlope()
{
    const float dx = m_endPoint.x - m_startPoint.x;
    m_slope = std::fabs(dx) < std::numeric_limits<float>::epsilon() ? kVerticalSlope
                                                                      : (m_endPoint.y - m_startPoint.y) / dx;
}

void TpGradientFillManipulator::generate()
{
    // The order matters. The bar and the slope need the end points, and generateColorManip() reads
    // the slope and gives up when there is no connect line.
    dropHandles();
    startAndEndFromContext();
    generateColorBar();
    computeSlope();
    generateColorManipConnectLine();
    generateColorManips();
    // Leaves the end as the held part, so a drag that follows without a press on a handle pulls
    // the end, and hitClampPoint() answers with the start.
    m_hitType = kHitEnd;
    m_addMarkerShown = false;
}

void TpGradientFillManipulator::generateColorBar()
{
    if (!m_colorBar)
        m_colorBar = qo::Reference<TpGradientFillColorBar>(new TpGradientFillColorBar);
    m_colorBar->setHighlight(TpGradientFillColorBar::kNormal);
    updateColorBar();
}

void TpGradientFillManipulator::updateColorBar()
{
    if (!m_colorBar)
        return;
    m_colorBar->setPoints(m_startPoint.x, m_startPoint.y, m_endPoint.x, m_endPoint.y);
    m_colorBar->update(true);
}

void TpGradientFillManipulator::generateColorManipConnectLine()
{
    m_connectLine = qo::Reference<TpColorManipulatorConnectLine>(new TpColorManipulatorConnectLine);
}

void TpGradientFillManipulator::generateColorManips()
{
    if (!m_fillContext)
        return;
    const qo::vector<ColorSequenceIndex>& keys = m_fillContext->m_colors.m_keys;
    const int n = int(keys.size());
    // Builds one stop per key in key order, which sets up the matching of indices that recolouring
    // and updateColorPointsData() rely on.
    for (int i = 0; i < n; ++i) {
        Manip manip(new TpColorManipulator);
        manip->setManipulatorType(i == 0 ? kStartColorManipulator : i == n - 1 ? kEndColorManipulator
                                                                                 : kColorManipulator);
        const float t = keys[i].position;
        // The first and last stops take the end points whatever their keys say, and the others are
        // interpolated. Position 0.25 between (100,100) and (300,200) gives (150,125).
        const Point at = i == 0       ? m_startPoint
                         : i == n - 1 ? m_endPoint
                                      : Point{m_startPoint.x + t * (m_endPoint.x - m_startPoint.x),
                                              m_startPoint.y + t * (m_endPoint.y - m_startPoint.y)};
        generateColorManip(*manip, at, keys[i].color, t);
        m_colorManips.push_back(manip);
    }
    applyTwoStopsRule();
    // Selects the last inner stop if there is one, otherwise the end stop: index 3 of five, index
    // 1 of two. With fewer than two stops nothing is selected.
    if (n >= 2)
        selectManip(m_colorManips[n > 2 ? n - 2 : 1].get());
}

void TpGradientFillManipulator::generateColorManip(TpColorManipulator& manip, const Point& position,
                                                   const PaintColor& colour, float t)
{
    // Without a connect line the stop is left without its colour, position and pictures.
    if (!m_connectLine)
        return;
    manip.setColor(colour);
    manip.setColorPosition(t);
    // The colour is held twice, as the stop's value and packed as the background of its picture.
    // setManipColor() has to change both as well.
    manip.picture().SetBackgroundColor(TpColorManipulatorOverlay::pack(colour));
    manip.setConnectLine(m_connectLine->image());
    manip.create();
    manip.setRotate(m_slope);
    manip.setPosition(truncated(position));
}

void TpGradientFillManipulator::active()
{
    // Handles kept by deactive() are only placed again and shown. After exit() they no longer
    // exist and are built anew, and the colour of the selected stop is then reported.
    if (m_generated) {
        m_hitType = kHitEnd;
        refresh();
        show();
    } else {
        generate();
        m_generated = true;
        // Passes itself as the sender, so that updateSelectedManipColor() can drop the same colour
        // if it comes back and not take it for an edit.
        if (m_handler && m_selectedManip)
            m_handler->onSelectedColorMainpChanged(m_selectedManip->color(), this);
    }
    m_active = true;
}

// Hides the handles but keeps them and the selection for the next active(), while exit() drops
// them. With nothing held, a stray drag moves neither a stop nor an end.
void TpGradientFillManipulator::deactive()
{
    hide();
    m_active = false;
    m_hitType = kHitNothing;
}

void TpGradientFillManipulator::exit()
{
    dropHandles();
    m_hitType = kHitNothing;
    m_generated = false;
    m_active = false;
}

void TpGradientFillManipulator::show()
{
    // The bar is shown and hidden through the opacity of its overlay, so its picture and handle
    // survive.
    if (m_colorBar)
        if (TpLSVBase* v = TpFillManipulator::viewer())
            v->setManipOverlayOpacity(m_colorBar->overlay(), 1.0f, true);
    for (const Manip& manip : m_colorManips)
        manip->show();
    if (m_selectedManip)
        m_selectedManip->showChild();
}

void TpGradientFillManipulator::hide()
{
    if (m_colorBar)
        if (TpLSVBase* v = TpFillManipulator::viewer())
            v->setManipOverlayOpacity(m_colorBar->overlay(), 0.0f, true);
    for (const Manip& manip : m_colorManips)
        manip->hide();
    if (m_selectedManip)
        m_selectedManip->hideChild();
    if (m_hoveredManip)
        m_hoveredManip->hideChild();
    hideAddMarker();
}

void TpGradientFillManipulator::refresh()
{
    // Works from the context outwards: the end points first, then the slope they give, then the
    // stops that use both.
    startAndEndFromContext();
    computeSlope();
    placeManips();
    updateColorBar();
}

void TpGradientFillManipulator::forceRefresh()
{
    // exit() clears the active state, so it is saved here and put back once the handles are
    // rebuilt.
    const bool active = m_active;
    exit();
    startAndEndFromContext();
    generateColorBar();
    generateColorManipConnectLine();
    generateColorManips();
    m_generated = true;
    m_active = active;
}

// ---- Placement, order and selection ---------------------------------------------------------

TpGradientFillManipulator::Point TpGradientFillManipulator::placement(int index) const
{
    // The first and last stops stand on the end points regardless of their stored positions. A
    // single stop counts as the start.
    const int n = int(m_colorManips.size());
    if (index <= 0)
        return m_startPoint;
    if (index >= n - 1)
        return m_endPoint;
    const float t = m_colorManips[index]->colorPosition();
    return {m_startPoint.x + t * (m_endPoint.x - m_startPoint.x), m_startPoint.y + t * (m_endPoint.y - m_startPoint.y)};
}

void TpGradientFillManipulator::placeManips()
{
    for (int i = 0; i < int(m_colorManips.size()); ++i) {
        m_colorManips[i]->setRotate(m_slope);
        m_colorManips[i]->setPosition(truncated(placement(i)));
    }
}

// With two or more stops the result stays between 1 and n - 1, so a new stop never takes the place
// of the start or the end. Among 0, 0.3, 0.6 and 1, a position of 0.5 passes 0.3, halts at 0.6 and
// gives 2. An equal position goes behind the one already there.
int TpGradientFillManipulator::insertionIndex(float t) const
{
    t = std::clamp(t, 0.0f, 1.0f);
    const int n = int(m_colorManips.size());
    if (n == 0)
        return 0;
    int i = 1;
    while (i < n - 1 && !(m_colorManips[i]->colorPosition() > t))
        ++i;
    return std::min(i, n - 1);
}

// Gives -1 for null as well as for a stop that is not in the list.
int TpGradientFillManipulator::indexOf(const TpColorManipulator* manip) const
{
    for (int i = 0; i < int(m_colorManips.size()); ++i)
        if (m_colorManips[i].get() == manip)
            return i;
    return -1;
}

void TpGradientFillManipulator::selectManip(TpColorManipulator* manip)
{
    // Selecting the selected stop again changes nothing, not even its state or its child.
    if (!manip || manip == m_selectedManip.get())
        return;
    // The old stop is reset before the new one is taken, so that just one is marked as selected.
    if (m_selectedManip) {
        m_selectedManip->updateState(TpFillManipulator::kNormal);
        m_selectedManip->setSelected(false);
        m_selectedManip->hideChild();
    }
    m_selectedManip = Manip(manip);
    manip->setSelected(true);
    manip->updateState(TpFillManipulator::kSelected);
    manip->showChild();
}

bool TpGradientFillManipulator::hits(TpColorManipulator& manip, float x, float y) const
{
    // hitTest() has to come first, since lastHitType() tells which part that test found.
    if (!manip.hitTest(x, y))
        return false;
    if (manip.lastHitType() != kDeleteColorManipulator)
        return true;
    // Shown for the selected and the hovered stop, unless it may not go.
    return !manip.noDelete() && (manip.isSelected() || &manip == m_hoveredManip.get());
}

// A gradient needs its start and end, so with two stops hits() must refuse the delete handle, and
// from three on it is allowed again. Call this after each change in the number of stops.
void TpGradientFillManipulator::applyTwoStopsRule()
{
    const bool two = m_colorManips.size() == 2;
    for (const Manip& manip : m_colorManips) {
        manip->setNoDelete(two);
        if (two)
            manip->hideChild();
    }
}

void TpGradientFillManipulator::changeColorManipPosition()
{
    const int from = indexOf(m_selectedManip.get());
    if (from < 0)
        return;
    // This reference keeps the stop alive while it is out of the list. It is taken out before the
    // new index is sought, so it is not compared with itself.
    Manip manip = m_colorManips[from];
    m_colorManips.erase(m_colorManips.begin() + from);
    m_colorManips.insert(m_colorManips.begin() + insertionIndex(manip->colorPosition()), manip);
    adjustOverlayZOrders();
}

void TpGradientFillManipulator::adjustOverlayZOrders()
{
    TpLSVBase* v = TpFillManipulator::viewer();
    if (!v)
        return;
    qo::vector<TpOverlayOrder> orders;
    int next = 0;
    // The orders of all stops are gathered in list order and handed over in one call, so this is
    // needed after the list has been reordered or extended.
    for (const Manip& manip : m_colorManips)
        manip->getOverlayOrders(orders, next);
    v->adjustOverlayZOrders(orders);
}

PaintColor TpGradientFillManipulator::getSelectedManipColor() const
{
    return m_selectedManip ? m_selectedManip->color() : PaintColor(0, 0, 0, 0);
}

// Gives 0 when nothing is selected too, which looks the same as the first stop. The callers here
// check the selection beforehand.
int TpGradientFillManipulator::getSelectedManipColorIndex() const
{
    return std::max(0, indexOf(m_selectedManip.get()));
}

// Gives the end that stays put while the opposite one is held. For anything else it returns false
// and leaves the argument unchanged.
bool TpGradientFillManipulator::hitClampPoint(Point& other) const
{
    if (m_hitType == kHitEnd)
        other = m_startPoint;
    else if (m_hitType == kHitStart)
        other = m_endPoint;
    else
        return false;
    return true;
}

// Saves the ends in layer coordinates, so the step still fits after the view has been scrolled or
// zoomed. The fields about a stop are filled in by the callers that need them.
qo::Reference<TpGradientFillCommandState> TpGradientFillManipulator::newState() const
{
    qo::Reference<TpGradientFillCommandState> state(new TpGradientFillCommandState);
    if (m_fillContext) {
        state->m_start = qoLinear::PointFlt(m_fillContext->m_startX, m_fillContext->m_startY, 0.0f);
        state->m_end = qoLinear::PointFlt(m_fillContext->m_endX, m_fillContext->m_endY, 0.0f);
    }
    state->m_slope = m_slope;
    return state;
}

// Drops the pen squarely onto the line and returns how far along it that is. For (0,0) to (200,0)
// and the pen at (50,30), t is 50 * 200 / 40000 = 0.25 and the point is (50,0). The result is not
// limited to 0 to 1, so callers test it, and a line without length gives 0 and the start.
float TpGradientFillManipulator::project(float x, float y, Point& onLine) const
{
    const double dx = double(m_endPoint.x) - m_startPoint.x, dy = double(m_endPoint.y) - m_startPoint.y;
    const double length2 = dx * dx + dy * dy;
    const double t = length2 > 0 ? ((double(x) - m_startPoint.x) * dx + (double(y) - m_startPoint.y) * dy) / length2 : 0;
    onLine = {float(m_startPoint.x + t * dx), float(m_startPoint.y + t * dy)};
    return float(t);
}

// ---- Hover ----------------------------------------------------------------------------------

void TpGradientFillManipulator::onPenMoveInAir(float x, float y)
{
    m_hitType = kHitNothing;
    bool hit = false;
    // Goes from the last stop to the first and halts at the first hit, so of two overlapping stops
    // the later one wins, as it does in onPenDown().
    for (int i = int(m_colorManips.size()) - 1; i >= 0 && !hit; --i) {
        TpColorManipulator& manip = *m_colorManips[i];
        hit = hits(manip, x, y);
        if (hit && manip.lastHitType() == kDeleteColorManipulator) {
            manip.child()->updateState(TpFillManipulator::kHovered);
        } else if (hit) {
            manip.updateState(TpFillManipulator::kHovered);
            manip.showChild();
        } else if (manip.isSelected()) {
            manip.updateState(TpFillManipulator::kSelected);
            manip.showChild();
        } else {
            manip.updateState(TpFillManipulator::kNormal);
            manip.hideChild();
        }
        if (!hit)
            continue;
        m_hitType = manip.getManipType();
        if (&manip != m_hoveredManip.get()) {
            // The loop halts at the hit and may not have reached the stop hovered before, so that
            // one is reset here.
            if (m_hoveredManip && !m_hoveredManip->isSelected()) {
                m_hoveredManip->updateState(TpFillManipulator::kNormal);
                m_hoveredManip->hideChild();
            }
            m_hoveredManip = m_colorManips[i];
        }
    }
    if (hit)
        return;
    // Asked only when no stop was hit, because the stops lie on the bar and would otherwise lose
    // to it.
    if (m_colorBar && m_colorBar->hitTest(x, y)) {
        showVirtualAddColorManip(x, y);
        m_hitType = kHitBar;
        setBarHighlight(TpGradientFillColorBar::kHovered);
    } else {
        hideAddMarker();
        setBarHighlight(TpGradientFillColorBar::kNormal);
    }
}

void TpGradientFillManipulator::setBarHighlight(int highlight)
{
    // Pen moves arrive in large numbers and a redraw renders a picture of the whole view, so an
    // unchanged highlight ends here.
    if (!m_colorBar || m_colorBar->highlight() == highlight)
        return;
    m_colorBar->setHighlight(highlight);
    m_colorBar->update(true);
}

void TpGradientFillManipulator::showVirtualAddColorManip(float x, float y)
{
    Point onLine;
    project(x, y, onLine);
    // The marker is made once and then moved. It is not in the list of stops, so it is neither hit
    // nor counted.
    if (!m_addMarker) {
        m_addMarker = qo::Reference<TpStartColorManipulator>(new TpStartColorManipulator);
        m_addMarker->setColor(PaintColor(0, 0, 0, 0));
        m_addMarker->create();
    }
    m_addMarker->setPosition(truncated(onLine));
    if (!m_addMarkerShown) {
        m_addMarker->show();
        m_addMarkerShown = true;
    }
}

void TpGradientFillManipulator::hideAddMarker()
{
    if (!m_addMarkerShown)
        return;
    if (m_addMarker)
        m_addMarker->hide();
    m_addMarkerShown = false;
}

// ---- Press, drag, release -------------------------------------------------------------------

bool TpGradientFillManipulator::onPenDown(float x, float y)
{
    m_hitType = kHitNothing;
    // The pressed pixel is remembered because onPenDrag() ignores moves that stay within it, which
    // keeps a slightly shaky click from becoming a drag.
    m_penDownPoint[0] = pixel(x);
    m_penDownPoint[1] = pixel(y);
    bool hit = false;
    for (int i = int(m_colorManips.size()) - 1; i >= 0; --i) {
        TpColorManipulator& manip = *m_colorManips[i];
        if (!hits(manip, x, y))
            continue;
        hit = true;
        // The part that was hit is stored directly as the held part, so the numbers of the
        // manipulator types and of the hit types have to agree.
        m_hitType = manip.lastHitType();
        // A press on the delete handle leaves the selection alone. The stop is kept as the hovered
        // one, which onPenUp() and deleteColorManip() read.
        if (m_hitType == kHitDelete) {
            m_hoveredManip = m_colorManips[i];
        } else if (&manip != m_selectedManip.get()) {
            selectManip(&manip);
            if (m_handler)
                m_handler->onSelectedColorMainpChanged(manip.color(), this);
        }
        break;
    }
    if (!hit) {
        if (!m_colorBar || !m_colorBar->hitTest(x, y))
            return false;
        m_hitType = kHitBar;
        setBarHighlight(TpGradientFillColorBar::kPressed);
    }
    // Taken after the selection has changed and before anything moves, so it describes the stop
    // now held. For a press on the bar, addColorManip() uses it as the state before the addition.
    m_beforeState = newState();
    if (m_selectedManip) {
        m_beforeState->m_stopPosition = m_selectedManip->colorPosition();
        m_beforeState->m_stopIndex = getSelectedManipColorIndex();
        m_beforeState->m_stopColor = m_selectedManip->color();
    }
    if (m_hitType == kHitStart)
        m_beforeState->m_point = m_beforeState->m_start;
    else if (m_hitType == kHitEnd)
        m_beforeState->m_point = m_beforeState->m_end;
    else if (m_hitType == kHitStop && m_selectedManip) {
        // This point comes from the handle's whole screen pixel and is only approximate. onPenUp()
        // therefore compares stop positions, not points, to see whether an inner stop moved.
        const Point p = toLayer({float(m_selectedManip->getPosition().x), float(m_selectedManip->getPosition().y)});
        m_beforeState->m_point = qoLinear::PointFlt(p.x, p.y, 0.0f);
    }
    return true;
}

TpGradientFillManipulator::Point TpGradientFillManipulator::keptApart(Point p, const Point& other,
                                                                       const Point& previous) const
{
    // Keeps the two ends at least one layer unit apart, since a line without length has no
    // direction. With the other end at (10,10), a pen at (10.3,10.4) is 0.5 away and is pushed out
    // to (10.6,10.8).
    double dx = double(p.x) - other.x, dy = double(p.y) - other.y;
    if (std::hypot(dx, dy) >= 1)
        return p;
    // Pushed out along the pen's way in, else the end's last way, else to
    // the right.
    if (dx == 0 && dy == 0) {
        dx = double(previous.x) - other.x;
        dy = double(previous.y) - other.y;
    }
    const double length = std::hypot(dx, dy);
    if (!(length > 0))
        return {other.x + 1, other.y};
    return {float(other.x + dx / length), float(other.y + dy / length)};
}

bool TpGradientFillManipulator::onPenDrag(float x, float y)
{
    // Moving an end needs a selected stop as well, not just moving an inner one.
    if (samePixel(m_penDownPoint, x, y) || !m_selectedManip || !m_fillContext)
        return false;
    if (m_hitType == kHitStop) {
        Point onLine;
        const float t = project(x, y, onLine);
        TpColorManipulator& manip = *m_selectedManip;
        // The context knows the stop by this position, so it is needed to remove the key once the
        // new position is known.
        const float old = manip.colorPosition();
        // Onto another stop would merge the two.
        const bool taken = !ColorSequence::isSameKey(t, old) && m_fillContext->findColor(t);
        // An inner stop may not reach 0 or 1. When the pen goes past an end or onto another stop,
        // the dragged one waits at its last allowed place.
        if (t > 0 && t < 1 && !taken) {
            // The key is moved by removing it and adding it again. Both lists are ordered by
            // position, so the handle has to be sorted anew when it passes a neighbour.
            m_fillContext->removeColor(old);
            manip.setPosition(truncated(onLine));
            manip.setColorPosition(t);
            m_fillContext->addColor(t, manip.color());
            changeColorManipPosition();
        }
    } else if (m_hitType == kHitStart || m_hitType == kHitEnd) {
        FillContext& c = *m_fillContext;
        const bool start = m_hitType == kHitStart;
        const Point other = start ? Point{c.m_endX, c.m_endY} : Point{c.m_startX, c.m_startY};
        const Point previous = start ? Point{c.m_startX, c.m_startY} : Point{c.m_endX, c.m_endY};
        // The distance is checked in layer units, and the screen point is then taken back from the
        // result, not from the pen, because the point may have been pushed outwards.
        const Point p = keptApart(toLayer({x, y}), other, previous);
        (start ? c.m_startX : c.m_endX) = p.x;
        (start ? c.m_startY : c.m_endY) = p.y;
        (start ? m_startPoint : m_endPoint) = toScreen(p);
        computeSlope();
        // The inner stops keep their positions from 0 to 1 and so slide along with the line.
        placeManips();
    }
    updateColorBar();
    if (m_handler)
        m_handler->onChangeFillContext(true);
    return true;
}

void TpGradientFillManipulator::onPenUp(float x, float y)
{
    // Read and cleared at once, so that no early return below leaves something held.
    const int hit = m_hitType;
    m_hitType = kHitNothing;
    if (hit == kHitDelete) {
        // The delete happens on release and only if the pen is still on that stop, so moving away
        // first calls it off.
        if (m_hoveredManip && hits(*m_hoveredManip, x, y)) {
            deleteColorManip();
            if (m_handler)
                m_handler->onChangeFillContext(true);
        }
        return;
    }
    if (hit == kHitBar) {
        setBarHighlight(TpGradientFillColorBar::kNormal);
        // The new stop goes where the pen is released, not where it was pressed, and releasing off
        // the bar adds none.
        if (m_colorBar && m_colorBar->hitTest(x, y)) {
            addColorManip(x, y);
            if (m_handler)
                m_handler->onChangeFillContext(true);
        }
        return;
    }
    // Without a state from a press there is nothing to compare with, so no undo step can be made.
    if ((hit != kHitStart && hit != kHitStop && hit != kHitEnd) || !m_beforeState || !m_selectedManip)
        return;
    // Sorted before the index is read, so that the state after the edit carries the stop's new
    // place in the list.
    if (hit == kHitStop)
        changeColorManipPosition();
    m_afterState = newState();
    m_afterState->m_stopPosition = m_selectedManip->colorPosition();
    m_afterState->m_stopIndex = getSelectedManipColorIndex();
    m_afterState->m_stopColor = m_selectedManip->color();
    if (hit == kHitStart)
        m_afterState->m_point = m_afterState->m_start;
    else if (hit == kHitEnd)
        m_afterState->m_point = m_afterState->m_end;
    else {
        const Point p = toLayer({float(m_selectedManip->getPosition().x), float(m_selectedManip->getPosition().y)});
        m_afterState->m_point = qoLinear::PointFlt(p.x, p.y, 0.0f);
    }
    // A click, or a drag back to where it began, is no edit.
    const bool moved = hit == kHitStop ? m_afterState->m_stopPosition != m_beforeState->m_stopPosition
                                       : m_afterState->m_point.x != m_beforeState->m_point.x ||
                                             m_afterState->m_point.y != m_beforeState->m_point.y;
    if (!moved)
        return;
    if (m_handler) {
        m_handler->onPushUndoCommand(TpGradientFillCommand::kChangePositionOfManipulator, m_beforeState, m_afterState);
        m_handler->onChangeFillContext(true);
    }
}

bool TpGradientFillManipulator::onPenDoubleClick(float x, float y)
{
    for (const Manip& manip : m_colorManips) {
        if (!hits(*manip, x, y))
            continue;
        manip->doubleClick();
        selectManip(manip.get());
        // Reported even if the stop was already selected, unlike in onPenDown().
        if (m_handler)
            m_handler->onSelectedColorMainpChanged(manip->color(), this);
        return true;
    }
    return false;
}

// ---- Moving the whole gradient --------------------------------------------------------------

void TpGradientFillManipulator::beforeMove(float x, float y)
{
    // Has to run before doMove() and finishMove(): the first measures from this origin, and the
    // second compares with this state.
    m_moveOrigin = {x, y};
    m_penDownPoint[0] = pixel(x);
    m_penDownPoint[1] = pixel(y);
    m_beforeState = newState();
}

void TpGradientFillManipulator::doMove(float x, float y)
{
    // Skipping a move within the pressed pixel leaves the origin where it was, so the small
    // distance is made up by the next move.
    if (samePixel(m_penDownPoint, x, y) || !m_fillContext)
        return;
    // Each call adds only the way since the last one, because the origin follows the pen below. A
    // pen going from 100 to 104 to 110 shifts the line by 4 and then by 6.
    const float dx = x - m_moveOrigin.x, dy = y - m_moveOrigin.y;
    m_startPoint = {m_startPoint.x + dx, m_startPoint.y + dy};
    m_endPoint = {m_endPoint.x + dx, m_endPoint.y + dy};
    const Point start = toLayer(m_startPoint), end = toLayer(m_endPoint);
    m_fillContext->m_startX = start.x;
    m_fillContext->m_startY = start.y;
    m_fillContext->m_endX = end.x;
    m_fillContext->m_endY = end.y;
    m_moveOrigin = {x, y};
    // Both ends shift by the same amount, so the slope stays valid and is not computed again.
    placeManips();
    updateColorBar();
    if (m_handler)
        m_handler->onChangeFillContext(false);
}

void TpGradientFillManipulator::finishMove()
{
    m_moveOrigin = {};
    if (!m_beforeState || !m_handler)
        return;
    m_handler->onChangeFillContext(false);
    m_afterState = newState();
    // Comparing the start is enough, as doMove() shifts both ends together. A gradient that ends
    // where it began leaves no undo step.
    if (m_afterState->m_start.x != m_beforeState->m_start.x || m_afterState->m_start.y != m_beforeState->m_start.y)
        m_handler->onPushUndoCommand(TpGradientFillCommand::kChangePositionOfColorBar, m_beforeState, m_afterState);
}

TpGradientFillManipulator::Point TpGradientFillManipulator::getSnapPoint(const Point& anchor, const Point& pen)
{
    static const double kAngles[9] = {0, 45, 90, 135, 180, 225, 270, 315, 360};
    // Turns the pen's direction to the nearest multiple of 45 degrees and keeps its distance. From
    // (0,0), a pen at (30,10) lies at 18.4 degrees, which gives index 0 and the point (31.6,0).
    const double dx = double(pen.x) - anchor.x, dy = double(pen.y) - anchor.y;
    double a = std::atan2(dy, dx) * 57.29577951308232;
    if (a < 0)
        a += 360;
    // Adding half a step makes the cut to an integer round to the nearest. 30 degrees gives 52.5 /
    // 45 and index 1, and 350 gives index 8, the 360 entry, which is the same direction as 0.
    const int index = std::clamp(int((a + 22.5 + kSnapTolerance) / 45), 0, 8);
    const double radians = kAngles[index] / 57.29577951308232;
    const double d = std::hypot(dx, dy);
    return {float(anchor.x + d * std::cos(radians)), float(anchor.y + d * std::sin(radians))};
}

// ---- Stops added, deleted, recoloured -------------------------------------------------------

void TpGradientFillManipulator::addColorManip(float x, float y)
{
    if (!m_fillContext)
        return;
    Point onLine;
    const float t = project(x, y, onLine);
    // The ends already have stops, and a second key at a taken position would clash with the
    // first.
    if (!(t > 0 && t < 1) || m_fillContext->findColor(t))
        return;
    PaintColor colour;
    // The colour is asked for before the key is added, so it comes from the gradient as it stood
    // until now.
    m_fillContext->getNewColor(t, colour);
    m_fillContext->addColor(t, colour);
    Manip manip(new TpColorManipulator);
    generateColorManip(*manip, onLine, colour, t);
    // Sought before the insertion, and kept because the undo state needs it as well.
    const int index = insertionIndex(t);
    m_colorManips.insert(m_colorManips.begin() + index, manip);
    applyTwoStopsRule();
    adjustOverlayZOrders();
    selectManip(manip.get());
    if (m_handler)
        m_handler->onSelectedColorMainpChanged(colour, this);
    m_afterState = newState();
    m_afterState->m_stopPosition = t;
    m_afterState->m_stopColor = colour;
    m_afterState->m_stopIndex = index;
    const Point p = toLayer({float(manip->getPosition().x), float(manip->getPosition().y)});
    m_afterState->m_point = qoLinear::PointFlt(p.x, p.y, 0.0f);
    // The state before is the one saved by onPenDown(), so its stop fields describe the stop
    // selected at the press and not the new one.
    if (m_handler)
        m_handler->onPushUndoCommand(TpGradientFillCommand::kAddColorPoint, m_beforeState, m_afterState);
}

void TpGradientFillManipulator::deleteColorManip()
{
    const int index = indexOf(m_hoveredManip.get());
    // At least two stops must remain. An index below 0 means that the hovered stop has already
    // left the list.
    if (m_colorManips.size() < 3 || index < 0)
        return;
    TpColorManipulator& manip = *m_hoveredManip;
    // Collected before removeStop() takes the stop away. restoreStop() needs its position, colour,
    // index and point to bring it back.
    qo::Reference<TpGradientFillCommandState> before = newState();
    before->m_stopPosition = manip.colorPosition();
    before->m_stopColor = manip.color();
    before->m_stopIndex = index;
    const Point p = toLayer({float(manip.getPosition().x), float(manip.getPosition().y)});
    before->m_point = qoLinear::PointFlt(p.x, p.y, 0.0f);
    // For a start or end stop the exact point from the context replaces the one read from the
    // handle's whole pixel.
    if (index == 0)
        before->m_point = before->m_start;
    else if (index == int(m_colorManips.size()) - 1)
        before->m_point = before->m_end;
    TpColorManipulator* next = removeStop(index);
    if (m_handler)
        m_handler->onPushUndoCommand(TpGradientFillCommand::kDelColorPoint, before, newState());
    if (next && m_handler)
        m_handler->onSelectedColorMainpChanged(next->color(), this);
}

TpColorManipulator* TpGradientFillManipulator::removeStop(int index)
{
    const int n = int(m_colorManips.size());
    if (!m_fillContext || n < 3 || index < 0 || index >= n)
        return nullptr;
    // Keeps the stop alive after it has left the list, for the comparisons further down.
    Manip manip = m_colorManips[index];
    // The selection stays unless the selected stop itself goes. Then the following stop takes
    // over, or the one before it when the last is deleted.
    TpColorManipulator* next = m_selectedManip.get();
    if (manip == m_selectedManip)
        next = m_colorManips[index == n - 1 ? index - 1 : index + 1].get();
    FillContext& c = *m_fillContext;
    if (index == 0 || index == n - 1) {
        // The neighbour becomes the end, the rest stretched to 0 and 1.
        const int neighbour = index == 0 ? 1 : n - 2;
        const float t = m_colorManips[neighbour]->colorPosition();
        // Computed before the key is removed, since the position refers to the old ends. With a
        // line from (0,0) to (100,0) and a neighbour at 0.25, deleting the start moves it to
        // (25,0).
        const float x = c.m_startX + t * (c.m_endX - c.m_startX), y = c.m_startY + t * (c.m_endY - c.m_startY);
        (index == 0 ? c.m_startX : c.m_endX) = x;
        (index == 0 ? c.m_startY : c.m_endY) = y;
        (index == 0 ? m_startPoint : m_endPoint) = toScreen({x, y});
        m_colorManips[neighbour]->setManipulatorType(index == 0 ? kStartColorManipulator : kEndColorManipulator);
    }
    c.removeColor(manip->colorPosition());
    m_colorManips.erase(m_colorManips.begin() + index);
    if (manip == m_hoveredManip)
        m_hoveredManip = nullptr;
    if (manip == m_selectedManip) {
        // The selection is cleared by hand so that selectManip() below does not work on the
        // removed stop.
        manip->setSelected(false);
        m_selectedManip = nullptr;
    }
    manip = nullptr;
    // n is still the number of stops before the removal, so this names the same case as above.
    if (index == 0 || index == n - 1) {
        // The new positions are read back from the context before the stops are placed by them.
        // The neighbour was on the line already, so the slope stays the same.
        updateColorPointsData();
        placeManips();
        updateColorBar();
    }
    applyTwoStopsRule();
    // Comes after the removal, and with null it changes nothing.
    selectManip(next);
    if (m_selectedManip)
        m_selectedManip->showChild();
    return m_selectedManip.get();
}

void TpGradientFillManipulator::updateColorPointsData()
{
    if (!m_fillContext)
        return;
    const qo::vector<ColorSequenceIndex>& keys = m_fillContext->m_colors.m_keys;
    // Pairs stops and keys by index and halts at the shorter list. The picture is made again only
    // where the colour differs.
    for (int i = 0; i < int(m_colorManips.size()) && i < int(keys.size()); ++i) {
        m_colorManips[i]->setColorPosition(keys[i].position);
        if (!(m_colorManips[i]->color() == keys[i].color))
            setManipColor(*m_colorManips[i], keys[i].color);
    }
}

// Changes the handle alone. The callers that edit a colour also change the key in the context.
void TpGradientFillManipulator::setManipColor(TpColorManipulator& manip, const PaintColor& colour)
{
    manip.setColor(colour);
    manip.picture().SetBackgroundColor(TpColorManipulatorOverlay::pack(colour));
    manip.updateOverlay();
    if (TpLSVBase* v = TpFillManipulator::viewer())
        v->swapManipOverlayImages(manip.overlay(), manip.image(manip.getState()), true);
}

void TpGradientFillManipulator::updateSelectedManipColor(const PaintColor& colour, float opacity, void* sender)
{
    // A colour that this object itself sent out is not an edit and must not produce an undo step.
    if (sender == this || !m_selectedManip || !m_fillContext)
        return;
    // The opacity argument takes the place of the colour's own alpha, which is not read.
    const PaintColor c(snapped(colour.r), snapped(colour.g), snapped(colour.b), snapped(opacity));
    TpColorManipulator& manip = *m_selectedManip;
    const int index = getSelectedManipColorIndex();
    // Both states are filled before the stop changes, and they differ in colour alone, so the old
    // colour is still there to be saved.
    qo::Reference<TpGradientFillCommandState> before = newState(), after = newState();
    before->m_stopColor = manip.color();
    after->m_stopColor = c;
    before->m_stopPosition = after->m_stopPosition = manip.colorPosition();
    before->m_stopIndex = after->m_stopIndex = index;
    setManipColor(manip, c);
    m_fillContext->changeColor(index, c);
    if (m_handler) {
        m_handler->onChangeFillContext(false);
        m_handler->onPushUndoCommand(TpGradientFillCommand::kChangeColorOfColorPoint, before, after);
    }
}

// ---- Undo and redo --------------------------------------------------------------------------

void TpGradientFillManipulator::command_ChangePositionOfManip(TpGradientFillCommandState* state)
{
    const int n = int(m_colorManips.size());
    if (!state || !m_fillContext || state->m_oldStopIndex < 0 || state->m_oldStopIndex >= n)
        return;
    // This index says where the stop stands now, before the step is applied. Its place afterwards
    // follows from the new position.
    const int index = state->m_oldStopIndex;
    Manip manip = m_colorManips[index];
    selectManip(manip.get());
    FillContext& c = *m_fillContext;
    if (index == 0 || index == n - 1) {
        (index == 0 ? c.m_startX : c.m_endX) = state->m_point.x;
        (index == 0 ? c.m_startY : c.m_endY) = state->m_point.y;
        (index == 0 ? m_startPoint : m_endPoint) = toScreen({state->m_point.x, state->m_point.y});
        // The slope saved with the state is used here instead of computing it from the moved end.
        m_slope = state->m_slope;
        placeManips();
    } else if (c.findColor(manip->colorPosition())) {
        // Read before the old key is removed. The handle is then placed by this position and not
        // by the saved point.
        const float t = state->m_newStopPosition;
        c.removeColor(manip->colorPosition());
        manip->setColorPosition(t);
        c.addColor(t, manip->color());
        manip->setPosition(truncated(
            {m_startPoint.x + t * (m_endPoint.x - m_startPoint.x), m_startPoint.y + t * (m_endPoint.y - m_startPoint.y)}));
        changeColorManipPosition();
    }
    updateColorBar();
}

void TpGradientFillManipulator::command_ChangePositionOfColorBar(TpGradientFillCommandState* state)
{
    if (!state || !m_fillContext)
        return;
    // The context is written first, and refresh() then derives the screen points from it, so the
    // step works in whatever way the view now stands.
    m_fillContext->m_startX = state->m_start.x;
    m_fillContext->m_startY = state->m_start.y;
    m_fillContext->m_endX = state->m_end.x;
    m_fillContext->m_endY = state->m_end.y;
    refresh();
}

void TpGradientFillManipulator::command_AddColorManip(TpGradientFillCommandState* state)
{
    // An index equal to the number of stops is valid here: it stands for an end stop that was
    // deleted and goes behind the last one.
    if (state && m_fillContext && state->m_stopIndex >= 0 && state->m_stopIndex <= int(m_colorManips.size()))
        restoreStop(*state);
}

void TpGradientFillManipulator::restoreStop(const TpGradientFillCommandState& state)
{
    FillContext& c = *m_fillContext;
    // The number of stops without the one coming back, so an index of n means the end.
    const int n = int(m_colorManips.size());
    const Point point = toScreen({state.m_point.x, state.m_point.y});
    Manip manip(new TpColorManipulator);
    generateColorManip(*manip, point, state.m_stopColor, state.m_stopPosition);
    if (state.m_stopIndex == 0 || state.m_stopIndex == n) {
        // A start or end stop comes back where it was; the others keep
        // their places, their positions scaled to the longer gradient.
        const bool start = state.m_stopIndex == 0;
        const float ox = start ? c.m_startX : c.m_endX, oy = start ? c.m_startY : c.m_endY;
        const float fx = start ? c.m_endX : c.m_startX, fy = start ? c.m_endY : c.m_startY;
        const double length = std::hypot(double(fx) - ox, double(fy) - oy);
        // Measures how far the end has to go out, as a share of the present gradient and not of
        // the longer one. If the start now stands at (25,0), the end at (100,0) and the stop
        // returns to (0,0), r is 25 / 75, about 0.33. It has to be computed before the context's
        // ends are overwritten.
        const float r = length > 0 ? float(std::hypot(double(state.m_point.x) - ox, double(state.m_point.y) - oy) / length) : 0;
        if (start) {
            c.addStartColor(r, state.m_stopColor);
            c.m_startX = state.m_point.x;
            c.m_startY = state.m_point.y;
            m_startPoint = point;
            // The stop that had taken over as the start becomes an inner one again.
            if (n > 0)
                m_colorManips[0]->setManipulatorType(kColorManipulator);
            manip->setManipulatorType(kStartColorManipulator);
            m_colorManips.insert(m_colorManips.begin(), manip);
        } else {
            c.addEndColor(r, state.m_stopColor);
            c.m_endX = state.m_point.x;
            c.m_endY = state.m_point.y;
            m_endPoint = point;
            if (n > 0)
                m_colorManips[n - 1]->setManipulatorType(kColorManipulator);
            manip->setManipulatorType(kEndColorManipulator);
            m_colorManips.push_back(manip);
        }
        // Runs once the handle is in the list, so that handles and keys match by index again and
        // the scaled positions reach the right stops.
        updateColorPointsData();
        computeSlope();
        placeManips();
        updateColorBar();
    } else {
        // An inner stop is put in by its position. The saved index only served to choose between
        // the two branches.
        c.addColor(state.m_stopPosition, state.m_stopColor);
        m_colorManips.insert(m_colorManips.begin() + insertionIndex(state.m_stopPosition), manip);
    }
    // The list has grown in both branches, so the delete rule and the overlay order are brought up
    // to date before the stop is selected.
    applyTwoStopsRule();
    adjustOverlayZOrders();
    selectManip(manip.get());
}

// removeStop() checks the index and the number of stops itself. Unlike deleteColorManip(), this
// reports nothing to the handler, so replaying a step adds no new one.
void TpGradientFillManipulator::command_DeleteColorManip(TpGradientFillCommandState* state)
{
    if (state)
        removeStop(state->m_stopIndex);
}

void TpGradientFillManipulator::command_ChangeColorOfColorManip(TpGradientFillCommandState* state)
{
    if (!state || !m_fillContext || state->m_stopIndex < 0 || state->m_stopIndex >= int(m_colorManips.size()))
        return;
    TpColorManipulator& manip = *m_colorManips[state->m_stopIndex];
    setManipColor(manip, state->m_stopColor);
    // The same index serves the list of stops and the context's keys. The handler is not called,
    // so no further undo step arises.
    m_fillContext->changeColor(state->m_stopIndex, state->m_stopColor);
    selectManip(&manip);
}
