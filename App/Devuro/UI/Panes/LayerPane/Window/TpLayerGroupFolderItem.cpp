/*
 * Composes a group's row into a single picture and connects the folder icon and the lock to the
 * controller. The base row builds the shared items first; the constructor then adds the icon and
 * gives the lock its group pictures. update() reads the engine's lock and collapse state into the
 * two toggles, while updateThumbnail() redraws the picture from the row's state, the engine's
 * layer data and the controller's images. Positions are kept in unscaled row units and multiplied
 * by the controller's scale when drawn, so the scale has to be current before drawing starts.
 */
#include "TpLayerGroupFolderItem.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "ImageBlenderUtil.h"
#include "PaintColor.h"
#include "PaintManager.h"
#include "TpColor.h"
#include "TpLayerPaneImageOps.h"
#include "TpLayerDoubleStateLayoutItem.h"
#include "TpLayersLayout.h"
#include "ThreeGrid.h"
#include "qoUIGenericLayoutItemRep.h"
#include "qoUIImage.h"
#include "TpPaneGenericItemRep.h"

namespace {

constexpr int kIconSide = 25;
constexpr float kDimmedOpacity = 0.7f;
// Between the end of the name and the current row's menu button.
constexpr int kNameGap = 2;

namespace Ops = TpLayerPaneImageOps;

std::uint32_t packed(int r, int g, int b)
{
    return TpColor::GetPackedForBlender(PaintColor(float(r) / 255, float(g) / 255, float(b) / 255, 1.0f));
}

// A frame of the thickness along the four edges of the picture.
void frame(ilVQMemoryImg* image, int thickness, std::uint32_t colour)
{
    // The far strips start at the size less the thickness, so the frame stays inside the picture:
    // 200 pixels wide with thickness 2, the right strip covers columns 198 and 199.
    const int W = image->getWidth(), H = image->getHeight();
    Ops::fill(image, 0, 0, thickness, H, colour);
    Ops::fill(image, 0, H - thickness, W, thickness, colour);
    Ops::fill(image, W - thickness, 0, thickness, H, colour);
    Ops::fill(image, 0, 0, W, thickness, colour);
}

TpPaneGenericItemRep* folderRep(const char* suffix, const wchar_t* image, const wchar_t* over)
{
    const qoString::IString normal(image), hovered(over);
    return new TpPaneGenericItemRep(qoString::CString((std::string("FolderIconRep") + suffix).c_str()), normal,
                                    hovered, normal, normal);
}

} // namespace

TpLayerGroupFolderItem::TpLayerGroupFolderItem(TpLayersLayout* list) : TpLayerLayout(list)
{
    m_folderIcon = new TpLayerDoubleStateLayoutItem(folderIconName());
    m_folderIcon->setOnRep(folderRep("On", L"layergroup_close.png", L"layergroup_close_over.png"));
    m_folderIcon->setOffRep(folderRep("Off", L"layergroup_open.png", L"layergroup_open_over.png"));
    // For this icon kOn means collapsed and kOff expanded, and onSetFolderOpen receives its bool
    // in that sense. A new row starts as expanded until update() asks the engine.
    m_folderIcon->setStatue(TpLayerDoubleStateLayoutItem::kOff);
    m_folderIcon->m_toggledSignal.addCallback(
        new qoRTB::FunctionArgMember<bool, TpLayerGroupFolderItem>(this, &TpLayerGroupFolderItem::onSetFolderOpen),
        m_client);
    m_folderIcon->setSize(kIconSide, kIconSide);
    m_folderIcon->setParent(this);
    addItem(m_folderIcon.get());
    // The group's lock locks its content: its own pictures.
    const qoString::IString unlocked(L"LayerUnlock_group.png"), over(L"LayerUnlock_group_over.png"),
        locked(L"LockOverlayImage.png");
    // The lock's on state is the unlocked one, matching onSetLock, whose argument is true for
    // unlocked. Swapping the two reps would show the opposite of what a press does.
    m_lockItem->setOnRep(new TpPaneGenericItemRep("lockRepOn", unlocked, over, unlocked, unlocked));
    m_lockItem->setOffRep(new TpPaneGenericItemRep("lockRepOff", locked, locked, locked, locked));
    // Places the icon for the first time, which needs m_folderIcon to exist.
    setContentOffsetLevel(0);
}

TpLayerGroupFolderItem::~TpLayerGroupFolderItem() = default;

// The first step of depth is shorter than the later ones: level 0 gives 30, level 1 gives 42,
// level 2 gives 72.
int TpLayerGroupFolderItem::iconLeft() const { return level() == 0 ? 30 : 12 + 30 * level(); }

void TpLayerGroupFolderItem::setContentOffsetLevel(int level)
{
    TpLayerLayout::setContentOffsetLevel(level);
    if (m_folderIcon)
        m_folderIcon->setPos(iconLeft(), (TpLayersLayout::kRowHeight - kIconSide) / 2 - 1);
}

bool TpLayerGroupFolderItem::IsMarkingMenuArea(const qoLinear::Point2& p) const
{
    double w = 0, h = 0;
    // p is relative to the row's own corner. In a row 300 wide the area runs from just past 25 up
    // to and including 242, which leaves both ends of the row out; without a size there is no
    // area.
    return getSize(w, h) && 25 < p.x && p.x <= w - 58;
}

void TpLayerGroupFolderItem::update(bool forceThumbnail)
{
    TpLayerLayout::update(forceThumbnail);
    using State = TpLayerDoubleStateLayoutItem;
    const bool bound = getLayerStack() != -1;
    m_lockItem->setStatue(bound && layerLocked() ? State::kOff : State::kOn);
    void* handle = bound ? PaintCore.GetLayerHandle(getLayerIndex(), getLayerStack(), true) : nullptr;
    // A null handle, as an unbound row has, counts as expanded.
    m_folderIcon->setStatue(handle && PaintCore.IsGroupCollapsed(handle, getLayerStack()) ? State::kOn : State::kOff);
    // Under the active row's gauge the icon would not show.
    const bool underGauge = getStatus() == kActive && list() && !list()->isMultiSelected() &&
                            iconLeft() > list()->rowWidth() - 68;
    // With a row width of 300 the limit is 232: level 7 puts the icon at 222 and keeps it, level 8
    // puts it at 252 and hides it on the single active row.
    m_folderIcon->setVisible(bound && !underGauge);
}

void TpLayerGroupFolderItem::onSetFolderOpen(bool collapsed)
{
    controller().setGroupCollapsed(getLayerIndex(), collapsed);
}

void TpLayerGroupFolderItem::updateThumbnail(bool, bool)
{
    // Refreshes the scale before the picture is drawn, because generateBackgroundThumbnail sizes
    // everything by scaleFactor().
    controller().updateViewScale();
    ensureRepValid();
    setPicture(generateBackgroundThumbnail().get());
}

TpLayerPaneController::Image TpLayerGroupFolderItem::generateBackgroundThumbnail()
{
    TpLayerPaneController& c = controller();
    const int s = c.scaleFactor(), width = rowWidth();
    const int W = width * s, H = rowHeight() * s;
    // Capped at the picture's width so that deep nesting cannot make the tiled width W - indent
    // negative: 300 wide, level 11 would ask for 330 and gets 300.
    const int indent = std::min(level() * 30 * s, W);
    const int x0 = iconLeft() * s;
    // A new picture each time: the rep's last one may still be on screen.
    TpLayerPaneController::Image picture = Ops::blank(W, H);
    ilVQMemoryImg* image = picture.get();

    // From here the layers are painted from back to front, so the order of the calls decides what
    // covers what.
    Ops::fill(image, 0, 0, indent, H, packed(225, 225, 225));
    Ops::tile(image, c.getLayerTileBkg().get(), indent, 0, W - indent, H);
    if (level() != 0)
        Ops::drawOver(image, c.getLeftShadow().get(), indent - 5 * s, 0);
    if (auto mark = c.getGroupMark())
        Ops::drawOver(image, mark.get(), level() == 0 ? 30 * s : indent, H - mark->getHeight());

    const bool current = isActive() && !(list() && list()->isMultiSelected());
    // The current row's menu button sits in the picture's middle, at the
    // name's height: the name ends before it.
    const TpLayerPaneController::Image button = isSelected() && current ? c.getLayerMarkingMenuImg() : nullptr;
    const int nameX = x0 + 27 * s;
    // At width 300, scale 2 and level 0, the name starts at 114 and, without the button, ends at
    // 554, which leaves it 440 pixels.
    const int nameEnd = button ? (W - button->getWidth()) / 2 - kNameGap * s : W - 23 * s;
    if (auto text = nameImage(nameEnd - nameX))
        Ops::drawOver(image, text.get(), nameX, (H - text->getHeight()) / 2);

    if (isSelected()) {
        // On a selected row the last 40 units are tiled again after the name. A name may run to 23
        // units from the edge, so this cuts off the part that reaches into the right column.
        const int strip = (width - 40) * s;
        Ops::tile(image, c.getLayerTileBkg().get(), strip, 0, W - strip, H);
        if (current)
            Ops::fill(image, (width - 30) * s, 32 * s, 30 * s, s, packed(214, 213, 213));
    }
    const bool bound = getLayerStack() != -1;
    const bool locked = layerLocked(), inLocked = bound && parentLocked();
    // The single active row leaves out the badge for its own lock, since the lock toggle can show
    // there. Lying inside a locked group brings the badge back for an active row.
    if ((locked && !current) || (inLocked && isActive())) {
        if (auto badge = c.getLockImg(locked, false, inLocked))
            Ops::drawOver(image, badge.get(), W - 3 * s - badge->getWidth(), (H / 2 - badge->getHeight()) / 2);
    }
    if (button)
        Ops::drawOver(image, button.get(), (W - button->getWidth()) / 2, (H - button->getHeight()) / 2);

    bool groupsVisible = true;
    // The row is dimmed when its own layer is hidden or the engine reports its enclosing groups as
    // not visible. groupsVisible starts true, so it dims nothing unless the call clears it.
    if (bound && (!PaintCore.isLayerActive(getLayerIndex(), getLayerStack(), &groupsVisible) || !groupsVisible)) {
        picture = ImageBlenderUtil::setOpacityTo(image, kDimmedOpacity);
        // Drawing must go on in the dimmed picture, which has replaced the first one. The
        // selection frame and drop marks come after the dimming and so keep their full colour.
        image = picture.get();
    }

    const std::uint32_t blue = packed(24, 141, 251);
    if (isSelected())
        frame(image, s, blue);
    // The drop marks follow the selection frame and are twice as thick, so they still stand out on
    // a selected row.
    switch (getMovingStatus()) {
    case TpLayerPaneController::kMoveOnto: Ops::fill(image, 0, H - 2 * s, W, 2 * s, blue); break;
    case TpLayerPaneController::kMoveBelow: Ops::fill(image, 0, 0, W, 2 * s, blue); break;
    case TpLayerPaneController::kMoveIntoGroup: frame(image, 2 * s, blue); break;
    default: break;
    }
    return picture;
}

qo::Reference<qoUI::Image> TpLayerGroupFolderItem::getPreviewImage()
{
    // The preview is laid out at the same scale as the row, and the icon, badge and name reuse the
    // row's horizontal measures.
    TpLayerPaneController& c = controller();
    c.updateViewScale();
    const int s = c.scaleFactor(), W = rowWidth() * s;
    unsigned caps[2] = {unsigned(6 * s), unsigned(6 * s)};
    TpLayerPaneController::Image strip = ThreeGrid::sliceHorizontal(c.getLayerReorderBk().get(), caps, unsigned(W));
    // Without the strip's picture the row's own size serves.
    strip = strip ? strip->Replicate() : Ops::blank(W, rowHeight() * s);
    const int H = strip->getHeight();

    auto* icon = qoUI::GenericLayoutItemRep::asGenericLayoutItemRep(m_folderIcon->itemRep());
    // The icon is skipped when its rep is not a generic one or has no picture for its present
    // state.
    if (qoUI::Image* iconImage = icon ? icon->stateImage() : nullptr) {
        const qoUI::Rectangle at = m_folderIcon->getFrame();
        Ops::drawOver(strip.get(), iconImage->memImg(), int(at.x()) * s, int(at.y()) * s + 5 * s);
    }
    if (layerLocked()) {
        if (auto badge = c.getLockImg(true, false, parentLocked()))
            Ops::drawOver(strip.get(), badge.get(), W - badge->getWidth(), (H / 2 - badge->getHeight()) / 2 + 5 * s);
    }
    if (auto text = nameImage(W - 23 * s - (iconLeft() + 27) * s))
        Ops::drawOver(strip.get(), text.get(), iconLeft() * s + 27 * s, (H - text->getHeight()) / 2);

    // Without a background for further selected layers the strip alone is the preview.
    TpLayerPaneController::Image background = c.getReorderPreviewBackground();
    if (!background)
        return asImage(strip.get());
    // The strip is aligned to the end of the background's height: a strip 80 high on a background
    // of 100 starts at row 20.
    Ops::drawOver(background.get(), strip.get(), 0, background->getHeight() - H);
    return asImage(background.get());
}

TpLayerPaneController::Image TpLayerGroupFolderItem::nameImage(int room)
{
    // An unbound row has no layer whose name could be asked for, and both callers skip a null
    // image.
    if (getLayerStack() == -1)
        return nullptr;
    const qoString::IString name = PaintCore.GetLayerName(getLayerIndex(), getLayerStack());
    return name.isEmpty() ? nullptr : controller().getTextImage(room, name);
}
