/*
 * Builds and drives the background row of the layer list, with an eye that switches the background
 * colour, a well that opens the colour palette and a label painted into the row's own image. The
 * colour and its on/off state live in the controller. Clicks on the eye and changes from the
 * palette write to it, then update reads the state back and repaints eye, well and label together,
 * after which the pane is told to refresh the row. Pictures depend on the view scale and are
 * loaded again when it changes.
 */
#include "TpBackgroundLayerLayout.h"

#include <cmath>
#include <cstdint>

#include "ImageBlenderUtil.h"
#include "TpColor.h"
#include "TpColorPaletteController.h"
#include "TpDevuroToolManager.h"
#include "TpDocumentManager.h"
#include "TpImageUtil.h"
#include "TpLayerDoubleStateLayoutItem.h"
#include "TpLayerItem.h"
#include "TpLayerLayoutItem.h"
#include "TpLayerPane.h"
#include "TpLayerPaneImageOps.h"
#include "TpLayersLayout.h"
#include "TpPaneGenericItemRep.h"
#include "qoUIFactory.h"
#include "qoUIFakeMainWindow.h"
#include "qoUIGenericLayoutItemRep.h"
#include "qoUIMouseEvent.h"

namespace {

namespace Ops = TpLayerPaneImageOps;

constexpr float kFadedOpacity = 0.7f;
// In unscaled units; the same left edge as the content of a layer row at depth 0.
constexpr int kLabelLeft = 30;

std::uint32_t packed(int r, int g, int b)
{
    return TpColor::GetPackedForBlender(PaintColor(float(r) / 255, float(g) / 255, float(b) / 255, 1.0f));
}

// Rounds to the nearest 1/255 step and makes the ends exact: 0.5 becomes 128/255, about 0.502, and
// anything slightly outside 0 to 1 is pulled back to the end.
float snapped(float v)
{
    v = std::round(v * 255.0f) / 255.0f;
    return v < 0.0001f ? 0.0f : v > 0.9999f ? 1.0f : v;
}

// The over picture also serves the two remaining states of the item.
TpPaneGenericItemRep* eyeRep(const char* name, const wchar_t* normal, const wchar_t* over)
{
    const qoString::IString n(normal), o(over);
    return new TpPaneGenericItemRep(name, n, o, o, o);
}

TpColorPaletteController& palette() { return *TpColorPaletteController::theOne(); }

} // namespace

TpBackgroundLayerLayout::TpBackgroundLayerLayout(const qoString::CString& name, TpLayersLayout* list)
    : qoUI::WindowLayout(name, kHorizontal), m_list(list),
      m_width(list ? list->rowWidth() : TpLayersLayout::kDefaultRowWidth), m_height(TpLayersLayout::kRowHeight)
{
    setHitable(true);
    // Must come before the palette callback is added, because a colour change runs update, which
    // uses the items created here.
    init();
    palette().backgroundColorChanged.addCallback(
        new qoRTB::FunctionArgMember<const PaintColor&, TpBackgroundLayerLayout>(
            this, &TpBackgroundLayerLayout::notifyColorChanged),
        m_client);
}

TpBackgroundLayerLayout::~TpBackgroundLayerLayout() = default;

void TpBackgroundLayerLayout::init()
{
    setSize(m_width, m_height);
    m_eyeItem = new TpLayerDoubleStateLayoutItem("eye");
    m_eyeItem->setOnRep(eyeRep("eye_on_rep", L"LayerEye.png", L"LayerEyeOver.png"));
    m_eyeItem->setOffRep(eyeRep("eye_off_rep", L"LayerEyeClose.png", L"LayerEyeCloseOver.png"));
    m_eyeItem->setStatue(TpLayerDoubleStateLayoutItem::kOn);
    m_eyeItem->m_toggledSignal.addCallback(
        new qoRTB::FunctionArgMember<bool, TpBackgroundLayerLayout>(this, &TpBackgroundLayerLayout::onSetHide),
        m_client);
    m_eyeItem->setSize(kEyeSide, kEyeSide);
    addItem(m_eyeItem.get());

    m_colorWell = new TpLayerLayoutItem("ColorWell");
    // Starts without pictures; updateColorWell supplies them once the mask is loaded.
    m_wellRep = new qoUI::GenericLayoutItemRep("ColorWellRep");
    m_colorWell->setItemRep(m_wellRep.get());
    m_colorWell->setSize(kWellSide, kWellSide);
    m_colorWell->setTip(qoString::IString(L"Background Color"));
    m_colorWell->m_mouseEventSignal.addCallback(
        new qoRTB::FunctionArgMember<qoUI::MouseEvent&, TpBackgroundLayerLayout>(
            this, &TpBackgroundLayerLayout::onWellEvent),
        m_client);
    addItem(m_colorWell.get());
    // Last, since it positions both items and then paints them, so both must exist by now.
    updateSize();
}

void TpBackgroundLayerLayout::loadImages()
{
    TpLayerPaneController& c = controller();
    // Loads again only for a new scale. If the mask could not be made, the test fails each time
    // and the next call tries again.
    if (m_loadedScale == c.scaleFactor() && m_wellMask)
        return;
    m_loadedScale = c.scaleFactor();
    m_wellMask = TpImageUtil::createMask(c.loadImg("layer_colorWell_mask.png").get());
    // Two images of the mask's size: one takes the colour cut to shape, the other the finished
    // well with its frame.
    m_wellColorImage = TpImageUtil::createImageBasedMask(m_wellMask.get());
    m_wellImage = TpImageUtil::createImageBasedMask(m_wellMask.get());
    m_wellFrame = c.loadImg("layer_colorWell.png");
}

PaintColor TpBackgroundLayerLayout::shownColor() const
{
    const PaintColor colour = controller().getBackgroundColor();
    // In swizzled mode red and blue change places and each component is rounded: (1, 0.5, 0)
    // becomes (0, 0.502, 1). Otherwise the controller's colour is returned untouched.
    if (!PaintColor::IsColorSwizle())
        return colour;
    return PaintColor(snapped(colour.b), snapped(colour.g), snapped(colour.r), snapped(colour.a));
}

void TpBackgroundLayerLayout::updateColorWell(const PaintColor& colour)
{
    loadImages();
    const bool on = controller().isBackgroundColorOn();
    // A well that is switched off takes no clicks, so the palette cannot be opened from it. This
    // is set before the image check and holds even if the pictures are missing.
    m_colorWell->setHitable(on);
    if (!m_wellImage || !m_wellColorImage)
        return;
    // The colour fills the whole rectangle and is then cut by the mask. The result image is
    // cleared first because it is reused, and the frame goes on top to cover the edge of the
    // colour.
    TpImageUtil::fillColorToImage(m_wellColorImage.get(), colour);
    TpImageUtil::applyMaskToImage(m_wellMask.get(), m_wellColorImage.get());
    Ops::fill(m_wellImage.get(), 0, 0, m_wellImage->getWidth(), m_wellImage->getHeight(), 0);
    Ops::drawOver(m_wellImage.get(), m_wellColorImage.get(), 0, 0);
    Ops::drawOver(m_wellImage.get(), m_wellFrame.get(), 0, 0);
    // The finished well is faded as a whole into a separate image, so m_wellImage itself stays at
    // full strength for the next round.
    m_wellShown = on ? m_wellImage : ImageBlenderUtil::setOpacityTo(m_wellImage.get(), kFadedOpacity);
    m_wellRep->setImages(m_wellShown.get(), m_wellShown.get(), m_wellShown.get(), m_wellShown.get());
}

void TpBackgroundLayerLayout::generateBackgroundImg()
{
    TpLayerPaneController& c = controller();
    // A scale below 1 is treated as 1, so the image cannot end up with no size.
    const int s = c.scaleFactor() < 1 ? 1 : c.scaleFactor();
    const int W = m_width * s, H = m_height * s;
    qo::Reference<ilVQMemoryImg> image = Ops::blank(W, H);
    if (!image)
        return;
    Ops::fill(image.get(), 0, 0, W, H, packed(248, 248, 248));
    const bool anim = c.isAnimationMode();
    const qoString::IString label(anim ? L"Background Color" : L"Background");
    // The label gets the width right of its left edge. It is centred vertically in a normal row,
    // so a text 32 high in an image 132 high starts at 50; in animation mode it sits 3 units from
    // the top.
    if (qo::Reference<ilVQMemoryImg> text = c.getTextImage((m_width - kLabelLeft) * s, label))
        Ops::drawOver(image.get(), text.get(), kLabelLeft * s, anim ? 3 * s : (H - text->getHeight()) / 2);
    // Fading comes before the drop bar below, so the bar stays clear even when the background is
    // off.
    if (!c.isBackgroundColorOn())
        image = ImageBlenderUtil::setOpacityTo(image.get(), kFadedOpacity);
    // The gap between the lowest layer and the background, where the
    // dragged layers would go.
    if (m_movingStatus == TpLayerPaneController::kMoveToBackground)
        Ops::fill(image.get(), 0, (m_height - 2) * s, W, 2 * s, packed(24, 141, 251));
    m_background = image;
    // The rep is made on the first painting and kept; later calls only exchange its pictures.
    if (!m_rep) {
        m_rep = new qoUI::GenericLayoutItemRep("LayerGroupThumbnail");
        setItemRep(m_rep.get());
    }
    m_rep->setImages(image.get(), image.get(), image.get(), image.get());
}

void TpBackgroundLayerLayout::update()
{
    TpLayerPaneController& c = controller();
    // The scale is refreshed first because both the well's pictures and the row's image are sized
    // from it.
    c.updateViewScale();
    const bool on = c.isBackgroundColorOn();
    m_eyeItem->setStatue(on ? TpLayerDoubleStateLayoutItem::kOn : TpLayerDoubleStateLayoutItem::kOff);
    // The tip names what a click will do, not the present state.
    m_eyeItem->setTip(qoString::IString(on ? L"Hide Layer" : L"Show Layer"));
    updateColorWell(shownColor());
    generateBackgroundImg();
}

// Called at creation, and needed again when the list's row width changes. The eye keeps its
// distance from the left edge and the well its distance from the right.
void TpBackgroundLayerLayout::updateSize()
{
    m_width = m_list ? m_list->rowWidth() : TpLayersLayout::kDefaultRowWidth;
    setSize(m_width, m_height);
    m_eyeItem->setPos(3, (m_height - kEyeSide) / 2);
    m_colorWell->setPos(m_width - kWellFromRight, (m_height - kWellSide) / 2);
    update();
}

bool TpBackgroundLayerLayout::onUpdate(qoUI::WindowUpdateContext*)
{
    // Paints only while the row has no picture yet; later changes must call update themselves.
    if (!m_rep || !m_rep->stateImage())
        update();
    return false;
}

bool TpBackgroundLayerLayout::onMouseEvent(qoUI::MouseEvent& event)
{
    TpLayerPaneController& c = controller();
    const double x = event.getLocalXY().x;
    // Only a left press strictly between the eye and the well starts a drag, with index 0 standing
    // for the background, and never in animation mode. The method returns true for every event,
    // including those it ignores.
    if (!c.isAnimationMode() && event.isInitialPress() && event.getButtons() == qoUI::MouseEvent::kLeftButton &&
        x > kEyeSide && x < m_width - kMenuRightMargin - kWellSide) {
        c.beforeCommand();
        c.startMM(0, float(event.getScreenXY().x), float(event.getScreenXY().y), false, false);
        c.afterCommand();
    }
    return true;
}

void TpBackgroundLayerLayout::onSetHide(bool on)
{
    // The argument is true when the background is to be shown. The following update sets the eye
    // from the controller, so eye, well and label all show the state it holds.
    controller().setBackgroundColorOn(on);
    update();
    if (m_list && m_list->pane())
        m_list->pane()->updateItem(this, true, false);
}

void TpBackgroundLayerLayout::onWellEvent(qoUI::MouseEvent& event)
{
    if (!event.isInitialPress() || event.getButtons() != qoUI::MouseEvent::kLeftButton)
        return;
    // The palette's pane stands relative to the main window's frame.
    qoUI::Factory* factory = qoUI::Factory::getInstance();
    qoUI::FakeMainWindow* main = factory ? factory->fakeMainWindow() : nullptr;
    // Without a main window the offset comes from a default rectangle in place of the window's
    // frame.
    const qoUI::Rectangle m = main ? main->getFrame() : qoUI::Rectangle();
    showColorPalettePane(event.getScreenXY().x - m.x(), event.getScreenXY().y - m.y());
}

void TpBackgroundLayerLayout::showColorPalettePane(double x, double y)
{
    if (TpDevuroToolManager* tools = TpDevuroToolManager::instance())
        tools->exitProblemModes(true);
    TpColorPaletteController& p = palette();
    p.setPanePosition(x, y);
    p.setPaletteMomentStyle(TpColorPaletteController::kBackgroundStyle);
    // The palette is given the background colour only when a document is open; otherwise it opens
    // with the colour it has.
    if (TpDocumentManager::theOne()->currentDevuroDocument())
        p.setColor(shownColor(), false);
    p.onShow();
}

void TpBackgroundLayerLayout::notifyColorChanged(const PaintColor& colour)
{
    TpLayerPaneController& c = controller();
    // All four components must be 0 to mean transparent. Opaque black has an alpha of 1 and is
    // stored like any other colour.
    if (colour.r == 0 && colour.g == 0 && colour.b == 0 && colour.a == 0) {
        // The palette's transparent choice: the colour stays, switched off.
        palette().onClose();
        c.setBackgroundColorOn(false);
    } else {
        c.setBackgroundColor(colour);
    }
    // Runs for both outcomes, and before the pane's refresh, so that the pane finds the new
    // pictures in place.
    update();
    if (m_list && m_list->pane())
        m_list->pane()->updateItem(this, true, false);
}
