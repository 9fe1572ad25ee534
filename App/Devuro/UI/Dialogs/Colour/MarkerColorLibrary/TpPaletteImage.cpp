/*
 * Lays out a column of tablets under a bar of buttons, finds what lies under the pointer and
 * paints the stack on request. Layout coordinates are unscaled units with y growing upwards, so
 * the bar starts at contentHeight() - kTopBarHeight and each tablet hangs from the bottom of the
 * one before; drawing multiplies by m_viewScale. updateImagePosition() has to follow a change of
 * tablets or scale, because it makes the buttons, places the tablets and registers hot spots from
 * those places. The input methods switch overlay states and tell the caller whether to redraw,
 * while GetImage() composites only if m_dirty is set.
 */
#include "TpPaletteImage.h"

#include "ImageBlender.h"
#include "TpBrushIconOverlay.h"
#include "TpColor.h"
#include "TpToolTipController.h"
#include "TpZaveduOverlay.h"

const PaintColor TpPaletteImage::kClrBkgdToolbar(240 / 255.0f, 240 / 255.0f, 240 / 255.0f, 1);
const PaintColor TpPaletteImage::kClrBkgdButtonArea(134 / 255.0f, 132 / 255.0f, 132 / 255.0f, 1);

TpPaletteImage::TpPaletteImage(int scale)
{
    m_viewScale = scale;
}

TpPaletteImage::~TpPaletteImage() = default;

// contentHeight() forwards here, so the top bar's place depends on this sum; without tablets it is
// just the bar's 26 units.
int TpPaletteImage::visibleContentHeight()
{
    int height = kTopBarHeight;
    for (const auto& tablet : m_tablets)
        height += tablet->visibleContentHeight();
    return height;
}

int TpPaletteImage::minimumContentHeight()
{
    int height = kTopBarHeight;
    for (const auto& tablet : m_tablets)
        height += tablet->minimumHeight();
    return height;
}

void TpPaletteImage::setViewScale(int scale)
{
    // Only the number is passed down here; the bar's own pictures and button places follow at the
    // next updateImagePosition().
    m_viewScale = scale;
    for (const auto& tablet : m_tablets)
        tablet->setViewScale(scale);
}

TpBrushTablet* TpPaletteImage::getHotTablet(int index) const
{
    return index >= 0 && index < tabletCount() ? m_tablets[index].get() : nullptr;
}

TpBrushTablet* TpPaletteImage::getHotTablet(int x, int y) const
{
    // Later tablets win where bands overlap.
    for (int i = tabletCount() - 1; i >= 0; --i)
        if (m_tablets[i]->pointInGroup(x, y))
            return m_tablets[i].get();
    return nullptr;
}

int TpPaletteImage::getTabletIndex(int x, int y)
{
    if (x < 0 || x > contentWidth())
        return -1;
    const TpBrushTablet* tablet = getHotTablet(x, y);
    // This is the tablet's own index, while getHotTablet(int), SetRollOverGroup() and
    // SetActiveGroup() count positions in m_tablets. The two agree only if tablets are added in
    // the order of their indices, starting at 0.
    return tablet ? tablet->getIndex() : -1;
}

bool TpPaletteImage::addTablet(std::unique_ptr<TpBrushTablet> tablet)
{
    if (!tablet)
        return false;
    // A provisional place, reckoned from the nominal height of a full tablet;
    // updateImagePosition() replaces it with one based on the visible heights.
    tablet->setPosition(0, contentHeight() - usedTabletsHeight(tabletCount()) - kTopBarHeight);
    m_tablets.push_back(std::move(tablet));
    return true;
}

bool TpPaletteImage::isAllowEdit(int id) const
{
    return id >= 0 && !isArrow(id);
}

int TpPaletteImage::getHotSpotId(int x, int y) const
{
    for (int i = tabletCount() - 1; i >= 0; --i) {
        const int id = m_tablets[i]->getHotSpotId(x, y);
        // Tablet ids are 0 or more and the buttons' are negative, so a negative answer means a
        // miss and the search goes on to the next tablet.
        if (id >= 0)
            return id;
    }
    return m_hotRegion.whichHotSpot(x, y);
}

TpBrushIconOverlay* TpPaletteImage::getHotSpot(int id) const
{
    // The buttons' ids are settled here without asking the tablets; the result is null until
    // InitTopbarButtons() has made the button, and for -3 whenever there are not three columns.
    switch (id) {
    case -2: return m_menuButton.get();
    case -3: return m_editButton.get();
    case -4: return m_resizeButton.get();
    default: break;
    }
    for (const auto& tablet : m_tablets)
        if (TpBrushIconOverlay* overlay = tablet->getHotSpot(id))
            return overlay;
    return nullptr;
}

bool TpPaletteImage::isArrow(int id) const
{
    for (const auto& tablet : m_tablets)
        if (tablet->isArrow(id))
            return true;
    return false;
}

bool TpPaletteImage::SetRollOverMenu(TpBrushIconOverlay* overlay)
{
    // Null means that the pointer left every overlay; a redraw is reported even if nothing was
    // rolled over.
    if (!overlay) {
        if (m_rolledOver)
            m_rolledOver->SetState(TpBrushIconOverlay::kNormal);
        m_rolledOver = nullptr;
        return true;
    }
    // A held overlay keeps its pressed look while the pointer moves over it.
    if (overlay == m_rolledOver || overlay == m_pressed)
        return false;
    if (m_rolledOver)
        m_rolledOver->SetState(TpBrushIconOverlay::kNormal);
    overlay->SetState(TpBrushIconOverlay::kRolledOver);
    m_rolledOver = overlay;
    return true;
}

bool TpPaletteImage::SetRollOverGroup(int index)
{
    // An index that matches no tablet, such as -1, takes the roll-over from all of them.
    for (int i = 0; i < tabletCount(); ++i)
        m_tablets[i]->setRollOver(i == index);
    return true;
}

bool TpPaletteImage::SetActiveGroup(int index)
{
    // Unlike the roll-over, the active tablet cannot be cleared by a bad index: the previous one
    // stays active.
    if (index < 0 || index >= tabletCount())
        return false;
    for (int i = 0; i < tabletCount(); ++i)
        m_tablets[i]->setActive(i == index);
    return true;
}

bool TpPaletteImage::SetPressedMenu(int tabletIndex, int id)
{
    TpBrushIconOverlay* overlay = getHotSpot(id);
    if (!overlay || overlay == m_pressed) {
        // Pressing the same arrow again changes no picture, but its release must still be awaited,
        // or ResetButton() would ignore it.
        if (isArrow(id))
            m_pendingRelease = true;
        return false;
    }
    TpBrushTablet* tablet = getHotTablet(tabletIndex);
    // An arrow press leaves a pressed cell pressed, and a cell press an arrow.
    if (m_pressed && tablet && tablet->isArrow(id) == isArrow(static_cast<int>(m_pressed->GetId())))
        m_pressed->SetState(TpBrushIconOverlay::kNormal);
    overlay->SetState(TpBrushIconOverlay::kPressed);
    m_pressed = overlay;
    if (tablet && tablet->isArrow(id))
        m_pendingRelease = true;
    // The pressed look replaces the roll-over; forgetting the pointer stops a later
    // SetRollOverMenu() from setting this overlay back to normal.
    m_rolledOver = nullptr;
    return true;
}

bool TpPaletteImage::ResetButton(int id)
{
    // Only arrow presses set this flag, so the release of a cell ends here and the cell stays
    // pressed.
    if (!m_pendingRelease)
        return false;
    m_pendingRelease = false;
    TpBrushIconOverlay* overlay = getHotSpot(id);
    if (!overlay)
        return false;
    // Released over the overlay that was pressed, the pointer is still on it, hence rolled over;
    // released elsewhere, the pressed one goes back to normal.
    if (overlay == m_pressed) {
        overlay->SetState(TpBrushIconOverlay::kRolledOver);
        m_rolledOver = overlay;
    } else if (m_pressed) {
        m_pressed->SetState(TpBrushIconOverlay::kNormal);
    }
    m_pressed = nullptr;
    return true;
}

void TpPaletteImage::clearInteraction()
{
    // Only the pointers are dropped and no state is set. m_pendingRelease survives, so a release
    // that arrives after a new layout is still consumed by ResetButton().
    m_rolledOver = nullptr;
    m_pressed = nullptr;
}

bool TpPaletteImage::cleanUp()
{
    // Both pointers may refer to overlays inside the tablets, so they are dropped before the
    // tablets are deleted.
    clearInteraction();
    m_tablets.clear();
    return true;
}

bool TpPaletteImage::refresh()
{
    updateImagePosition();
    MarkDirty();
    return true;
}

void TpPaletteImage::Init()
{
    m_resizeButton.reset();
    m_editButton.reset();
    m_menuButton.reset();
    // Dropping the picture makes loadImages() fetch it again even when the scale is unchanged.
    m_paletteBackground = nullptr;
    m_iconSize = 40;
    m_iconsPerTablet = 18;
    m_columns = 3;
    loadImages();
}

int TpPaletteImage::usedTabletsHeight(int n)
{
    // Rows are rounded up: 18 icons in 3 columns give 17 / 3 + 1 = 6 rows, and 19 would give 7.
    // m_columns must not be zero, so Init() has to come first.
    return n * m_viewScale *
           (((m_iconsPerTablet - 1) / m_columns + 1) * (m_iconSize + ICON_SPACING) + TITLE_HEIGHT);
}

void TpPaletteImage::loadImages()
{
    TpBrushTablet::loadImages();
    const int s = m_viewScale;
    auto load = [s](const wchar_t* name) { return loadImage(qoString::IString(name), s); };
    // Pictures are kept until the scale changes; the first menu picture stands for the whole set
    // when testing whether anything is loaded.
    if (s != m_buttonsScale || !m_menuImages[0]) {
        m_menuImages[0] = load(L"CustomMMBlue.png");
        m_menuImages[1] = load(L"PrimeMMBlue.png");
        m_resizeImages[0] = load(L"palette_brushResize.png");
        m_resizeImages[1] = load(L"palette_brushResize_over.png");
        m_resizeImages[2] = load(L"palette_brushResize_press.png");
        if (m_columns == 3) {
            m_editImages[0] = load(L"palette_edit.png");
            m_editImages[1] = load(L"palette_edit_over.png");
        }
    }
    if (s != m_buttonsScale || !m_paletteBackground)
        m_paletteBackground = load(L"Brush_palette_background.png");
    // Stored last, because both tests above compare against the scale of the previous load.
    m_buttonsScale = s;
}

void TpPaletteImage::InitTopbarButtons()
{
    loadImages();
    const int s = m_viewScale;
    const int h = contentHeight();
    // Pictures are in pixels of the current scale, so dividing by it gives layout units; a missing
    // picture counts as height 0.
    const int resizeHeight = m_resizeImages[0] ? m_resizeImages[0]->getSize().y / s : 0;
    // Centres the buttons in the bar. With a content height of 326 and a button 16 high, y is 326
    // + 5 - 26 = 305, inside the bar's 300 to 326.
    const int y = h + (kTopBarHeight - resizeHeight) / 2 - kTopBarHeight;
    auto make = [this](int id, int x, int y, ilVQMemoryImg* normal, ilVQMemoryImg* over, ilVQMemoryImg* pressed,
                       ilVQMemoryImg* disabled) {
        // The negative id wraps to unsigned here; SetPressedMenu() casts it back to int before
        // comparing.
        auto button = std::make_unique<TpBrushIconOverlay>(static_cast<unsigned int>(id), x, y, normal, over, pressed,
                                                           disabled, 1);
        button->SetOwner__(this);
        return button;
    };
    m_resizeButton = make(-4, 7, y, m_resizeImages[0].get(), m_resizeImages[1].get(), m_resizeImages[2].get(), nullptr);
    m_editButton.reset();
    if (m_columns == 3) {
        const int editWidth = m_editImages[0] ? m_editImages[0]->getSize().x / s : 0;
        m_editButton = make(-3, contentWidth() / 2 - editWidth / 2 - 1, y, m_editImages[0].get(),
                            m_editImages[1].get(), m_editImages[1].get(), nullptr);
    }
    const int menuWidth = m_menuImages[0] ? m_menuImages[0]->getSize().x / s : 0;
    // The button's centre lies half an icon plus 3 units from the right edge, 23 units for icons
    // of 40.
    m_menuButton = make(-2, contentWidth() - menuWidth / 2 - m_iconSize / 2 - 3, y, m_menuImages[0].get(),
                        m_menuImages[0].get(), m_menuImages[0].get(), m_menuImages[1].get());
}

void TpPaletteImage::updateImagePosition()
{
    // Arrows are made anew below: nothing may point at the old ones.
    clearInteraction();
    InitTopbarButtons();
    int y = contentHeight() - kTopBarHeight;
    for (const auto& tablet : m_tablets) {
        // y is the tablet's top edge; the next one starts lower by the visible height, so a tablet
        // that shows less pulls up those below it.
        tablet->setPosition(0, y);
        y -= tablet->visibleContentHeight();
    }
    // Comes last, since the hot spots are taken from the positions just set.
    resetHotSpots(m_toolTips);
}

void TpPaletteImage::resetHotSpots(TpToolTipController* toolTips)
{
    m_hotRegion.reset();
    // The controller is shared with the tablets, so it is emptied once here, before the buttons
    // and then the tablets add their tips.
    if (toolTips)
        toolTips->removeAllToolTips();
    const int s = m_viewScale;
    auto add = [&](TpBrushIconOverlay* button, ilVQMemoryImg* picture, const qoString::IString* tip) {
        if (!button || !picture)
            return;
        const int w = picture->getSize().x / s, h = picture->getSize().y / s;
        m_hotRegion.addHotSpot(button->GetId(), button->m_x, button->m_y, w, h);
        if (tip && toolTips)
            toolTips->addToolTip(button->m_x, button->m_y, w, h, *tip);
    };
    const qoString::IString resizeTip = getResizeButtonTooltip(), editTip = getEditButtonTooltip();
    add(m_resizeButton.get(), m_resizeImages[0].get(), &resizeTip);
    if (m_columns == 3)
        add(m_editButton.get(), m_editImages[0].get(), &editTip);
    add(m_menuButton.get(), m_menuImages[0].get(), nullptr);
    for (const auto& tablet : m_tablets)
        tablet->resetHotSpots(toolTips);
}

void TpPaletteImage::GenerateCompositedImg()
{
    // Cleared even without a target, so a later SetImage() alone does not cause a repaint.
    m_dirty = false;
    ilVQMemoryImg* target = m_compositedImage.get();
    if (!target)
        return;
    const int s = m_viewScale;
    const ilSize size = target->getSize();
    qo::Reference<ImageBlender> blender(new ImageBlender(target));
    auto fill = [&](int y, int height, const PaintColor& colour) {
        unsigned int packed = TpColor::GetPackedForBlender(colour);
        // Clipped to the picture, as the bar's second fill is shifted up by a pixel and can reach
        // past the top.
        const int bottom = std::max(y, 0), top = std::min(y + height, size.y);
        if (top > bottom)
            blender->fillTile(0, bottom, size.x, top - bottom, &packed);
    };
    fill(0, size.y, kClrBkgdToolbar);
    blender->SetBlendFunc(ImageBlender::kOver);
    const int top = contentHeight() - kTopBarHeight;
    fill(top * s, kTopBarHeight * s, kClrLineToolbar);
    // One row of the line stays at the bottom of the bar.
    fill(top * s + 1, kTopBarHeight * s, kClrBkgdButtonArea);
    // Without three columns the edit button gives way to the menu button and the null ends the
    // loop, which stops at the first missing button.
    TpBrushIconOverlay* buttons[] = {m_resizeButton.get(), m_columns == 3 ? m_editButton.get() : m_menuButton.get(),
                                     m_columns == 3 ? m_menuButton.get() : nullptr};
    for (TpBrushIconOverlay* button : buttons) {
        if (!button)
            break;
        if (ilVQMemoryImg* picture = button->GetImage(button->GetState()))
            TpZaveduOverlay::drawInside(*blender, size, button->m_x * s, button->m_y * s, picture);
    }
    int y = top;
    for (const auto& tablet : m_tablets) {
        // The tablets receive unscaled coordinates, unlike the fills and buttons above.
        tablet->render(0, y, blender.get(), target);
        y -= tablet->visibleContentHeight();
    }
}

void TpPaletteImage::SetImage(ilVQMemoryImg* target)
{
    // The reference keeps the target alive while the second image draws into its memory.
    m_targetImage = target;
    m_compositedImage = target ? qo::Reference<ilVQMemoryImg>(new ilVQMemoryImg(
                                     target->getData(), target->getSize(), ilUChar, ilInterleaved))
                               : nullptr;
}

qo::Reference<ilVQMemoryImg> TpPaletteImage::GetImage()
{
    // Returns null until SetImage() has supplied a target.
    if (m_dirty)
        GenerateCompositedImg();
    return m_compositedImage;
}

void TpPaletteImage::ForceUpdate(int scale)
{
    setViewScale(scale);
    GenerateCompositedImg();
}
