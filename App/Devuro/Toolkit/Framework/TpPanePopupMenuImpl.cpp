/*
 * Builds a popup menu's window and turns mouse events into the menu's highlight and activation
 * reports. The first popup() realizes the window, initItems() makes one layout per entry, and
 * applyPending() then replays the changes stored while the window was not realized. The mouse
 * handlers set the state of an item's rep and forward the event to the item. The text layouts
 * answer through signals bound here, and highlightItem() and activateItem() pass the id on to the
 * menu, unless it has been forgotten.
 */
#include "TpPanePopupMenuImpl.h"

#include <string>

#include "TpPaneGenericItemRep.h"
#include "TpPaneNineSliceRep.h"
#include "TpPanePopupMenu.h"
#include "TpPanePopupMenuItem.h"
#include "TpPanePopupMenuItemLayout.h"
#include "qoRTBFunction.h"
#include "qoUIGenericLayoutItemRep.h"
#include "qoUIMouseEvent.h"
#include "qoUIWindowRootLayout.h"

using State = qoUI::WindowLayoutItemRep;

namespace {

const int kSideInset = 7; // the background's slices, and its borders' height

qoString::CString numbered(const char* prefix, int id)
{
    return qoString::CString((prefix + std::to_string(id)).c_str());
}

} // namespace

TpPanePopupMenuImpl::TpPanePopupMenuImpl(TpPanePopupMenu* menu, qoUI::Window* parent)
    : m_menu(menu), m_parentWindow(parent)
{
    setHitTestOnDrag(true);
    enableDefer(false);
}

TpPanePopupMenuImpl::~TpPanePopupMenuImpl() = default;

TpPanePopupMenuTextItemLayout* TpPanePopupMenuImpl::textLayout(int index) const
{
    // Text layouts are appended in the order of their entries, so a text entry's id is also its
    // index here. Null outside the list lets callers ignore unknown ids.
    return index >= 0 && index < m_textLayouts.size() ? m_textLayouts[index].get() : nullptr;
}

TpPanePopupMenuSeparatorItemLayout* TpPanePopupMenuImpl::separatorLayout(int index) const
{
    return index >= 0 && index < m_separatorLayouts.size() ? m_separatorLayouts[index].get() : nullptr;
}

void TpPanePopupMenuImpl::onInit()
{
    setBackgroundColor(nullptr);
    TpPane::onInit();
    setParent(m_parentWindow);
    setIgnoresMouseEvents(false);
    // The layouts are built once; running initItems() again would append a second set to the
    // layout vectors.
    if (!isBuilt() && m_menu)
        initItems();
    rootLayout()->calcAndUpdateLayoutRect();
    qoLinear::Point2 at;
    getDefaultPosition(at);
    const int width = m_menu ? m_menu->width() : 0, height = m_menu ? m_menu->height() : 0;
    rootLayout()->setFrame(qoUI::Rectangle(at.x, at.y, width, height));
    wndStyle()->setCornerRadii(0, 0, 0, 0);
}

void TpPanePopupMenuImpl::initItems()
{
    rootLayout()->setPlacementKind(qoUI::WindowLayout::kVertical);
    const int width = m_menu->width();
    const qoString::IString backgroundImage(L"layer_blendmodePopUp_bk.png");
    m_background = new qoUI::WindowLayout("popup.background.layout", qoUI::WindowLayout::kVertical);
    qo::Reference<TpPaneNineSliceRep> backgroundRep(
        new TpPaneNineSliceRep("popupBackground", backgroundImage, backgroundImage, backgroundImage, backgroundImage));
    const unsigned slices[2] = {kSideInset, kSideInset};
    backgroundRep->setSliceParam(slices, slices);
    m_background->setItemRep(backgroundRep.get());
    rootLayout()->addItem(m_background.get());

    m_bottomBorder = new qoUI::WindowLayoutItem("BottomBorderLayout");
    // The border leaves out the inset on both sides: a menu 200 wide gets borders of 200 - 2 * 7 =
    // 186.
    m_bottomBorder->setSize(width - 2 * kSideInset, m_menu->borderHeight());
    m_content = new qoUI::WindowLayout("ContentLayout", qoUI::WindowLayout::kVertical);
    m_topBorder = new qoUI::WindowLayoutItem("TopBorderLayout");
    m_topBorder->setSize(width - 2 * kSideInset, m_menu->borderHeight());
    m_background->addItem(m_bottomBorder.get());
    m_background->addItem(m_content.get());

    qo::vector<qo::Reference<TpPanePopupMenuItem>> items;
    m_menu->allItems(items);
    for (const qo::Reference<TpPanePopupMenuItem>& item : items) {
        TpPanePopupMenuItemLayout* layout = createItemLayout(item.get());
        m_content->addItem(layout);
        if (!item->isTextItem())
            continue;
        // createItemLayout() makes a text layout whenever the item is a text item, which this cast
        // relies on.
        auto* text = static_cast<TpPanePopupMenuTextItemLayout*>(layout);
        // The entry may have been activated before any layout existed, so its icon is set here.
        if (item->id() == m_menu->activatedIndex())
            text->setSelectIconVisible(true);
        text->sigHighlight.addCallback(
            new qoRTB::FunctionArgMember<int, TpPanePopupMenuImpl>(this, &TpPanePopupMenuImpl::highlightItem),
            signalClient());
        text->sigActivate.addCallback(
            new qoRTB::FunctionArgMember<int, TpPanePopupMenuImpl>(this, &TpPanePopupMenuImpl::activateItem),
            signalClient());
        text->sigLeave.addCallback(
            new qoRTB::FunctionArgMember<int, TpPanePopupMenuImpl>(this, &TpPanePopupMenuImpl::leaveItem),
            signalClient());
    }
    m_background->addItem(m_topBorder.get());
    m_background->calcAndUpdateLayoutRect();
}

// Returns a pointer that does not own the layout; the reference appended to the matching layout
// vector keeps it alive after this method ends.
TpPanePopupMenuItemLayout* TpPanePopupMenuImpl::createItemLayout(TpPanePopupMenuItem* item)
{
    const int width = m_menu->width();
    if (item->isTextItem()) {
        qo::Reference<TpPanePopupMenuTextItemLayout> layout(new TpPanePopupMenuTextItemLayout(
            numbered("Text", item->id()), item, width, m_menu->textHeight(), float(m_menu->fontSize()),
            m_menu->fontName(), m_menu->textColor(), m_menu->disableTextColor(), m_menu->haveSelectIcon()));
        layout->setMargin(2, 0, 2, 0);
        qo::Reference<qoUI::GenericLayoutItemRep> rep(new qoUI::GenericLayoutItemRep("TextItemLayoutRep"));
        // Fully transparent, so that the nine-sliced background shows through an entry that is not
        // highlighted.
        qo::Reference<qoUI::Color> clear = qoUI::Color::fromRGBA(0, 0, 0, 0);
        rep->setColors(clear.get(), m_menu->highlightColor(), m_menu->highlightColor(), clear.get());
        layout->setItemRep(rep.get());
        m_textLayouts.append(layout);
        return layout.get();
    }
    qo::Reference<TpPanePopupMenuSeparatorItemLayout> layout(
        new TpPanePopupMenuSeparatorItemLayout(numbered("Separator", item->id()), item));
    layout->setSize(width, m_menu->separatorHeight());
    layout->setMargin(2, m_separatorMargins[0], 2, m_separatorMargins[1]);
    qo::Reference<TpPaneGenericItemRep> rep(new TpPaneGenericItemRep("ContentRightBorderRep"));
    qo::Reference<qoUI::Color> line = qoUI::Color::fromRGBA(215, 215, 215, 255);
    rep->setColors(line.get(), line.get(), line.get(), line.get());
    layout->setItemRep(rep.get());
    // handleHitOverOnItem() passes over items that are not hitable, so a separator is not
    // highlighted under the pointer.
    layout->setHitable(false);
    m_separatorLayouts.append(layout);
    return layout.get();
}

void TpPanePopupMenuImpl::applyPending()
{
    // Needs a realized window: before that, setTextItemDisable() and setText() below would put the
    // values back into the tables being walked instead of applying them.
    for (const auto& [index, visible] : m_pendingTextVisible)
        if (TpPanePopupMenuTextItemLayout* layout = textLayout(index)) {
            layout->setVisible(visible);
            reCalcLayout();
        }
    for (const auto& [index, visible] : m_pendingSeparatorVisible)
        if (TpPanePopupMenuSeparatorItemLayout* layout = separatorLayout(index)) {
            layout->setVisible(visible);
            reCalcLayout();
        }
    for (const auto& [index, disabled] : m_pendingTextDisabled)
        setTextItemDisable(index, disabled);
    for (const auto& [id, text] : m_pendingTexts)
        setText(id, text);
    m_pendingTextVisible.clear();
    m_pendingSeparatorVisible.clear();
    m_pendingTextDisabled.clear();
    m_pendingTexts.clear();
}

void TpPanePopupMenuImpl::popup(int x, int y)
{
    // Stored before realizing, because onInit() places the root layout at the point that
    // getDefaultPosition() reads from these.
    m_x = x;
    m_y = y;
    if (!isRealized()) {
        realizeWindow();
        // Comes after realizing, when there are layouts to change, and before measuring, since
        // entries hidden here make the menu lower.
        applyPending();
        reCalcLayout();
        const qoUI::Rectangle size = rootLayout()->getFrame();
        setFrame(qoUI::Rectangle(x, y, size.width(), size.height()));
        updateRect(qoUI::Rectangle(), true);
    }
    // The size is read at every popup, as entries may have been shown or hidden since the last
    // one; the point given stays the origin of the frame.
    const qoUI::Rectangle size = rootLayout()->getFrame();
    setFrame(qoUI::Rectangle(x, y, size.width(), size.height()));
    raiseWindow();
    refresh();
}

void TpPanePopupMenuImpl::hide()
{
    hideWindow();
}

void TpPanePopupMenuImpl::setText(int id, const qoString::IString& text)
{
    // Until the window is realized the text waits in the table; applyPending() then calls this
    // method again with it.
    if (!isRealized()) {
        m_pendingTexts[id] = text;
        return;
    }
    if (TpPanePopupMenuTextItemLayout* layout = textLayout(id)) {
        layout->setText(text);
        // Unlike a change of visibility, a new text asks for no layout pass, only for an update of
        // this entry.
        updateItem(layout, true, false);
    }
}

void TpPanePopupMenuImpl::setTextItemVisible(int index, bool visible)
{
    if (!isRealized()) {
        m_pendingTextVisible[index] = visible;
        return;
    }
    if (TpPanePopupMenuTextItemLayout* layout = textLayout(index)) {
        layout->setVisible(visible);
        // Showing or hiding an entry moves its neighbours and changes the total height, so the
        // whole layout is done again.
        reCalcLayout();
    }
}

void TpPanePopupMenuImpl::setSeparatorItemVisible(int index, bool visible)
{
    if (!isRealized()) {
        m_pendingSeparatorVisible[index] = visible;
        return;
    }
    if (TpPanePopupMenuSeparatorItemLayout* layout = separatorLayout(index)) {
        layout->setVisible(visible);
        reCalcLayout();
    }
}

void TpPanePopupMenuImpl::setTextItemDisable(int index, bool disabled)
{
    if (!isRealized()) {
        m_pendingTextDisabled[index] = disabled;
        return;
    }
    if (TpPanePopupMenuTextItemLayout* layout = textLayout(index)) {
        layout->setDisable(disabled);
        updateItem(layout, true, false);
    }
}

void TpPanePopupMenuImpl::reCalcLayout()
{
    // The content, borders and background exist only after initItems(); without this check the
    // lines below would use null references.
    if (!isBuilt())
        return;
    // The content and background depend on which entries are visible, so they drop both size and
    // position. Entries and borders have sizes set at building and drop only their positions.
    m_content->setSizeUninited()->setPosUninited();
    for (const qo::Reference<qoUI::WindowLayoutItem>& entry : m_content->items())
        entry->setPosUninited();
    m_topBorder->setPosUninited();
    m_bottomBorder->setPosUninited();
    m_background->setSizeUninited()->setPosUninited();
    rootLayout()->calcAndUpdateLayoutRect();
}

void TpPanePopupMenuImpl::activateItem(int id)
{
    if (!m_menu)
        return;
    // The order matters: activated() sends the index stored here, so it must be set first, and
    // hiding before the signal lets a listener find the menu already told to hide.
    m_menu->setActiveIndex(id);
    m_menu->hide();
    m_menu->activated();
}

void TpPanePopupMenuImpl::highlightItem(int id)
{
    if (!m_menu)
        return;
    m_menu->setHighlightIndex(id);
    m_menu->highlighted();
}

void TpPanePopupMenuImpl::leaveItem(int)
{
}

bool TpPanePopupMenuImpl::getDefaultPosition(qoLinear::Point2& out) const
{
    out = qoLinear::Point2(m_x, m_y);
    return true;
}

void TpPanePopupMenuImpl::onActive(bool active)
{
    if (!active)
        hide();
}

bool TpPanePopupMenuImpl::handleLayoutUpdate(qoUI::WindowUpdateContext* ctx, const qoUI::WindowLayout* layout)
{
    doItemUpdate(ctx, layout);
    return true;
}

bool TpPanePopupMenuImpl::show(qoUI::WindowLayoutItem* item, State::EState state)
{
    // A null item or one without a rep gives false as well, so the release and leave handlers then
    // forward nothing.
    State* rep = item ? item->itemRep() : nullptr;
    if (!rep || rep->state() == state)
        return false;
    rep->setState(state);
    return true;
}

bool TpPanePopupMenuImpl::handleHitOverOnItem(qoUI::MouseEvent& event, qoUI::WindowLayoutItem* item)
{
    // Skipping the entry already hovered keeps repeated moves over it from forwarding the event
    // and updating it again.
    if (TpPane::handleHitOverOnItem(event, item) || !item || !item->isHitable() || item == hoverItem())
        return true;
    show(item, State::kOver);
    item->forwardMouseEvent(event);
    updateItem(item, true, false);
    return true;
}

bool TpPanePopupMenuImpl::handleHitLeaveItem(qoUI::MouseEvent* event, qoUI::WindowLayoutItem* item)
{
    if (TpPane::handleHitLeaveItem(event, item))
        return true;
    if (!event || !item)
        return false;
    // The leave is forwarded only if the state really changes, so an entry already set back to
    // normal, by onLeave() for example, does not get a second one.
    if (show(item, State::kNormal)) {
        item->forwardLeave();
        updateItem(item, true, false);
    }
    return false;
}

bool TpPanePopupMenuImpl::handleMousePress(qoUI::MouseEvent& event)
{
    TpPane::handleMousePress(event);
    if (qoUI::WindowLayoutItem* item = hoverItem()) {
        const bool changed = show(item, State::kPressed);
        // The forwarding stands to the left of the or, so that the entry receives the press even
        // when its state has already changed.
        if (item->forwardMouseEvent(event) || changed)
            updateItem(item, true, false);
    }
    return false;
}

bool TpPanePopupMenuImpl::handleMouseRelease(qoUI::MouseEvent& event)
{
    TpPane::handleMouseRelease(event);
    qoUI::WindowLayoutItem* item = hoverItem();
    // The entry must be highlighted or pressed for the release to count; one already normal is not
    // activated. It returns to normal before the event is forwarded, as activation hides the menu
    // and the next popup should not start with an old highlight.
    if (item && show(item, State::kNormal)) {
        // Keeps the entry while activating it hides the window.
        qo::Reference<qoUI::WindowLayoutItem> hold(item);
        item->forwardMouseEvent(event);
        updateItem(item, true, false);
    }
    return false;
}

bool TpPanePopupMenuImpl::onLeave()
{
    qoUI::WindowLayoutItem* item = hoverItem();
    // Covers the pointer leaving the whole window: an entry still highlighted is set back and
    // told, one already normal is left alone.
    if (item && show(item, State::kNormal)) {
        item->forwardLeave();
        updateItem(item, true, false);
    }
    return TpPane::onLeave();
}
