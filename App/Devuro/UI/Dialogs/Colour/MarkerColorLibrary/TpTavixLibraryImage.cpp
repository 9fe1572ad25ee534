/*
 * Stacks the library's tablets in one column (brand picture, standard colours, current-colour
 * panel, custom colours) and paints them into the composited image. InitTavixLibrary has to build
 * the tablets first; updateImagePosition then places them and their hot spots, and
 * GenerateCompositedImg draws them. Those last two walk the stack with the same arithmetic and
 * must stay in step, or clicks would miss what is drawn. A press is noted in SetPressedMenu and
 * completed in ResetTavixButton, where an arrow folds or unfolds its group.
 */
#include "TpTavixLibraryImage.h"

#include "ImageBlender.h"
#include "TpBrushIconOverlay.h"
#include "TpCurrentColorInfoView.h"
#include "TpTabletDrawing.h"
#include "TpTavixBrandView.h"
#include "TpTavixColorBar.h"
#include "TpTavixColorGroup.h"
#include "TpTavixLibraryController.h"
#include "TpTavixPreset.h"
#include "TpTavixPresets.h"
#include "qoRTBFunction.h"
#include "qoResourceManager.h"

namespace {

qoString::IString localized(const wchar_t* key)
{
    return qoResourceManager::makeMeTheOne()->localizedString(qoString::IString(key));
}

} // namespace

TpTavixLibraryImage::TpTavixLibraryImage(TpTavixLibraryController& controller, int scale)
    : TpPaletteImage(1), m_controller(controller)
{
    m_viewScale = scale;
    Init();
    // Lets the controller correct the pressed look through its signal, without holding a pointer
    // to this image.
    m_controller.m_restorePressedOverlaySignal.addCallback(
        new qoRTB::Function2ArgsMember<int, int, TpTavixLibraryImage>(this,
                                                                      &TpTavixLibraryImage::onRestorePressedOverlay),
        m_restoreClient);
}

TpTavixLibraryImage::~TpTavixLibraryImage()
{
    // The interaction state can point at overlays obtained from the tablets, as m_pressed does, so
    // it is cleared while the tablets still exist.
    clearInteraction();
    m_tablets.clear();
}

void TpTavixLibraryImage::Init()
{
    m_iconsPerTablet = 36;
    m_iconSize = 32;
    m_columns = 4;
}

int TpTavixLibraryImage::contentWidth()
{
    // Four columns of 32 have three gaps between them, giving 128 + 3 * ICON_SPACING + 9.
    return m_columns * m_iconSize + (m_columns - 1) * ICON_SPACING + 9;
}

int TpTavixLibraryImage::visibleContentHeight()
{
    int height = 0;
    for (const auto& tablet : m_tablets)
        height += tablet->visibleContentHeight();
    return height;
}

int TpTavixLibraryImage::minimumContentHeight()
{
    int height = 0;
    for (const auto& tablet : m_tablets)
        height += tablet->minimumHeight();
    return height;
}

int TpTavixLibraryImage::getHotSpotId(int x, int y) const
{
    // The image's own hot region takes precedence, then the tablets from last to first; the first
    // positive id wins. Without a hit, the last non-positive answer is returned, so callers should
    // test for > 0 and not for one fixed value.
    int id = m_hotRegion.whichHotSpot(x, y);
    if (id > 0)
        return id;
    for (int i = tabletCount() - 1; i >= 0; --i) {
        id = m_tablets[i]->getHotSpotId(x, y);
        if (id > 0)
            return id;
    }
    return id;
}

TpBrushIconOverlay* TpTavixLibraryImage::getHotSpot(int id) const
{
    for (const auto& tablet : m_tablets)
        if (TpBrushIconOverlay* overlay = tablet->getHotSpot(id))
            return overlay;
    return nullptr;
}

bool TpTavixLibraryImage::isAllowEdit(int tabletIndex) const
{
    const TpBrushTablet* tablet = getHotTablet(tabletIndex);
    return tablet && tablet->allowEdit();
}

bool TpTavixLibraryImage::SetPressedMenu(int tabletIndex, int id)
{
    TpBrushTablet* tablet = getHotTablet(tabletIndex);
    // ResetTavixButton does nothing unless this flag is set, so a tablet that needs no update
    // after a click skips the release handling there.
    if (tablet && tablet->isNeedUpdateAfterClick(id))
        m_pendingRelease = true;
    return TpPaletteImage::SetPressedMenu(tabletIndex, id);
}

void TpTavixLibraryImage::InitTavixLibrary()
{
    clearInteraction();
    m_tablets.clear();
    // These are plain pointers into the tablets just freed. They are nulled at once and set again
    // as each new tablet is created.
    m_standardGroup = m_customGroup = nullptr;
    m_infoView = nullptr;
    const int s = m_viewScale;
    const qoString::IString brandName(L"Tavix_brand.png");
    // Loaded at scale 1 only to learn the picture's unscaled size; the view receives the name and
    // is given its scale separately. A missing picture yields a view of size 0 by 0.
    qo::Reference<ilVQMemoryImg> brand = loadImage(brandName, 1);
    const int bw = brand ? brand->getSize().x : 0, bh = brand ? brand->getSize().y : 0;
    auto brandView = std::make_unique<TpTavixBrandView>(0, 0, 0, bw, bh, brandName);
    brandView->setViewScale(s);
    m_tablets.push_back(std::move(brandView));

    const qoString::IString hide = localized(L"Hide Color Set"), show = localized(L"Show Color Set");
    auto standard = std::make_unique<TpTavixColorGroup>(
        kStandardTablet, 0, 0, m_iconSize, m_iconSize, m_iconsPerTablet, m_columns, m_controller, false, 1,
        kArrowCentred, true, m_controller.presets().GetColorlessPreset() != nullptr, false);
    standard->setName(qoString::IString(L"Tavix Color"));
    standard->setBackground(qoString::IString(L"Standard_arror_background.png"));
    standard->setArrowTooltips(hide, show);
    standard->setViewScale(s);
    // The preference stores "collapsed" while the tablet stores "visible", hence the negation
    // here, in reset() and in setGroupVisibility().
    standard->setVisibility(!*m_controller.m_standardGroupCollapsed);
    standard->init();
    // Taken before the move below, which leaves the local pointer empty.
    m_standardGroup = standard.get();
    m_tablets.push_back(std::move(standard));

    auto info = std::make_unique<TpCurrentColorInfoView>(kInfoTablet, 0, 0, contentWidth(), 80, m_controller);
    info->setViewScale(s);
    m_infoView = info.get();
    m_tablets.push_back(std::move(info));

    auto custom = std::make_unique<TpTavixColorGroup>(kCustomTablet, 0, 0, m_iconSize, m_iconSize, m_iconsPerTablet,
                                                      m_columns, m_controller, true, 1, kArrowRightNameLeft, true,
                                                      false, true);
    custom->setName(localized(L"Custom set"));
    custom->setBackground(qoString::IString(L"Custom_arror_background.png"));
    custom->setArrowTooltips(hide, show);
    custom->setViewScale(s);
    custom->setVisibility(!*m_controller.m_customGroupCollapsed);
    custom->init();
    m_customGroup = custom.get();
    m_tablets.push_back(std::move(custom));

    // The previously pressed overlay went away with the old tablets, so the current preset's
    // button is pressed again among the new ones.
    if (const TpTavixPreset* current = m_controller.presets().currentPreset())
        SetPressedMenu(-1, static_cast<int>(current->GetCommandID()));
}

void TpTavixLibraryImage::updateImagePosition()
{
    // Positions run downwards from the total height: visible heights of 40, 100, 80 and 60 give
    // tops of 280, 240, 140 and 60, and the last tablet ends at 0.
    int top = visibleContentHeight();
    for (const auto& tablet : m_tablets) {
        tablet->setPosition(0, top);
        top -= tablet->visibleContentHeight();
    }
    // Hot spots depend on the positions just set, so they are refreshed after the loop.
    resetHotSpots(&m_controller);
}

bool TpTavixLibraryImage::refresh()
{
    updateImagePosition();
    MarkDirty();
    return true;
}

bool TpTavixLibraryImage::cleanUp()
{
    for (const auto& tablet : m_tablets)
        tablet->removeAllOverlay();
    clearInteraction();
    return true;
}

void TpTavixLibraryImage::initColors()
{
    // The old overlays are removed before init() fills the tablets again. Unlike InitTavixLibrary,
    // this keeps the tablet objects, so the group pointers stay valid.
    cleanUp();
    for (const auto& tablet : m_tablets)
        tablet->init();
}

void TpTavixLibraryImage::reset()
{
    // Both groups are null until InitTavixLibrary has run. Visibility is read back from the
    // preferences before the colours and the layout are rebuilt, so a changed preference takes
    // effect here.
    if (m_standardGroup)
        m_standardGroup->setVisibility(!*m_controller.m_standardGroupCollapsed);
    if (m_customGroup)
        m_customGroup->setVisibility(!*m_controller.m_customGroupCollapsed);
    initColors();
    refresh();
}

void TpTavixLibraryImage::GenerateCompositedImg()
{
    m_dirty = false;
    ilVQMemoryImg* target = m_compositedImage.get();
    if (!target)
        return;
    qo::Reference<ImageBlender> blender(new ImageBlender(target));
    // An opaque white ground is laid first, and only then is the blender switched to kOver, so
    // transparent parts of the tablets show white.
    tpFillBox(*blender, target, 0, 0, imageWidth(), imageHeight(), PaintColor(1, 1, 1, 1));
    blender->SetBlendFunc(ImageBlender::kOver);
    int top = visibleContentHeight();
    for (const auto& tablet : m_tablets) {
        tablet->render(0, top, blender.get(), target);
        top -= tablet->visibleContentHeight();
    }
}

bool TpTavixLibraryImage::ResetTavixButton(int tabletIndex, int id)
{
    if (!m_pendingRelease)
        return false;
    const bool released = ResetButton(id);
    if (TpBrushTablet* tablet = getHotTablet(tabletIndex)) {
        // The arrow toggles the group before the tablet updates its data, so that update already
        // sees the new visibility.
        if (tablet->isArrow(id))
            setGroupVisibility(tabletIndex);
        tablet->updateTabletData(id);
    }
    return released;
}

void TpTavixLibraryImage::setGroupVisibility(int tabletIndex)
{
    TpBrushTablet* tablet = getHotTablet(tabletIndex);
    if (!tablet)
        return;
    // Toggling changes the height of the stack, but this method does not move the other tablets;
    // refresh() does that. Only the two colour groups write their new state to a preference.
    tablet->setVisibility(!tablet->isVisibile());
    if (tablet == m_customGroup)
        *m_controller.m_customGroupCollapsed = !tablet->isVisibile();
    else if (tablet == m_standardGroup)
        *m_controller.m_standardGroupCollapsed = !tablet->isVisibile();
}

void TpTavixLibraryImage::onRestorePressedOverlay(int previousId, int selectedId)
{
    // When both ids are the same, the button is not set to normal first and simply ends up
    // pressed.
    if (previousId != selectedId)
        if (TpBrushIconOverlay* previous = getHotSpot(previousId))
            previous->SetState(TpBrushIconOverlay::kNormal);
    // If no tablet has an overlay for the selected id, m_pressed keeps its old value.
    if (TpBrushIconOverlay* selected = getHotSpot(selectedId)) {
        m_pressed = selected;
        selected->SetState(TpBrushIconOverlay::kPressed);
    }
}

bool TpTavixLibraryImage::isColorBarID(int id) const
{
    // Only the standard group's bar is asked; the answer is false before the tablets are built or
    // when that group has no bar.
    return m_standardGroup && m_standardGroup->getColorBar() && m_standardGroup->getColorBar()->isColorBarSelected(id);
}
