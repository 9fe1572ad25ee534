/*
 * Decides which child items a layer row shows and turns clicks on the row into controller
 * commands. The list binds a row by index and stack; a stack of -1 means unbound, and the state
 * queries here then answer false without asking the engine. Visibility is worked out afresh from
 * selection, status, mode and lock state, so a change to one of these has to be followed by
 * updateItemVisible(). Handlers that change the document put the work between beforeCommand() and
 * afterCommand(), and since beforeCommand() can end a temporary layer, indices taken earlier may
 * no longer fit afterwards.
 */
#include "TpLayerItem.h"

#include "qoUIImage.h"

#include "PaintManager.h"
#include "TpDevuroDocument.h"
#include "TpDocumentManager.h"
#include "TpLayerDoubleStateLayoutItem.h"
#include "TpLayerLayoutItem.h"
#include "TpLayerPane.h"
#include "TpLayersLayout.h"
#include "TpPaneGenericItemRep.h"
#include "TpPaneUtil.h"
#include "qoUIMouseEvent.h"

namespace {

constexpr int kShift = 1;
// Ctrl on this platform: the toggle of one row.
constexpr int kToggle = 8;

bool isLeftClick(const qoUI::MouseEvent& event)
{
    // The button mask must equal the left button exactly, so a press with another button held as
    // well does not count.
    return event.isInitialPress() && event.getButtons() == qoUI::MouseEvent::kLeftButton;
}

} // namespace

const wchar_t* TpLayerItem::colorLabelImage(int label)
{
    static const wchar_t* const kImages[] = {
        L"layer_mm_label_nocolor.png", L"layer_mm_label_red.png",    L"layer_mm_label_orange.png",
        L"layer_mm_label_yellow.png",  L"layer_mm_label_green.png",  L"layer_mm_label_blue.png",
        L"layer_mm_label_violet.png",  L"layer_mm_label_gray.png",
    };
    // The range check keeps the table access within its eight entries; 8 or -1 falls back to the
    // picture without a colour.
    return label >= 0 && label <= 7 ? kImages[label] : kImages[0];
}

// The row starts unbound, so clicks on it do nothing until the list has set a stack.
TpLayerItem::TpLayerItem(TpLayersLayout* list) : qoUI::WindowLayout("NULL", kHorizontal), m_layersLayout(list) {}

TpLayerItem::~TpLayerItem() = default;

// ---- state ---------------------------------------------------------------------

bool TpLayerItem::isActive() const { return m_layersLayout && m_layersLayout->getActiveLayerIndex() == m_layerIndex; }

void TpLayerItem::setSelected(bool selected, bool refreshThumbnail)
{
    // The temporary layer's row keeps its selection flag as it is, and its items and thumbnail are
    // not refreshed here.
    if (isTempLayer())
        return;
    m_selected = selected;
    updateItemVisible();
    if (refreshThumbnail)
        updateThumbnail(false, false);
}

qoUI::WindowLayoutItem* TpLayerItem::setVisible(bool visible)
{
    // Recorded here and not in the base, so that setVisibleForResize can hide the row for a while
    // and orginalVisible() still tells what the list wanted.
    m_recordedVisible = visible;
    return qoUI::WindowLayout::setVisible(visible);
}

bool TpLayerItem::layerHidden() const
{
    return m_layerStack != -1 && !PaintCore.isLayerActive(m_layerIndex, m_layerStack, nullptr);
}

bool TpLayerItem::layerLocked() const { return m_layerStack != -1 && PaintCore.isLayerLocked(m_layerIndex, m_layerStack); }

bool TpLayerItem::transparencyLocked() const
{
    // Only the lowest bit of the channel lock is looked at: 1 and 3 count as locked, 2 does not.
    return m_layerStack != -1 && (PaintCore.GetChannelLock(m_layerIndex, m_layerStack) & 1u);
}

bool TpLayerItem::isTempLayer() const
{
    return m_layerStack != -1 && PaintCore.IsTempLayer(m_layerIndex, m_layerStack);
}

bool TpLayerItem::showColorLabel() const { return !controller().isAnimationMode() && m_layerStack != -1; }

bool TpLayerItem::showLock(bool multi) const { return showColorLabel() && !multi; }

// ---- defaults of the kinds of row ----------------------------------------------------

void TpLayerItem::update(bool) {}
void TpLayerItem::updateThumbnail(bool, bool) {}
qo::Reference<qoUI::Image> TpLayerItem::getPreviewImage() { return nullptr; }
void TpLayerItem::setContentOffsetLevel(int) {}
void TpLayerItem::doChangeTransparency(float, bool) {}
void TpLayerItem::updateSize() {}
bool TpLayerItem::IsMarkingMenuArea(const qoLinear::Point2&) const { return false; }

void TpLayerItem::setColorLabel(int label)
{
    // The label starts at 0, so setting 0 on a fresh row changes no picture; the picture given
    // when the item was built stays.
    if (label == m_colorLabel)
        return;
    m_colorLabel = label;
    updateColorLabel(label);
}

void TpLayerItem::updateColorLabel(int label)
{
    TpPaneGenericItemRep* rep = m_colorLabelItem ? TpPaneGenericItemRep::asMe(m_colorLabelItem->itemRep()) : nullptr;
    if (!rep)
        return;
    const qoString::IString image(colorLabelImage(label));
    rep->setImages(image, image, image, image);
}

void TpLayerItem::setColorLabelVisiable(bool visible)
{
    if (!m_colorLabelItem || !m_eyeAndColorLayout)
        return;
    // The label is taken out of its layout when it goes, not merely hidden. m_colorLabelDetached
    // remembers which side it is on, so repeated calls neither insert nor remove it twice, and
    // m_colorLabelItem keeps a reference to it meanwhile.
    if (visible && m_colorLabelDetached) {
        m_eyeAndColorLayout->insertItemFront(m_colorLabelItem.get());
        m_colorLabelDetached = false;
    } else if (!visible && !m_colorLabelDetached) {
        m_eyeAndColorLayout->removeItem(m_colorLabelItem.get());
        m_colorLabelDetached = true;
    }
    m_colorLabelItem->setVisible(visible);
}

void TpLayerItem::updateItemVisible()
{
    setColorLabelVisiable(showColorLabel());
    const bool anim = controller().isAnimationMode();
    const bool multi = m_layersLayout && m_layersLayout->isMultiSelected();
    const bool movable = rightColumnShown();
    if (m_moveAndLockLayout)
        m_moveAndLockLayout->setVisible(movable);
    // With a single layer there is nothing to reorder, so the handle needs at least two.
    if (m_moveItem)
        m_moveItem->setVisible(movable && m_layersLayout && m_layersLayout->getLayerNum(false) > 1);
    const bool active = m_status == kActive;
    // The opacity gauge belongs to the one active, selected row outside animation mode; a multiple
    // selection shows none.
    const bool gauge = active && m_selected && !multi && !anim;
    const bool disabled = layerHidden() || layerLocked();
    if (m_opacitySlider) {
        m_opacitySlider->setVisible(gauge);
        // For a hidden or locked layer the slider stays in view but is disabled and takes no hits,
        // while the opacity value beside it disappears.
        m_opacitySlider->setHitable(gauge && !disabled);
        if (qoUI::WindowLayoutItemRep* rep = m_opacitySlider->itemRep())
            rep->setDisabled(disabled);
    }
    if (m_opacityPosLayout)
        m_opacityPosLayout->setVisible(gauge && !disabled);
    if (m_opacityPos)
        m_opacityPos->setVisible(gauge && !disabled);
    if (m_lockItem)
        m_lockItem->setVisible(lockWanted(multi));
}

bool TpLayerItem::rightColumnShown() const { return m_selected && !controller().isAnimationMode(); }

bool TpLayerItem::lockWanted(bool multi) const
{
    const bool active = m_status == kActive;
    // A locked group is unlocked from its row.
    if (isGroupFolder() && active && !multi && !parentLocked())
        return showLock(false);
    // Other rows lose the toggle once locked. A locked group that is active therefore shows it
    // when it is the single selection and its parent is unlocked, but not within a multiple
    // selection.
    return active && !layerLocked() && showLock(multi);
}

bool TpLayerItem::lockToggleShown() const
{
    const bool multi = m_layersLayout && m_layersLayout->isMultiSelected();
    // The toggle sits in the right column, so both have to be showing; the state of the lock item
    // alone would not tell.
    return m_lockItem && m_moveAndLockLayout && rightColumnShown() && lockWanted(multi);
}

bool TpLayerItem::parentLocked() const
{
    if (m_layerStack == -1)
        return false;
    void* handle = PaintCore.GetLayerHandle(m_layerIndex, m_layerStack, true);
    void* group = PaintCore.GetGroup(handle, m_layerStack);
    // Both null and the all-ones pointer are taken as no enclosing group, and neither may be
    // passed on to the lock query.
    return group && group != reinterpret_cast<void*>(-1) && PaintCore.isLayerLocked(group, m_layerStack);
}

void TpLayerItem::onModeChangedUpdateUI()
{
    if (m_colorLabelItem)
        setColorLabelVisiable(showColorLabel());
}

void TpLayerItem::updateMoveLayerItem()
{
    // Repeats the handle's rule from updateItemVisible(), so a change in the number of layers can
    // be followed without touching the other items. The two conditions have to stay in step.
    if (m_moveItem)
        m_moveItem->setVisible(m_layersLayout && m_layersLayout->getLayerNum(false) > 1 && m_selected &&
                               !controller().isAnimationMode());
}

// ---- the user ---------------------------------------------------------------------

bool TpLayerItem::onMouseEvent(qoUI::MouseEvent& event)
{
    TpLayerPaneController& c = controller();
    if (!m_layersLayout || m_layerStack == -1)
        return false;
    if (c.isAnimationMode()) {
        if (isLeftClick(event)) {
            c.beforeCommand();
            m_layersLayout->changeAnimActiveLayer(m_layerStack, m_layerIndex);
            c.afterCommand();
        }
        // In animation mode the row consumes its mouse events, clicks or not, so the selection and
        // menu code below is not reached.
        return true;
    }
    // Set before the click test, so mere pointer movement marks the row as hovered too.
    m_hovered = true;
    if (!isLeftClick(event))
        return false;
    const int modifiers = event.getModifiers();
    // Ctrl together with Shift skips this branch and is treated as a range selection.
    if ((modifiers & kToggle) && !(modifiers & kShift)) {
        const qo::vector<int> selected = m_layersLayout->getMultiSelectedLayer();
        // The last selected row cannot be toggled off, which would leave the selection empty.
        if (selected.size() == 1 && selected[0] == m_layerIndex)
            return false;
        c.toggleSelected(m_layerIndex, m_layerStack);
        return true;
    }
    if (modifiers & kShift) {
        c.selectMultiLayer(m_layerIndex);
        return true;
    }
    // A temporary layer above the active one shifts the indices of the rows
    // above it by one: the click means the layer one lower.
    const int temp = PaintCore.GetTempLayerIndex(m_layerStack);
    // temp was read before beforeCommand(), which may remove that layer. Updates are blocked
    // around the call and again from storing the selection to the menu, in both cases only when
    // there was a temporary layer; each block needs its matching release.
    if (temp > 0)
        c.setUpdatesBlocked(true, false);
    c.beforeCommand();
    if (temp > 0)
        c.setUpdatesBlocked(false, false);
    // With the active layer at 3 and the temporary one at 4, a click on row 5 means layer 4, while
    // a click on row 2 still means 2.
    const int target = temp > 0 && m_layersLayout->getActiveLayerIndex() < m_layerIndex ? m_layerIndex - 1
                                                                                           : m_layerIndex;
    const bool wasMulti = m_layersLayout->isMultiSelected();
    bool changed = m_layersLayout->changeActiveLayer(target);
    // Leaving a multiple selection counts as a change even if the clicked layer was already
    // current, so the active row is refreshed explicitly.
    if (wasMulti) {
        m_layersLayout->updateActiveLayer(target);
        changed = true;
    }
    if (temp > 0)
        c.setUpdatesBlocked(true, false);
    c.storeSelectedLayerHandle();
    // The last argument is true when the click left the current layer as it was.
    startMarkingMenu(event, !changed);
    if (temp > 0)
        c.setUpdatesBlocked(false, false);
    c.afterCommand();
    return true;
}

void TpLayerItem::startMarkingMenu(qoUI::MouseEvent& event, bool preview)
{
    TpLayerPane* pane = m_layersLayout->pane();
    qoUI::Rectangle r;
    // r is used only after itemRegion() succeeds; without a pane or region no menu opens.
    if (!pane || !TpPaneUtil::itemRegion(pane, this, r))
        return;
    const qoLinear::Point2& p = event.getLocalXY();
    // The area is tested in the row's own coordinates: a press at (130, 45) on a row whose region
    // starts at (100, 40) is tested as (30, 5).
    if (!IsMarkingMenuArea(qoLinear::Point2(p.x - r.x(), p.y - r.y())))
        return;
    // The menus run in the platform's screen space, y down.
    qoLinear::Point2 at = event.getScreenXY();
    pane->toScreenAtLeftUpper(at);
    controller().startMM(m_layerIndex, float(at.x), float(at.y), preview, false);
}

void TpLayerItem::onCustomMMMouseEvent(qoUI::MouseEvent& event)
{
    if (!isLeftClick(event) || !m_layersLayout || m_layerStack == -1)
        return;
    TpLayerPane* pane = m_layersLayout->pane();
    if (!pane)
        return;
    TpLayerPaneController& c = controller();
    c.beforeCommand();
    qoLinear::Point2 at = event.getScreenXY();
    pane->toScreenAtLeftUpper(at);
    // Just a positive result updates the row. The label is then read back from the engine, so the
    // row shows what the document holds.
    if (c.startColorLabelMM(m_layerIndex, float(at.x), float(at.y), true, false) > 0) {
        setColorLabel(int(PaintCore.GetLayerColorLabel(m_layerIndex, m_layerStack)));
        c.updateLayerPane(false);
    }
    c.afterCommand();
}

bool TpLayerItem::onLeave()
{
    m_hovered = false;
    // The active row keeps its status when the pointer leaves, because the gauge and lock toggle
    // depend on it.
    if (!isActive())
        m_status = kNormal;
    return false;
}

bool TpLayerItem::onToggleSelected()
{
    TpLayerPaneController& c = controller();
    c.beforeCommand();
    // The Ctrl mark stays set through the selection change and the storing of handles, and has to
    // be cleared on the way out.
    m_layersLayout->setCtrlPressed(true);
    if (!isTempLayer()) {
        m_selected = !m_selected;
        updateItemVisible();
        updateThumbnail(false, false);
    }
    // If exactly one row remains selected, the current layer is left alone; with another count
    // this row's layer becomes the current one.
    if (m_layersLayout->calcMultiSelectedNum() != 1) {
        if (TpDevuroDocument* document = TpDocumentManager::theOne()->currentDevuroDocument())
            document->SetCurrentLayer(c.getLayerStack(), m_layerIndex);
        c.onActiveLayerChanged(m_layerIndex);
    }
    if (TpLayerItem* active = m_layersLayout->getActiveLayer())
        active->update(true);
    c.storeSelectedLayerHandle();
    m_layersLayout->setCtrlPressed(false);
    c.afterCommand();
    return true;
}

void TpLayerItem::onSetHide(bool visible)
{
    TpLayerPaneController& c = controller();
    // beforeCommand may end a tool's temporary layer, which moves the
    // indices: the layer is the one this row showed when it was clicked.
    void* handle = PaintCore.GetLayerHandle(m_layerIndex, m_layerStack, true);
    c.beforeCommand();
    // Both start at -1, so a handle that resolves to nothing leaves the layer unchanged and the
    // command simply closes.
    int layer = -1, stack = -1;
    PaintCore.GetLayerFromHandle(handle, layer, stack);
    if (layer > 0) {
        qo::vector<int> layers;
        layers.push_back(layer);
        // The eye reports visible while the controller takes hidden, hence the negation.
        c.setLayerHidden(!visible, layers, stack);
    }
    c.afterCommand();
}

// The argument is the toggle's on state, which means unlocked for both kinds of row, so a press
// that turns the toggle off sets the lock.
void TpLayerItem::onSetLock(bool unlocked)
{
    TpLayerPaneController& c = controller();
    c.beforeCommand();
    qo::vector<int> layers;
    layers.push_back(m_layerIndex);
    // A group's lock locks its content; a layer's its transparency.
    if (isGroupFolder())
        c.setLayerLocked(!unlocked, layers);
    else if (unlocked)
        c.preserveTransparencyOFF(layers);
    else
        c.preserveTransparencyON(layers);
    c.afterCommand();
}
