/*
 * Holds the palette's colour, opacity, gradient and style, and passes them between the canvas, the
 * presets and the view. Colours from outside enter through setColor and setGradientColor, which
 * update the state and the view but send no signal themselves; the handlers for the user's actions
 * update the same state and then send one. The effective style decides where a colour goes. Until
 * onShow has realized the view, changes are kept in the members, and onShow brings the pane up to
 * date. In the gradient style the colour is held opaque and its opacity apart, in m_opacity.
 */
#include "TpColorPaletteController.h"

#include <cmath>

#include "TpBrush.h"
#include "TpCanvasNeighbours.h"
#include "TpColorLibraryLayout.h"
#include "TpColorPaletteView.h"
#include "TpColorPresets.h"
#include "TpColorSnap.h"
#include "TpDevuroToolManager.h"
#include "TpEyeDropperTool.h"
#include "TpImageUtil.h"
#include "TpPaletteImages.h"
#include "TpQColorEditorWindowController.h"
#include "TpRazereVivaController.h"
#include "TpToolNeighbours.h"
#include "ilVQMemoryImg.h"
#include "qoPersistentData.h"
#include "qoUITimer.h"

namespace {

const PaintColor kTransparent(0, 0, 0, 0);
const PaintColor kBlack(0, 0, 0, 1);
// How long the pane refuses the mouse after onShow.
constexpr double kInputBlockSeconds = 0.4;
constexpr int kPresetChips = 9;
// The colour palette's bit of qoPersistentData::PrefResetType.
constexpr unsigned int kResetColourPalette = 2;

// Nearest whole percent: truncating would show an alpha of 0.57 as 56, which
// the next change would write back as 0.56.
int percentOf(float alpha)
{
    // A NaN or infinite alpha counts as opaque, because lround has no defined result for it.
    // Finite values are clamped, so 1.7 gives 100 and -0.2 gives 0.
    if (!std::isfinite(alpha))
        return 100;
    return int(std::lround(std::fmin(1.f, std::fmax(0.f, alpha)) * 100));
}

// Drops the alpha on purpose: a gradient stop gets its alpha from m_opacity.
PaintColor snappedOpaque(const PaintColor& c)
{
    return {tpSnapColorComponent(c.r), tpSnapColorComponent(c.g), tpSnapColorComponent(c.b), 1};
}

// The canvas view's colours; before the first view, black and no eraser.
TpRazereVivaController* canvasView()
{
    return TpRazereVivaController::currentRazereVivaController();
}

PaintColor canvasCurrentColor()
{
    TpRazereVivaController* view = canvasView();
    return view ? view->getCurrentColor() : kBlack;
}

PaintColor canvasLastColor()
{
    TpRazereVivaController* view = canvasView();
    return view ? view->getLastColor() : kBlack;
}

bool canvasEraserMode()
{
    TpRazereVivaController* view = canvasView();
    return view && view->isEraserMode();
}

TpImageUtil::Size chipSize()
{
    const TpColorLibraryLayout::PixelSize s = TpColorLibraryLayout::colorChipSize();
    return {s.width, s.height};
}

TpImageUtil::Size currentChipSize()
{
    const TpColorLibraryLayout::PixelSize s = TpColorLibraryLayout::activeColorChipSize();
    return {s.width, s.height};
}

qo::Reference<ilVQMemoryImg> flatChip(const PaintColor& colour)
{
    return TpImageUtil::createFlatColorImage(chipSize(), colour);
}

qo::Reference<ilVQMemoryImg> gradientChip(const TpColorPaletteController::Stops& stops)
{
    return TpImageUtil::createGradientColorImage(chipSize(), stops);
}

// The current gradient runs left to right across the wide chip.
qo::Reference<ilVQMemoryImg> currentGradientChip(const TpColorPaletteController::Stops& stops)
{
    // The end point is the last pixel, not the width: a chip 105 pixels wide runs from 0 to 104.
    const TpImageUtil::Size size = currentChipSize();
    return TpImageUtil::createGradientColorImage(size, {0, 0}, {float(size.x - 1), 0}, stops);
}

// Chip 0 is the current one and has no preset, so the presets are indexed by chip - 1.
bool isPresetChip(int chip)
{
    return chip >= 1 && chip <= kPresetChips;
}

} // namespace

TpColorPaletteController* TpColorPaletteController::theOne()
{
    static TpColorPaletteController sOne;
    return &sOne;
}

TpColorPaletteController::TpColorPaletteController()
    : m_color(canvasCurrentColor()),
      m_gradient{ColorSequenceIndex{PaintColor(1, 1, 1, 1), 0}, ColorSequenceIndex{PaintColor(0.5f, 0.5f, 0.5f, 1), 1}},
      m_popupTimer(std::make_unique<qoUI::Timer>(kInputBlockSeconds))
{
    using Fired = qoRTB::FunctionArgMember<qoUI::Timer*, TpColorPaletteController>;
    m_popupTimer->sigFired.addCallback(new Fired(this, &TpColorPaletteController::onPopupTimer), m_client);
    qoPersistentData::registerResetHandler(this);
}

TpColorPaletteController::~TpColorPaletteController()
{
    // The handler was registered as a pointer to this object, so it must go before the object
    // does.
    qoPersistentData::revokeResetHandler(this);
}

void TpColorPaletteController::OnToUpdateUI(qoPersistentData::PrefResetType type)
{
    // The type is a set of bits: 18 (2 and 16) passes, 16 alone does not. An unrealized view
    // misses nothing, since onShow fills its chips when it is realized.
    if (!(type & kResetColourPalette) || !realized())
        return;
    view()->resetColorChips();
    view()->resetGradientColorChips();
}

bool TpColorPaletteController::realized() const
{
    TpColorPaletteView* v = view();
    return v && v->isRealized();
}

// The picker's style outranks the momentary one, which outranks the palette's own. kNoStyle at one
// level means asking the next, so it is returned when all three hold it.
TpColorPaletteController::PaletteStyle TpColorPaletteController::effectiveStyle() const
{
    if (m_pickerStyle != kNoStyle)
        return m_pickerStyle;
    return m_momentStyle != kNoStyle ? m_momentStyle : m_paletteStyle;
}

bool TpColorPaletteController::isVisible() const
{
    TpColorPaletteView* v = view();
    return v && v->isShown();
}

void TpColorPaletteController::showOpacityOf(const PaintColor& colour)
{
    // Compared as whole percents, so alphas of 0.571 and 0.569 both give 57 and cause no second
    // update.
    const int percent = percentOf(colour.a);
    if (percent == m_opacity)
        return;
    m_opacity = percent;
    if (realized())
        view()->updateColorOpacity(m_opacity);
}

void TpColorPaletteController::updateColorOpacity(int percent, bool force)
{
    if (percent == m_opacity && !force)
        return;
    m_opacity = percent;
    if (realized())
        view()->updateColorOpacity(m_opacity);
}

void TpColorPaletteController::updateCurrentColor(const PaintColor& colour, bool force)
{
    if (!force && colour == m_color)
        return;
    // Stored even without a realized view; the chip is drawn from m_color later.
    m_color = colour;
    if (realized())
        view()->updateColorChip(0, TpImageUtil::createFlatColorImage(currentChipSize(), m_color));
}

void TpColorPaletteController::updateCurrentGradientColor(const PaintColor& colour, bool force)
{
    // Outside the gradient style an ordinary colour change must not touch the stops; force is the
    // exception, used when a showing starts.
    if (!force && effectiveStyle() != kGradientStyle)
        return;
    // The index can be too large for the present gradient: setGradientColor replaces the stops
    // first and keeps the old index when the new one is out of range.
    if (m_activeStop < 0 || m_activeStop >= int(m_gradient.size()))
        return;
    PaintColor stop = snappedOpaque(colour);
    // The stop's alpha is read from m_opacity and not from the colour, so callers set the opacity
    // first. At 40 percent the stop gets 0.4, snapped.
    stop.a = tpSnapColorComponent(m_opacity / 100.0f);
    m_gradient[m_activeStop].color = stop;
    if (realized())
        view()->updateGradientColorChip(0, currentGradientChip(m_gradient));
}

void TpColorPaletteController::showCurrentColor()
{
    if (realized())
        view()->updateColorPalette(m_color);
}

void TpColorPaletteController::sendColorChanged()
{
    // A gradient stop's colour goes out as an ordinary colour; the background has a signal of its
    // own.
    switch (effectiveStyle()) {
    case kBrushStyle:
    case kGradientStyle: colorChanged.send(m_color); break;
    case kBackgroundStyle: backgroundColorChanged.send(m_color); break;
    case kNoStyle: break;
    }
}

// Takes a colour from outside. An unchanged colour ends the call early, and force overrides that
// in the brush style alone.
void TpColorPaletteController::setColor(const PaintColor& colour, bool force)
{
    switch (effectiveStyle()) {
    case kBrushStyle:
        if (colour == m_color && !force)
            return;
        // Before the gradient update below, which takes the stop's alpha from m_opacity.
        updateColorOpacity(percentOf(colour.a), force);
        updateColorTransparencyButton(false);
        updateCurrentColor(colour, force);
        showCurrentColor();
        updateCurrentGradientColor(m_color, force);
        break;
    case kBackgroundStyle:
        if (colour == m_color)
            return;
        showOpacityOf(colour);
        updateCurrentColor(colour, false);
        showCurrentColor();
        updateCurrentGradientColor(m_color, false);
        break;
    case kGradientStyle:
        // The opacity stays the stop's: the canvas colour is opaque here.
        if (colour != m_color) {
            updateCurrentColor(colour, false);
        } else if (m_opacityPending) {
            // The colour is the same but takeStopOpacity has changed the opacity, so this one call
            // goes on to write the stop. The flag is used up here, and a repeat returns early.
            m_opacityPending = false;
        } else {
            return;
        }
        showCurrentColor();
        updateCurrentGradientColor(m_color, false);
        break;
    case kNoStyle: break;
    }
}

void TpColorPaletteController::setPanePosition(double x, double y)
{
    if (realized()) {
        view()->updatePanePosition(x, y);
        return;
    }
    // Kept for onShow, which applies the position right after realizing the view.
    m_pendingX = x;
    m_pendingY = y;
}

void TpColorPaletteController::applyStyleToPane(TpColorPaletteView* pane)
{
    const PaletteStyle style = effectiveStyle();
    // Repeated showings in one style leave the pane's opacity control and gradient library alone.
    if (style == m_appliedStyle)
        return;
    m_appliedStyle = style;
    const bool gradientShown = pane->isColorGradientChipsLayoutVisible();
    switch (style) {
    case kGradientStyle:
        pane->setColorOpacityRegulatorStyle(2);
        // The gradient library appears if the user has the libraries open at all; otherwise
        // onButtonColorLib shows it later.
        if (m_librariesShown && !gradientShown)
            pane->setColorGradientChipsLayoutVisible(true);
        break;
    case kBackgroundStyle:
        // The pane alone shows 100; m_opacity keeps its value.
        pane->updateColorOpacity(100);
        pane->setColorOpacityRegulatorStyle(1);
        if (m_librariesShown && gradientShown)
            pane->setColorGradientChipsLayoutVisible(false);
        break;
    case kBrushStyle:
        pane->setColorOpacityRegulatorStyle(0);
        if (m_librariesShown && gradientShown)
            pane->setColorGradientChipsLayoutVisible(false);
        break;
    case kNoStyle: break;
    }
}

void TpColorPaletteController::onShow()
{
    TpColorPaletteView* const pane = view(true);
    if (!pane)
        return;
    if (!pane->isRealized()) {
        // Realizing comes first, because the chip image getters return empty lists until then.
        pane->realize();
        pane->resetColorChips();
        pane->resetGradientColorChips();
        pane->updatePanePosition(m_pendingX, m_pendingY);
    }
    const PaletteStyle style = effectiveStyle();
    // Each showing starts from the canvas colour; while a gradient stop is
    // edited the canvas colour is that stop's.
    if (style == kBrushStyle || style == kGradientStyle)
        setColor(canvasCurrentColor(), true);
    // In the gradient style setColor leaves the opacity out, so the pane is given it here.
    if (style == kGradientStyle)
        pane->updateColorOpacity(m_opacity);
    applyStyleToPane(pane);
    pane->updatePaneContainers(false);
    pane->breakFadingOut();
    // Blocked before the pane appears and released by the timer, so the click that opened the
    // palette cannot also pick a colour in it.
    m_acceptsMouse = false;
    pane->show();
    shown.send();
    m_popupTimer->start();
}

void TpColorPaletteController::onPopupTimer(qoUI::Timer*)
{
    // Stopped at its first firing; the next onShow starts it again.
    m_popupTimer->stop();
    m_acceptsMouse = true;
}

void TpColorPaletteController::onClose()
{
    if (TpColorPaletteView* pane = view())
        pane->hide();
    closed.send();
    m_acceptsMouse = false;
    // Cleared before the style is asked for below, so the test sees the style that remains. A
    // picker style set by onButtonColorPicker outlasts the closing.
    m_momentStyle = kNoStyle;
    // A transparent last colour is not taken over, so m_color then stays as it was. Nothing is
    // redrawn here; the next showing forces the update.
    if (effectiveStyle() == kBrushStyle && canvasLastColor() != kTransparent)
        m_color = canvasLastColor();
}

bool TpColorPaletteController::hideColorPalettePane()
{
    // False tells the caller that there was no visible pane to close.
    if (!isVisible())
        return false;
    onClose();
    return true;
}

void TpColorPaletteController::setPaletteStyle(PaletteStyle style)
{
    if (style == m_paletteStyle)
        return;
    m_paletteStyle = style;
    // Coming back to the brush style, m_color may still hold a background or stop colour, so the
    // canvas colour replaces it.
    if (effectiveStyle() == kBrushStyle && canvasLastColor() != kTransparent)
        m_color = canvasLastColor();
}

void TpColorPaletteController::takeStopOpacity(const PaintColor& colour)
{
    // An opaque colour leaves the stop's opacity as it was.
    const int percent = percentOf(colour.a);
    if (percent == m_opacity || percent == 100)
        return;
    // With the stop at 40, an alpha of 0.25 makes it 25 and sets the flag, which lets the next
    // update through even if the colour is otherwise equal.
    updateColorOpacity(percent, false);
    m_opacityPending = true;
}

// Prepares a colour for setColor in the gradient style: its alpha moves into m_opacity and the
// colour comes back snapped and opaque. In other styles it is left as it is.
void TpColorPaletteController::checkColor(PaintColor& colour)
{
    if (effectiveStyle() != kGradientStyle)
        return;
    takeStopOpacity(colour);
    colour = snappedOpaque(colour);
}

// Switches between transparent and the last canvas colour. The button is updated before m_color is
// overwritten, since it has to show the colour being left.
void TpColorPaletteController::onButtonColorTransparency()
{
    PaintColor next;
    if (m_color != kTransparent) {
        next = kTransparent;
        // The button offers the way back.
        if (realized())
            view()->updateColorTransparencyButton(m_color);
    } else {
        next = canvasLastColor();
        if (realized())
            view()->updateColorTransparencyButton(kTransparent);
    }
    showOpacityOf(next);
    updateCurrentColor(next, false);
    showCurrentColor();
    sendColorChanged();
}

void TpColorPaletteController::onButtonColorPicker()
{
    TpDevuroToolManager* tools = TpDevuroToolManager::instance();
    const unsigned dropper = TpEyeDropperTool::kToolId;
    // Flood fill stays the active tool, with the eye dropper on top for the moment.
    if (tools->isFloodFillActive()) {
        tools->activateMomentaryTool(dropper);
    } else {
        // Taken before the eye dropper closes the pane, which ends the
        // momentary style.
        m_pickerStyle = m_momentStyle;
        tools->activateTool(dropper);
    }
    // Skipped when no eye dropper tool is there. Finishing on pen up is set before the picking
    // begins.
    if (auto* tool = dynamic_cast<TpEyeDropperTool*>(tools->getTool(dropper))) {
        tool->setFinishOnPenUp(true);
        tool->pickColor();
    }
}

void TpColorPaletteController::finishPickerBackgroundColor()
{
    if (TpDevuroToolManager::instance()->getTool(TpDevuroToolManager::kBrushTool)) {
        // The editor and the colour pad are given the brush's colour, not m_color, which may hold
        // the background.
        const PaintColor brush = TpBrush::m_color;
        TpQColorEditorWindowController::instance()->notifyColorChanged(brush, this);
        TpToolNeighbours& n = TpToolNeighbours::theOne();
        n.colorPadPreviewColor(brush, this);
        if (canvasView() && TpCanvasNeighbours::theOne().hasZavedu())
            n.setZaveduColor(brush);
    }
    // Outside the condition, so the picker style ends even without a brush tool; left set, it
    // would go on overriding the other styles.
    m_pickerStyle = kNoStyle;
}

void TpColorPaletteController::updateColorTransparencyButton(bool pressing)
{
    if (effectiveStyle() != kBrushStyle || !realized())
        return;
    // The last canvas colour is offered only while erasing and not pressing; in the other cases
    // the button offers transparent.
    view()->updateColorTransparencyButton(pressing || !canvasEraserMode() ? kTransparent : canvasLastColor());
}

void TpColorPaletteController::setGradientColor(int activeIndex, const Stops& stops)
{
    m_gradient = stops;
    // The chip is drawn here because the index call below does not draw it, and returns early for
    // an index out of range.
    if (realized())
        view()->updateGradientColorChip(0, currentGradientChip(m_gradient));
    setGradientColorActiveIndex(activeIndex);
}

void TpColorPaletteController::setGradientColorActiveIndex(int index)
{
    if (index < 0 || index >= int(m_gradient.size()))
        return;
    m_activeStop = index;
    const PaintColor stop = m_gradient[index].color;
    showOpacityOf(stop);
    // The palette gets the stop's colour with its alpha, while m_color gets it snapped and opaque,
    // as the gradient style compares it.
    if (realized())
        view()->updateColorPalette(stop);
    updateCurrentColor(snappedOpaque(stop), false);
}

void TpColorPaletteController::onUpdateColor(PaintColor colour, bool notify)
{
    // In the gradient style the colour's alpha is ignored, so moving through the palette keeps the
    // stop's opacity.
    if (effectiveStyle() == kBrushStyle)
        showOpacityOf(colour);
    updateCurrentColor(colour, false);
    updateCurrentGradientColor(m_color, false);
    if (notify)
        sendColorChanged();
}

void TpColorPaletteController::onColorOpacityChanged(int percent)
{
    if (percent == m_opacity)
        return;
    // Set before the stop is written, which reads it. The colour is unchanged but a signal still
    // goes out.
    m_opacity = percent;
    updateCurrentGradientColor(m_color, false);
    sendColorChanged();
}

void TpColorPaletteController::onUpdateActiveColor(int chip)
{
    if (!isPresetChip(chip))
        return;
    const PaintColor preset = TpColorPresets::theOne()->getFlatColor(chip - 1);
    const PaletteStyle style = effectiveStyle();
    if (style == kBrushStyle || style == kBackgroundStyle) {
        // Choosing the preset that is already current sends no signal.
        if (preset == m_color)
            return;
        showOpacityOf(preset);
        updateColorTransparencyButton(false);
        updateCurrentColor(preset, false);
    } else if (style == kGradientStyle) {
        // With m_color opaque red and the opacity at 100, a red preset of alpha 0.3 sets the
        // opacity to 30. The opaque colours are then equal, but the pending flag carries the
        // change on to the stop and the signal.
        takeStopOpacity(preset);
        const PaintColor opaque = snappedOpaque(preset);
        if (opaque != m_color)
            updateCurrentColor(opaque, false);
        else if (m_opacityPending)
            m_opacityPending = false;
        else
            return;
    } else {
        return;
    }
    showCurrentColor();
    updateCurrentGradientColor(m_color, false);
    sendColorChanged();
}

void TpColorPaletteController::onUpdateActiveGradientColor(int chip)
{
    if (!isPresetChip(chip))
        return;
    const Stops stops = TpColorPresets::theOne()->getGradientColor(chip - 1);
    // The stop next to the last: the end a painter most often changes.
    const int active = stops.size() == 2 ? 1 : int(stops.size()) - 2;
    // Four stops make index 2 active, three make it 1. A single stop would give -1, which the
    // index check refuses, leaving the active stop as it was.
    setGradientColor(active, stops);
    gradientChanged.send(m_gradient);
}

void TpColorPaletteController::onSaveColor(int chip)
{
    // The range is tested first, so a wrong chip does not reach the presets; a preset that was not
    // stored leaves its chip's picture alone.
    if (!isPresetChip(chip) || !TpColorPresets::theOne()->setFlatColor(chip - 1, m_color))
        return;
    if (realized())
        view()->updateColorChip(chip, flatChip(m_color));
}

void TpColorPaletteController::onSaveGradientColor(int chip)
{
    if (!isPresetChip(chip) || !TpColorPresets::theOne()->setGradientColor(chip - 1, m_gradient))
        return;
    if (realized())
        view()->updateGradientColorChip(chip, gradientChip(m_gradient));
}

void TpColorPaletteController::onPressColorChip(int chip)
{
    // Unlike saving, this accepts chip 0, whose colour is the current one.
    if ((chip != 0 && !isPresetChip(chip)) || !realized())
        return;
    qo::Reference<ilVQMemoryImg> image =
        flatChip(chip == 0 ? m_color : TpColorPresets::theOne()->getFlatColor(chip - 1));
    // The plain chip is finished in place first, so the view receives the complete drag picture.
    updateCursorImage(image);
    view()->updateFlatColorCursor(image);
}

void TpColorPaletteController::onPressGradientColorChip(int chip)
{
    if ((chip != 0 && !isPresetChip(chip)) || !realized())
        return;
    qo::Reference<ilVQMemoryImg> image =
        gradientChip(chip == 0 ? m_gradient : TpColorPresets::theOne()->getGradientColor(chip - 1));
    updateCursorImage(image);
    view()->updateGradientColorCursor(image);
}

void TpColorPaletteController::updateCursorImage(qo::Reference<ilVQMemoryImg>& image)
{
    if (!image)
        return;
    const qo::Reference<ilVQMemoryImg> mask = TpPaletteImages::load(L"colorChip_selected_mask.png");
    const qo::Reference<ilVQMemoryImg> background = TpPaletteImages::load(L"colorChip_bkg_transparent.png");
    const qo::Reference<ilVQMemoryImg> highlight = TpPaletteImages::load(L"colorChip_selected_highlight.png");
    // Working on a copy leaves the caller's chip picture as it was until the finished one replaces
    // it.
    qo::Reference<ilVQMemoryImg> picture = image->Replicate();
    if (background)
        if (qo::Reference<ilVQMemoryImg> over = TpImageUtil::applyBackgroundToImage(background.get(), picture.get()))
            picture = over;
    if (highlight)
        if (qo::Reference<ilVQMemoryImg> over = TpImageUtil::applyBackgroundToImage(picture.get(), highlight.get()))
            picture = over;
    // The mask comes last so that it also cuts the background and the highlight to shape. A layer
    // that fails to load is left out.
    if (mask)
        TpImageUtil::applyMaskToImage(TpImageUtil::createMask(mask.get()).get(), picture.get());
    image = picture;
}

void TpColorPaletteController::onButtonColorLib()
{
    // Changed even without a realized view, so the choice is remembered; applyStyleToPane reads it
    // too.
    m_librariesShown = !m_librariesShown;
    if (!realized())
        return;
    view()->setColorFlatChipsLayoutVisible(m_librariesShown);
    if (effectiveStyle() == kGradientStyle)
        view()->setColorGradientChipsLayoutVisible(m_librariesShown);
    // The containers are updated after both libraries have their visibility, so they are laid out
    // once for the final state.
    view()->updatePaneContainers(true);
}

TpColorPaletteController::Images TpColorPaletteController::getFlatColorChipsImage() const
{
    Images images;
    if (!realized())
        return images;
    // The current colour goes first, so the list index equals the chip number: preset i lands at i
    // + 1, as setChipsImage expects.
    images.push_back(TpImageUtil::createFlatColorImage(currentChipSize(), m_color));
    for (int i = 0; i < kPresetChips; ++i)
        images.push_back(flatChip(TpColorPresets::theOne()->getFlatColor(i)));
    return images;
}

TpColorPaletteController::Images TpColorPaletteController::getGradientColorChipsImage() const
{
    Images images;
    if (!realized())
        return images;
    // In the same order as the flat list, ten pictures in all, with the current gradient at the
    // wide chip's size.
    images.push_back(currentGradientChip(m_gradient));
    for (int i = 0; i < kPresetChips; ++i)
        images.push_back(gradientChip(TpColorPresets::theOne()->getGradientColor(i)));
    return images;
}
