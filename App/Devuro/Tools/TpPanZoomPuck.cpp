/*
 * Supplies the pictures and the extra rotate area of the pan and zoom puck. The base class finds
 * the area under the cursor, updateCurrentState() may turn it into the rotate area, and draw()
 * hands the matching picture to the viewer. Pictures are loaded by the first draw() and kept until
 * resetImages() drops them.
 */
#include "TpPanZoomPuck.h"

#include "HDImageUtil.h"
#include "TpLSVBase.h"
#include "TpPanZoomTool.h"
#include "TpRazereVivaController.h"
#include "qoResourceManager.h"

namespace {

const int kRingRadii[] = {39, 62};
const TpPuck::CloseTab kCloseTab = {99, 126, 115, 8};
constexpr int kRotateBelowCentre = 17;

qo::Reference<ilVQMemoryImg> load(qoResourceManager* resources, const wchar_t* name)
{
    return resources->loadImage(name, false);
}

} // namespace

TpPanZoomPuck::TpPanZoomPuck(const TpPanZoomTool* owner, bool hasRotateCanvas)
    : TpPuck(2, 70, kRingRadii, &kCloseTab), m_owner(owner), m_hasRotateCanvas(hasRotateCanvas)
{
}

TpPanZoomPuck::~TpPanZoomPuck() = default;

void TpPanZoomPuck::setHasRotateCanvas(bool hasRotateCanvas)
{
    if (hasRotateCanvas == m_hasRotateCanvas)
        return;
    setRingsData(2, kRingRadii);
    m_hasRotateCanvas = hasRotateCanvas;
    // The held pictures belong to the old setting; once they are dropped, the next draw() loads
    // the set for the new one.
    resetImages();
}

void TpPanZoomPuck::loadImages()
{
    qoResourceManager* resources = qoResourceManager::makeMeTheOne();
    // The HD mode belongs to the shared resource manager, so it is switched just for these loads
    // and put back at the end; an early return in between would leave it changed.
    const EHDMode saved = resources->mode();
    resources->setHDMode(HDImageUtil::currentRazereVivaMode());
    if (m_hasRotateCanvas) {
        m_outline = load(resources, L"Puck_PanZoom_Outline.png");
        m_zoom = load(resources, L"Puck_PanZoom_Zoom.png");
        m_pan = load(resources, L"Puck_PanZoom_Pan.png");
        m_close = load(resources, L"Puck_PanZoom_Close.png");
        m_rotate = load(resources, L"Puck_PanZoom_Rotate.png");
    } else {
        m_outline = load(resources, L"Puck_PanZoom_Outline_2R.png");
        m_zoom = load(resources, L"Puck_PanZoom_Zoom_2R.png");
        m_pan = load(resources, L"Puck_PanZoom_Pan_2R.png");
        m_close = load(resources, L"Puck_PanZoom_Close_2R.png");
        m_rotate = nullptr;
    }
    resources->setHDMode(saved);
}

void TpPanZoomPuck::draw(int area)
{
    // The outline stands for the whole set, which is loaded and dropped together.
    if (!m_outline)
        loadImages();
    TpRazereVivaController* controller = TpRazereVivaController::currentRazereVivaController();
    TpLSVBase* viewer = controller ? static_cast<TpLSVBase*>(controller->getLayerStackViewer()) : nullptr;
    if (viewer) {
        ilVQMemoryImg* puck = nullptr;
        bool known = true;
        switch (area) {
        case kNoArea: break;
        case kCloseTabArea: puck = m_close.get(); break;
        case kZoomArea: puck = m_zoom.get(); break;
        case kPanArea: puck = m_pan.get(); break;
        case kRotateArea: puck = m_rotate.get(); break;
        default: known = false;
        }
        if (known) {
            viewer->SetPuckImg(puck);
            viewer->SetPuckOutlineImg(area == kNoArea ? m_outline.get() : nullptr);
        }
    }
    invalidateArea(true);
}

void TpPanZoomPuck::updateCurrentState()
{
    // The base class has to choose the area first, since the test below only refines its answer. Y
    // grows upwards: at scale factor 2 the limit is -34, so a cursor 35 below the centre rotates
    // while one 34 below still zooms.
    TpPuck::updateCurrentState();
    if (m_hasRotateCanvas && highlightArea() == kZoomArea &&
        cursorY() - centerY() < -kRotateBelowCentre * scaleFactor())
        setHighlightArea(kRotateArea);
}

bool TpPanZoomPuck::isCursorInZavedu() const { return m_owner && m_owner->isCursorInZavedu(); }

void TpPanZoomPuck::resetImages()
{
    m_outline = m_zoom = m_pan = m_close = m_rotate = nullptr;
}
