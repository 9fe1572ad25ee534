/*
 * Builds, places, draws and hit-tests a grid of marker colours whose data and selection live in
 * the controller and its presets. init() creates the cells of an expanded group and, for a
 * standard group, its tabs and bars; setPosition() moves those to their bands. For clicks,
 * isNeedUpdateAfterClick() flags the kind on the controller, while updateTabletData() changes the
 * current tab or family. Existing tabs and bars are only moved, so showing another tab's labels
 * and families takes removeAllOverlay() and a new init(). Y grows upwards: the bands lie at
 * falling y below the title strip.
 */
#include "TpTavixColorGroup.h"

#include <algorithm>

#include "TpBrushIconOverlay.h"
#include "TpBrushSet.h"
#include "TpColor.h"
#include "TpDrawImage.h"
#include "TpTabletDrawing.h"
#include "TpTavixColorBar.h"
#include "TpTavixColorlessBar.h"
#include "TpTavixGroup.h"
#include "TpTavixImageIconGenerator.h"
#include "TpTavixLibraryController.h"
#include "TpTavixPreset.h"
#include "TpTavixPresets.h"
#include "TpToolTipController.h"
#include "qoRTBFunction.h"
#include "qoResourceManager.h"

namespace {

// 8-bit levels scaled to 0..1: 140 / 255.0f is about 0.55. The float divisor matters, as 140 / 255
// in integers would be 0.
const PaintColor kLineColour(140 / 255.0f, 140 / 255.0f, 140 / 255.0f, 1);
const PaintColor kActiveTab(0, 0, 0, 1);
const PaintColor kRollOverTab(75 / 255.0f, 75 / 255.0f, 75 / 255.0f, 1);
const PaintColor kInactiveTab(150 / 255.0f, 150 / 255.0f, 150 / 255.0f, 1);
const PaintColor kTabStrip(232 / 255.0f, 230 / 255.0f, 230 / 255.0f, 1);
const PaintColor kWhite(1, 1, 1, 1);
// The bands of the standard group under its title strip.
constexpr int kColorlessBand = 40, kTabBand = 22, kFamilyBand = 25;

qoString::IString localized(const wchar_t* key)
{
    return qoResourceManager::makeMeTheOne()->localizedString(qoString::IString(key));
}

} // namespace

// Sets up only the flags and the icon generator; cells come with init(), tabs and bars with init()
// or setPosition(). The controller is held by reference and has to outlive the group.
TpTavixColorGroup::TpTavixColorGroup(int index, int x, int y, int cellWidth, int cellHeight, int capacity,
                                     int columns, TpTavixLibraryController& controller, bool custom, int arrows,
                                     ArrowAlignType align, bool showTabs, bool showColorless, bool allowEdit)
    : TpBrushTablet(index, x, y, cellWidth, cellHeight, capacity, columns, arrows, align), m_controller(controller),
      m_iconGenerator(std::make_unique<TpTavixImageIconGenerator>(
          qoString::IString(L"palette_tavix_normal_mask.png"), qoString::IString(L"palette_tavix_color.png"),
          qoString::IString(L"palette_tavix_color_rollover.png"), qoString::IString(L"palette_tavix_color_pressed.png"),
          1)),
      m_custom(custom), m_showTabs(showTabs), m_showColorless(showColorless)
{
    setAllowEdit(allowEdit);
}

TpTavixColorGroup::~TpTavixColorGroup()
{
    // In a destructor the virtual call resolves to this class's own removeAllOverlay(), not to an
    // override further down.
    removeAllOverlay();
}

int TpTavixColorGroup::contentWidth()
{
    // There is one gap fewer than columns, so six columns have five, and a margin of 5 on both
    // sides.
    return m_columns * m_cellWidth + (m_columns - 1) * ICON_SPACING + 2 * TAVIX_MARGIN_HORIZONTAL - 1;
}

int TpTavixColorGroup::calculateHeight(bool expanded) const
{
    if (!expanded)
        return TITLE_HEIGHT;
    // Rounds up to whole rows: with 6 columns, 24 cells give 23 / 6 + 1 = 4 rows and 25 cells give
    // 5.
    const int rows = (m_capacity - 1) / m_columns + 1;
    int height = rows * m_cellHeight + (rows - 1) * ICON_SPACING + 23;
    // With all bands shown this adds 40 + 25 + 22 = 87, with the family band alone 25.
    // getBrushPosition() lowers the cells by the same sum, so a change to the bands has to reach
    // both.
    if (!m_custom)
        height += (m_showColorless ? kColorlessBand + kFamilyBand : kFamilyBand) + (m_showTabs ? kTabBand : 0);
    return height;
}

// Looks at the height only; x is ignored. A collapsed group is hit on its title strip alone, both
// edges included.
bool TpTavixColorGroup::pointInGroup(int, int py)
{
    if (!m_expanded)
        return m_y - TITLE_HEIGHT <= py && py <= m_y;
    const int rows = (m_capacity - 1) / m_columns + 1;
    int bottom = m_y - TITLE_HEIGHT - rows * m_cellHeight - (rows - 1) * ICON_SPACING;
    if (!m_custom)
        bottom -= 87;
    return bottom <= py && py <= m_y;
}

// Moves the base's grid position right by the margin and up by 2, then, in a standard group, down
// past the bands shown. AddOverlay() and render() both get cell positions from here, which keeps
// overlays and drawing in step.
int TpTavixColorGroup::getBrushPosition(int x, int y, int i, int& cx, int& cy) const
{
    const int row = TpBrushTablet::getBrushPosition(x, y, i, cx, cy);
    cx += TAVIX_MARGIN_HORIZONTAL;
    cy += 2;
    if (!m_custom)
        cy -= kFamilyBand + (m_showColorless ? kColorlessBand : 0) + (m_showTabs ? kTabBand : 0);
    return row;
}

// Walks down from the lower edge of the title strip. With everything shown, the colourless bar
// gets top - TITLE_HEIGHT - 40 and the family bar lies another 22 + 17 below that. render() takes
// the same steps and has to change together with this.
void TpTavixColorGroup::setPosition(int x, int top)
{
    if (!m_custom) {
        int c = top - TITLE_HEIGHT;
        if (m_showColorless) {
            c -= kColorlessBand;
            initColorlessBlender(x, c);
        }
        if (m_showTabs) {
            // The tabs are given the upper edge of their band, the colourless bar its lower edge,
            // hence the subtraction after this call and before the other.
            initGroupTabs(c);
            c -= kTabBand;
        }
        c -= 17;
        initColorBar(x, c);
    }
    TpBrushTablet::setPosition(x, top);
}

// A collapsed group creates nothing, so it needs another init() once it is expanded.
void TpTavixColorGroup::init()
{
    if (!m_expanded)
        return;
    if (m_custom)
        initCustomTavixColors();
    else
        initTavixColors();
}

// Gives -1 without a colourless preset, a value that isColorlessBlenderSelected() rejects.
int TpTavixColorGroup::colorlessId() const
{
    const TpTavixPreset* colorless = m_controller.presets().GetColorlessPreset();
    return colorless ? static_cast<int>(colorless->GetCommandID()) : -1;
}

void TpTavixColorGroup::initTavixColors()
{
    TpTavixPresets& presets = m_controller.presets();
    if (m_showColorless) {
        // Positions passed from here are provisional: m_y is the top of the group, not of a band.
        // setPosition() supplies the band positions.
        initColorlessBlender(m_x, m_y);
        // The flag keeps a repeated init() from adding the callback again, which would run
        // onColorlessEnabled() twice per signal.
        if (!m_colorlessConnected) {
            m_controller.m_colorlessEnabledSignal.addCallback(
                new qoRTB::FunctionArgMember<bool, TpTavixColorGroup>(this, &TpTavixColorGroup::onColorlessEnabled),
                m_colorlessClient);
            m_colorlessConnected = true;
        }
    }
    if (m_showTabs)
        initGroupTabs(m_y);
    initColorBar(m_x, m_y);
    TpTavixGroup* tab = presets.getCurrentTabGroup();
    TpTavixGroup* family = tab ? tab->getSelectedColorGroup() : nullptr;
    // getSelectedColorGroup() returns null when the tab itself is unselected, and the tab when
    // none of its children is selected. Either way there is no family and no colours are added.
    if (!family || family == tab)
        return;
    // Tab 1 gets 36 places, another tab 24. This comes before the loop because AddOverlay() shows
    // only what fits.
    setBrushes(presets.currentTab() != 1 ? 24 : 36);
    for (const auto& preset : family->GetPresets()) {
        const int id = static_cast<int>(preset->GetCommandID());
        // The current preset stays known during colourless mode, but its cell must not look
        // pressed then, since the colourless swatch is the pressed one.
        const bool current = preset.get() == presets.currentPreset() && !m_controller.isColorlessModeActive();
        AddOverlay(id, TpColor::GetPacked(preset->GetColor()), preset->GetName(), current);
        if (current && m_controller.getSelectedColorId() != id)
            m_controller.setSelectedColorId(id);
    }
}

void TpTavixColorGroup::initCustomTavixColors()
{
    TpTavixPresets& presets = m_controller.presets();
    const TpTavixGroup* custom = presets.GetGroup(qoString::IString(TpTavixPresets::GROUP_PRESET_CUSTOM));
    if (!custom) {
        setBrushes(16);
        return;
    }
    // 5 colours still get 16 places, 20 colours get 20.
    setBrushes(std::max(16, custom->GetSize()));
    for (const auto& preset : custom->GetPresets())
        AddOverlay(static_cast<int>(preset->GetCommandID()), TpColor::GetPacked(preset->GetColor()),
                   preset->GetBaseName(),
                   preset.get() == presets.currentPreset() && !m_controller.isColorlessModeActive());
    m_custom = true;
}

bool TpTavixColorGroup::AddOverlay(int id, unsigned int packedColour, const qoString::IString& label, bool pressed)
{
    int cx, cy;
    // total() counts the cells added so far and so is the index of the next one: after 7 cells the
    // new one takes position 7. The order of calls is the order on screen.
    getBrushPosition(m_x, m_y, cells()->total(), cx, cy);
    qo::Reference<ilVQMemoryImg> normal = m_iconGenerator->getNormalImage(packedColour, label);
    qo::Reference<ilVQMemoryImg> rolledOver = m_iconGenerator->getRolledOverImage(packedColour, label);
    qo::Reference<ilVQMemoryImg> pressedImage = m_iconGenerator->getPressedImage(packedColour, label);
    // The null picture is the disabled one; marker cells have no disabled look.
    auto cell = std::make_unique<TpBrushIconOverlay>(static_cast<unsigned int>(id), cx, cy, normal.get(),
                                                     rolledOver.get(), pressedImage.get(), nullptr, 1);
    if (pressed)
        cell->SetState(TpBrushIconOverlay::kPressed);
    // A colour that does not fit into a full set is not shown.
    cells()->addBrush(cell);
    return true;
}

void TpTavixColorGroup::initGroupTabs(int c)
{
    const int s = m_viewScale;
    const int tab = m_controller.presets().currentTab();
    // With a current tab other than 1 or 2, no tabs are made or moved.
    if (tab != 1 && tab != 2)
        return;
    const int w2 = imageWidth() / 2;
    const qoString::IString font(L"Microsoft Sans Serif");
    auto label = [&](const qoString::IString& text, const PaintColor& colour) {
        return qo::Reference<ilVQMemoryImg>(
            createStringImage(text, w2, colour, 8.0f * s, 18.0f * s, font, false, true).get());
    };
    // The current tab's labels are all black; the other one shows its states.
    auto labels = [&](const wchar_t* key, bool current, qo::Reference<ilVQMemoryImg>* out) {
        const qoString::IString text = localized(key);
        if (current) {
            // The indices follow the overlay's constructor: normal, rolled over, pressed,
            // disabled.
            out[0] = out[1] = out[2] = out[3] = label(text, kActiveTab);
        } else {
            out[0] = out[3] = label(text, kInactiveTab);
            out[1] = label(text, kRollOverTab);
            out[2] = label(text, kActiveTab);
        }
    };
    const int half = contentWidth() / 2;
    // Creates a tab or, if it exists, only moves it. An existing tab keeps the label pictures
    // chosen when it was made, even if the current tab has changed since, until removeAllOverlay()
    // drops it.
    auto place = [&](std::unique_ptr<TpBrushIconOverlay>& overlay, unsigned int id, const wchar_t* key,
                     bool current, int left) {
        qo::Reference<ilVQMemoryImg> images[4];
        if (!overlay)
            labels(key, current, images);
        ilVQMemoryImg* normal = overlay ? overlay->GetImage(TpBrushIconOverlay::kNormal) : images[0].get();
        // Pictures are measured in pixels, positions in view units, hence the division by the
        // scale. In a half of 70 units a label of 40 starts 15 units in; a missing picture counts
        // as width 0.
        const int w = normal ? normal->getSize().x / s : 0;
        const int x = m_x + left + (half - w) / 2;
        if (overlay) {
            overlay->SetPosition(x, c - 24);
            return;
        }
        // Ids step by 2 per group so that the tabs of different groups do not clash: group 0 has
        // 0xFFFFC1 and 0xFFFFC2, group 1 has 0xFFFFC3 and 0xFFFFC4.
        overlay = std::make_unique<TpBrushIconOverlay>(id + 2 * m_index, x, c - 24, images[0].get(),
                                                       images[1].get(), images[2].get(), images[3].get(), 1);
        overlay->SetOwner__(this);
    };
    place(m_illustrationTab, kIllustrationTabId, L"Illustration", tab == 1, 0);
    place(m_designTab, kDesignTabId, L"Design", tab == 2, half);
}

void TpTavixColorGroup::initColorBar(int x, int y)
{
    // An existing bar keeps its colours. After a change of tab it has to be dropped by
    // removeAllOverlay() before it can show the new families.
    if (m_colorBar) {
        m_colorBar->setPosition(x, y);
        return;
    }
    TpTavixGroup* tab = m_controller.presets().getCurrentTabGroup();
    // No families, no bar: nothing to divide it by and nothing to click.
    if (!tab || tab->GetChildCount() == 0)
        return;
    // One segment per family in child order, so a segment's index is also the child index that
    // updateTabletData() hands to selectSubGroupByIndex().
    qo::vector<PaintColor> colours;
    for (int i = 0; i < tab->GetChildCount(); ++i)
        colours.append(tab->GetChildByIndex(i)->GetRepresentativeColor());
    m_colorBar = std::make_unique<TpTavixColorBar>(138, 11, colours, this, tab->getSelectIndex(), false, m_viewScale);
}

// Runs from both init() and setPosition(), so the swatch's state is matched to the controller each
// time. The call that creates the bar leaves x and y unused; a later call places it.
void TpTavixColorGroup::initColorlessBlender(int x, int y)
{
    if (m_colorlessBar)
        m_colorlessBar->setPosition(x, y);
    else
        m_colorlessBar = std::make_unique<TpTavixColorlessBar>(40, 40, this, colorlessId(), m_viewScale);
    TpBrushIconOverlay* swatch = m_colorlessBar->overlay();
    // Availability is tested before the mode: disabled if blending is not enabled, normal if it is
    // enabled but off, pressed if it is on. Only the pressed case moves the selection to the
    // colourless id.
    if (!m_controller.isColorlessModeEnabled()) {
        swatch->SetState(TpBrushIconOverlay::kDisabled);
    } else if (!m_controller.getColorlessMode()) {
        swatch->SetState(TpBrushIconOverlay::kNormal);
    } else {
        swatch->SetState(TpBrushIconOverlay::kPressed);
        if (m_controller.getSelectedColorId() != colorlessId())
            m_controller.setSelectedColorId(colorlessId());
    }
}

// Moves the selected id between the colourless preset and the current preset. The current preset
// is only read here, so its id is what the selection falls back to when blending is off or
// unavailable.
void TpTavixColorGroup::onColorlessEnabled(bool enabled)
{
    const TpTavixPreset* current = m_controller.presets().currentPreset();
    const int previous = current ? static_cast<int>(current->GetCommandID()) : -1;
    if (enabled && m_controller.getColorlessMode()) {
        if (m_controller.getSelectedColorId() != colorlessId())
            m_controller.setSelectedColorId(colorlessId());
        m_controller.restorePressedOverlay(previous);
        return;
    }
    // Reached when blending is unavailable or merely off: enabled without the mode gives a normal
    // swatch, not enabled a disabled one.
    if (m_colorlessBar)
        m_colorlessBar->overlay()->SetState(enabled ? TpBrushIconOverlay::kNormal : TpBrushIconOverlay::kDisabled);
    if (!current)
        return;
    if (m_controller.getSelectedColorId() != previous)
        m_controller.setSelectedColorId(previous);
    m_controller.restorePressedOverlay(previous);
}

bool TpTavixColorGroup::isTab(int id) const
{
    return id == static_cast<int>(kIllustrationTabId + 2 * m_index) || id == static_cast<int>(kDesignTabId + 2 * m_index);
}

bool TpTavixColorGroup::isBar(int id) const
{
    return m_colorBar && m_colorBar->isColorBarSelected(id);
}

void TpTavixColorGroup::render(int x, int top, ImageBlender* blender, ilVQMemoryImg* target)
{
    if (!blender || !target)
        return;
    const int s = m_viewScale;
    const int width = target->getSize().x;
    loadImages();
    // The strip is filled with the line colour and the background starts one pixel higher, so the
    // lowest pixel row stays visible as a line.
    tpFillBox(*blender, target, 0, (top - TITLE_HEIGHT) * s, width, TITLE_HEIGHT * s, kClrLineColor);
    ilVQMemoryImg* background = m_active && m_activeBackground ? m_activeBackground.get() : m_background.get();
    tpDrawPicture(*blender, target, 0, (top - TITLE_HEIGHT) * s + 1, background);
    renderArrows(x, top, blender, target);
    if (!m_expanded)
        return;
    if (!m_custom) {
        // cur is the lower edge of the band last passed, in view units; multiplying by s turns it
        // into pixels.
        int cur = top - TITLE_HEIGHT;
        if (m_showColorless && m_colorlessBar) {
            cur -= kColorlessBand;
            m_colorlessBar->render(x, cur, blender, target);
        } else if (m_showColorless) {
            // The band keeps its 40 units even without a bar, since getBrushPosition() counts it
            // from the flag alone.
            cur -= kColorlessBand;
        }
        if (m_showTabs) {
            cur -= kTabBand;
            const int half = contentWidth() / 2;
            const int tab = m_controller.presets().currentTab();
            const int white = tab == 1 ? x : tab == 2 ? x + half : 0;
            const int grey = tab == 1 ? x + half + 1 : tab == 2 ? x : 0;
            // The line colour fills 23 units and shows where the two boxes leave it free. The
            // white box of the current tab covers cur to cur + 22, leaving a line above it; the
            // grey one covers cur + 1 to cur + 23, leaving a line below it.
            tpFillBox(*blender, target, 0, cur * s, width, 23 * s, kLineColour);
            tpFillBox(*blender, target, white * s, cur * s, width / 2, 22 * s, kWhite);
            tpFillBox(*blender, target, grey * s, (cur + 1) * s, width / 2 - 1, 22 * s, kTabStrip);
            for (const TpBrushIconOverlay* overlay : {m_illustrationTab.get(), m_designTab.get()}) {
                if (!overlay)
                    continue;
                // Centred by the normal picture whatever the state, so a label does not shift when
                // its hover or pressed picture has another width.
                ilVQMemoryImg* normal = overlay->GetImage(TpBrushIconOverlay::kNormal);
                const int w = normal ? normal->getSize().x / s : 0;
                const int left = overlay == m_designTab.get() ? half : 0;
                tpDrawPicture(*blender, target, (x + left + (half - w) / 2) * s, (cur + 2) * s,
                              overlay->GetImage(overlay->GetState()));
            }
        }
        // The bar is 11 units high in a band of 25: starting 17 below the band's top, it leaves 6
        // units free above and 8 below.
        if (m_colorBar)
            m_colorBar->render(4, cur - 17, blender, target);
    }
    // Positions are computed from x and top, not read from the cells, so the drawing follows the
    // arguments.
    for (int i = 0; i < cells()->total(); ++i) {
        TpBrushIconOverlay* cell = cells()->getBrushByIndex(i);
        int cx, cy;
        getBrushPosition(x, top, i, cx, cy);
        tpDrawPicture(*blender, target, cx * s, cy * s, cell->GetImage(cell->GetState()));
    }
    tpFillRow(*blender, target, (top - contentHeight()) * s, kLineColour);
}

void TpTavixColorGroup::resetHotSpots(TpToolTipController* toolTips)
{
    TpBrushTablet::resetHotSpots(toolTips);
    if (m_custom || !m_expanded)
        return;
    if (m_showColorless && m_colorlessBar)
        m_colorlessBar->resetHotSpots(toolTips);
    if (m_showTabs) {
        const int s = m_viewScale;
        const struct { TpBrushIconOverlay* overlay; const wchar_t* tip; } tabs[] = {
            {m_illustrationTab.get(), L"Illustration color set"}, {m_designTab.get(), L"Design color set"}};
        for (const auto& t : tabs) {
            ilVQMemoryImg* label = t.overlay ? t.overlay->GetImage(t.overlay->GetState()) : nullptr;
            if (!label)
                continue;
            // Widens the label by 3 units on each side. The overlay stands 24 units below the
            // band's top while render() draws the label 20 below it, so the 6 extra units of
            // height fall 4 below the label and 2 above.
            const int w = label->getSize().x / s, h = label->getSize().y / s;
            addHotSpot(t.overlay->GetId(), t.overlay->m_x - 3, t.overlay->m_y, w + 6, h + 6);
            if (toolTips)
                toolTips->addToolTip(t.overlay->m_x - 3, t.overlay->m_y, w + 6, h + 6, localized(t.tip));
        }
    }
    if (m_colorBar)
        m_colorBar->resetHotSpots(toolTips);
}

int TpTavixColorGroup::getHotSpotId(int x, int y) const
{
    const int id = TpBrushTablet::getHotSpotId(x, y);
    // While blending is not enabled, the swatch's area reports the same -1 as empty space.
    if (id >= 0 && id == colorlessId() && !m_controller.isColorlessModeEnabled())
        return -1;
    return id;
}

TpBrushIconOverlay* TpTavixColorGroup::getHotSpot(int id) const
{
    if (isArrow(id))
        return getCurrentArrowIcon();
    if (id == static_cast<int>(kIllustrationTabId + 2 * m_index))
        return m_illustrationTab.get();
    if (id == static_cast<int>(kDesignTabId + 2 * m_index))
        return m_designTab.get();
    if (isBar(id))
        return m_colorBar->overlay();
    // An unavailable swatch ends the search with null instead of falling through to the cells.
    if (m_colorlessBar && m_colorlessBar->isColorlessBlenderSelected(id))
        return m_controller.isColorlessModeEnabled() ? m_colorlessBar->overlay() : nullptr;
    return cells()->getBrush(id);
}

// Only records which kind of click it was; the data changes in updateTabletData(). Any other id,
// such as a colour's, gives false and sets no flag.
bool TpTavixColorGroup::isNeedUpdateAfterClick(int id)
{
    if (isTab(id)) {
        m_controller.m_groupTabPressed = true;
        return true;
    }
    if (isBar(id)) {
        m_controller.m_groupColorBarPressed = true;
        return true;
    }
    return false;
}

void TpTavixColorGroup::updateTabletData(int id)
{
    TpTavixPresets& presets = m_controller.presets();
    if (isBar(id)) {
        // Only presses over the bar's 138 units count.
        const int x = m_controller.m_colorBarX;
        if (x < 5 || x > 141)
            return;
        const int k = m_colorBar->getSelectColorBarIndex(x);
        presets.selectSubGroupByIndex(k, nullptr);
        // Moves the pointer frame to the new family without building a new bar.
        m_colorBar->setHovered(k);
        return;
    }
    if (!isTab(id))
        return;
    const int tab = id == static_cast<int>(kIllustrationTabId + 2 * m_index) ? 1 : 2;
    if (tab == presets.currentTab())
        return;
    presets.setCurrentTab(tab);
    // Both tabs go back to normal first, so that only the chosen one ends up pressed.
    for (TpBrushIconOverlay* overlay : {m_illustrationTab.get(), m_designTab.get()})
        if (overlay)
            overlay->SetState(TpBrushIconOverlay::kNormal);
    if (TpBrushIconOverlay* chosen = tab == 1 ? m_illustrationTab.get() : m_designTab.get())
        chosen->SetState(TpBrushIconOverlay::kPressed);
}

// Drops the cells, tabs and family bar so that init() can build them anew. m_colorlessBar stays
// and is used again.
void TpTavixColorGroup::removeAllOverlay()
{
    cells()->cleanUp();
    m_illustrationTab.reset();
    m_designTab.reset();
    m_colorBar.reset();
}

void TpTavixColorGroup::setViewScale(int scale)
{
    TpBrushTablet::setViewScale(scale);
    if (m_colorlessBar)
        m_colorlessBar->setViewScale(scale);
    if (m_colorBar)
        m_colorBar->setViewScale(scale);
    m_iconGenerator->setViewScale(scale);
}

// The base name is preferred and the name stands in when it is empty. An id of 0 or less, or one
// without a preset, gives an empty string.
qoString::IString TpTavixColorGroup::presetDisplayName(int id) const
{
    TpTavixPresets& presets = m_controller.presets();
    const TpTavixPreset* preset = id > 0 ? presets.GetPreset(id, true) : nullptr;
    if (!preset)
        return qoString::IString();
    const qoString::IString& number = preset->GetBaseName().isEmpty() ? preset->GetName() : preset->GetBaseName();
    return qoString::plus(qoString::plus(number, qoString::IString(L"\n")), presets.GetDisplayName(*preset));
}
