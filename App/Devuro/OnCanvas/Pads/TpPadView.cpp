/*
 * Sorts pen points into areas, moves the pad, and keeps its overlay in the viewer in step with the
 * view state. Pen down, drag and up go into the compressor, whose signals call the onHandleDefer
 * methods; those leave their answer in m_handled, which the pen methods return. viewState() is the
 * state wanted and m_drawnState the one whose picture the viewer holds, and onDraw() turns the
 * difference into adding, swapping, moving or removing an overlay. Sizes come from the normal
 * picture, so until loadImage() has run the default size is used. Overlays must leave the viewer
 * before releaseImages() drops their pictures.
 */
#include "TpPadView.h"

#include <cmath>

#include "EventCompressHelper.h"
#include "HDImageUtil.h"
#include "TpDevuroToolManager.h"
#include "TpLSVBase.h"
#include "TpPenEvent.h"
#include "TpRazereVivaController.h"
#include "qoResourceManager.h"
#include "qoUserPreferenceTypes.h"

namespace {

// The fixed geometry of every pad, in view points from its corner, tied to
// the pad pictures: the button, the ring's centre and radii², and the corner
// between ring and button that still belongs to the ring.
constexpr int kButtonX = 82, kButtonY = 84, kButtonRadius2 = 100;
constexpr int kCentreX = 46, kCentreY = 49;
constexpr int kInnerRadius2 = 675, kOuterRadius2 = 2209;
// Where a pad shown out of the view goes: from the left (or right, left
// handed) edge, and below the top edge (y is up).
constexpr int kFallbackX = 92, kFallbackY = 42;
constexpr int kArrowCursor = 25;
constexpr double kDragInterval = 0.01;

// The rim counts as button: (88, 92) gives 36 + 64 = 100.
bool onButton(int x, int y)
{
    return (x - kButtonX) * (x - kButtonX) + (y - kButtonY) * (y - kButtonY) <= kButtonRadius2;
}

// Adds points that the ring's circle misses: (90, 70) has the sum 160 and belongs to the ring,
// though its squared distance from the centre is 1936 + 441 = 2377, above 2209.
bool inCorner(int x, int y)
{
    return x <= 91 && y <= 93 && x + y >= 152;
}

int centreDistance2(int x, int y)
{
    return (x - kCentreX) * (x - kCentreX) + (y - kCentreY) * (y - kCentreY);
}

TpRazereVivaController* controller()
{
    return TpRazereVivaController::currentRazereVivaController();
}

float viewScale()
{
    TpRazereVivaController* c = controller();
    return c ? c->viewScale() : 1.0f;
}

// Holds the low edge so that the whole size fits: with size 95 and extent 1000, 980 becomes 905
// and -20 becomes 0.
int clampInto(int value, int size, int extent)
{
    if (value <= 0)
        return 0;
    return value >= extent - size ? extent - size : value;
}

} // namespace

TpPadView::TpPadView(const TpViewPoint& position, unsigned int id)
    : TpViewGroup(position, id), m_compressor(std::make_unique<EventCompressHelper>(kDragInterval))
{
    connectEventCompressHelperSignals(true);
    if (TpRazereVivaController* c = controller())
        c->resolutionChanged.addCallback(
            new qoRTB::FunctionVoidMember<TpPadView>(this, &TpPadView::OnResolutionChanged), m_resolutionClient);
}

TpPadView::~TpPadView()
{
    // Disconnected before the compressor goes, so that no signal can reach a pad that is partly
    // destroyed.
    connectEventCompressHelperSignals(false);
    m_compressor.reset();
    // Hiding removes the overlay; no subclass is left to name a picture, so
    // only the drawing of this class runs.
    if (visible()) {
        setViewState(kViewHidden);
        if (TpLSVBase* v = viewer(); v && m_drawnState != kViewHidden && m_stateImages[m_drawnState])
            v->removeManipOverlay(m_stateImages[m_drawnState].get(), true, true);
        m_drawnState = kViewHidden;
    }
    releaseImages();
}

TpLSVBase* TpPadView::viewer()
{
    TpRazereVivaController* c = controller();
    return c ? static_cast<TpLSVBase*>(c->getLayerStackViewer()) : nullptr;
}

TpViewPoint TpPadView::rounded(const TpPenEvent& event)
{
    return TpViewPoint(int(event.m_x + 0.5f), int(event.m_y + 0.5f));
}

TpViewPoint TpPadView::overlayOffset() const
{
    // Rounded to the nearest pixel on both sides of 0, so that a pad partly
    // out of the view is drawn where its hit area is.
    const float s = viewScale();
    // At scale 1.5 a pad at x = -3 is drawn at pixel -5, as lround takes -4.5 away from 0.
    return TpViewPoint(int(std::lround(getPos().x * s)), int(std::lround(getPos().y * s)));
}

void TpPadView::connectEventCompressHelperSignals(bool on)
{
    if (!on) {
        m_compressor->sigDown.disconnectInstance(this);
        m_compressor->sigDrag.disconnectInstance(this);
        m_compressor->sigUp.disconnectInstance(this);
        return;
    }
    using Handler = qoRTB::FunctionArgMember<const TpPenEvent&, TpPadView>;
    m_compressor->sigDown.addCallback(new Handler(this, &TpPadView::onHandleDeferPenDown), m_signalClient);
    m_compressor->sigDrag.addCallback(new Handler(this, &TpPadView::onHandleDeferPenDrag), m_signalClient);
    m_compressor->sigUp.addCallback(new Handler(this, &TpPadView::onHandleDeferPenUp), m_signalClient);
}

void TpPadView::init()
{
    onDraw();
}

// The button is tested first because it overlaps the ring: (75, 80) is on the button, yet its
// squared distance of 1802 from the centre would make it ring. Straight above the centre, 25
// points (625) is still inner and 26 (676) is ring.
TpPadView::Area TpPadView::xyToArea(int x, int y) const
{
    if (onButton(x, y))
        return kAreaButton;
    if (inCorner(x, y))
        return kAreaRing;
    const int d = centreDistance2(x, y);
    if (d > kOuterRadius2)
        return kAreaOutside;
    return d > kInnerRadius2 ? kAreaRing : kAreaInner;
}

bool TpPadView::hitTest(int x, int y) const
{
    return xyToArea(x - getPos().x, y - getPos().y) != kAreaOutside;
}

bool TpPadView::onHitTest(const TpPenEvent& event)
{
    if (!visible())
        return false;
    if (onChildrenHitTest(event))
        return true;
    const TpViewPoint p = rounded(event);
    return hitTest(p.x, p.y);
}

bool TpPadView::HandleEvent(const TpPenEvent& event)
{
    return onHitTest(event);
}

bool TpPadView::OnPenDown(const TpPenEvent& event)
{
    m_compressor->handlePenDown(event);
    return m_handled;
}

bool TpPadView::OnPenDrag(const TpPenEvent& event)
{
    m_compressor->handlePenDrag(event);
    return m_handled;
}

bool TpPadView::OnPenUp(const TpPenEvent& event)
{
    m_compressor->handlePenUp(event);
    return m_handled;
}

void TpPadView::showState(int state)
{
    setViewState(state);
    // Composed before update(), so that the redraw shows the finished picture.
    updatePadImage(TpView::ViewState(state));
    update();
}

bool TpPadView::OnPenMoveInAir(const TpPenEvent& event)
{
    if (!visible() || !enabled())
        return false;
    if (TpViewGroup::OnPenMoveInAir(event))
        return true;
    const TpViewPoint p = rounded(event);
    const int x = p.x - getPos().x, y = p.y - getPos().y;
    const Area area = xyToArea(x, y);
    if (area == kAreaOutside) {
        if (viewState() != kViewNormal)
            showState(kViewNormal);
        return false;
    }
    if (area == kAreaButton) {
        // With the hot key held a press here starts the tool and does not work the button, so the
        // button is not lit.
        if (!m_hotKey && viewState() != kViewOver)
            showState(kViewOver);
    } else if (viewState() != kViewNormal && viewState() != kViewMoving) {
        showState(kViewNormal);
    }
    if (TpRazereVivaController* c = controller())
        c->setCurrentCursor(kArrowCursor);
    return true;
}

void TpPadView::onHandleDeferPenDown(const TpPenEvent& event)
{
    if (!enabled()) {
        m_handled = false;
        return;
    }
    // The base group gets the event first. The qualified call is needed, since this class's own
    // OnPenDown() would feed the event to the compressor again.
    if (TpViewGroup::OnPenDown(event)) {
        m_handled = true;
        return;
    }
    m_buttonPressed = false;
    // A held hot key claims the press anywhere, shown or hidden: the brush's
    // keys work with the pad out of sight.
    if (m_hotKey) {
        _activateTool();
        m_handled = true;
        return;
    }
    if (!visible()) {
        m_handled = false;
        return;
    }
    const TpViewPoint p = rounded(event);
    switch (xyToArea(p.x - getPos().x, p.y - getPos().y)) {
    case kAreaButton:
        m_areaAtPenDown = kAreaButton;
        m_buttonPressed = true;
        m_handled = true;
        return;
    case kAreaOutside:
        m_areaAtPenDown = kAreaOutside;
        m_handled = false;
        return;
    case kAreaInner:
        m_areaAtPenDown = kAreaInner;
        // The first drag step is measured from this point.
        m_lastPen = p;
        setViewState(kViewActive);
        _activateTool();
        m_handled = true;
        return;
    default:
        m_areaAtPenDown = kAreaRing;
        m_lastPen = p;
        setViewState(kViewMoving);
        // Moving needs both kViewMoving and the flag set in onDragBegin(); an override that does
        // not call the base version leaves the pad where it is.
        onDragBegin(event);
        m_handled = true;
        return;
    }
}

void TpPadView::onHandleDeferPenDrag(const TpPenEvent& event)
{
    if (!enabled()) {
        m_handled = false;
        return;
    }
    if (TpViewGroup::OnPenDrag(event)) {
        m_handled = true;
        return;
    }
    // Without the hot key, only a press that started the tool or a move owns the drag; one that
    // began on the button does not move the pad.
    if (!m_hotKey && viewState() != kViewActive && viewState() != kViewMoving) {
        m_handled = false;
        return;
    }
    const TpViewPoint p = rounded(event);
    if (viewState() == kViewMoving) {
        if (m_moving) {
            // The pad moves by the pen's step since the last event: from x = 100, a pen going from
            // 150 to 160 puts it at 110, then it is held inside the view.
            layout(polishPadPosition(TpViewPoint(getPos().x + p.x - m_lastPen.x, getPos().y + p.y - m_lastPen.y)));
            onDrag(event);
        }
        m_handled = m_moving;
        update();
    } else {
        m_handled = true;
    }
    // Advanced even when the view's edge stopped the pad, so the pad follows at once when the pen
    // turns back.
    m_lastPen = p;
}

void TpPadView::onHandleDeferPenUp(const TpPenEvent& event)
{
    if (!enabled()) {
        m_handled = false;
        return;
    }
    if (TpViewGroup::OnPenUp(event)) {
        m_handled = true;
        return;
    }
    if (m_buttonPressed) {
        const TpViewPoint p = rounded(event);
        // The button acts at release and only if the pen is still on it; sliding off cancels the
        // hide, but the release still counts as handled.
        const bool stillOnButton = onButton(p.x - getPos().x, p.y - getPos().y);
        m_buttonPressed = false;
        if (stillOnButton)
            toggle();
        m_handled = true;
        return;
    }
    if (m_moving) {
        onDragEnd(event);
        m_handled = true;
        return;
    }
    m_handled = false;
}

void TpPadView::onDragBegin(const TpPenEvent&)
{
    m_moving = true;
}

void TpPadView::onDragEnd(const TpPenEvent&)
{
    m_moving = false;
}

void TpPadView::OnHotKeyDown()
{
    TpDevuroToolManager* tools = TpDevuroToolManager::existing();
    // The tool is checked only at key down; the flag then stays set until OnHotKeyUp(), even if
    // the tool changes meanwhile.
    if (tools && tools->isToolActive(0))
        m_hotKey = true;
}

void TpPadView::OnHotKeyUp()
{
    m_hotKey = false;
}

int TpPadView::getWidth()
{
    if (!m_stateImages[kViewNormal])
        return kDefaultSize;
    // Pixels to view points: a picture 190 pixels wide at scale 2 is 95 points.
    return int(m_stateImages[kViewNormal]->getWidth() / viewScale());
}

int TpPadView::getHeight()
{
    if (!m_stateImages[kViewNormal])
        return kDefaultSize;
    return int(m_stateImages[kViewNormal]->getHeight() / viewScale());
}

TpViewPoint TpPadView::polishPadPosition(const TpViewPoint& position)
{
    TpRazereVivaController* c = controller();
    if (!c)
        return position;
    return TpViewPoint(clampInto(position.x, getWidth(), c->width()), clampInto(position.y, getHeight(), c->height()));
}

TpViewPoint TpPadView::polishPadPosition()
{
    const TpViewPoint at = polishPadPosition(getPos());
    // layout() is virtual, so a subclass that stores its place there stores the corrected one.
    layout(at);
    onDraw();
    return at;
}

void TpPadView::placeAt(const TpViewPoint& stored)
{
    // setPos() and not layout(), because fit() has yet to judge the place and a subclass's
    // layout() may store what it is given.
    setPos(stored);
    layout(polishPadPosition(fit()));
    onDraw();
}

TpViewPoint TpPadView::fit()
{
    TpRazereVivaController* c = controller();
    if (!c)
        return getPos();
    // The scale is cut to a whole number, and anything below 1 counts as 1, which also keeps the
    // divisions below from dividing by 0.
    const int s = int(viewScale()) > 0 ? int(viewScale()) : 1;
    const int w = m_stateImages[kViewNormal] ? m_stateImages[kViewNormal]->getWidth() / s : kDefaultSize;
    const int h = m_stateImages[kViewNormal] ? m_stateImages[kViewNormal]->getHeight() / s : kDefaultSize;
    TpViewPoint at = getPos();
    // For a 95 point pad in a view 1000 points wide, x from -47 to 953 is kept. Anything else
    // becomes 92, or 1000 - 95 - 92 = 813 for the left hand. Each axis is judged by itself.
    if (at.x < -(w / 2) || at.x > c->width() - w / 2) {
        // The preference is looked up once, but its value is read through the pointer at each use,
        // so a change takes effect at the next call.
        static bool* leftHanded = qoUserPreferenceBool::sCreate(L"Left Handed", false, 0);
        at.x = *leftHanded ? c->width() - w - kFallbackX : kFallbackX;
    }
    if (at.y < -(h / 2) || at.y > c->height() - h / 2)
        at.y = c->height() - h - kFallbackY;
    return at;
}

void TpPadView::toggle()
{
    if (!visible()) {
        // The order matters: fit() measures the loaded picture, and the picture and the place are
        // ready before the pad becomes visible.
        loadImage();
        const TpViewPoint at = fit();
        updatePadImage(TpView::ViewState(viewState()));
        layout(at);
    }
    setVisible(!visible());
}

bool TpPadView::loadImage()
{
    if (m_stateImages[kViewNormal])
        return false;
    qoResourceManager* resources = qoResourceManager::makeMeTheOne();
    // The resource manager is shared, so its mode is put back after the pictures are loaded.
    const EHDMode saved = resources->mode();
    resources->setHDMode(HDImageUtil::currentRazereVivaMode());
    const std::vector<qoString::IString> names = outerRingImageName();
    m_loadedMode = HDImageUtil::currentRazereVivaMode();
    if (!names.empty()) {
        m_ringImage = resources->loadImage(names[0], false);
        m_stateImages[kViewNormal] = m_ringImage;
        m_stateImages[kViewOver] = m_ringImage;
        m_stateImages[kViewActive] = m_ringImage;
        m_stateImages[kViewMoving] = m_ringImage;
        if (names.size() > 1) {
            m_secondRingImage = resources->loadImage(names[1], false);
            // With a single name the over state keeps the ring's picture, and composing one then
            // changes both.
            m_stateImages[kViewOver] = m_secondRingImage;
        }
    }
    resources->setHDMode(saved);
    return !names.empty() && m_stateImages[kViewNormal];
}

void TpPadView::onDraw()
{
    TpLSVBase* v = viewer();
    if (!v)
        return;
    if (m_stateImages[kViewNormal] && m_loadedMode != HDImageUtil::currentRazereVivaMode()) {
        // The view's density is not the one the pictures were loaded at.
        OnResolutionChanged();
        // The virtual call has let a subclass drop its own pictures too and has put back the
        // overlay of a visible pad, so nothing is left to draw.
        return;
    }
    // Newly loaded pictures are not in the viewer yet, so the state starts from hidden and the
    // overlay is added below.
    if (loadImage())
        m_drawnState = kViewHidden;
    const TpViewPoint p = overlayOffset();
    const int previous = m_drawnState;
    const int current = viewState();
    m_drawnState = current;
    ilVQMemoryImg* shown = previous != kViewHidden ? m_stateImages[previous].get() : nullptr;
    if (shown && current == kViewHidden) {
        v->removeManipOverlay(shown, true, true);
        notifyStateImageChanged(nullptr);
    } else if (shown && previous == current) {
        // Same state, so only the place can differ; a change of state also swaps the picture, as
        // from normal to over.
        v->setManipOverlayOffset(shown, p, true);
    } else if (shown) {
        v->setManipOverlayOffset(shown, p, false);
        v->swapManipOverlayImages(shown, m_stateImages[current].get(), true);
    } else if (current != kViewHidden && m_stateImages[current]) {
        v->addManipOverlay(m_stateImages[current].get(), p, true, opacity(), true);
        notifyStateImageChanged(m_stateImages[current].get());
    } else {
        // Nothing is shown for a state without a picture.
        m_drawnState = kViewHidden;
    }
}

void TpPadView::notifyOpacityChanged(float opacity)
{
    TpLSVBase* v = viewer();
    // Only an overlay already in the viewer is changed here; one added later takes its value from
    // opacity().
    if (v && m_drawnState != kViewHidden && m_stateImages[m_drawnState])
        v->setManipOverlayOpacity(m_stateImages[m_drawnState].get(), opacity, true);
}

void TpPadView::releaseImages()
{
    for (auto& image : m_stateImages)
        image = nullptr;
    m_ringImage = nullptr;
    m_secondRingImage = nullptr;
}

void TpPadView::OnResolutionChanged()
{
    TpLSVBase* v = viewer();
    for (auto& image : m_stateImages)
        if (v && image && v->isAManipOverlay(image.get()))
            v->removeManipOverlay(image.get(), true, true);
    releaseImages();
    m_drawnState = kViewHidden;
    notifyStateImageChanged(nullptr);
    TpViewGroup::OnResolutionChanged();
    // This runs after the release, so that a subclass composes into pictures of the new density
    // and not the old.
    updatePadImage(TpView::ViewState(viewState()));
    if (visible() && v) {
        loadImage();
        if (m_stateImages[viewState()]) {
            v->addManipOverlay(m_stateImages[viewState()].get(), overlayOffset(), true, opacity(), true);
            // Recorded so that the next onDraw() moves or swaps this overlay and does not add
            // another.
            m_drawnState = viewState();
        }
    }
    update();
}
