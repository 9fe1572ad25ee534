#include "TpLayerGroupFolderItem.h"

#include <string>

#include "PaintManager.h"
#include "TpLayerDoubleStateLayoutItem.h"
#include "TpLayersLayout.h"
#include "TpPaneGenericItemRep.h"

namespace {

constexpr int kIconSide = 25;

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
    m_lockItem->setOnRep(new TpPaneGenericItemRep("lockRepOn", unlocked, over, unlocked, unlocked));
    m_lockItem->setOffRep(new TpPaneGenericItemRep("lockRepOff", locked, locked, locked, locked));
    setContentOffsetLevel(0);
}

TpLayerGroupFolderItem::~TpLayerGroupFolderItem() = default;

int TpLayerGroupFolderItem::iconLeft() const { return level() == 0 ? 30 : 12 + 30 * level(); }

int TpLayerGroupFolderItem::nameLeft() const { return iconLeft() + 27; }

void TpLayerGroupFolderItem::setContentOffsetLevel(int level)
{
    TpLayerLayout::setContentOffsetLevel(level);
    if (m_folderIcon)
        m_folderIcon->setPos(iconLeft(), (TpLayersLayout::kRowHeight - kIconSide) / 2 - 1);
}

bool TpLayerGroupFolderItem::IsMarkingMenuArea(const qoLinear::Point2& p) const
{
    double w = 0, h = 0;
    return getSize(w, h) && 25 < p.x && p.x <= w - 58;
}

void TpLayerGroupFolderItem::update(bool forceThumbnail)
{
    TpLayerLayout::update(forceThumbnail);
    using State = TpLayerDoubleStateLayoutItem;
    const bool bound = getLayerStack() != -1;
    m_lockItem->setStatue(bound && layerLocked() ? State::kOff : State::kOn);
    void* handle = bound ? PaintCore.GetLayerHandle(getLayerIndex(), getLayerStack(), true) : nullptr;
    m_folderIcon->setStatue(handle && PaintCore.IsGroupCollapsed(handle, getLayerStack()) ? State::kOn : State::kOff);
    // Under the active row's gauge the icon would not show.
    const bool underGauge = getStatus() == kActive && list() && !list()->isMultiSelected() &&
                            iconLeft() > list()->rowWidth() - 68;
    m_folderIcon->setVisible(bound && !underGauge);
}

void TpLayerGroupFolderItem::onSetFolderOpen(bool collapsed)
{
    controller().setGroupCollapsed(getLayerIndex(), collapsed);
}
