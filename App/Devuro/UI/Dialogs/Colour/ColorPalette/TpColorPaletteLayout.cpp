/*
 * Turns presses and drags on a hue ring and a diamond into a colour, and draws the picker's
 * picture from it. onMouseEvent() splits a gesture into press(), drag() and release(); the first
 * two change m_hsl, and each sends its signal and has compose() redraw. setColor(), setOpacity()
 * and the regulator's callback end in compose() as well, so m_hsl and m_opacity are the state that
 * the drawing shares. compose() blends its layers into m_paletteLayer, which m_rep shows;
 * loadImage() must have made those layers first.
 */
#include "TpColorPaletteLayout.h"

#include <cmath>

#include "ImageBlender.h"
#include "TpButton.h"
#include "TpColorSnap.h"
#include "TpColorTransparencyButton.h"
#include "TpCommandControls.h"
#include "TpCommandID.h"
#include "TpImageUtil.h"
#include "TpPaletteImages.h"
#include "TpPane.h"
#include "TpPaneGenericItemRep.h"
#include "TpRegulator.h"
#include "TpToggleButton.h"
#include "ilVQMemoryImg.h"
#include "qoResourceManager.h"
#include "qoUIGenericLayoutItemRep.h"
#include "qoUIImage.h"
#include "qoUIMouseEvent.h"

namespace G = TpColorPaletteGeometry;

namespace {

// Saturation or lightness below this counts as zero when press() looks for a colour without a hue.
constexpr double kTiny = 1e-8;
const PaintColor kClear(0, 0, 0, 0);

// The alpha is 1 here whatever the opacity; displayColor() puts the opacity in for drawing, while
// the signals carry this opaque colour.
PaintColor toColor(const qoColor::HSL& hsl)
{
    qoColor::RGB rgb;
    qoColor::HSLtoRGB(hsl, rgb);
    return {tpSnapColorComponent(rgb.r), tpSnapColorComponent(rgb.g), tpSnapColorComponent(rgb.b), 1};
}

// A layer for a mask's picture and the mask itself from the picture's alpha.
void loadMasked(const wchar_t* name, qo::Reference<ilVQMemoryImg>& mask, qo::Reference<ilVQMemoryImg>& layer)
{
    const qo::Reference<ilVQMemoryImg> picture = TpPaletteImages::load(name);
    // A picture that did not load leaves the mask empty; compose() tests the palette's own mask
    // and layer before it draws.
    mask = picture ? TpImageUtil::createMask(picture.get()) : nullptr;
    layer = TpImageUtil::createImageBasedMask(mask.get());
}

// The layer filled with the colour over the background, cut by the mask.
qo::Reference<ilVQMemoryImg> colourLayer(ilVQMemoryImg* layer, ilVQMemoryImg* mask, ilVQMemoryImg* background,
                                         const PaintColor& colour)
{
    if (!layer)
        return nullptr;
    // The fill overwrites the layer in place, so the same layer can serve one redraw after another
    // with new colours.
    TpImageUtil::fillColorToImage(layer, colour);
    // The background shows through a translucent colour. Without one, as for the opaque diamond,
    // the result is the layer itself and the mask cuts it directly.
    qo::Reference<ilVQMemoryImg> result = background ? TpImageUtil::applyBackgroundToImage(background, layer)
                                                     : qo::Reference<ilVQMemoryImg>(layer);
    if (!result)
        result = layer;
    TpImageUtil::applyMaskToImage(mask, result.get());
    return result;
}

} // namespace

TpColorPaletteLayout::TpColorPaletteLayout(const qoString::CString& name, qoUI::EditBox* editBox, TpPane* pane)
    : qoUI::WindowLayout(name, kHorizontal),
      m_pane(pane),
      m_rep(new qoUI::GenericLayoutItemRep("ColorPalette.Layout.Rep"))
{
    // The order matters: m_rep exists before anything is drawn, and loadImage() makes the layers
    // before setColor() composes the first picture from them. Without the layers compose() would
    // return with nothing drawn.
    setSize(G::kCellWidth, G::kCellHeight);
    setItemRep(m_rep.get());
    init(editBox);
    loadImage();
    setHitable(true);
    setColor(PaintColor(0, 0, 1, 1));
}

TpColorPaletteLayout::~TpColorPaletteLayout() = default;

void TpColorPaletteLayout::init(qoUI::EditBox* editBox)
{
    using Click = qoRTB::FunctionArgMember<unsigned int, TpColorPaletteLayout>;
    m_transparency = new TpColorTransparencyButton(kTransparencyButton, "ColorPalette.Layout.ColorTransparent");
    // The x positions repeat what the margins and widths add up to: 8 here, then 8 + 24 + 30 = 62
    // for the picker button and 62 + 25 + 30 = 117 for the regulator. A changed width or margin
    // needs the later positions changed too.
    m_transparency->setSize(24, 24)->setMargin(8, 0, 0, 0)->setPos(8, 0);
    m_transparency->clicked.addCallback(new Click(this, &TpColorPaletteLayout::onClicked), m_client);
    TpCommandControls& commands = TpCommandControls::theOne();
    m_transparency->setTip(commands.getCommandTooltip(kCmdToggleTransparentColor));
    // The command's hotkey, shown in the tip, may be bound anew.
    commands.addCallback(new qoRTB::FunctionArgMember<int, TpColorPaletteLayout>(
                             this, &TpColorPaletteLayout::updateButtonTooltip),
                         m_client);
    addItem(m_transparency.get());

    m_picker = new TpButton(kPickerButton, "ColorPalette.Layout.ColorPicker", m_pane);
    m_picker->setImages(L"color_palette_picker_new.png", L"color_palette_picker_over_new.png",
                        L"color_palette_picker_over_new.png");
    m_picker->setSize(25, 33)->setMargin(30, 0, 0, 0)->setPos(62, 0);
    m_picker->setTip(commands.getCommandTooltip(kCmdColorPicker));
    // The buttons share one callback; the id given to each constructor comes back as its argument,
    // and onButtonClick() chooses the signal by it.
    m_picker->clicked.addCallback(new Click(this, &TpColorPaletteLayout::onClicked), m_client);
    addItem(m_picker.get());

    m_regulator = new TpRegulator(editBox, m_pane);
    m_regulator->setItemRep(new TpPaneGenericItemRep("ColorRegulatorBorderRep",
                                                     L"color_palette_Regulator_opacity_bkg_normal.png",
                                                     L"color_palette_Regulator_opacity_bkg_active.png",
                                                     L"color_palette_Regulator_opacity_bkg_normal.png", L""));
    m_regulator->setSize(24, 24)->setMargin(30, 0, 0, 0)->setPos(117, 0);
    m_regulator->sigValueChanged.addCallback(
        new qoRTB::Function4ArgsMember<int, bool, bool, bool, TpColorPaletteLayout>(
            this, &TpColorPaletteLayout::onColorOpacityChange),
        m_client);
    m_regulator->sigEditing.addCallback(
        new qoRTB::FunctionArgMember<bool, TpColorPaletteLayout>(this, &TpColorPaletteLayout::onEditing), m_client);
    addItem(m_regulator.get());

    m_librarySwitch = new TpToggleButton(kLibrarySwitch, "ColorPalette.Layout.ColorLibSwitch", m_pane);
    m_librarySwitch->setToggleImages(L"colorLib_over.png", L"colorLib_over.png", L"colorLib.png", L"colorLib.png");
    m_librarySwitch->setToggle(false);
    // The negative margin steps back under the regulator: 117 + 24 - 23 = 118, the x given to
    // setPos().
    m_librarySwitch->setSize(24, 24)->setMargin(-23, 0, 0, 130)->setPos(118, 130);
    if (qoResourceManager* resources = qoResourceManager::makeMeTheOne())
        m_librarySwitch->setTip(resources->localizedString(L"Show/Hide Palettes"));
    m_librarySwitch->clicked.addCallback(new Click(this, &TpColorPaletteLayout::onClicked), m_client);
    addItem(m_librarySwitch.get());
}

// Every picture is replaced, the composed one included, so updatePaletteImage() has to follow
// before the picker shows its colour again. A pointer taken earlier from paletteImage() does not
// name the new picture.
void TpColorPaletteLayout::loadImage()
{
    // This layer is the target that compose() draws into, and the mask cuts the single colour that
    // fills the whole palette.
    loadMasked(L"color_palette_mask_new.png", m_paletteMask, m_paletteLayer);
    m_paletteBase = TpPaletteImages::load(L"color_palette_new.png");
    loadMasked(L"color_palette_bkg_last_mask_new.png", m_lastMask, m_lastLayer);
    loadMasked(L"color_palette_bkg_current_mask_new.png", m_currentMask, m_currentLayer);
    loadMasked(L"color_palette_diamond_mask_new.png", m_diamondMask, m_diamondLayer);
    m_hueRing = TpPaletteImages::load(L"color_palette_hue_new.png");
    m_hueMarker = TpPaletteImages::load(L"color_palette_hue_indicator_new.png");
    m_opacityBackground = TpPaletteImages::load(L"color_palette_bkg_opacity_mask.png");
}

void TpColorPaletteLayout::updateButtonTooltip(int command)
{
    // The callback comes with the id of a command; ids other than this button's leave the tip
    // alone.
    if (command == kCmdToggleTransparentColor)
        m_transparency->setTip(TpCommandControls::theOne().getCommandTooltip(kCmdToggleTransparentColor));
}

PaintColor TpColorPaletteLayout::currentColor() const
{
    return toColor(m_hsl);
}

// The colour at the opacity, straight: the layer's fill premultiplies it,
// so that red at 50 shows as (0.5, 0, 0, 0.5).
PaintColor TpColorPaletteLayout::displayColor(const PaintColor& colour, int percent) const
{
    return {tpSnapColorComponent(colour.r), tpSnapColorComponent(colour.g), tpSnapColorComponent(colour.b),
            tpSnapColorComponent(percent / 100.0f)};
}

// Sends no signal, so a colour set from outside does not come back as a choice of the user. It
// redraws with one colour, which also ends a split view until the next drag.
void TpColorPaletteLayout::setColor(const PaintColor& colour)
{
    qoColor::RGBtoHSL({colour.r, colour.g, colour.b}, m_hsl);
    // The ring's marker and the diamond's pure hue are both drawn from this value, for greys too,
    // so a negative hue becomes 0.
    if (m_hsl.h < 0)
        m_hsl.h = 0;
    updatePaletteImage();
}

void TpColorPaletteLayout::updatePaletteImage()
{
    compose(nullptr, displayColor(currentColor(), m_opacity));
}

void TpColorPaletteLayout::setOpacity(int percent)
{
    m_opacity = percent;
    m_regulator->updateCurrentValue(percent, true);
    updatePaletteImage();
}

void TpColorPaletteLayout::setColorOpacityRegulatorStyle(int style)
{
    // The style starts at -1, so the first call with 0, 1 or 2 passes this test and sets both
    // visibilities.
    if (style == m_regulatorStyle)
        return;
    m_regulatorStyle = style;
    m_transparency->setVisible(style == 0);
    m_regulator->setVisible(style == 2);
}

void TpColorPaletteLayout::setColorForTransparencyBtn(const PaintColor& colour)
{
    // The button takes the colour even without a pane, since setColor() stands first in the
    // condition; the redraw is asked for only when it returns true.
    if (m_transparency->setColor(colour, false) && m_pane)
        m_pane->updateItem(m_transparency.get(), false, false);
}

void TpColorPaletteLayout::refreshColorTransparencyImage()
{
    m_transparency->loadImage();
}

void TpColorPaletteLayout::updateColorTransparencyImage()
{
    m_transparency->updateImage();
}

void TpColorPaletteLayout::compose(const PaintColor* last, const PaintColor& current)
{
    if (!m_paletteLayer || !m_paletteMask)
        return;
    qo::Reference<ilVQMemoryImg> lastLayer;
    if (last)
        lastLayer = colourLayer(m_lastLayer.get(), m_lastMask.get(), m_opacityBackground.get(), *last);
    // One colour fills the whole palette; two share it by their masks.
    const qo::Reference<ilVQMemoryImg> whole = last ? nullptr : TpImageUtil::createImageBasedMask(m_paletteMask.get());
    // The single colour gets a layer of its own, because m_paletteLayer is the target and is
    // cleared below. For a split, the two kept layers are filled anew.
    qo::Reference<ilVQMemoryImg> currentLayer =
        last ? colourLayer(m_currentLayer.get(), m_currentMask.get(), m_opacityBackground.get(), current)
             : colourLayer(whole.get(), m_paletteMask.get(), m_opacityBackground.get(), current);
    // Saturation 1 and lightness 0.5 give the pure hue, whatever the chosen colour's own
    // saturation and lightness are.
    qo::Reference<ilVQMemoryImg> diamond =
        colourLayer(m_diamondLayer.get(), m_diamondMask.get(), nullptr, toColor({m_hsl.h, 1, 0.5f}));

    ilVQMemoryImg* target = m_paletteLayer.get();
    // Blending adds to what is already there, so without this the translucent edges would grow
    // denser with each redraw.
    TpImageUtil::fillColorToImage(target, kClear);
    qo::Reference<ImageBlender> blender(new ImageBlender(target));
    blender->SetBlendFunc(ImageBlender::kOver);
    const int w = target->getWidth(), h = target->getHeight();
    // The order is from bottom to top, with the markers drawn last over it. Layers that are empty,
    // such as the last colour when there is no split, are skipped.
    ilVQMemoryImg* const layers[] = {m_paletteBase.get(), lastLayer.get(), currentLayer.get(), diamond.get(),
                                     m_hueRing.get()};
    for (ilVQMemoryImg* layer : layers)
        if (layer)
            blender->copyTile(0, 0, w, h, layer, 0, 0, nullptr);
    if (ilVQMemoryImg* marker = m_hueMarker.get()) {
        const double f = TpPaletteImages::hdFactor();
        const G::Offset onRing = G::ringMarker(m_hsl.h), inDiamond = G::diamondMarker({m_hsl.s, m_hsl.l});
        for (const G::Offset& at : {onRing, inDiamond}) {
            // Offsets are in points and the marker's size is in pixels, so only the former is
            // scaled. At a factor of 2, an offset of 10 points puts the left edge of a 16-pixel
            // marker 20 - 8 = 12 pixels right of the centre.
            const int x = int(std::lround((G::kCentreX + at.dx) * f - marker->getWidth() / 2.0));
            const int y = int(std::lround((G::kCentreY + at.dy) * f - marker->getHeight() / 2.0));
            blender->copyTile(x, y, marker->getWidth(), marker->getHeight(), marker, 0, 0, nullptr);
        }
    }
    // The one picture serves as all four images, so the rep looks the same whichever it picks.
    m_rep->setImages(target, target, target, target);
    if (m_pane)
        m_pane->updateItem(this, false, false);
}

bool TpColorPaletteLayout::onMouseEvent(qoUI::MouseEvent& event)
{
    if (m_accepts && !m_accepts())
        return false;
    // The pointer's pixel is taken at its centre.
    const qoLinear::Point2& at = event.getLocalXY();
    const Offset p{at.x + 0.5, at.y + 0.5};
    // The release is handled before the bounds test, so a gesture also ends when the pointer has
    // left the cell by its left or lower edge. The flag is set only by a press that was taken.
    if (event.isFinalRelease() && m_buttonHeld) {
        m_buttonHeld = false;
        return release();
    }
    // With the half pixel added, a local x of 0 gives 0.5 and passes, while -1 gives -0.5 and is
    // refused.
    if (p.dx <= 0 || p.dy <= 0)
        return false;
    const Offset fromCentre{p.dx - G::kCentreX, p.dy - G::kCentreY};
    if (event.newButton() == qoUI::MouseEvent::kLeftButton && event.isInitialPress()) {
        const bool taken = press(fromCentre);
        m_buttonHeld = taken;
        return taken;
    }
    if (event.isButtonDown() && !event.isInitialPress() && !event.isFinalRelease())
        return drag(fromCentre);
    return false;
}

bool TpColorPaletteLayout::press(Offset p)
{
    // Chosen once at the press; drag() keeps to it, so a pointer that wanders from the ring into
    // the diamond still changes only the hue.
    m_gesture = G::gestureAt(p);
    if (m_gesture == Gesture::kNone)
        return false;
    // Taken before m_hsl changes: it stays the "last" half of the split until the gesture ends.
    m_colorAtPress = currentColor();
    if (m_gesture == Gesture::kDiamond) {
        const G::SatLight sl = G::diamondSatLight(p);
        m_hsl.s = float(sl.s);
        m_hsl.l = float(sl.l);
    } else {
        // Read without a test, which relies on gestureAt() not answering with the ring for a point
        // that has no hue.
        m_hsl.h = float(*G::ringHue(p));
        // A grey, black or white gives way to the pure hue.
        if (m_hsl.s < kTiny || m_hsl.l < kTiny || m_hsl.l >= 1) {
            // At saturation 0, or lightness 0 or 1, every hue gives the same colour and turning
            // the ring would show nothing. A grey of saturation 0 and lightness 0.3 becomes
            // saturation 1 and lightness 0.5.
            m_hsl.s = 1;
            m_hsl.l = 0.5f;
        }
    }
    const PaintColor now = currentColor();
    // Sent at the press itself, before any movement, and before the split is drawn.
    colorFirstChanging.send(now);
    const PaintColor last = displayColor(m_colorAtPress, m_opacity);
    compose(&last, displayColor(now, m_opacity));
    return true;
}

bool TpColorPaletteLayout::drag(Offset p)
{
    if (m_gesture == Gesture::kNone)
        return false;
    if (m_gesture == Gesture::kDiamond) {
        // Unlike a press, a drag may lie outside the diamond, so the point is first brought into
        // it and the colour keeps following the pointer.
        const G::SatLight sl = G::diamondSatLight(G::fixPointIntoDiamond(p));
        m_hsl.s = float(sl.s);
        m_hsl.l = float(sl.l);
    } else {
        // The centre has no direction: no hue to follow there.
        const std::optional<double> hue = G::ringHue(p);
        // The event still counts as taken, and the hue of the last move stays.
        if (!hue)
            return true;
        m_hsl.h = float(*hue);
    }
    const PaintColor now = currentColor();
    colorChanging.send(now);
    const PaintColor last = displayColor(m_colorAtPress, m_opacity);
    compose(&last, displayColor(now, m_opacity));
    return true;
}

bool TpColorPaletteLayout::release()
{
    if (m_gesture == Gesture::kNone)
        return false;
    // Cleared before the signal goes out, so later moves are refused by drag(). The chosen colour
    // is sent even if it equals the one before the press.
    m_gesture = Gesture::kNone;
    const PaintColor chosen = currentColor();
    compose(nullptr, displayColor(chosen, m_opacity));
    colorSelected.send(chosen);
    return true;
}

void TpColorPaletteLayout::onButtonClick(unsigned int id)
{
    switch (id) {
    case kPickerButton: pickerClicked.send(); break;
    case kLibrarySwitch: libSwitchClicked.send(); break;
    case kTransparencyButton: transparencyClicked.send(); break;
    default: break;
    }
}

void TpColorPaletteLayout::onColorOpacityChange(int value, bool, bool final, bool start)
{
    // Kept before m_opacity is overwritten. Dragging from 80 to 50 keeps 80 here, so the split
    // shows the colour at 0.8 beside 0.5 until the final call draws 0.5 alone.
    if (start)
        m_opacityAtDragStart = m_opacity;
    m_opacity = value;
    const PaintColor colour = currentColor();
    if (final) {
        compose(nullptr, displayColor(colour, m_opacity));
        // Listeners hear only the final value; the steps in between change just the picker's own
        // picture.
        opacityChanged.send(value);
        return;
    }
    const PaintColor last = displayColor(colour, m_opacityAtDragStart);
    compose(&last, displayColor(colour, m_opacity));
}
