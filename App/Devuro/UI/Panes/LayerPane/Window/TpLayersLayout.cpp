/*
 * Builds the list of layer rows from the engine's layer stacks and places them in a view that can
 * scroll. refresh() takes rows from pools, binds each to a layer index and stack and carries the
 * selection over; layOut() then measures the list and places the rows. Positions count upwards
 * from the background row at the bottom, and setVisibleRect() places the rows again after a
 * scroll. The rows hold the selection, and its changes are passed to the layer pane's controller.
 * In animation mode two stacks share the list, so a row is identified by index and stack together.
 */
#include "TpLayersLayout.h"

#include "PaintManager.h"
#include "TpBackgroundLayerLayout.h"
#include "TpDevuroDocument.h"
#include "TpDocumentManager.h"
#include "TpLayerGroupFolderItem.h"
#include "TpLayerLayout.h"
#include "TpLayerPane.h"
#include "TpLayerPaneController.h"

namespace {

TpLayerPaneController& controller() { return *TpLayerPaneController::instance(); }

// The engine's handle of no layer.
void* const kNoLayer = reinterpret_cast<void*>(-1);

// Walks outwards from the group that holds the layer, so one collapsed group at any depth hides
// it. The layer's own collapsed state is not asked, which keeps the row of a collapsed group on
// show. Both null and kNoLayer end the walk.
bool parentCollapsed(int index, int stack)
{
    void* handle = PaintCore.GetLayerHandle(index, stack, true);
    for (void* group = PaintCore.GetGroup(handle, stack); group && group != kNoLayer;
         group = PaintCore.GetGroup(group, stack))
        if (PaintCore.IsGroupCollapsed(group, stack))
            return true;
    return false;
}

} // namespace

TpLayersLayout::TpLayersLayout(const qoString::CString& name, TpLayerPane* pane)
    : qoUI::WindowLayout(name, kVertical), m_pane(pane)
{
    setHitable(false);
    growLayerPool(kPoolStart);
    m_backgroundLayout = new TpBackgroundLayerLayout("Background Layer", this);
    m_backgroundLayout->setMargin(0, 0, 1, 1);
}

TpLayersLayout::~TpLayersLayout() = default;

int TpLayersLayout::shownStack() const { return controller().getLayerStack(); }

int TpLayersLayout::numLayers() const { return PaintCore.GetLayerCount(shownStack(), true); }

// A layer that fails this test still gets a row in refresh(); the row is only made invisible and
// takes no height.
bool TpLayersLayout::rowShown(int index, int stack) const
{
    return !PaintCore.IsTempLayer(index, stack) && !parentCollapsed(index, stack);
}

// ---- building ------------------------------------------------------------------------

void TpLayersLayout::clearLayoutItem()
{
    // The pools keep their references, so the rows taken out here live on and are bound again by
    // the next refresh.
    removeAllItems();
    m_layerItems.clear();
    m_layerCount = 0;
    m_endViewIndex = 0;
}

void TpLayersLayout::refresh(bool onlyUpdateRows)
{
    TpLayerPaneController& c = controller();
    if (onlyUpdateRows) {
        // The rows keep their layers and places here; nothing is bound or measured again.
        for (const qo::Reference<TpLayerItem>& row : m_layerItems)
            row->update(true);
        return;
    }
    if (c.isAnimationMode()) {
        refreshAnimaLayout();
        return;
    }
    // Must be read before clearLayoutItem() sets m_layerCount to 0, or every refresh of a filled
    // stack would look like a changed count and drop the selection.
    const int before = m_layerCount;
    // The rows at the top of the shown part stay there.
    const int span = getVisibleRectTopSpan();
    // Taken before m_visibleRect is reset below; 0 means there is no scrolled part to restore.
    const double shownHeight = m_visibleRect.height();
    clearLayoutItem();
    m_visibleRect = qoUI::Rectangle();
    m_visibleRectTopSpan = 0;
    addItem(m_backgroundLayout.get());
    m_backgroundLayout->setMovingStatus(TpLayerPaneController::kMoveNone);
    m_backgroundLayout->updateSize();
    const int n = numLayers();
    m_endViewIndex = n;
    // The selection is kept across a refresh of the same layers (a move, a
    // rename); a changed count drops it, unless layers were duplicated.
    const bool clear = c.isNeedClearMultiSelectedStatus() || (n != before && !c.isDuplicatingLayers());
    m_layerCount = n;
    m_activeLayerStack = shownStack();
    const int stack = m_activeLayerStack;
    int layersTaken = 0, groupsTaken = 0;
    // Engine indexes start at 1 and hidden layers get a row too, so layer i is found at
    // m_layerItems[i - 1]. updateActiveLayer(), onSelectMultiLayer() and onToggleSelected() rely
    // on this.
    for (int i = 1; i <= n; ++i) {
        const bool group = PaintCore.IsLayerGroup(PaintCore.GetLayerHandle(i, stack, true), stack);
        TpLayerLayout* row = takeRow(group, layersTaken, groupsTaken);
        addItem(row);
        m_layerItems.push_back(qo::Reference<TpLayerItem>(row));
        row->setLayerIndex(i);
        row->setLayerStack(stack);
        row->setContentOffsetLevel(PaintCore.GetLayerDepth(i, stack, true));
        const bool shown = rowShown(i, stack);
        row->setVisible(shown);
        row->setHitable(shown);
        row->updateSize();
        const bool current = PaintCore.GetCurrentLayer(stack) == i;
        // The current layer is selected along with its activation when it is hidden, when the old
        // selection is dropped or empty, or when it already belonged to the selection.
        if (current && (!shown || clear || c.getSelectedLayerCount() == 0 || c.isSelectedIndex(i))) {
            row->setStatus(TpLayerItem::kActive);
            m_activeLayerIndex = i;
            row->setSelected(true, false);
        } else if (!current) {
            row->setStatus(TpLayerItem::kNormal);
            row->setSelected(shown && !clear && c.isSelectedIndex(i), false);
        }
        row->setHoverred(false);
        row->setMovingStatus(TpLayerPaneController::kMoveNone);
    }
    // Has to wait until every row has its selected state, because a single selected row may be
    // made the current layer here.
    calcMultiSelectedNum();
    // A row may now show another layer: a shown one draws its picture anew.
    for (const qo::Reference<TpLayerItem>& row : m_layerItems)
        row->update(row->orginalVisible());
    // The request was used up in the clear flag above; left set, it would drop the selection again
    // at the next refresh.
    c.needClearMultiSelectedStatus(false);
    c.storeSelectedLayerHandle();
    // Sets the full height that the restored view is computed from. With a full height of 340, 40
    // above the view and 100 shown, y becomes 340 - 40 - 100 = 200.
    layOut();
    if (shownHeight > 0)
        setVisibleRect(qoUI::Rectangle(0, m_fullHeight - span - shownHeight, m_rowWidth + 1, shownHeight));
}

void TpLayersLayout::refreshAnimaLayout()
{
    TpLayerPaneController& c = controller();
    clearLayoutItem();
    m_visibleRect = qoUI::Rectangle();
    m_visibleRectTopSpan = 0;
    // The count is fixed whatever the stacks hold, since needSyncLayout() compares m_layerCount
    // with kAnimRows in this mode.
    m_layerCount = m_endViewIndex = kAnimRows;
    addItem(m_backgroundLayout.get());
    m_backgroundLayout->setMovingStatus(TpLayerPaneController::kMoveNone);
    m_backgroundLayout->updateSize();
    // Set before the rows are added, because addLayerItems() compares each stack with it to find
    // the active row. The index stays -1 if no row matches.
    m_activeLayerStack = c.getCurrentLayerStack();
    m_activeLayerIndex = -1;
    // The background stack's rows come first and so stand lowest. Their number is the pool offset
    // for the foreground, which keeps one pooled row from being bound twice.
    const int behind = addLayerItems(c.getBackgroundLayerStack(), 0);
    const int front = addLayerItems(c.getForegroundLayerStack(), behind);
    // The foreground always shows two rows: the missing ones bind no layer.
    growLayerPool(behind + (front > kForegroundRows ? front : kForegroundRows));
    // With one background and one foreground layer, p starts at 2 and the third pooled row stands
    // in for foreground layer 2.
    for (int layer = front + 1, p = behind + front; layer <= kForegroundRows; ++layer, ++p) {
        TpLayerLayout* row = m_layerItemPool[p].get();
        addItem(row);
        m_layerItems.push_back(qo::Reference<TpLayerItem>(row));
        row->setVisible(true);
        row->setHitable(false);
        row->setLayerIndex(layer);
        // Stack -1 marks a row without a layer; placeRows() keeps such a row from taking the
        // pointer.
        row->setLayerStack(-1);
        row->setContentOffsetLevel(0);
        row->updateSize();
        row->setMovingStatus(TpLayerPaneController::kMoveNone);
        row->setSelected(false, true);
        row->setStatus(TpLayerItem::kNormal);
        row->update(true);
    }
    m_multiSelected = false;
    layOut();
}

// Binds one pooled row to each layer of the stack, starting at poolStart, and returns the number
// of layers with the hidden ones counted.
int TpLayersLayout::addLayerItems(int stack, int poolStart)
{
    // A negative or unknown stack counts as empty, so no row is added and 0 is returned.
    const int n = stack >= 0 && PaintCore.GetLayerStack(stack) ? PaintCore.GetLayerCount(stack, true) : 0;
    growLayerPool(poolStart + n);
    const TpLayerPaneController& c = controller();
    for (int i = 1; i <= n; ++i) {
        TpLayerLayout* row = m_layerItemPool[poolStart + i - 1].get();
        addItem(row);
        m_layerItems.push_back(qo::Reference<TpLayerItem>(row));
        const bool shown = !PaintCore.IsTempLayer(i, stack) &&
                           !(c.isTextLayerHidden() && PaintCore.isTextLayer(i, stack));
        row->setHitable(shown);
        row->setVisible(shown);
        row->setLayerIndex(i);
        row->setLayerStack(stack);
        // A pooled row may have shown a nested layer before.
        row->setContentOffsetLevel(PaintCore.GetLayerDepth(i, stack, true));
        row->updateSize();
        const bool active = stack == m_activeLayerStack && PaintCore.GetCurrentLayer(stack) == i;
        if (active)
            m_activeLayerIndex = i;
        row->setStatus(active ? TpLayerItem::kActive : TpLayerItem::kNormal);
        row->setSelected(active, true);
        row->setMovingStatus(TpLayerPaneController::kMoveNone);
        row->setHoverred(false);
        row->update(shown);
    }
    return n;
}

// The pool only grows; rows left over from a larger stack wait there for later use. A new row is
// invisible until it is bound.
void TpLayersLayout::growLayerPool(int count)
{
    while (int(m_layerItemPool.size()) < count) {
        qo::Reference<TpLayerLayout> row(new TpLayerLayout(this));
        row->setVisible(false);
        row->setMargin(0, 0, 1, 1);
        m_layerItemPool.push_back(row);
    }
}

// Groups and plain layers need different row types, so each has its own pool and counter. The
// caller starts both counters at 0 for a refresh, and the pool keeps ownership of the returned
// row.
TpLayerLayout* TpLayersLayout::takeRow(bool group, int& layersTaken, int& groupsTaken)
{
    if (group) {
        if (groupsTaken == int(m_groupItemPool.size())) {
            qo::Reference<TpLayerGroupFolderItem> row(new TpLayerGroupFolderItem(this));
            row->setMargin(0, 0, 1, 1);
            m_groupItemPool.push_back(row);
        }
        return m_groupItemPool[groupsTaken++].get();
    }
    growLayerPool(layersTaken + 1);
    return m_layerItemPool[layersTaken++].get();
}

void TpLayersLayout::layOut()
{
    setSizeUninited();
    setPosUninited();
    // Called for the m_fullHeight it stores, which placeRows() reads next.
    getFullHeight();
    placeRows();
}

void TpLayersLayout::placeRows()
{
    // Each row stands on its bottom margin, the background row lowest, the
    // rows of hidden layers taking no room.
    const double bottom = isScrolled() ? m_visibleRect.y() : 0;
    const double top = isScrolled() ? bottom + m_visibleRect.height() : m_fullHeight;
    double y = 0;
    // y is measured from the bottom of the whole list, and subtracting bottom turns it into a
    // position in the view. A row partly in view counts as shown. With a row step of 40 and a view
    // from 60 to 160, the row at 40 is set to -19 and is in view, while the row at 160 is not.
    auto place = [&](qoUI::WindowLayoutItem& item) {
        item.setPos(0.0, y + 1 - bottom);
        const bool inView = y + kRowStep > bottom && y < top;
        y += kRowStep;
        return inView;
    };
    m_backgroundLayout->setHitable(place(*m_backgroundLayout));
    for (const qo::Reference<TpLayerItem>& row : m_layerItems) {
        if (!row->orginalVisible()) {
            row->setPos(0, 0);
            continue;
        }
        const bool inView = place(*row);
        // A row scrolled out of view must still answer true to orginalVisible(), because heights
        // and positions count rows by it; hence setVisible() is not used here.
        row->setVisibleForResize(inView);
        // A row of no layer takes no pointer.
        row->setHitable(inView && row->getLayerStack() != -1);
    }
    setSize(double(m_rowWidth + 1), isScrolled() ? m_visibleRect.height() : double(m_fullHeight));
}

// ---- questions ------------------------------------------------------------------------

int TpLayersLayout::getLayerNum(bool recount)
{
    // A negative count means not counted yet; otherwise the stored number is returned without
    // asking the engine.
    if (recount || m_endViewIndex < 0)
        m_endViewIndex = numLayers();
    return m_endViewIndex;
}

TpLayerItem* TpLayersLayout::getActiveLayer() const { return getLayer(m_activeLayerIndex); }

TpLayerItem* TpLayersLayout::getLayer(int index) const { return rowOf(index, m_activeLayerStack); }

// Both stacks of the animation mode count their layers from 1, so the index alone would be
// ambiguous. The result is null if no row matches.
TpLayerItem* TpLayersLayout::rowOf(int index, int stack) const
{
    TpLayerItem* found = nullptr;
    for (const qo::Reference<TpLayerItem>& row : m_layerItems)
        if (row->getLayerIndex() == index && row->getLayerStack() == stack)
            found = row.get();
    return found;
}

qo::vector<int> TpLayersLayout::getMultiSelectedLayer() const
{
    qo::vector<int> out;
    const int stack = shownStack();
    // While the stack has a temporary layer, the current layer alone stands for the selection,
    // whatever the rows say.
    if (PaintCore.GetTempLayerIndex(stack) > 0) {
        out.push_back(PaintCore.GetCurrentLayer(stack));
        return out;
    }
    // The indexes come out in list order, lowest row first.
    for (const qo::Reference<TpLayerItem>& row : m_layerItems)
        if (row->isSelected())
            out.push_back(row->getLayerIndex());
    return out;
}

// Asks the engine and not the rows, so the result does not depend on the rows having been rebuilt.
// Of 5 layers with 2 inside a collapsed group, 3 row steps are returned.
int TpLayersLayout::getNumberLayerHeight(int count) const
{
    const int stack = shownStack();
    int total = 0;
    for (int i = 1; i <= count; ++i)
        if (rowShown(i, stack))
            total += kRowStep;
    return total;
}

int TpLayersLayout::getFullHeight()
{
    if (controller().isAnimationMode())
        return m_fullHeight = getFullAnimHeight();
    m_endViewIndex = numLayers();
    // This is a height and not a number of rows. Three shown layers make a list of 4 row steps,
    // and an empty stack one of 2.
    const int rows = getNumberLayerHeight(m_endViewIndex);
    // An empty stack keeps the room of one row over the background row.
    m_fullHeight = (rows > 0 ? rows : kRowStep) + kRowStep;
    return m_fullHeight;
}

int TpLayersLayout::getFullAnimHeight() const
{
    int rows = 0;
    for (const qo::Reference<TpLayerItem>& row : m_layerItems)
        rows += row->orginalVisible() ? 1 : 0;
    // Hidden rows are left out, but the list never gets lower than kAnimRows rows and the
    // background row.
    return (rows > kAnimRows ? rows : kAnimRows) * kRowStep + kRowStep;
}

int TpLayersLayout::heightFromTopToAssignedLayer(int index) const
{
    int height = 1;
    // Positions start at 0 and layer indexes at 1, so the layer itself is not counted, only the
    // rows above it. With 5 visible layers and index 3, layers 5 and 4 are counted, giving two row
    // steps plus the initial 1.
    for (int p = int(m_layerItems.size()) - 1; p >= index && p >= 0; --p)
        if (m_layerItems[p]->orginalVisible())
            height += kRowStep;
    return height;
}

// ---- the part shown ----------------------------------------------------------------------

qoUI::Rectangle TpLayersLayout::getVisibleRect() const
{
    // Without scrolling the whole list is reported, so callers get a usable rectangle in both
    // cases.
    return isScrolled() ? m_visibleRect : qoUI::Rectangle(0, 0, m_rowWidth + 1, m_fullHeight);
}

int TpLayersLayout::getTopVisibleLayerIndex()
{
    if (!isScrolled())
        return getLayerNum(false);
    const double top = m_visibleRect.y() + m_visibleRect.height();
    // Starts one step up because the background row takes the lowest place. With a row step of 40
    // and the view ending at 160, the rows at 40, 80 and 120 pass the test, and the third visible
    // row is the result.
    double y = kRowStep;
    int found = 1;
    for (const qo::Reference<TpLayerItem>& row : m_layerItems) {
        if (!row->orginalVisible())
            continue;
        if (y < top)
            found = row->getLayerIndex();
        y += kRowStep;
    }
    m_topVisibleLayerIndex = found;
    return found;
}

void TpLayersLayout::setVisibleRect(const qoUI::Rectangle& rect)
{
    const double full = m_fullHeight;
    // A list that fits completely is stored as an empty rectangle with nothing above the view.
    if (rect.height() <= 0 || full <= rect.height()) {
        m_visibleRect = qoUI::Rectangle();
        m_visibleRectTopSpan = 0;
    } else {
        // The list is higher than the view here, so the upper limit below cannot turn negative.
        // With a full height of 300 and a view of 100, a y of 250 becomes 200 and the top span 0.
        double y = rect.y() < 0 ? 0 : rect.y();
        y = y + rect.height() > full ? full - rect.height() : y;
        m_visibleRect = qoUI::Rectangle(0, y, m_rowWidth + 1, rect.height());
        m_visibleRectTopSpan = int(full - (y + rect.height()));
    }
    // Reads m_visibleRect, so it has to follow the assignments above.
    placeRows();
    getTopVisibleLayerIndex();
}

// Moves the view one row towards the background row; false means it was already at the bottom and
// nothing changed.
bool TpLayersLayout::scrollDown()
{
    if (!isScrolled() || m_visibleRect.y() <= 0)
        return false;
    const double y = m_visibleRect.y() - kRowStep;
    setVisibleRect(qoUI::Rectangle(0, y < 0 ? 0 : y, m_visibleRect.width(), m_visibleRect.height()));
    return true;
}

bool TpLayersLayout::scrollUp()
{
    if (!isScrolled() || m_visibleRect.y() + m_visibleRect.height() >= m_fullHeight)
        return false;
    // A step past the top is cut back by setVisibleRect().
    setVisibleRect(qoUI::Rectangle(0, m_visibleRect.y() + kRowStep, m_visibleRect.width(), m_visibleRect.height()));
    return true;
}

bool TpLayersLayout::needSyncLayout() const
{
    // While the stack is busy no rebuild is asked for, even if the counts differ.
    if (m_pane && m_pane->isLayerStackBusy())
        return false;
    if (controller().isAnimationMode())
        return m_layerCount != kAnimRows;
    return numLayers() != m_layerCount;
}

bool TpLayersLayout::needForceRefresh() const
{
    const int difference = numLayers() - m_layerCount;
    // Only a difference of three or more counts: going from 5 layers to 8 does, going from 5 to 7
    // does not.
    return difference > 2 || difference < -2;
}

// ---- the user ---------------------------------------------------------------------------

bool TpLayersLayout::changeActiveLayer(int index)
{
    // Compared before the controller is called, because updateActiveLayer() overwrites
    // m_activeLayerIndex. The controller is told even if the index is the same.
    const bool changed = index != m_activeLayerIndex;
    controller().changeDisplayedCurrentLayer(index);
    return changed;
}

bool TpLayersLayout::changeAnimActiveLayer(int stack, int index)
{
    // The stack is compared with the engine's current one, since the same index exists in both
    // stacks.
    const bool changed = index != m_activeLayerIndex || stack != PaintCore.GetCurrentLayerStack();
    controller().changeDisplayedCurrentAnimLayer(stack, index);
    return changed;
}

void TpLayersLayout::updateActiveLayer(int index)
{
    const int count = int(m_layerItems.size());
    // Turns a layer index into a list position and gives null for an index out of range, such as
    // the -1 of no active layer.
    auto rowAt = [&](int layer) { return layer >= 1 && layer <= count ? m_layerItems[layer - 1].get() : nullptr; };
    // With Ctrl held the selection is left alone and only the active mark moves.
    if (!m_ctrlPressed) {
        // After a multiple selection any row may be selected, so all are cleared; otherwise
        // clearing the old active row is enough.
        if (m_multiSelected) {
            for (const qo::Reference<TpLayerItem>& row : m_layerItems)
                row->setSelected(false, row->orginalVisible());
            if (TpLayerItem* row = rowAt(index))
                row->setSelected(true, true);
            m_multiSelected = false;
        } else {
            if (TpLayerItem* row = rowAt(m_activeLayerIndex))
                row->setSelected(false, true);
            if (TpLayerItem* row = rowAt(index))
                row->setSelected(true, true);
        }
    }
    if (m_layerItems.empty())
        return;
    // The old row is looked up through m_activeLayerIndex, so this must come before the new index
    // is stored.
    if (TpLayerItem* old = getLayer(m_activeLayerIndex)) {
        old->setStatus(TpLayerItem::kNormal);
        old->update(true);
    }
    if (TpLayerItem* row = getLayer(index)) {
        m_activeLayerIndex = index;
        row->setStatus(TpLayerItem::kActive);
        row->update(true);
    }
    redrawList();
}

void TpLayersLayout::updateActiveLayer(int stack, int index)
{
    // The rows are touched only if index or stack differs; the same index in the other stack is a
    // change.
    if (index == m_activeLayerIndex && stack == m_activeLayerStack)
        return;
    if (TpLayerItem* old = rowOf(m_activeLayerIndex, m_activeLayerStack)) {
        old->setStatus(TpLayerItem::kNormal);
        old->setSelected(false, true);
        old->update(true);
        updateLayer(old);
    }
    if (TpLayerItem* row = rowOf(index, stack)) {
        m_activeLayerIndex = index;
        m_activeLayerStack = stack;
        row->setStatus(TpLayerItem::kActive);
        row->setSelected(true, true);
        row->update(true);
        updateLayer(row);
    }
}

void TpLayersLayout::updateFrameNum()
{
    TpLayerPaneController& c = controller();
    if (!c.isAnimationMode())
        return;
    const int background = c.getBackgroundLayerStack();
    // Only the rows outside the background stack have their frame number refreshed.
    for (const qo::Reference<TpLayerItem>& row : m_layerItems)
        if (auto* layer = dynamic_cast<TpLayerLayout*>(row.get()); layer && layer->getLayerStack() != background) {
            layer->updateFrameNum();
            updateLayer(layer);
        }
}

// Selects all visible rows from the active layer to the given one, both ends included, and
// replaces the former selection.
bool TpLayersLayout::onSelectMultiLayer(int index)
{
    if (index < 1)
        return false;
    TpLayerPaneController& c = controller();
    // Paired with afterCommand() below, so a return added in between must not skip that call.
    c.beforeCommand();
    // Layer indexes become list positions, in either direction. With layer 5 active and index 2, a
    // is 1 and b is 4, and layers 2 to 5 are selected.
    const int a = index - 1, b = m_activeLayerIndex - 1;
    const int lo = a < b ? a : b, hi = a < b ? b : a;
    for (int p = 0; p < int(m_layerItems.size()); ++p) {
        TpLayerItem* row = m_layerItems[p].get();
        const bool inside = p >= lo && p <= hi;
        row->setSelected(inside && row->orginalVisible(), row->orginalVisible());
    }
    // A range of one row is a plain choice of that layer, so it becomes the document's current
    // layer and the controller is told.
    if (lo == hi && lo >= 0 && lo < int(m_layerItems.size())) {
        m_multiSelected = false;
        const int layer = m_layerItems[lo]->getLayerIndex();
        if (TpDevuroDocument* document = TpDocumentManager::theOne()->currentDevuroDocument())
            document->SetCurrentLayer(c.getLayerStack(), layer);
        c.onActiveLayerChanged(layer);
    }
    calcMultiSelectedNum();
    if (TpLayerItem* active = getActiveLayer())
        active->update(true);
    // The handles are stored only now, when the selection is final.
    c.storeSelectedLayerHandle();
    c.afterCommand();
    redrawList();
    return true;
}

bool TpLayersLayout::onToggleSelected(int index, int)
{
    if (index < 1 || index > int(m_layerItems.size()))
        return false;
    m_layerItems[index - 1]->onToggleSelected();
    return true;
}

// Does more than count: a single selected row becomes the current layer if it is not yet, except
// while the stack has a temporary layer.
int TpLayersLayout::calcMultiSelectedNum()
{
    int count = 0;
    TpLayerItem* selected = nullptr;
    for (const qo::Reference<TpLayerItem>& row : m_layerItems)
        if (row->isSelected()) {
            ++count;
            selected = row.get();
        }
    if (count == 1) {
        m_multiSelected = false;
        if (PaintCore.GetTempLayerIndex(shownStack()) <= 0 &&
            selected->getLayerIndex() != PaintCore.GetCurrentLayer(shownStack()))
            controller().changeDisplayedCurrentLayer(selected->getLayerIndex());
        return 1;
    }
    // Every count but one ends here, zero included, so the next updateActiveLayer() without Ctrl
    // clears all rows.
    m_multiSelected = true;
    return count;
}

// Moves no layer; it only marks where the dragged layers would go.
void TpLayersLayout::moveLayerTo(int index, TpLayerPaneController::MOVE_LAYER_STATUS status)
{
    using Status = TpLayerPaneController::MOVE_LAYER_STATUS;
    const qo::vector<int> selected = getMultiSelectedLayer();
    const bool blocked = index <= 0 || selected.empty() || !controller().canReorderLayers(selected, index, status);
    for (const qo::Reference<TpLayerItem>& row : m_layerItems) {
        Status shown = TpLayerPaneController::kMoveNone;
        // The mark goes to the target row alone, and not to the dragged row itself or to a hidden
        // one.
        if (!blocked && status != TpLayerPaneController::kMoveToBackground && row->getLayerIndex() == index &&
            index != m_dragLayerIndex && row->orginalVisible())
            shown = status;
        // Rows whose mark stays the same skip the thumbnail update.
        if (shown == row->getMovingStatus())
            continue;
        row->setMovingStatus(shown);
        row->updateThumbnail(row->getLayerIndex() == m_activeLayerIndex, false);
    }
    // The gap under the lowest layer is marked on the background row.
    const Status bottom = status == TpLayerPaneController::kMoveToBackground ? status : TpLayerPaneController::kMoveNone;
    if (bottom != m_backgroundLayout->getMovingStatus()) {
        m_backgroundLayout->setMovingStatus(bottom);
        m_backgroundLayout->update();
    }
    redrawList();
}

void TpLayersLayout::updateBackgroundLayer()
{
    m_backgroundLayout->update();
    if (m_pane)
        m_pane->updateItem(m_backgroundLayout.get(), true, false);
}

void TpLayersLayout::updateLayer(TpLayerItem* row)
{
    // A row whose size is not set yet has no area to redraw and is passed over.
    if (m_pane && row && row->isSizeSet())
        m_pane->updateItem(row, true, false);
}

void TpLayersLayout::redrawList()
{
    // Passing the layout itself covers the whole list, where updateLayer() passes a single row.
    if (m_pane)
        m_pane->updateItem(this, true, false);
}
