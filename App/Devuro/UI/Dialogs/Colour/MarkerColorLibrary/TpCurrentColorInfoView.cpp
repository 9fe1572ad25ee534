/*
 * Shows the selected marker colour in a panel: a large preview with number and name, and under it
 * a bar of complementary colours that can be pressed. render() compares the selection with the
 * previewed id and calls resetPreview() when they differ, which makes the preview, the labels and
 * the bar anew. A press goes through isNeedUpdateAfterClick(), which notes the colour in the
 * controller, and updateTabletData() then selects it unless a drop is pending. Colourless mode
 * replaces the preview and turns the hot spots off.
 */
#include "TpCurrentColorInfoView.h"

#include "TpColor.h"
#include "TpDrawImage.h"
#include "TpTabletDrawing.h"
#include "TpTavixColorBar.h"
#include "TpTavixImageIconGenerator.h"
#include "TpTavixLibraryController.h"
#include "TpTavixPreset.h"
#include "TpTavixPresets.h"
#include "qoResourceManager.h"

namespace {

const PaintColor kBlack(0, 0, 0, 1);
const qoString::IString kSans(L"Microsoft Sans Serif");
const qoString::IString kImpact(L"Impact");

qoString::IString localized(const wchar_t* key)
{
    return qoResourceManager::makeMeTheOne()->localizedString(qoString::IString(key));
}

int units(ilVQMemoryImg* picture, int s, bool width)
{
    // A picture that is not loaded counts as 0 units, so the layout sums below need no null checks
    // of their own.
    return picture ? (width ? picture->getSize().x : picture->getSize().y) / s : 0;
}

// The number shown for a preset: its base colour's number when it has one.
const qoString::IString& shownName(const TpTavixPreset& preset)
{
    return preset.GetBaseName().isEmpty() ? preset.GetName() : preset.GetBaseName();
}

} // namespace

TpCurrentColorInfoView::TpCurrentColorInfoView(int index, int x, int y, int width, int height,
                                               TpTavixLibraryController& controller)
    : TpBrushTablet(index, x, y, width, height, 1, 1, 0, kArrowRightNameLeft), m_controller(controller),
      m_previewedId(controller.getSelectedColorId()), m_width(width)
{
    // The base is set up as a single cell without arrows, so contentHeight() is just the height
    // passed in. The preview is still null here and is made by the first render() that finds a
    // selection.
    setAllowEdit(false);
}

TpCurrentColorInfoView::~TpCurrentColorInfoView() = default;

void TpCurrentColorInfoView::loadImages()
{
    TpBrushTablet::loadImages();
    const int s = m_viewScale;
    // The panel needs its own scale mark, because the base call above has already brought
    // m_loadedScale up to date.
    if (m_panelScale == s)
        return;
    m_panelScale = s;
    m_complementaryLabel = createStringImage(localized(L"Complementary"), (m_width - 6) * s,
                                             PaintColor(10 / 255.0f, 10 / 255.0f, 10 / 255.0f, 1), 8.0f * s,
                                             18.0f * s, kSans, false, false);
    m_noneLabel = createStringImage(localized(L"No Tavix Color Selected"), (m_width - 6) * s,
                                    PaintColor(50 / 255.0f, 50 / 255.0f, 50 / 255.0f, 1), 8.0f * s, 18.0f * s, kSans,
                                    false, false);
    auto load = [s](const wchar_t* name) { return loadImage(qoString::IString(name), s); };
    m_largeMask = load(L"Tavix_mask_large.png");
    m_previewBase = load(L"Current_color_preview.png");
    m_arrow = load(L"preview_arrow.png");
    m_background = load(L"Color_info_background.png");
    // A preview of the former scale is of no use. With null here the next render() builds it again
    // from the masks just loaded.
    m_preview = nullptr;
}

void TpCurrentColorInfoView::resetCurrentColorInfo()
{
    const int s = m_viewScale;
    // Beside a preview the labels get 64 units less than the panel, otherwise 6 less. A panel of
    // 150 at scale 2 leaves (150 - 64) * 2 = 172 pixels, so m_preview must be settled before this
    // is called.
    const int width = (m_preview ? m_width - 64 : m_width - 6) * s;
    m_nameLabel = createStringImage(m_name, width, kBlack, 10.0f * s, 18.0f * s, kImpact, true, false);
    m_displayNameLabel = createStringImage(m_displayName, width, kBlack, 8.0f * s, 18.0f * s, kSans, true, false);
}

void TpCurrentColorInfoView::resetPreview(unsigned int colour, const qoString::IString& name,
                                          const qoString::IString& displayName)
{
    m_name = name;
    m_displayName = displayName;
    // The two masks come from loadImages(), which has to have run for the present scale.
    TpTavixImageIconGenerator generator(m_largeMask.get(), m_previewBase.get(), nullptr, nullptr, m_viewScale);
    m_preview = generator.getNormalImage(colour, name);
    resetCurrentColorInfo();
    // The old bar goes before the check below, so a colour without complementary ones does not
    // keep the bar of the last colour.
    m_bar.reset();
    TpTavixPresets& presets = m_controller.presets();
    // The list belongs to the current preset, not to the colour passed in, so a caller has to
    // select the preset before calling this.
    const std::vector<TpTavixPreset*>* complementary = presets.getComplementaryColors(presets.currentPreset());
    if (!complementary || complementary->empty())
        return;
    qo::vector<PaintColor> colours;
    for (const TpTavixPreset* preset : *complementary)
        colours.append(preset->GetColor());
    m_bar = std::make_unique<TpTavixColorBar>(138, 11, colours, this, -1, true, m_viewScale);
    // The new bar is placed from the stored corner before its hot spots are made.
    setPosition(m_x, m_y);
    m_bar->resetHotSpots(&m_controller);
}

void TpCurrentColorInfoView::setPosition(int x, int y)
{
    const int s = m_viewScale;
    // The bar hangs below the preview and its arrow: with y = 200, a preview 60 high and an arrow
    // 10 high it goes to 200 - 60 - 10 - 20 = 110. Without a preview it is left where it is, and
    // the next resetPreview() places a new one.
    if (m_bar && m_preview)
        m_bar->setPosition(x, y - units(m_preview.get(), s, false) - units(m_arrow.get(), s, false) - 20);
    m_x = x;
    m_y = y;
}

void TpCurrentColorInfoView::resetHotSpots(TpToolTipController* toolTips)
{
    TpBrushTablet::resetHotSpots(toolTips);
    if (m_bar)
        m_bar->resetHotSpots(toolTips);
}

int TpCurrentColorInfoView::getHotSpotId(int x, int y) const
{
    if (m_controller.isColorlessModeActive())
        return -1;
    const int s = m_viewScale;
    if (m_controller.presets().currentPreset() && m_preview) {
        const int pw = m_preview->getSize().x / s, ph = m_preview->getSize().y / s;
        // The edges are outside. A preview of 40 by 40 with the panel's corner at (0, 200) answers
        // for x from 3 to 41 and y from 159 to 197.
        if (m_x + 2 < x && x < m_x + 2 + pw && m_y - ph - 2 < y && y < m_y - 2)
            return m_previewedId;
    }
    return TpBrushTablet::getHotSpotId(x, y);
}

TpBrushIconOverlay* TpCurrentColorInfoView::getHotSpot(int id) const
{
    // The preview's own id, which getHotSpotId() can return, has no overlay and gives null here.
    return m_bar && m_bar->isColorBarSelected(id) ? m_bar->overlay() : nullptr;
}

TpTavixPreset* TpCurrentColorInfoView::complementaryAtPress() const
{
    TpTavixPresets& presets = m_controller.presets();
    const std::vector<TpTavixPreset*>* complementary = presets.getComplementaryColors(presets.currentPreset());
    // The index comes from the x kept in the controller, so that must be stored before this is
    // called. It is checked against the list because the bar may have been built for another
    // preset.
    const int index = m_bar ? m_bar->getSelectColorBarIndex(m_controller.m_complementaryBarX) : -1;
    return complementary && index >= 0 && index < static_cast<int>(complementary->size()) ? (*complementary)[index]
                                                                                        : nullptr;
}

bool TpCurrentColorInfoView::isNeedUpdateAfterClick(int id)
{
    if (!m_bar || !m_bar->isColorBarSelected(id))
        return false;
    // The press is noted even if no colour is found under it; the colour id is then left as it
    // was.
    m_controller.m_complementaryPressed = true;
    const TpTavixPreset* colour = complementaryAtPress();
    if (!colour)
        return false;
    m_controller.m_complementaryColorId = static_cast<int>(colour->GetCommandID());
    return true;
}

void TpCurrentColorInfoView::updateTabletData(int id)
{
    if (!m_bar || !m_bar->isColorBarSelected(id) || m_controller.m_complementaryDropPending)
        return;
    // The colour is looked up before selectPreset(), because the selection changes the list that
    // the index refers to.
    TpTavixPreset* colour = complementaryAtPress();
    if (!colour)
        return;
    TpTavixPresets& presets = m_controller.presets();
    presets.selectPreset(colour);
    resetPreview(TpColor::GetPacked(colour->GetColor()), shownName(*colour), presets.GetDisplayName(*colour));
}

void TpCurrentColorInfoView::setViewScale(int scale)
{
    if (scale == m_viewScale)
        return;
    TpBrushTablet::setViewScale(scale);
    // The bar is scaled along with the panel, but it is also replaced when the preview is made
    // again.
    if (m_bar)
        m_bar->setViewScale(scale);
    loadImages();
    // The colourless pictures are made on demand in render(), so dropping them is enough to get
    // them at the new scale.
    m_colorlessSwatch = nullptr;
    m_colorlessNumber = m_colorlessCaption = nullptr;
}

void TpCurrentColorInfoView::render(int x, int y, ImageBlender* blender, ilVQMemoryImg* target)
{
    if (!blender || !target)
        return;
    loadImages();
    const int s = m_viewScale;
    TpTavixPresets& presets = m_controller.presets();
    const TpTavixPreset* selected = presets.currentPreset();
    // This catches the first drawing, a change of scale and a selection made elsewhere.
    // resetPreview() leaves m_previewedId alone, so it is updated here; otherwise the preview
    // would be made again at each drawing.
    if (selected && (!m_preview || m_previewedId != static_cast<int>(selected->GetCommandID()))) {
        resetPreview(TpColor::GetPacked(selected->GetColor()), shownName(*selected), presets.GetDisplayName(*selected));
        m_previewedId = static_cast<int>(selected->GetCommandID());
    }
    const int vx = m_x;
    tpDrawPicture(*blender, target, 0, (y - contentHeight()) * s, m_background.get());
    // Colourless mode comes before the selection: a preset may still be selected, but it is not
    // shown.
    if (m_controller.isColorlessModeActive()) {
        if (!m_colorlessSwatch) {
            m_colorlessSwatch = loadImage(qoString::IString(L"palette_colorless_blender.png"), s);
            m_colorlessNumber = createStringImage(localized(L"0"), (m_width - 64) * s, kBlack, 10.0f * s, 18.0f * s,
                                                  kImpact, true, false);
            m_colorlessCaption = createStringImage(localized(TpTavixPresets::sm_colorlessLabel), (m_width - 64) * s,
                                                   kBlack, 8.0f * s, 18.0f * s, kSans, true, false);
        }
        const int sw = units(m_colorlessSwatch.get(), s, true), sh = units(m_colorlessSwatch.get(), s, false);
        tpDrawPicture(*blender, target, (vx + 2) * s, (y - sh - 2) * s, m_colorlessSwatch.get());
        tpDrawPicture(*blender, target, (vx + sw + 2) * s, (y - 24) * s, m_colorlessNumber.get());
        tpDrawPicture(*blender, target, (vx + sw + 2) * s, (y - 34) * s, m_colorlessCaption.get());
    } else if (selected) {
        // Positions are view units until multiplied by s. With y = 200, m_x = 0, s = 2 and a
        // preview 40 high, its lower-left corner is (2, 158), drawn at pixel (4, 316).
        const int pw = units(m_preview.get(), s, true), ph = units(m_preview.get(), s, false);
        const int wa = units(m_arrow.get(), s, true), ha = units(m_arrow.get(), s, false);
        tpDrawPicture(*blender, target, (vx + 2) * s, (y - 2 - ph) * s, m_preview.get());
        if (m_bar) {
            tpDrawPicture(*blender, target, (vx + 4) * s, (y - 2 - ph - ha) * s, m_arrow.get());
            tpDrawPicture(*blender, target, (vx + wa + 4) * s, (y - 2 - ph - ha - 6) * s, m_complementaryLabel.get());
        }
        tpDrawPicture(*blender, target, (vx + pw + 2) * s, (y - 24) * s, m_nameLabel.get());
        tpDrawPicture(*blender, target, (vx + pw + 2) * s, (y - 34) * s, m_displayNameLabel.get());
        // The bar is passed view units, unlike the pictures above, which are passed pixels.
        if (m_bar)
            m_bar->render(4, y - 21 - ph - ha, blender, target);
    } else {
        // The label is 18 units high, so this centres it: a panel of 100 with its top at 200 puts
        // it from 141 to 159, around the middle at 150.
        tpDrawPicture(*blender, target, x * s, (y - (contentHeight() + 18) / 2) * s, m_noneLabel.get());
    }
    // Drawn last so that the background does not cover the dividing line at the panel's lower
    // edge.
    tpFillRow(*blender, target, (y - contentHeight()) * s, PaintColor(140 / 255.0f, 140 / 255.0f, 140 / 255.0f, 1));
}
