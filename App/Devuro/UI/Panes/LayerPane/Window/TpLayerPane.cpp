/*
 * Hosts the layer list with its footer and scroll bar, and turns pointer input into opacity drags
 * and layer moves that TpLayerPaneController carries out. onInit builds the items once; later
 * changes go through updateAllLayout, which refreshes the rows, works out a height and hands the
 * frame to processSizeChange, where everything is placed. A press chooses the kind of drag, moves
 * feed it and the release closes it: opacity is committed at once, while a drop is kept in members
 * and performed from a timer. Many entry points return early while the layer stack is busy.
 */
#include "TpLayerPane.h"

#include "CanvasViewPort.h"
#include "PCoreMemMgr.h"
#include "PaintManager.h"
#include "TpBackgroundLayerLayout.h"
#include "TpDevuroToolManager.h"
#include "TpLayerGroupFolderItem.h"
#include "TpLayerDoubleStateLayoutItem.h"
#include "TpLayerItem.h"
#include "TpLayerLayout.h"
#include "TpLayerLayoutItem.h"
#include "TpLayerPaneController.h"
#include "TpLayerPaneFooterLayout.h"
#include "TpLayersLayout.h"
#include "TpModelessDialogManager.h"
#include "TpPaneController.h"
#include "TpPaneMgr.h"
#include "TpPaneScrollBar.h"
#include "TpPaneUtil.h"
#include "TpServiceRegistry.h"
#include "qoBusyCursor.h"
#include "qoUICursor.h"
#include "qoUIFactory.h"
#include "qoUIFakeMainWindow.h"
#include "qoUILayoutItemVisitContext.h"
#include "qoUIMouseEvent.h"
#include "qoUINumEditBox.h"
#include "qoUIRound.h"
#include "qoUITimer.h"
#include "qoUIWindowLayout.h"
#include "qoUIWindowLayoutItemFinder.h"
#include "qoUIWindowRootLayout.h"
#include "qoUIWindowStyle.h"

namespace {

using Layout = qoUI::WindowLayout;

qoString::IString img(const wchar_t* name) { return qoString::IString(name); }

// instance() makes the controller when there is none, which is why the destructor does not come
// through here.
TpLayerPaneController& layers() { return *TpLayerPaneController::instance(); }

// The engine's fixed allocators held for a canvas's worth of pixels while
// the rows build their pictures.
class FixedAllocatorsLock
{
public:
    FixedAllocatorsLock()
    {
        int x = 0, y = 0, w = 0, h = 0;
        PaintCore.GetCanvasBounds(x, y, w, h, -2);
        // Negative sizes count as zero, and the factors are widened before multiplying: a canvas
        // of 30000 by 30000 gives 7,200,000,000, more than 32 bits hold.
        PCoreMemMgr::lockFixedAllocators(uint64_t(w > 0 ? w : 0) * uint64_t(h > 0 ? h : 0) * 8u);
    }
    ~FixedAllocatorsLock() { PCoreMemMgr::unlockFixedAllocators(); }
    // A copy would unlock a second time for a single lock.
    FixedAllocatorsLock(const FixedAllocatorsLock&) = delete;
    FixedAllocatorsLock& operator=(const FixedAllocatorsLock&) = delete;
};

// A refresh of the rows, under the busy cursor when many pictures wait.
void refreshRows(TpLayersLayout& list, bool onlyRows)
{
    // Declared first, so the allocators stay locked until the refresh is over and the busy cursor
    // is gone.
    const FixedAllocatorsLock lock;
    if (layers().showBusyCursor()) {
        // The cursor lasts as long as this block, so the refresh has to be called inside it and
        // once more in the other branch.
        const qoBusyCursor busy;
        list.refresh(onlyRows);
    } else {
        list.refresh(onlyRows);
    }
}

} // namespace

// Both callbacks stop their timer first, so each start leads to one run; onScroll starts its own
// again while there is more to scroll.
TpLayerPane::TpLayerPane() : m_reorderTimer(new qoUI::Timer(0)), m_scrollTimer(new qoUI::Timer(kAutoScrollInterval))
{
    m_reorderTimer->sigFired.addCallback(
        new qoRTB::FunctionArgMember<qoUI::Timer*, TpLayerPane>(this, &TpLayerPane::onReorderLayer), m_timers);
    m_scrollTimer->sigFired.addCallback(
        new qoRTB::FunctionArgMember<qoUI::Timer*, TpLayerPane>(this, &TpLayerPane::onScroll), m_timers);
}

TpLayerPane::~TpLayerPane()
{
    // The callbacks hold a plain pointer to this pane, so no timer may fire past this point.
    m_scrollTimer->stop();
    m_reorderTimer->stop();
    // After the shutdown no controller is left to tell, and none is made.
    TpLayerPaneController* c = TpLayerPaneController::existingInstance();
    // The controller is cleared only if it still points here; a pane registered since then keeps
    // its place.
    if (c && c->layerPane() == this)
        c->setLayerPane(nullptr);
}

void TpLayerPane::registerPane()
{
    TpPaneMgr::instance().registerCreator(TpPaneMgr::kLayerPane, [] {
        qo::Reference<TpPane> pane(new TpLayerPane());
        // The controller learns of the pane before onInit has built any rows, so the methods it
        // calls have to cope with a null m_list or an unset m_initialized.
        layers().setLayerPane(static_cast<TpLayerPane*>(pane.get()));
        return pane;
    });
}

bool TpLayerPane::isLayerStackBusy() const { return tpPort<CanvasViewPort>().isLayerStackBusy(); }

// All the height that is not rows. listRoom subtracts it and updateAllLayout adds it, so both have
// to use this same sum.
int TpLayerPane::calculateNoScrollHeight() const { return getTitleHeight() + getBottomHeight() + footerSpace(); }

int TpLayerPane::footerSpace() const
{
    // The mode is tested as well as the pointer: after a switch to animation the footer stays
    // attached until onModeChangedUpdateUI takes it out, and it must claim no room meanwhile.
    if (!m_footer || layers().isAnimationMode())
        return 0;
    double w = 0, h = 0;
    m_footer->getSize(w, h);
    return int(h);
}

// ---- building -------------------------------------------------------------------------

void TpLayerPane::onInit()
{
    setResizeable(true);
    const unsigned xs[2] = {4, 4}, ys[2] = {20, 13};
    setFolatRepParam(img(L"window_floating.png"), img(L"window_floating_over.png"), img(L"window_floating.png"),
                     img(L"window_floating.png"), xs, ys);
    setDockRightRepParam(img(L"window_dock_right.png"), img(L"window_dock_right_over.png"),
                         img(L"window_dock_right.png"), img(L"window_dock_right.png"), xs, ys);
    setDockLeftRepParam(img(L"window_dock_left.png"), img(L"window_dock_left_over.png"), img(L"window_dock_left.png"),
                        img(L"window_dock_left.png"), xs, ys);
    setTitleHeight(kTitleHeight);
    setBottomHeight(kBottomHeight);
    TpVerticalResizablePane::onInit();
    // A later call renews the frame images and the base's set-up but must not build the items
    // twice.
    if (m_initialized)
        return;
    initItems();
    wndStyle()->setCornerRadii(kCornerRadius, kCornerRadius, kCornerRadius, kCornerRadius);
    // The rows are filled before the height is worked out, as getFullHeight depends on them.
    m_list->refresh(false);
    int height = calculateNoScrollHeight() + m_list->getFullHeight();
    height = height > kMaxHeight ? kMaxHeight : height < kMinHeight ? kMinHeight : height;
    rootLayout()->setSize(kWidth, height);
    qoLinear::Point2 at;
    getDefaultPosition(at);
    processSizeChange(qoUI::Rectangle(at.x, at.y, kWidth, height));
    // Set last: until then updateAllLayout and updateThumbnail return at once, so a call during
    // building starts no layout of its own.
    m_initialized = true;
}

void TpLayerPane::initItems()
{
    qo::Reference<Layout> content = getContentLayout();
    content->setPlacementKind(Layout::kVertical);
    m_container = new Layout("container", Layout::kVertical);
    m_container->setMargin(0, 0, 1, 0);
    m_container->setHitable(false);
    content->insertItemFront(m_container.get());
    m_list = new TpLayersLayout("LayerPane.LayersLayout", this);
    m_list->setMargin(1, 0, 1, 0);
    m_container->addItem(m_list);
    // The footer sits above the rows, under the title; its regulator types
    // into this box.
    m_opacityBox = new qoUI::NumEditBox("ikz.LayerPane.editBox1", this);
    m_opacityBox->setFrame(qoUI::Rectangle(0, 0, 1, 1));
    m_footerRef = new TpLayerPaneFooterLayout("LayerPane.Footer", this, m_opacityBox.get(),
                                              TpLayerPaneFooterLayout::kWidth, TpLayerPaneFooterLayout::kHeight,
                                              Layout::kVertical);
    // m_footerRef keeps the footer in both modes, while m_footer is set only when the footer is in
    // the container. A null m_footer therefore means "not shown", and the rest of the pane tests
    // that.
    if (!layers().isAnimationMode()) {
        m_footer = m_footerRef.get();
        m_container->addItem(m_footer);
    }

    m_scrollBar = new TpPaneScrollBar(this, "LayerPane.ScrollBar", qoUI::ScrollBar::kVertical);
    const qoString::IString track(L"LayerEditor_scrollbar_v_bkg.png");
    m_scrollBar->setBackgroundImages(track, track, track, track);
    // One line step moves the list by one row.
    m_scrollBar->setLineStep(m_list->getOneLayerHeight());
    m_scrollBar->setMargin(1, 0, 2, 0);
    // Every signal carries the bar's new value, which names the part shown.
    using Slot = qoRTB::Function2ArgsMember<qoUI::ScrollBar*, double, TpLayerPane>;
    for (qoRTB::Signal2Args<qoUI::ScrollBar*, double>* signal :
         {&m_scrollBar->scrollUp, &m_scrollBar->scrollDown, &m_scrollBar->scrollPageUp, &m_scrollBar->scrollPageDown,
          &m_scrollBar->wheelScroll, &m_scrollBar->sliderScroll})
        signal->addCallback(new Slot(this, &TpLayerPane::onSliderScroll), m_timers);
    m_container->addItem(m_scrollBar.get());
}

void TpLayerPane::showCurrentLayerInFooter()
{
    if (!m_footer)
        return;
    TpLayerPaneController& c = layers();
    const int stack = c.getLayerStack();
    m_footer->updateActiveLayerBlendMode();
    // While the stack has a temporary layer, the opacity shown in the footer is left as it is; the
    // blend mode is still brought up to date.
    if (PaintCore.GetTempLayerIndex(stack) < 1)
        m_footer->updateActiveLayerOpacity(PaintCore.GetLayerOpacity(PaintCore.GetCurrentLayer(stack), stack));
    updateItem(m_footer, true, false);
}

void TpLayerPane::onWindowCreated(qoUI::Window* window)
{
    TpVerticalResizablePane::onWindowCreated(window);
    setMinWindowSize(kWidth, kMinHeight);
    setMaxWindowSize(kMaxWidth, kMaxHeight);
    // The number box was made with a 1 by 1 frame and starts hidden.
    if (m_opacityBox)
        m_opacityBox->show(false);
}

void TpLayerPane::handleMoveDone(qoUI::Window* window)
{
    TpVerticalResizablePane::handleMoveDone(window);
    // This is the pane framework's controller, not the layer controller that layers() returns.
    if (TpPaneController* owner = TpPane::controller())
        owner->storeFrameInfo();
}

// Can be zero or negative when the frame is lower than the fixed parts; callers have to allow for
// that.
int TpLayerPane::listRoom(const qoUI::Rectangle& frame) const
{
    return int(frame.height()) - calculateNoScrollHeight();
}

void TpLayerPane::fitListToRoom(const qoUI::Rectangle& frame)
{
    const int room = listRoom(frame);
    const int full = m_list->getFullCachedHeight();
    // When all rows fit, or there is no room at all, an empty rectangle is set and no part of the
    // list is singled out.
    if (full <= room || room <= 0) {
        m_list->setVisibleRect(qoUI::Rectangle());
        return;
    }
    // The rows at the top of the shown part stay there.
    const int y = full - m_list->getVisibleRectTopSpan() - room;
    m_list->setVisibleRect(qoUI::Rectangle(0, y < 0 ? 0 : y, m_list->rowWidth() + 1, room));
}

void TpLayerPane::processSizeChange(const qoUI::Rectangle& frame)
{
    if (m_list) {
        // A flipbook's rows take the scroll bar's room too.
        const bool anim = layers().isAnimationMode();
        const int rowWidth = int(frame.width()) - 3 - (anim ? 0 : kScrollBarRoom);
        // Compared before the list takes the new width; afterwards the two would always be equal.
        const bool widthChanged = rowWidth != m_list->rowWidth();
        m_list->setRowWidth(rowWidth);
        // The controller composes the rows' pictures at their width.
        layers().setRowWidth(rowWidth);
        for (const qo::Reference<TpLayerItem>& row : m_list->rows()) {
            row->updateSize();
            // Composing a picture is the costly part, so it happens only when the width changed
            // and the row is shown. The new width must already be with the list and the
            // controller.
            if (widthChanged && row->orginalVisible())
                row->update(true);
        }
        if (widthChanged)
            m_list->backgroundRow()->updateSize();
        // Called for its effect, with the result dropped: fitListToRoom reads the cached height
        // next.
        m_list->getFullHeight();
        fitListToRoom(frame);
    }
    if (m_container) {
        // The footer stands on the rows' room, under the title.
        const int room = listRoom(frame);
        m_container->setSize(int(frame.width()) - 1, room + footerSpace());
        m_container->setPos(0, 0);
        // The rows hang from the top of their room, under the footer.
        if (m_list) {
            double w = 0, h = 0;
            m_list->getSize(w, h);
            // y grows upward, so the gap goes below the rows: 300 of rows in 500 of room sit at y
            // = 200 and touch the top.
            m_list->setPos(1.0, room - h);
        }
        if (m_footer) {
            m_footer->setSize(int(frame.width()) - 1, footerSpace());
            m_footer->setPos(0, room);
        }
        // The bar stands beside the rows only.
        if (m_scrollBar) {
            m_scrollBar->setPos(int(frame.width()) - 1 - kScrollBarRoom + 1, 0);
            m_scrollBar->setSize(room > 0 ? room : 0);
            m_scrollBar->setVisible(!layers().isAnimationMode());
            // Comes after fitListToRoom, since the bar's value is worked out from the visible
            // rectangle set there.
            updateScrollBar();
        }
    }
    TpVerticalResizablePane::processSizeChange(frame);
    // The base's refresh is named outright, so the busy test in this class's own refresh does not
    // apply here.
    TpVerticalResizablePane::refresh();
}

bool TpLayerPane::getDefaultPosition(qoLinear::Point2& out) const
{
    double width = kWidth, height = kMinHeight;
    rootLayout()->getSize(width, height);
    int x = 0, y = 0;
    TpModelessDialogManager::theOne().getLayersEditorPosition(x, y);
    // The default value stands for "nothing stored", in which case the pane is placed beside the
    // main window.
    const bool placed = !(x == TpModelessDialogManager::kDefaultPosition.x &&
                          y == TpModelessDialogManager::kDefaultPosition.y);
    qoUI::Factory* factory = qoUI::Factory::getInstance();
    qoUI::FakeMainWindow* main = factory ? factory->fakeMainWindow() : nullptr;
    qo::vector<qoUI::Rectangle> screens;
    // A stored place counts only if the whole pane fits on one of the present screens; otherwise
    // it could open out of reach. The stored y is the top edge, hence y - height for the bottom.
    if (placed && main && main->getAllScreenFrame(screens))
        for (const qoUI::Rectangle& screen : screens)
            if (screen.contains(qoUI::Rectangle(x, y - height, width, height))) {
                out = qoLinear::Point2(x, y - height);
                return true;
            }
    const qoUI::Rectangle frame = main ? main->getFrame() : qoUI::Rectangle();
    // At the right edge of the main window and centred in height: in a frame 1600 by 1000 at the
    // origin, a pane 250 by 400 goes to (1350, 300).
    double px = frame.x() + frame.width() - width;
    double py = frame.y() + (frame.height() - height) * 0.5;
    qoUI::Rectangle work;
    if (main && main->getWorkScreenFrame(work)) {
        // Kept inside the work area. The left and bottom limits are applied last, so they win when
        // the pane is larger than the area.
        px = px + width > work.x() + work.width() ? work.x() + work.width() - width : px;
        px = px < work.x() ? work.x() : px;
        py = py + height > work.y() + work.height() ? work.y() + work.height() - height : py;
        py = py < work.y() ? work.y() : py;
    }
    out = qoLinear::Point2(px, py);
    return true;
}

int TpLayerPane::getDefaultDockPos() const { return TpModelessDialogManager::theOne().getLayersEditorDockPositon(); }

// ---- the pointer ---------------------------------------------------------------------------

bool TpLayerPane::handleHitOverOnItem(qoUI::MouseEvent& event, qoUI::WindowLayoutItem* item)
{
    TpVerticalResizablePane::handleHitOverOnItem(event, item);
    return true;
}

bool TpLayerPane::handleHitLeaveItem(qoUI::MouseEvent* event, qoUI::WindowLayoutItem* item)
{
    if (TpVerticalResizablePane::handleHitLeaveItem(event, item))
        return true;
    // onLeave answers whether the item needs drawing again, so an item that looks the same costs
    // no redraw.
    bool redraw = false;
    if (auto* rowItem = dynamic_cast<TpLayerLayoutItem*>(item))
        redraw = rowItem->onLeave();
    else if (auto* row = dynamic_cast<TpLayerItem*>(item))
        redraw = row->onLeave();
    if (redraw)
        updateItem(item, true, false);
    return true;
}

bool TpLayerPane::handleMousePress(qoUI::MouseEvent& event)
{
    // The release of an opacity drag may never come (a modal dialog took the
    // pointer): the opacity set live is recorded before anything else.
    if (m_opacityDragging)
        commitOpacityDrag();
    // The base has the first say, so a press it takes never reaches the rows.
    if (TpVerticalResizablePane::handleMousePress(event))
        return true;
    qoUI::WindowLayoutItem* item = hoverItem();
    if (!item || isLayerStackBusy())
        return false;
    // The footer comes before the rows' tests and ends the handling when it takes the event.
    if (m_footer && m_footer->forwardMouseEvent(event, item))
        return true;
    // The gauge is a plain layout without a class of its own, so it is known by its name, and so
    // is the move handle.
    const bool gauge = item->name() == qoString::CString(TpLayerItem::opacitySliderName());
    const bool handle = item->name() == qoString::CString(TpLayerItem::moveLayerName());
    // A quick transform holds the engine's temporary layer: it ends before
    // the layer's opacity or place changes.
    if ((gauge || handle) && PaintCore.GetTempLayerIndex(layers().getLayerStack()) > 0)
        if (TpDevuroToolManager* tools = TpDevuroToolManager::existing())
            if (tools->activeTool() &&
                tools->activeTool() == tools->getTool(TpDevuroToolManager::kQuickTransformLayerTool))
                tools->activateTool(TpDevuroToolManager::kBrushTool);
    if (gauge)
        return startOpacityDrag(event, item);
    if (auto* background = dynamic_cast<TpBackgroundLayerLayout*>(item))
        return background->onMouseEvent(event);
    if (auto* rowItem = dynamic_cast<TpLayerLayoutItem*>(item)) {
        // Only a handle that knows its row can start a move; otherwise the press goes out through
        // the item's signal like any other.
        if (handle && rowItem->getParent())
            return startMoveLayers(*rowItem->getParent(), event);
        return rowItem->onMouseEvent(event);
    }
    if (auto* row = dynamic_cast<TpLayerItem*>(item))
        return row->onMouseEvent(event);
    return false;
}

// ---- the opacity drag -----------------------------------------------------------------------

float TpLayerPane::updateTransparency(qoUI::WindowLayoutItem* gauge, const qoLinear::Point2& point)
{
    qoUI::Rectangle r;
    TpLayerItem* active = m_list->getActiveLayer();
    if (!active || !TpPaneUtil::itemRegion(this, gauge, r) || r.height() <= 0)
        return -1;
    float v = float((point.y - r.y()) / r.height());
    v = v < 0 ? 0 : v > 1 ? 1 : v;
    active->doChangeTransparency(v, true);
    return v;
}

bool TpLayerPane::startOpacityDrag(qoUI::MouseEvent& event, qoUI::WindowLayoutItem* gauge)
{
    TpLayerPaneController& c = layers();
    // beforeCommand and afterCommand enclose the start whether or not the controller agrees to it,
    // so no early return belongs between them.
    c.beforeCommand();
    const bool started = c.startChangeTransparency(m_list->getMultiSelectedLayer());
    // When the controller refuses, the flag stays unset and the following moves and release are
    // not taken for an opacity drag.
    if (started) {
        m_opacityDragging = true;
        m_opacityGauge = gauge;
        // The press alone already sets the opacity under the pointer; false marks it as a live
        // value, and commitOpacityDrag sends the final one with true.
        const float v = updateTransparency(gauge, event.getLocalXY());
        if (v >= 0)
            c.doChangeTransparency(v, false);
    }
    c.afterCommand();
    return started;
}

void TpLayerPane::commitOpacityDrag()
{
    // Cleared before the controller is called, so an event handled in the meantime does not commit
    // the same drag again.
    m_opacityDragging = false;
    m_opacityGauge = nullptr;
    TpLayerPaneController& c = layers();
    const int stack = c.getLayerStack();
    // The engine already holds the last live value, so that is recorded rather than the place of
    // the release. This also lets handleMousePress and onLeave end a drag without a position on
    // the gauge.
    const float v = PaintCore.GetLayerOpacity(PaintCore.GetCurrentLayer(stack), stack);
    if (v >= 0)
        c.doChangeTransparency(v, true);
    c.stopChangeTransparency();
}

// ---- moving layers ------------------------------------------------------------------------------

bool TpLayerPane::startMoveLayers(TpLayerItem& row, qoUI::MouseEvent& event)
{
    TpLayerPaneController& c = layers();
    c.beforeCommand();
    m_moving = true;
    // Reset here, so a press and release without a move between them reorders nothing.
    m_dropDestination = -1;
    m_dropStatus = TpLayerPaneController::kMoveNone;
    m_list->setDragLayerIndex(row.getLayerIndex());
    // The row's picture follows the pointer, held where the row was grabbed.
    qoUI::Rectangle r;
    qo::Reference<qoUI::Image> picture = row.getPreviewImage();
    if (picture && TpPaneUtil::itemRegion(this, &row, r)) {
        const qoLinear::Point2& at = event.getLocalXY();
        // The hot spot is counted from the picture's top while y grows upward: a row at y 200 and
        // 80 high, grabbed at 250, gives 200 + 80 - 250 = 30.
        m_previewCursor = new qoUI::Cursor(qoString::IString(L"LayerPane.Preview"), picture.get(),
                                           qoLinear::Tuple2(at.x - r.x(), r.y() + r.height() - at.y));
        setCursor(m_previewCursor.get());
    }
    c.afterCommand();
    return true;
}

void TpLayerPane::endMoveLayers()
{
    m_moving = false;
    m_scrollUp = m_scrollDown = false;
    m_scrollTimer->stop();
    if (m_previewCursor) {
        // The arrow replaces the preview before the reference to it is dropped.
        setCursor(new qoUI::Cursor(qoUI::Cursor::kArrow));
        m_previewCursor = nullptr;
    }
}

// Finds the drop target under m_dragPoint, keeps it for the release and has the list show it. It
// takes no event, so that onScroll can call it too.
void TpLayerPane::moveLayer()
{
    int destination = -1;
    double offset = 0;
    TpLayerItem* lowest = nullptr;
    for (const qo::Reference<TpLayerItem>& row : m_list->rows()) {
        qoUI::Rectangle r;
        if (!row->orginalVisible() || !row->isVisible() || !TpPaneUtil::itemRegion(this, row.get(), r))
            continue;
        // The first shown row counts as the lowest, which relies on rows() running from the bottom
        // up.
        if (!lowest)
            lowest = row.get();
        // The upper edge is left out, so a point on the border of two rows belongs to one of them
        // only.
        if (m_dragPoint.y >= r.y() && m_dragPoint.y < r.y() + r.height()) {
            destination = row->getLayerIndex();
            offset = r.y() + r.height() - m_dragPoint.y;
        }
    }
    TpLayerPaneController::MOVE_LAYER_STATUS status = TpLayerPaneController::kMoveOnto;
    qoUI::Rectangle bottom;
    TpBackgroundLayerLayout* background = m_list->backgroundRow();
    if (destination < 0 && lowest && background->isHitable() && TpPaneUtil::itemRegion(this, background, bottom) &&
        m_dragPoint.y < bottom.y() + bottom.height()) {
        // On or below the background row: to the bottom of the stack.
        destination = lowest->getLayerIndex();
        status = TpLayerPaneController::kMoveToBackground;
    } else if (destination > 0) {
        const TpLayerItem* row = m_list->getLayer(destination);
        const int h = TpLayersLayout::kRowHeight;
        // Only the middle third of a group's row means "into". With a row height of 90, an offset
        // of 45 from the top drops into the group, while 20 or 70 drops onto it.
        if (row && row->isGroupFolder() && offset > h / 3 && offset < (2 * h) / 3)
            status = TpLayerPaneController::kMoveIntoGroup;
    }
    m_dropDestination = destination;
    // Layer numbers from 1 up are valid targets; 0 or -1 carries no drop status and starts no
    // reorder.
    m_dropStatus = destination > 0 ? status : TpLayerPaneController::kMoveNone;
    m_list->moveLayerTo(destination, m_dropStatus);
}

bool TpLayerPane::handleMouseMove(qoUI::MouseEvent& event, bool dragging)
{
    TpVerticalResizablePane::handleMouseMove(event, dragging);
    if (!dragging) {
        // Without a drag only the cursor matters. It is replaced just when the hand has to come or
        // go, so a cursor of another kind set elsewhere stays when no hand is wanted.
        const bool hand = overHandItem(event.getLocalXY());
        const qoUI::Cursor::ECursorKind now = cursor() ? cursor()->kind() : qoUI::Cursor::kArrow;
        if (hand && now != qoUI::Cursor::kPointHand)
            setCursor(new qoUI::Cursor(qoUI::Cursor::kPointHand));
        else if (!hand && now == qoUI::Cursor::kPointHand)
            setCursor(new qoUI::Cursor(qoUI::Cursor::kArrow));
        return false;
    }
    // The footer is asked before the pane's own drags.
    if (m_footer && m_footer->forwardMouseEvent(event, hoverItem()))
        return true;
    if (m_opacityDragging && m_opacityGauge) {
        const float v = updateTransparency(m_opacityGauge, event.getLocalXY());
        if (v >= 0)
            layers().doChangeTransparency(v, false);
        return true;
    }
    if (!m_moving)
        return false;
    // Kept in a member because onScroll has no event and needs the last position.
    m_dragPoint = event.getLocalXY();
    // Held above or below the pane, the list scrolls toward the pointer.
    const double height = getFrame().height();
    const bool above = m_dragPoint.y > height, below = m_dragPoint.y < 0;
    if (above || below) {
        // Already scrolling this way: starting the timer again at each small move would keep
        // putting off its next firing.
        if ((above && m_scrollUp) || (below && m_scrollDown))
            return true;
        m_scrollUp = above;
        m_scrollDown = below;
        m_scrollTimer->stop();
        m_scrollTimer->start();
        return true;
    }
    if (m_scrollUp || m_scrollDown) {
        // Back inside the pane, scrolling ends and the pointer picks the target directly again.
        m_scrollUp = m_scrollDown = false;
        m_scrollTimer->stop();
    }
    // The move is still taken while the stack is busy, but the drop target stays as it was.
    if (!isLayerStackBusy())
        moveLayer();
    return true;
}

bool TpLayerPane::overHandItem(const qoLinear::Point2& at)
{
    qoUI::WindowLayoutItem* item = hoverItem();
    auto isHandItem = [](const qoUI::WindowLayoutItem* part) {
        return part && (part->name() == qoString::CString(TpLayerItem::moveLayerName()) ||
                        part->name() == qoString::CString(TpLayerGroupFolderItem::folderIconName()));
    };
    if (isHandItem(item))
        return true;
    // A row takes the hover of its items while no button is held.
    auto* row = dynamic_cast<TpLayerLayout*>(item);
    if (!row)
        return false;
    // Only a group row has a folder icon; for other rows the second entry is null and is passed
    // over.
    auto* group = dynamic_cast<TpLayerGroupFolderItem*>(row);
    for (qoUI::WindowLayoutItem* part : {static_cast<qoUI::WindowLayoutItem*>(row->moveItem()),
                                         group ? static_cast<qoUI::WindowLayoutItem*>(group->folderIcon()) : nullptr}) {
        qoUI::Rectangle r;
        if (part && part->isVisible() && TpPaneUtil::itemRegion(this, part, r) && r.contains(at))
            return true;
    }
    return false;
}

void TpLayerPane::onScroll(qoUI::Timer*)
{
    // Stopped first and started again only after a step that moved, so a slow step piles up no
    // firings and the end of the list ends the scrolling.
    m_scrollTimer->stop();
    if (!m_moving || isLayerStackBusy()) {
        m_scrollUp = m_scrollDown = false;
        return;
    }
    bool moved = false;
    // scrollUp tells whether the list moved; false means its end is reached.
    if (m_scrollUp && !(moved = m_list->scrollUp()))
        m_scrollUp = false;
    if (m_scrollDown && !(moved = m_list->scrollDown()))
        m_scrollDown = false;
    if (!moved)
        return;
    m_scrollTimer->start();
    // The rows have shifted under a pointer that may be still, so the target is worked out again
    // from the last drag point.
    moveLayer();
    updateScrollBar();
    refresh();
}

bool TpLayerPane::handleMouseRelease(qoUI::MouseEvent& event)
{
    TpVerticalResizablePane::handleMouseRelease(event);
    if (m_footer && m_footer->forwardMouseEvent(event, hoverItem()))
        return true;
    if (m_opacityDragging) {
        commitOpacityDrag();
        return true;
    }
    if (!m_moving)
        return false;
    endMoveLayers();
    // Takes the drop mark off the list; the target itself stays in m_dropDestination for the
    // timer.
    m_list->moveLayerTo(-1, TpLayerPaneController::kMoveNone);
    if (m_dropDestination > 0)
        m_reorderTimer->start();
    return true;
}

bool TpLayerPane::onLeave()
{
    // The release may go elsewhere once the pointer is outside, so leaving ends an opacity drag. A
    // layer move goes on, because holding the pointer outside is what scrolls the list.
    if (m_opacityDragging)
        commitOpacityDrag();
    return TpVerticalResizablePane::onLeave();
}

void TpLayerPane::onReorderLayer(qoUI::Timer*)
{
    m_reorderTimer->stop();
    // Copied and cleared first, so a drop is used at most once, even if the timer fires again
    // while the controller works.
    const int destination = m_dropDestination;
    const TpLayerPaneController::MOVE_LAYER_STATUS status = m_dropStatus;
    m_dropDestination = -1;
    m_dropStatus = TpLayerPaneController::kMoveNone;
    // A document task's progress dialog runs its own loop, in which this
    // timer fires too: no reorder then, the drop is let go.
    if (destination <= 0 || isLayerStackBusy())
        return;
    // The selection decides which layers move, not the row that was grabbed.
    const qo::vector<int> selected = m_list->getMultiSelectedLayer();
    if (selected.empty())
        return;
    TpLayerPaneController& c = layers();
    if (!c.canReorderLayers(selected, destination, status))
        return;
    c.reorderLayers(selected, destination, status);
    // Forced, as the layers have changed places and the update must not be skipped by
    // ignoreUpdate.
    updateAllLayout(true);
}

bool TpLayerPane::onVisitBegin(qoUI::ILayoutItemVisitContext* ctx)
{
    if (!TpVerticalResizablePane::onVisitBegin(ctx))
        return false;
    if (m_initialized && m_list && m_list->needSyncLayout()) {
        // The layout is renewed before the items are visited, so the visit meets rows that match
        // the layers. The flag makes onVisitEnd follow up with one refresh.
        m_synced = true;
        updateAllLayout(true);
        // The relayout may have resized the pane, and so its image.
        if (ctx->kind() == qoUI::ILayoutItemVisitContext::kUpdate && isPanelWindow())
            static_cast<qoUI::WindowUpdateContext*>(ctx)->setImage(getDrawImage());
    }
    return true;
}

void TpLayerPane::onVisitEnd(qoUI::ILayoutItemVisitContext* ctx)
{
    if (m_synced) {
        // Cleared before refresh, so that a visit started by it does not refresh once more.
        m_synced = false;
        refresh();
    }
    TpVerticalResizablePane::onVisitEnd(ctx);
}

bool TpLayerPane::onUpdate(qoUI::WindowUpdateContext* ctx, qoUI::WindowLayoutItem* item)
{
    // Nothing is drawn while the layer stack is busy, since the rows read from it.
    if (isLayerStackBusy())
        return false;
    return TpVerticalResizablePane::onUpdate(ctx, item);
}

// ---- the part of the list shown ---------------------------------------------------------------

bool TpLayerPane::partialDisplay(const qoUI::WindowLayoutItem* item) const
{
    if (!m_list || !item || item == m_list || !m_list->isScrolled())
        return false;
    auto* pane = const_cast<TpLayerPane*>(this);
    qoUI::Rectangle shown, r;
    if (!TpPaneUtil::itemRegion(pane, m_list, shown) ||
        !TpPaneUtil::itemRegion(pane, const_cast<qoUI::WindowLayoutItem*>(item), r) || shown.contains(r))
        return false;
    qoUI::WindowLayoutItemFinder finder;
    return finder.find(m_list, item);
}

void TpLayerPane::updateItem(qoUI::WindowLayoutItem* item, bool displayNow, bool wholeWindow)
{
    // Off the GUI thread the base posts the call, which then comes back here.
    qoUI::Factory* factory = qoUI::Factory::getInstance();
    const bool guiThread = !factory || factory->onGuiThread();
    // For an item that needs no clipping the base's way is enough; only partly shown or hidden
    // ones go on below.
    if (!guiThread || wholeWindow || !partialDisplay(item)) {
        TpVerticalResizablePane::updateItem(item, displayNow, wholeWindow);
        return;
    }
    qoUI::Rectangle r, visible;
    // An item scrolled wholly out of view needs no drawing.
    if (!TpPaneUtil::itemVisibleRegion(this, m_list, item, r, visible))
        return;
    // The visible part is relative to the item's corner, so the item's position is added: an item
    // at (10, 380) whose visible part is (0, 5, 200, 20) marks (10, 385, 200, 20).
    setUpdateNeed(false, qoUI::Rectangle(r.x() + visible.x(), r.y() + visible.y(), visible.width(), visible.height()));
    if (displayNow && isVisible())
        display();
}

// Trims the base's rectangles to the part of the item that the list shows. A result without
// rectangles returns false, so a hidden row does not paint over the footer or the title.
bool TpLayerPane::onCalcItemDrawRects(qoUI::WindowUpdateContext* ctx, const qoUI::WindowLayoutItem* item,
                                      qo::vector<qoUI::Rectangle>& out)
{
    if (!TpVerticalResizablePane::onCalcItemDrawRects(ctx, item, out) || !partialDisplay(item))
        return !out.empty();
    qoUI::Rectangle r, visible;
    qo::vector<qoUI::Rectangle> parts;
    if (TpPaneUtil::itemVisibleRegion(this, m_list, const_cast<qoUI::WindowLayoutItem*>(item), r, visible))
        for (const qoUI::Rectangle& part : out) {
            qoUI::Rectangle cut;
            // Rectangles that merely touch the visible part give a cut without area and are
            // dropped.
            if (part.intersect(visible, cut) && cut.width() > 0 && cut.height() > 0)
                parts.append(cut);
        }
    out = parts;
    return !out.empty();
}

bool TpLayerPane::handleMouseEvent(qoUI::MouseEvent& event)
{
    // The bar is tried before the rows, but not during a drag, where it would take the moves and
    // the release the drag is waiting for.
    if (m_scrollBar && !m_moving && !m_opacityDragging && !isLayerStackBusy() && m_scrollBar->onMouseEvent(event)) {
        updateItem(m_scrollBar.get(), true, false);
        return true;
    }
    return TpVerticalResizablePane::handleMouseEvent(event);
}

bool TpLayerPane::handleMouseWheel(qoUI::WheelEvent& event)
{
    if (!m_scrollBar || isLayerStackBusy() || !m_scrollBar->onWheelEvent(event))
        return false;
    updateItem(m_scrollBar.get(), true, false);
    return true;
}

void TpLayerPane::onSliderScroll(qoUI::ScrollBar*, double value)
{
    if (!m_list || !m_list->isScrolled() || isLayerStackBusy())
        return;
    const qoUI::Rectangle view = m_list->getVisibleRect();
    const double full = m_list->getFullCachedHeight();
    // Value 0 is the top and y grows upward. With 1000 of rows and 400 shown, 0 gives y = 600, 0.5
    // gives 300 and 1 gives 0.
    const double y = full - ((full - view.height()) * value + view.height());
    m_list->setVisibleRect(qoUI::Rectangle(0, int(y), view.width(), view.height()));
    refresh();
}

void TpLayerPane::updateScrollBar()
{
    if (!m_scrollBar || !m_list)
        return;
    const qoUI::Rectangle view = m_list->getVisibleRect();
    const double full = m_list->getFullCachedHeight();
    m_scrollBar->setContentSize(int(full));
    // The reverse of onSliderScroll: 1000 of rows with 400 shown from y 300 gives (1000 - 300 -
    // 400) / 600 = 0.5. The test keeps the divisor above zero. Both formulas have to change
    // together.
    m_scrollBar->setValue(full > view.height() ? (full - view.y() - view.height()) / (full - view.height()) : 0);
    // Brought up to date now, so that the pointer and the wheel find it so.
    m_scrollBar->update();
    updateItem(m_scrollBar.get(), false, false);
}

// ---- the controller's view -------------------------------------------------------------------

bool TpLayerPane::isVisible() const { return qoUI::Window::isVisible(); }
// The class prefix is needed: a plain call would come back to this method without end.
float TpLayerPane::scaleFactor() const { return qoUI::Window::scaleFactor(); }

qo::vector<int> TpLayerPane::getMultiSelectedLayer()
{
    // A pane not yet built has no rows to select: it answers for itself, as
    // the controller asks the pane for the selection.
    return m_list ? m_list->getMultiSelectedLayer() : qo::vector<int>{};
}

// Like the selection calls below, it answers false until the list exists.
bool TpLayerPane::isMultiLayerSelected() { return m_list && m_list->isMultiSelected(); }

bool TpLayerPane::onSelectMultiLayer(int layer) { return m_list && m_list->onSelectMultiLayer(layer); }

bool TpLayerPane::onToggleSelected(int layer, int stack) { return m_list && m_list->onToggleSelected(layer, stack); }

void TpLayerPane::updateAllLayout(bool force)
{
    if (!m_initialized || isLayerStackBusy())
        return;
    // An unforced update is skipped only when the list has no need of one and the controller asks
    // to ignore it.
    if (!force && !m_list->needForceRefresh() && layers().ignoreUpdate())
        return;
    // Taken before the rows are refreshed, as the new frame is measured from the old top edge.
    const qoUI::Rectangle frame = getFrame();
    refreshRows(*m_list, false);
    const int least = layers().isAnimationMode() ? kMinAnimHeight : kMinHeight;
    // The pane grows and shrinks with its rows within its limits; past kMaxHeight the rest is
    // reached by scrolling, which processSizeChange sets up.
    int height = calculateNoScrollHeight() + m_list->getFullHeight();
    height = height > kMaxHeight ? kMaxHeight : height < least ? least : height;
    // The user's width is kept unless it is below the least. As for the top edge, a frame at y 300
    // and 500 high that shrinks to 400 moves to y 400, and the top stays at 800.
    const double width = frame.width() < kWidth ? kWidth : frame.width();
    // The top edge stays where it was (y grows upward).
    processSizeChange(qoUI::Rectangle(frame.x(), frame.y() + frame.height() - height, width, height));
    showCurrentLayerInFooter();
}

// Rebuilds the rows within the present frame; unlike updateAllLayout it works out no new height.
// The layers are counted before the rows are refreshed.
void TpLayerPane::refreshLayersLayout()
{
    if (!m_list || isLayerStackBusy())
        return;
    m_list->getLayerNum(true);
    m_list->refresh(false);
    refresh();
}

void TpLayerPane::updateActiveLayer()
{
    if (!m_list || isLayerStackBusy())
        return;
    if (layers().isAnimationMode()) {
        // In animation mode the row is named by stack and layer together, as the layer number
        // alone would not say which stack is meant.
        const int stack = layers().getCurrentLayerStack();
        m_list->updateActiveLayer(stack, PaintCore.GetCurrentLayer(stack));
    } else {
        m_list->updateActiveLayer(PaintCore.GetCurrentLayer(layers().getLayerStack()));
    }
    showCurrentLayerInFooter();
}

void TpLayerPane::updateSelectedLayer()
{
    if (!m_list)
        return;
    for (int layer : m_list->getMultiSelectedLayer())
        if (TpLayerItem* row = m_list->getLayer(layer)) {
            row->update(true);
            m_list->updateLayer(row);
        }
}

void TpLayerPane::updateThumbnail()
{
    if (!m_initialized || isLayerStackBusy())
        return;
    // The same refresh as in updateAllLayout, with the allocators locked, but for the rows alone;
    // the pane keeps its size.
    refreshRows(*m_list, true);
    refresh();
}

void TpLayerPane::updateBackgroundLayer()
{
    if (m_list && !isLayerStackBusy())
        m_list->updateBackgroundLayer();
}

void TpLayerPane::updateForeGroundLayerNum()
{
    if (m_list)
        m_list->updateFrameNum();
}

void TpLayerPane::refresh()
{
    // Callers need not test for a busy stack themselves. A refresh asked for meanwhile is dropped,
    // not kept for later.
    if (!isLayerStackBusy())
        TpVerticalResizablePane::refresh();
}

bool TpLayerPane::getLayerPosition(int layer, int& x, int& y)
{
    TpLayerItem* row = m_list ? m_list->getLayer(layer) : nullptr;
    qoUI::Rectangle region;
    if (!row || !TpPaneUtil::itemRegion(this, row, region))
        return false;
    const qoUI::Rectangle frame = getFrame();
    // The row's region is relative to the pane, so the frame's origin is added. The point is the
    // row's lower left corner, and x and y stay untouched when false is returned.
    x = int(qoUI::round(frame.x() + region.x()));
    y = int(qoUI::round(frame.y() + region.y()));
    return true;
}

void TpLayerPane::clearLayerItems()
{
    if (m_list)
        m_list->clearLayoutItem();
}

void TpLayerPane::updateButtonTooltip(unsigned command)
{
    if (m_footer)
        m_footer->updateButtonTooltip(int(command));
}

void TpLayerPane::onModeChangedUpdateUI(bool resize)
{
    if (!m_container || !m_list)
        return;
    const bool anim = layers().isAnimationMode();
    // The footer taken out earlier comes back with its state, since m_footerRef kept it alive.
    if (!anim && !m_footer && m_footerRef) {
        m_footer = m_footerRef.get();
        m_container->addItem(m_footer);
    } else if (anim && m_footer) {
        // Removed while the pointer is still set. From then on m_footer is null and the footer
        // gets no events.
        m_container->removeItem(m_footer);
        m_footer = nullptr;
    }
    for (const qo::Reference<TpLayerItem>& row : m_list->rows())
        row->onModeChangedUpdateUI();
    if (resize)
        processSizeChange(getFrame());
    showCurrentLayerInFooter();
}

void TpLayerPane::disableOperationInAnimMode(bool anim)
{
    setResizeable(!anim);
    // Works through m_footerRef to reach the footer even when it is out of the container, so it
    // does not matter whether this or onModeChangedUpdateUI runs first.
    if (m_footerRef) {
        m_footerRef->disableAnimModeItems(anim);
        m_footerRef->setVisible(!anim);
    }
}
