/*
 * Composes the pad's picture from the indicator's disc, an optional symbol and a frame, and passes
 * colours between the indicator, the palette and a listener. A colour set from outside enters at
 * setColor() and is not reported from there; one edited on the indicator or chosen in the palette
 * arrives at onColorChanged(), which shows it and then tells the listener that init() sets.
 * m_position and m_visibility point at the stored preference values, so layout() and
 * notifyVisibilityChanged() save by plain assignment. A colour or symbol change recomposes the
 * picture before it calls update().
 */
#include "TpColorPad.h"

#include "HDImageUtil.h"
#include "ImageBlender.h"
#include "TpColorIndicator.h"
#include "TpColorPadController.h"
#include "TpColorPalettePaneController.h"
#include "TpLSVBase.h"
#include "ilVQMemoryImg.h"
#include "qoPersistentData.h"
#include "qoResourceManager.h"
#include "qoUserPreferenceTypes.h"

namespace {

// The y lies above a view of ordinary height, so fit() replaces it: for a 95 point pad in a view
// 1000 points high it gives 1000 - 95 - 42 = 863, while x stays 192.
const qoPoint kDefaultPosition{192, 32767};
// Reset bits: the colour palette, the default window layout.
constexpr unsigned kColourPaletteReset = 2, kWindowLayoutReset = 16;

// The type is read as a set of bits, and either of the two is enough: 24 & 18 = 16 resets the pad,
// 4 & 18 = 0 leaves it alone.
bool resetsPad(qoPersistentData::PrefResetType type)
{
    return (type & (kColourPaletteReset | kWindowLayoutReset)) != 0;
}

} // namespace

std::unique_ptr<TpColorPad> TpColorPad::sm_instance;

TpColorPad* TpColorPad::instance()
{
    // sm_instance is set only after the constructor returns, so nothing the constructor runs may
    // call instance(): it would start a second pad.
    if (!sm_instance)
        sm_instance.reset(new TpColorPad());
    return sm_instance.get();
}

void TpColorPad::destroyInstance()
{
    sm_instance.reset();
}

TpColorPad::TpColorPad()
    : TpPadView(TpViewPoint(192, 192), unsigned(-1)),
      m_position(qoUserPreferencePoint::sCreate(L"Color Pad Position", kDefaultPosition)),
      m_visibility(qoUserPreferenceBool::sCreate(L"Color Pad Visibility", true, 0))
{
    setPos(TpViewPoint(m_position->x, m_position->y));
    auto indicator = std::make_unique<TpColorIndicator>(getPos(), 1);
    m_indicator = indicator.get();
    m_indicator->setOnClickListener(this);
    m_indicator->setOnColorChangedListener(this);
    addChildView(std::move(indicator));
    qoPersistentData::registerResetHandler(this);
}

TpColorPad::~TpColorPad()
{
    qoPersistentData::revokeResetHandler(this);
    // The viewer must let go of the picture here: once ~TpPadView() runs, this class's
    // notifyStateImageChanged() can no longer be reached.
    if (TpLSVBase* v = viewer())
        v->SetColorPadImage(nullptr);
}

void TpColorPad::init()
{
    TpPadView::init();
    m_padListener = TpColorPadController::theOne();
    if (*m_visibility != visible())
        toggle();
}

void TpColorPad::setColor(const PaintColor& colour)
{
    m_indicator->setColor(colour);
    if (!m_palette) {
        // The palette is fetched at first need, and the callbacks are connected inside the null
        // test so that later colours do not connect them again.
        m_palette = TpColorPalettePaneController::instance();
        m_palette->closed.addCallback(
            new qoRTB::FunctionVoidMember<TpColorPad>(this, &TpColorPad::onCloseColorPalette), m_paletteClient);
        m_palette->shown.addCallback(
            new qoRTB::FunctionVoidMember<TpColorPad>(this, &TpColorPad::onShowColorPalette), m_paletteClient);
        m_palette->colorChanged.addCallback(
            new qoRTB::FunctionArgMember<const PaintColor&, TpColorPad>(this, &TpColorPad::onColorChanged),
            m_paletteClient);
    }
    m_palette->setColor(colour, false);
    updatePadImage(TpView::ViewState(viewState()));
    update();
}

void TpColorPad::setShowRandomSymbol(bool show)
{
    m_showRandomSymbol = show;
    updatePadImage(TpView::ViewState(viewState()));
    update();
}

bool TpColorPad::enable(bool enabled)
{
    // The flag spares the palette whose opening disabled the pad, for one call only; the next call
    // finds it cleared and closes a palette that is still visible.
    if (m_paletteShown)
        m_paletteShown = false;
    else if (m_palette && m_palette->isVisible())
        m_palette->onClose();
    return TpView::enable(enabled);
}

void TpColorPad::onShowColorPalette()
{
    // Set before enable(false), which would otherwise close the palette that has just opened.
    m_paletteShown = true;
    enable(false);
    notifyOpacityChanged(0);
}

void TpColorPad::onCloseColorPalette()
{
    enable(true);
}

void TpColorPad::toggle()
{
    // Read before the base class flips the visibility.
    const bool showing = !visible();
    TpPadView::toggle();
    // A place stored in another, larger view may lie partly outside.
    if (showing)
        polishPadPosition();
    if (m_palette && m_palette->isVisible())
        m_palette->onClose();
}

void TpColorPad::layout(const TpViewPoint& position)
{
    m_indicator->layout(position);
    // The place saved is the one given here, so a default y of 32767 is overwritten by the fitted
    // one once the pad has been laid out.
    setPos(position);
    *m_position = qoPoint{position.x, position.y};
    TpViewGroup::update();
}

void TpColorPad::notifyVisibilityChanged(int)
{
    *m_visibility = visible();
    m_indicator->setVisible(visible());
}

void TpColorPad::notifyStateImageChanged(ilVQMemoryImg* image)
{
    if (TpLSVBase* v = viewer())
        v->SetColorPadImage(image);
}

std::vector<qoString::IString> TpColorPad::outerRingImageName()
{
    // One copy for the pad as it is, one for the pen over its button: each
    // is composed on its own.
    return {L"color_puck_base.png", L"color_puck_base.png"};
}

void TpColorPad::updatePadImage(TpView::ViewState state)
{
    loadImage();
    // The disc is loaded with the pad, not at its own first draw, so that the
    // pad is never shown without it.
    m_indicator->onDraw();
    if (!m_baseImage || !m_overImage) {
        qoResourceManager* resources = qoResourceManager::makeMeTheOne();
        const EHDMode saved = resources->mode();
        resources->setHDMode(HDImageUtil::currentRazereVivaMode());
        m_baseImage = resources->loadImage(L"color_puck.png", false);
        m_overImage = resources->loadImage(L"color_puck_over.png", false);
        m_randomImage = resources->loadImage(L"color_puck_random.png", false);
        resources->setHDMode(saved);
    }
    const qo::Reference<ilVQMemoryImg> disc = m_indicator->getImage();
    // Normal, active and moving share one picture after loadImage(), so composing the normal one
    // serves all three.
    ilVQMemoryImg* target = stateImage(state == kViewOver ? kViewOver : kViewNormal);
    if (!disc || !target)
        return;
    // Cleared first, because blending over the last composition would let the old disc show
    // through translucent parts.
    target->fillTile3D(0, 0, 0, target->getWidth(), target->getHeight(), 1, nullptr, nullptr, nullptr);
    qo::Reference<ImageBlender> blender(new ImageBlender(target));
    blender->SetBlendFunc(ImageBlender::kOver);
    const int w = disc->getWidth(), h = disc->getHeight();
    ilVQMemoryImg* frame = state == kViewOver ? m_overImage.get() : m_baseImage.get();
    // Drawn from bottom to top, so the frame covers the disc's edge; a null symbol or frame is
    // skipped.
    for (ilVQMemoryImg* source : {disc.get(), m_showRandomSymbol ? m_randomImage.get() : nullptr, frame})
        if (source)
            blender->copyTile(0, 0, w, h, source, 0, 0, nullptr);
}

void TpColorPad::onClick(TpView* view)
{
    if (view != m_indicator)
        return;
    if (!m_palette)
        m_palette = TpColorPalettePaneController::instance();
    m_palette->setColor(m_indicator->color(), false);
    // A 95 point pad at (192, 863) gives (239, 910), since 95 / 2 is 47.
    m_palette->setPanePosition(m_position->x + getWidth() / 2, m_position->y + getHeight() / 2);
    m_palette->onShow();
}

// The colour itself is not needed, as the picture is composed from the indicator's own disc. The
// listener is not told, so a drag reports nothing to it before release.
void TpColorPad::onColorChanging(const PaintColor&)
{
    updatePadImage(TpView::ViewState(viewState()));
    update();
}

void TpColorPad::onColorChanged(const PaintColor& colour)
{
    m_indicator->setColor(colour);
    updatePadImage(TpView::ViewState(viewState()));
    update();
    if (m_padListener)
        m_padListener->onColorChanged(colour);
}

void TpColorPad::OnResolutionChanged()
{
    // Dropping these two is enough: updatePadImage(), which the base class calls next, reloads the
    // symbol along with them.
    m_baseImage = nullptr;
    m_overImage = nullptr;
    TpPadView::OnResolutionChanged();
}

void TpColorPad::OnToResetData(qoPersistentData::PrefResetType type)
{
    // Only the stored values change in this step; OnToUpdateUI() moves and shows the pad from
    // them.
    if (!resetsPad(type))
        return;
    *m_position = kDefaultPosition;
    *m_visibility = true;
}

void TpColorPad::OnToUpdateUI(qoPersistentData::PrefResetType type)
{
    if (!resetsPad(type))
        return;
    placeAt(TpViewPoint(m_position->x, m_position->y));
    if (*m_visibility != visible())
        toggle();
}
