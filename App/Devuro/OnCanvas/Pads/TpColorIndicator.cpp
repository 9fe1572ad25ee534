/*
 * Shows the current colour as a masked disc and lets a drag change its luminance or saturation.
 * The press records a start point; the first drag beyond the touch slop picks the mode and
 * converts the colour to HSL, and from then on each drag adds to m_hsl and redraws the disc with
 * the colours before and after. The release commits the working colour and tells the listener.
 * Pictures are loaded on the first draw and dropped on a resolution change; until they exist,
 * colour updates change only the stored values.
 */
#include "TpColorIndicator.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "HDImageUtil.h"
#include "ImageBlender.h"
#include "TpCanvasNeighbours.h"
#include "TpColorListeners.h"
#include "TpImageUtil.h"
#include "TpPenEvent.h"
#include "TpRazereVivaController.h"
#include "TpViewConfiguration.h"
#include "ilVQMemoryImg.h"
#include "qoResourceManager.h"
#include "qoUserPreferenceTypes.h"

namespace {

// The disc, in view points from the indicator's corner.
constexpr int kDiscX = 47, kDiscY = 47, kDiscRadius2 = 625;
// View points of drag for a change of 1.0.
constexpr float kPointsPerUnit = 500.0f;

bool preference(const wchar_t* name, bool defaultValue)
{
    // Looked up on each call, so a changed preference counts from the next use.
    return *qoUserPreferenceBool::sCreate(name, defaultValue, 0);
}

bool bothModes()
{
    return preference(L"Enable Color Brightness Saturation", true);
}

float viewScale()
{
    TpRazereVivaController* c = TpRazereVivaController::currentRazereVivaController();
    return c ? c->viewScale() : 1.0f;
}

// The alpha of a picture as a one-channel mask: a one-channel picture as it
// is, a four-channel one's fourth byte.  Other pictures are no mask.
qo::Reference<ilVQMemoryImg> createMask(ilVQMemoryImg* image)
{
    if (!image || (image->getNumChans() != 1 && image->getNumChans() != 4))
        return nullptr;
    const int w = image->getWidth(), h = image->getHeight();
    qo::Reference<ilVQMemoryImg> mask(new ilVQMemoryImg(ilSize(w, h, 1, 1), ilUChar, ilInterleaved));
    std::vector<unsigned char> bytes(size_t(w) * h * image->getNumChans());
    image->getSubTile3D(0, 0, 0, w, h, 1, bytes.data(), 0, 0, 0, w, h, 1, nullptr);
    if (image->getNumChans() == 4) {
        // Packs the alphas in place. The read at i * 4 + 3 is ahead of the write at i, so no alpha
        // is lost before it is used: pixel 2's moves from byte 11 to byte 2.
        for (size_t i = 0; i < size_t(w) * h; ++i)
            bytes[i] = bytes[i * 4 + 3];
        bytes.resize(size_t(w) * h);
    }
    mask->setSubTile3D(0, 0, 0, w, h, 1, bytes.data(), 0, 0, 0, w, h, 1, nullptr);
    return mask;
}

qo::Reference<ilVQMemoryImg> createColorImage(ilVQMemoryImg* mask)
{
    // A colour image therefore exists only together with its mask, which lets updateColorImage
    // test the image alone.
    if (!mask)
        return nullptr;
    return qo::Reference<ilVQMemoryImg>(
        new ilVQMemoryImg(ilSize(mask->getWidth(), mask->getHeight(), 1, 4), ilUChar, ilInterleaved));
}

qo::Reference<ilVQMemoryImg> createMaskFrom(qoResourceManager& resources, const wchar_t* name)
{
    qo::Reference<ilVQMemoryImg> picture = resources.loadImage(name, false);
    return createMask(picture.get());
}

// The image in the colour, kept only where the mask is.
void fillMasked(ilVQMemoryImg* image, ilVQMemoryImg* mask, const PaintColor& colour)
{
    unsigned int packed = 0;
    colour.GetABGR(packed);
    // The whole rectangle takes the colour first; the mask-in blend then cuts it to shape. The
    // copied size is the smaller of the two pictures, so neither is overrun.
    image->fillTile3D(0, 0, 0, image->getWidth(), image->getHeight(), 1, &packed, nullptr, nullptr);
    qo::Reference<ImageBlender> blender(new ImageBlender(image));
    blender->SetBlendFunc(ImageBlender::kMaskIn);
    blender->copyTile(0, 0, std::min(image->getWidth(), mask->getWidth()),
                      std::min(image->getHeight(), mask->getHeight()), mask, 0, 0, nullptr);
}

float nearlyExact(float v)
{
    // A trip through HSL can leave a channel just off its end: 0.99995 becomes 1 and 0.00005
    // becomes 0, while 0.5 is unchanged.
    if (v < 0.0001f)
        return 0.0f;
    return v > 0.9999f ? 1.0f : v;
}

} // namespace

TpColorIndicator::TpColorIndicator(const TpViewPoint& position, unsigned int id) : TpView(position, id) {}

TpColorIndicator::~TpColorIndicator() = default;

TpViewPoint TpColorIndicator::rounded(const TpPenEvent& event)
{
    return TpViewPoint(int(event.m_x + 0.5f), int(event.m_y + 0.5f));
}

void TpColorIndicator::setColor(const PaintColor& colour)
{
    // Setting the same colour again must not overwrite m_previous with the current one.
    if (colour == m_current)
        return;
    m_previous = m_current;
    m_current = colour;
    updateColorImage(colour);
}

bool TpColorIndicator::onHitTest(const TpPenEvent& event)
{
    if (!visible())
        return false;
    const TpViewPoint p = rounded(event);
    const int x = p.x - getPos().x - kDiscX, y = p.y - getPos().y - kDiscY;
    // Compares squares to avoid a root; 625 is a radius of 25. The edge is outside: 24 across and
    // 7 down gives 576 + 49 = 625, which is no hit.
    return x * x + y * y < kDiscRadius2;
}

bool TpColorIndicator::OnPenDown(const TpPenEvent& event)
{
    if (!enabled())
        return false;
    m_press = rounded(event);
    m_dragging = false;
    // Each press may choose its mode afresh on its first real drag.
    m_modeDecided = false;
    TpView::OnPenDown(event);
    return true;
}

bool TpColorIndicator::OnPenDrag(const TpPenEvent& event)
{
    if (!enabled())
        return false;
    const TpViewPoint p = rounded(event);
    if (!m_dragging) {
        const int slop = TpViewConfiguration::get(viewScale())->getScaledTouchSlop();
        const int dx = p.x - m_press.x, dy = p.y - m_press.y;
        // Within the slop on both axes the event is claimed but changes nothing, so a slightly
        // shaky tap does not alter the colour.
        if (std::abs(dx) <= slop && std::abs(dy) <= slop)
            return true;
        // Brightness only is asked first and wins if both single-mode preferences are on.
        if (preference(L"Enable Color Brightness Only", false)) {
            m_luminanceMode = true;
            m_saturationMode = false;
            m_modeDecided = true;
        } else if (preference(L"Enable Color Saturation Only", false)) {
            m_luminanceMode = false;
            m_saturationMode = true;
            m_modeDecided = true;
        } else if (bothModes() && !m_modeDecided) {
            // Vertical and diagonal first moves choose luminance.
            m_luminanceMode = std::abs(dx) <= std::abs(dy);
            // The modes exclude each other. A first move of 5 across and 8 down gives luminance,
            // as 5 <= 8; 9 across and 3 down gives saturation.
            m_saturationMode = !m_luminanceMode;
            m_modeDecided = true;
        }
        m_dragging = true;
        setPressed(false);
        // Measuring restarts here, so the distance spent on leaving the slop adds nothing: the
        // step of this first event is 0.
        m_press = p;
        // Converted once per drag. Later events add to m_hsl itself, so the hue survives a pass
        // through black or white, where RGB no longer holds it.
        qoColor::RGBtoHSL(qoColor::RGB{m_current.r, m_current.g, m_current.b}, m_hsl);
        if (m_hsl.h < 0)
            m_hsl.h = 0;
        // Keeps the colour from the start of the drag, drawn as the "before" part until the
        // release.
        m_previous = m_current;
    }
    const float dx = float(p.x - m_press.x) / kPointsPerUnit, dy = float(p.y - m_press.y) / kPointsPerUnit;
    // The axis with the larger movement gives the step, sign included. From (100, 100) to (150,
    // 90) dx is 0.1 and dy -0.02, so 0.1 is added; a luminance of 0.95 would stop at 1.
    const float step = std::fabs(dy) > std::fabs(dx) ? dy : dx;
    if (m_luminanceMode) {
        m_hsl.l = std::clamp(m_hsl.l + step, 0.0f, 1.0f);
        updateColorImage(m_previous, workingColor());
        showValue(L"Luminance: %d%%", m_hsl.l);
    } else if (m_saturationMode) {
        m_hsl.s = std::clamp(m_hsl.s + step, 0.0f, 1.0f);
        updateColorImage(m_previous, workingColor());
        showValue(L"Saturation: %d%%", m_hsl.s);
    }
    // The listener hears the working colour while m_current stays as it was until the release.
    if (m_colorListener)
        m_colorListener->onColorChanging(workingColor());
    // Each event counts only the movement since the last one, so turning back after reaching 0 or
    // 1 takes effect at once.
    m_press = p;
    return true;
}

bool TpColorIndicator::OnPenUp(const TpPenEvent& event)
{
    if (!enabled())
        return false;
    if (m_dragging) {
        m_dragging = false;
        const PaintColor colour = workingColor();
        // A drag that ends on its starting colour leaves the stored colours alone, yet the
        // listener is still told below that the drag is over.
        if (colour != m_current) {
            m_previous = m_current;
            m_current = colour;
            updateColorImage(colour);
        }
        if (m_colorListener)
            m_colorListener->onColorChanged(colour);
        TpCanvasNeighbours::theOne().hideHUDText();
    }
    TpView::OnPenUp(event);
    return true;
}

void TpColorIndicator::performClick(const TpPenEvent&)
{
    if (visible() && m_clickListener)
        m_clickListener->onClick(this);
}

PaintColor TpColorIndicator::workingColor() const
{
    qoColor::RGB rgb;
    qoColor::HSLtoRGB(m_hsl, rgb);
    return PaintColor(nearlyExact(rgb.r), nearlyExact(rgb.g), nearlyExact(rgb.b), 1.0f);
}

void TpColorIndicator::showValue(const wchar_t* format, float value)
{
    const qoString::IString localized = qoResourceManager::makeMeTheOne()->localizedString(format);
    qoString::IString text;
    // Rounds to the nearest percent: 0.456 gives 46.1, shown as 46.
    text.format(&localized, int(value * 100 + 0.5f));
    TpCanvasNeighbours::theOne().showHUDText(text);
}

void TpColorIndicator::onDraw()
{
    loadImage();
}

void TpColorIndicator::OnResolutionChanged()
{
    releaseImages();
    update();
}

void TpColorIndicator::releaseImages()
{
    for (qo::Reference<ilVQMemoryImg>* image : {&m_colorImage, &m_indicatorMask, &m_background, &m_currentLayer,
                                                &m_lastLayer, &m_currentMask, &m_lastMask, &m_upMask, &m_downMask})
        *image = nullptr;
    // Makes the next onDraw load the pictures again, in the mode that then applies.
    m_loaded = false;
}

bool TpColorIndicator::loadImage()
{
    if (m_loaded)
        return false;
    qoResourceManager* resources = qoResourceManager::makeMeTheOne();
    // The resource manager is shared, so its mode is saved here and put back once the pictures are
    // loaded.
    const EHDMode saved = resources->mode();
    resources->setHDMode(HDImageUtil::currentRazereVivaMode());
    m_indicatorMask = createMaskFrom(*resources, L"color_puck_indicator_mask.png");
    m_colorImage = createColorImage(m_indicatorMask.get());
    m_background = resources->loadImage(L"color_puck_indicator_bkg.png", false);
    // Needs the mask, the colour image and the background from the lines above. It also shows a
    // colour that was set before the pictures existed.
    updateColorImage(m_current);
    m_lastMask = createMaskFrom(*resources, L"color_puck_last_mask.png");
    m_lastLayer = createColorImage(m_lastMask.get());
    m_currentMask = createMaskFrom(*resources, L"color_puck_current_mask.png");
    m_currentLayer = createColorImage(m_currentMask.get());
    m_upMask = createMaskFrom(*resources, L"color_puck_up_mask.png");
    m_downMask = createMaskFrom(*resources, L"color_puck_down_mask.png");
    resources->setHDMode(saved);
    m_loaded = true;
    return true;
}

void TpColorIndicator::updateColorImage(const PaintColor& colour)
{
    if (!m_colorImage)
        return;
    // The fill covers the whole image, so the background merged by an earlier update does not
    // build up.
    fillMasked(m_colorImage.get(), m_indicatorMask.get(), colour);
    m_colorImage = TpImageUtil::applyBackgroundToImage(m_background.get(), m_colorImage.get());
}

void TpColorIndicator::updateColorImage(const PaintColor& previous, const PaintColor& current)
{
    if (!m_colorImage)
        return;
    ilVQMemoryImg* before = nullptr;
    ilVQMemoryImg* after = nullptr;
    // The last and current masks serve saturation, and either mode when the two are not both
    // enabled. The down and up masks serve luminance when they are. With both enabled and no mode
    // chosen, the disc is left as it is.
    if (!bothModes() || m_saturationMode) {
        before = m_lastMask.get();
        after = m_currentMask.get();
    } else if (m_luminanceMode) {
        before = m_downMask.get();
        after = m_upMask.get();
    } else {
        return;
    }
    // Without the halves the disc shows the colour now, whole.
    if (!before || !after || !m_lastLayer || !m_currentLayer) {
        updateColorImage(current);
        return;
    }
    fillMasked(m_lastLayer.get(), before, previous);
    fillMasked(m_currentLayer.get(), after, current);
    const int w = m_colorImage->getWidth(), h = m_colorImage->getHeight();
    m_colorImage->fillTile3D(0, 0, 0, w, h, 1, nullptr, nullptr, nullptr);
    qo::Reference<ImageBlender> blender(new ImageBlender(m_colorImage.get()));
    blender->SetBlendFunc(ImageBlender::kOver);
    // The previous colour goes down first, so the current one wins wherever the two masks overlap.
    for (ilVQMemoryImg* layer : {m_lastLayer.get(), m_currentLayer.get()})
        blender->copyTile(0, 0, std::min(w, layer->getWidth()), std::min(h, layer->getHeight()), layer, 0, 0,
                          nullptr);
    m_colorImage = TpImageUtil::applyBackgroundToImage(m_background.get(), m_colorImage.get());
}
