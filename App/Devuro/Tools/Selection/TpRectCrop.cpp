/*
 * Adds a crop button to the rectangle selection and keeps it next to the marquee. Pen moves and
 * pen ups end in updateOverlayPosition(), which places two overlays, normal and hover, and shows
 * at most one of them through opacity. A pen down on the button crops; other pen downs go to the
 * base class. The overlay handles belong to one viewer, so they are used only while that viewer is
 * still the current one.
 */
#include "TpRectCrop.h"

#include <algorithm>

#include "HDImageUtil.h"
#include "TpCoords.h"
#include "TpCropAction.h"
#include "TpDevuroToolManager.h"
#include "TpLSVBase.h"
#include "TpRazereVivaController.h"
#include "TpEditPucks.h"
#include "qoResourceManager.h"

namespace {

TpRazereVivaController* view() { return TpRazereVivaController::currentRazereVivaController(); }

TpLSVBase* viewer()
{
    TpRazereVivaController* v = view();
    return v ? static_cast<TpLSVBase*>(v->getLayerStackViewer()) : nullptr;
}

} // namespace

TpRectCrop::~TpRectCrop()
{
    removeOverlays();
    TpSelectToolLink::install(kToolId, nullptr);
}

TpRectCrop* TpRectCrop::find()
{
    TpDevuroToolManager* manager = TpDevuroToolManager::instance();
    return manager ? dynamic_cast<TpRectCrop*>(manager->getTool(kToolId)) : nullptr;
}

TpSelectActionBase* TpRectCrop::createAction() { return new TpCropAction(true); }

bool TpRectCrop::init()
{
    // The base init() turns lift mode on, so the call that turns it off has to come after it.
    TpRectSelect::init();
    updateOverlayPosition();
    // A finished outline stays a marquee, which the button crops to.
    setLiftMode(false);
    return true;
}

bool TpRectCrop::exit()
{
    removeOverlays();
    return TpRectSelect::exit();
}

bool TpRectCrop::isCropRegionSelected() const
{
    // Unlike isRegionSelected(), this also holds during a marquee gesture, so the button stays
    // visible while the marquee is dragged.
    return (state() == kMarquee || state() == kMarqueeGesture) && region().nx > 0 && region().ny > 0;
}

int TpRectCrop::buttonWidth() const { return m_buttonImage ? m_buttonImage->getWidth() : 0; }

int TpRectCrop::buttonHeight() const { return m_buttonImage ? m_buttonImage->getHeight() : 0; }

void TpRectCrop::loadImages()
{
    // The pictures for the view's resolution; the manager's own mode comes
    // back however the loading ends.
    const qoScopedHDMode mode(HDImageUtil::currentRazereVivaMode());
    qoResourceManager* resources = qoResourceManager::makeMeTheOne();
    m_buttonImage = resources->loadImage(L"tool_Transform_Crop_Handle.png", false);
    m_buttonHoverImage = resources->loadImage(L"tool_Transform_Crop_Handle_over.png", false);
}

void TpRectCrop::removeOverlays()
{
    TpLSVBase* v = viewer();
    // Noted before the handles are cleared, so that a redraw is asked for only when there was
    // something to remove.
    const bool had = m_buttonOverlay || m_hoverOverlay;
    // Handles of another viewer are dropped without a call, as they mean nothing to the current
    // one.
    if (v && v == m_overlayViewer) {
        v->removeManipOverlay(m_buttonOverlay, false, true);
        v->removeManipOverlay(m_hoverOverlay, false, true);
    }
    m_buttonOverlay = m_hoverOverlay = nullptr;
    m_overlayViewer = nullptr;
    if (had)
        if (TpRazereVivaController* c = view())
            c->redrawAllNoDamage();
}

void TpRectCrop::updateOverlayPosition()
{
    if (!m_buttonImage || !m_buttonHoverImage)
        loadImages();
    TpRazereVivaController* c = view();
    TpLSVBase* v = viewer();
    if (!c || !m_buttonImage)
        return;
    // Another document's view: the handles went with the view before.
    if (v != m_overlayViewer)
        m_buttonOverlay = m_hoverOverlay = nullptr;
    const int w = m_buttonImage->getWidth(), h = m_buttonImage->getHeight();
    int cx = 0, cy = 0, cw = 0, ch = 0;
    c->getClientRectangle(cx, cy, cw, ch);
    const ilTile& r = region();
    float x = float(r.x + r.nx + kButtonGap), y = float(r.y - h - kButtonGap);
    TpCoords::convertToScreenCoords(x, y);
    // Keeps the button inside the view: with a view 1000 wide and a picture 40 wide, x is at most
    // 945. The next line keeps y at or below one picture height.
    m_buttonX = std::min(int(x), cw - w - kButtonGap);
    m_buttonY = std::max(int(y), h);
    const bool shown = isCropRegionSelected();
    const TpLSVBase::Offset at(m_buttonX, m_buttonY);
    // Existing overlays are moved and faded rather than added again, so repeated calls do not pile
    // up overlays.
    if (v && m_buttonOverlay) {
        v->setManipOverlayOffset(m_buttonOverlay, at, false);
        v->setManipOverlayOffset(m_hoverOverlay, at, false);
        v->setManipOverlayOpacity(m_buttonOverlay, shown && !m_buttonHover ? 1.0f : 0.0f, false);
        v->setManipOverlayOpacity(m_hoverOverlay, shown && m_buttonHover ? 1.0f : 0.0f, false);
    } else if (v) {
        m_buttonOverlay = v->addManipOverlay(m_buttonImage.get(), at, false, shown ? 1.0f : 0.0f, false);
        m_hoverOverlay = v->addManipOverlay(m_buttonHoverImage.get(), at, false, 0.0f, false);
        m_overlayViewer = v;
    }
    c->redrawAllNoDamage();
}

bool TpRectCrop::pointInButton(float x, float y)
{
    if (!m_buttonImage)
        return false;
    // The borders are excluded: a button at x 100 with width 40 is hit for 100 < x < 140.
    return m_buttonX < x && x < m_buttonX + m_buttonImage->getWidth() && m_buttonY < y &&
           y < m_buttonY + m_buttonImage->getHeight();
}

void TpRectCrop::DoCursor(float x, float y)
{
    TpRectSelect::DoCursor(x, y);
    const bool hover = pointInButton(x, y) && acceptPoint();
    // The overlays are touched only when the hover state flips, not on each pen move.
    if (hover != m_buttonHover) {
        m_buttonHover = hover;
        updateOverlayPosition();
    }
}

void TpRectCrop::onDown(float x, float y)
{
    // Tested before the base onDown(), which would take a hit on the button as a change of mode
    // and turn the marquee into floating pixels.
    if (isCropRegionSelected() && pointInButton(x, y) && acceptPoint()) {
        if (selectionPuck().isActive())
            selectionPuck().deactivate();
        performCrop();
        reset();
        updateOverlayPosition();
        return;
    }
    TpRectSelect::onDown(x, y);
}

void TpRectCrop::onUp(float x, float y)
{
    TpRectSelect::onUp(x, y);
    // Runs after the base class has settled the final state and region, on which the button's
    // place and visibility depend.
    updateOverlayPosition();
}
