/*
 * Tests the cursor against concentric rings and a corner tab, drags the centre after a cursor that
 * strays too far, and fades out the picture of a dismissed puck. activate and move settle the
 * centre and cursor first, then call updateCurrentState, then draw the resulting zone with the
 * subclass's pictures. Squares touched by a move gather in one pending tile, which invalidateArea
 * hands to the controller. The fade state belongs to the whole file, so showing, popping or
 * destroying one puck also ends a fade started by another.
 */
#include "TpPuck.h"

#include <cmath>

#include "HDImageUtil.h"
#include "TpEngineTimers.h"
#include "TpLSVBase.h"
#include "TpRazereVivaController.h"
#include "ilVQMemoryImg.h"

namespace {

constexpr ilTile kNoDamage(0, 0, 0, 0, 0, 1);
// An eighth is exact in binary, so the opacity runs 1, 0.875, 0.75 and so on to exactly 0 at the
// eighth tick.
constexpr float kFadeStep = -0.125f;
constexpr int kFadeMilliseconds = 17;

TpLSVBase* viewer()
{
    TpRazereVivaController* controller = TpRazereVivaController::currentRazereVivaController();
    return controller ? static_cast<TpLSVBase*>(controller->getLayerStackViewer()) : nullptr;
}

// The one fade of the program: its engine timer (0 when none runs) and the
// puck whose picture fades.
struct Fade
{
    float step;
    TpPuck* puck;
};
int sFadeTimer = 0;
Fade* sFade = nullptr;

int square(int v) { return v * v; }

} // namespace

TpPuck::TpPuck(int ringCount, int radius, const int* ringRadii, const CloseTab* closeTab)
    : m_closeTabEnabled(closeTab != nullptr), m_ringCount(ringCount), m_radius(radius), m_ringRadii(ringRadii),
      m_closeTab(closeTab), m_pendingDamage(kNoDamage)
{
    if (TpRazereVivaController* controller = TpRazereVivaController::currentRazereVivaController())
        controller->resolutionChanged.addCallback(
            new qoRTB::FunctionVoidMember<TpPuck>(this, &TpPuck::OnResolutionChanged), m_resolutionClient);
}

// The running fade holds a raw pointer to its puck, so it must end before the puck's memory goes.
TpPuck::~TpPuck() { endFade(); }

int TpPuck::scaleFactor() { return int(HDImageUtil::currentRazereVivaMode()) + 1; }

float TpPuck::getRadius() { return float(m_radius * scaleFactor()); }

ilVQMemoryImg* TpPuck::getPopImage() { return nullptr; }

void TpPuck::setRingsData(int ringCount, const int* ringRadii)
{
    m_ringCount = ringCount;
    m_ringRadii = ringRadii;
}

void TpPuck::setHighlightArea(int area)
{
    if (area >= kCloseTabArea && area <= 7)
        m_highlightArea = area;
}

void TpPuck::setOffset(int x, int y)
{
    m_offsetX = x;
    m_offsetY = y;
}

// Compares squared distances, so no root is needed. With s = 2 and radii 20, 40, 60, a cursor 50
// pixels out gives 2500, which is not below 40² but is below 80², hence area 2. A point exactly on
// a ring's edge counts as the next ring outward.
void TpPuck::updateCurrentState()
{
    if (isCursorInZavedu()) {
        m_highlightArea = kNoArea;
        return;
    }
    const int s = scaleFactor();
    const int dx = m_cursorX - m_centerX, dy = m_cursorY - m_centerY;
    const int d2 = dx * dx + dy * dy;
    // The outermost ring is never tested: all beyond the one inside it is
    // the outer zone.
    int zone = m_ringCount - 1;
    for (int i = 0; i < m_ringCount - 1; ++i)
        if (d2 < square(s * m_ringRadii[i])) {
            zone = i;
            break;
        }
    if (zone == m_ringCount - 1 && m_closeTab && m_closeTabEnabled) {
        const float r = getRadius();
        // s * centre - r is the tab's offset from the puck's centre. With s = 1, r = 50 and centre
        // 90 the tab lies 40 right and 40 up; a cursor at (38, 41) is then (2, -1) away, and 5 is
        // tested against the squared hit radius.
        const int tx = int(s * m_closeTab->centre - r - dx);
        const int ty = int(s * m_closeTab->centre - r - dy);
        if (tx * tx + ty * ty <= square(s * m_closeTab->hitRadius)) {
            m_highlightArea = kCloseTabArea;
            return;
        }
    }
    m_highlightArea = zone + 1;
}

void TpPuck::activate(int x, int y)
{
    endFade();
    if (m_active)
        return;
    m_active = true;
    m_cursorX = x;
    m_cursorY = y;
    m_centerX = x + m_offsetX;
    m_centerY = y + m_offsetY;
    updateCurrentState();
    draw(m_highlightArea);
}

void TpPuck::deactivate()
{
    if (!m_active)
        return;
    m_active = false;
    if (TpLSVBase* v = viewer()) {
        v->SetPuckImg(nullptr);
        v->SetPuckOutlineImg(nullptr);
    }
    // Centre 130 and cursor 100 leave an offset of 30, so activating at 400 puts the centre at
    // 430.
    m_offsetX = m_centerX - m_cursorX;
    m_offsetY = m_centerY - m_cursorY;
    invalidateArea(true);
}

ilTile TpPuck::placeSquare()
{
    const float r = getRadius();
    const ilTile square(int(m_centerX - r), int(m_centerY - r), 0, int(2 * r), int(2 * r), 1);
    if (TpLSVBase* v = viewer())
        v->SetPuckPosition(square.x, square.y);
    return square;
}

void TpPuck::invalidateArea(bool now)
{
    // placeSquare also moves the viewer's puck, so this call has an effect even when now is false.
    ilTile_union(m_pendingDamage, m_pendingDamage, placeSquare());
    if (!now)
        return;
    if (TpRazereVivaController* controller = TpRazereVivaController::currentRazereVivaController())
        controller->invalidateTile(&m_pendingDamage);
    m_pendingDamage = kNoDamage;
}

// Whether the centre moved so that the cursor at (x, y) stays on the edge of
// the region it may roam freely: the outer disc joined with the tab's box.
bool TpPuck::followCursor(int x, int y)
{
    const int s = scaleFactor();
    const int dx = x - m_centerX, dy = y - m_centerY;
    const int outer = s * outerRadius();
    if (dx * dx + dy * dy <= outer * outer || !m_closeTab)
        return false;
    const float r = getRadius();
    // The cursor in the coordinates of the puck's square, the ones CloseTab uses.
    const int t = int(r + dx), v = int(r + dy);
    const int a = s * m_closeTab->low, b = s * m_closeTab->high, c = s * m_closeTab->centre;
    int newX = m_centerX, newY = m_centerY;
    if (a <= t && t <= c && v >= b) {
        // Puts the cursor back on the tab's top edge. With r = 50, centre 100, b = 96 and y = 150,
        // v is 100; the new centre 104 makes it 96.
        newY = int(r + y - b);
    } else if (a <= v && v <= c && t >= b) {
        newX = int(r + x - b);
    } else if (t >= c && v >= c) {
        // The box's outer corner is rounded with radius b - c about the tab's centre. For b - c =
        // 6 and a cursor (8, 6) past that centre, the root is 10, k is 0.4 and the puck moves by
        // (3, 2).
        const int e = square(t - c) + square(v - c);
        const int corner = b - c;
        if (e <= corner * corner)
            return false;
        const double root = std::sqrt(double(e));
        const double k = (root - corner) / root;
        newX += int((t - c) * k);
        newY += int((v - c) * k);
    } else if (a <= t && t <= b && a <= v && v <= b) {
        return false;
    } else {
        // d exceeds outer here, so the division is sound. With outer 50 and a cursor at (60, 80),
        // d is 100 and the centre moves by (30, 40).
        const double d = std::sqrt(double(dx) * dx + double(dy) * dy);
        const double k = (d - outer) / d;
        newX += int(dx * k);
        newY += int(dy * k);
    }
    if (newX == m_centerX && newY == m_centerY)
        return false;
    // The old square must join the damage before the centre changes; draw adds the new one.
    invalidateArea(false);
    m_centerX = newX;
    m_centerY = newY;
    return true;
}

void TpPuck::move(int x, int y)
{
    const bool moved = followCursor(x, y);
    m_cursorX = x;
    m_cursorY = y;
    const int before = m_highlightArea;
    updateCurrentState();
    if (moved || m_highlightArea != before)
        draw(m_highlightArea);
}

void TpPuck::endFade()
{
    if (!sFade)
        return;
    // The timer's data is the Fade deleted below, so the timer stops first.
    ZUZ_TP_StopTimer(sFadeTimer);
    sFadeTimer = 0;
    TpPuck* puck = sFade->puck;
    if (puck->m_popImage) {
        if (TpLSVBase* v = viewer())
            v->removeManipOverlay(puck->m_popImage.get(), true, true);
        puck->m_popImage = nullptr;
    }
    puck->m_popOpacity = 1.0f;
    delete sFade;
    sFade = nullptr;
}

void TpPuck::PopAndFade(int x, int y)
{
    endFade();
    if (m_active)
        return;
    ilVQMemoryImg* image = getPopImage();
    if (!image)
        return;
    m_popImage = image;
    m_popOpacity = 1.0f;
    if (TpLSVBase* v = viewer())
        v->addManipOverlay(image,
                           TpLSVBase::Offset(x - image->getWidth() / 2, y - image->getHeight() / 2), true, 1.0f,
                           true);
    sFade = new Fade{kFadeStep, this};
    // Without a free timer the picture stays until the next fade, show or
    // destruction of a puck takes it away.
    sFadeTimer = ZUZ_TP_StartTimer(kFadeMilliseconds, &TpPuck::fadeTick, sFade);
    if (sFadeTimer < 0)
        sFadeTimer = 0;
}

void TpPuck::fadeTick(void* data)
{
    Fade* fade = static_cast<Fade*>(data);
    TpPuck* puck = fade->puck;
    float opacity = puck->m_popOpacity + fade->step;
    opacity = opacity < 0 ? 0 : (opacity > 1 ? 1 : opacity);
    puck->m_popOpacity = opacity;
    if (puck->m_popImage)
        if (TpLSVBase* v = viewer())
            v->setManipOverlayOpacity(puck->m_popImage.get(), opacity, true);
    // endFade deletes the Fade, so nothing may use fade after this call.
    if (opacity == 0 || opacity == 1)
        endFade();
}
