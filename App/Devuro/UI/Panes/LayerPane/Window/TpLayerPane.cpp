#include "TpLayerPane.h"

#include "CanvasViewPort.h"
#include "PaintManager.h"
#include "TpLayerItem.h"
#include "TpLayerLayoutItem.h"
#include "TpLayerPaneController.h"
#include "TpLayerPaneFooterLayout.h"
#include "TpLayersLayout.h"
#include "TpModelessDialogManager.h"
#include "TpPaneController.h"
#include "TpPaneMgr.h"
#include "TpPaneUtil.h"
#include "TpServiceRegistry.h"
#include "qoUIFactory.h"
#include "qoUIFakeMainWindow.h"
#include "qoUIMouseEvent.h"
#include "qoUINumEditBox.h"
#include "qoUIRound.h"
#include "qoUITimer.h"
#include "qoUIWindowLayout.h"
#include "qoUIWindowRootLayout.h"
#include "qoUIWindowStyle.h"

namespace {

using Layout = qoUI::WindowLayout;

qoString::IString img(const wchar_t* name) { return qoString::IString(name); }

TpLayerPaneController& layers() { return *TpLayerPaneController::instance(); }

} // namespace

TpLayerPane::TpLayerPane() : m_reorderTimer(new qoUI::Timer(0))
{
    m_reorderTimer->sigFired.addCallback(
        new qoRTB::FunctionArgMember<qoUI::Timer*, TpLayerPane>(this, &TpLayerPane::onReorderLayer), m_timers);
}

TpLayerPane::~TpLayerPane()
{
    // After the shutdown no controller is left to tell, and none is made.
    TpLayerPaneController* c = TpLayerPaneController::existingInstance();
    if (c && c->layerPane() == this)
        c->setLayerPane(nullptr);
}

void TpLayerPane::registerPane()
{
    TpPaneMgr::instance().registerCreator(TpPaneMgr::kLayerPane, [] {
        qo::Reference<TpPane> pane(new TpLayerPane());
        layers().setLayerPane(static_cast<TpLayerPane*>(pane.get()));
        return pane;
    });
}

bool TpLayerPane::isLayerStackBusy() const { return tpPort<CanvasViewPort>().isLayerStackBusy(); }

int TpLayerPane::calculateNoScrollHeight() const { return getTitleHeight() + getBottomHeight() + footerSpace(); }

int TpLayerPane::footerSpace() const
{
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
    if (m_initialized)
        return;
    initItems();
    wndStyle()->setCornerRadii(kCornerRadius, kCornerRadius, kCornerRadius, kCornerRadius);
    m_list->refresh(false);
    const int height = calculateNoScrollHeight() + m_list->getFullHeight();
    rootLayout()->setSize(kWidth, height);
    qoLinear::Point2 at;
    getDefaultPosition(at);
    processSizeChange(qoUI::Rectangle(at.x, at.y, kWidth, height < kMinHeight ? kMinHeight : height));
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
    if (!layers().isAnimationMode()) {
        m_footer = m_footerRef.get();
        m_container->addItem(m_footer);
    }
}

void TpLayerPane::showCurrentLayerInFooter()
{
    if (!m_footer)
        return;
    TpLayerPaneController& c = layers();
    const int stack = c.getLayerStack();
    m_footer->updateActiveLayerBlendMode();
    if (PaintCore.GetTempLayerIndex(stack) < 1)
        m_footer->updateActiveLayerOpacity(PaintCore.GetLayerOpacity(PaintCore.GetCurrentLayer(stack), stack));
    updateItem(m_footer, true, false);
}

void TpLayerPane::onWindowCreated(qoUI::Window* window)
{
    TpVerticalResizablePane::onWindowCreated(window);
    setMinWindowSize(kWidth, kMinHeight);
    setMaxWindowSize(kMaxWidth, kMaxHeight);
    if (m_opacityBox)
        m_opacityBox->show(false);
}

void TpLayerPane::handleMoveDone(qoUI::Window* window)
{
    TpVerticalResizablePane::handleMoveDone(window);
    if (TpPaneController* owner = TpPane::controller())
        owner->storeFrameInfo();
}

void TpLayerPane::processSizeChange(const qoUI::Rectangle& frame)
{
    if (m_list) {
        const int rowWidth = int(frame.width()) - 3;
        const bool widthChanged = rowWidth != m_list->rowWidth();
        m_list->setRowWidth(rowWidth);
        // The controller composes the rows' pictures at their width.
        layers().setRowWidth(rowWidth);
        for (const qo::Reference<TpLayerItem>& row : m_list->rows()) {
            row->updateSize();
            if (widthChanged && row->orginalVisible())
                row->update(true);
        }
        m_list->setSizeUninited();
        m_list->calcAndUpdateLayoutRect();
        m_list->setSize(m_list->rowWidth() + 1, m_list->getFullHeight());
    }
    if (m_container) {
        const int rowsTop = int(frame.height()) - calculateNoScrollHeight();
        m_container->setSize(int(frame.width()) - 1, rowsTop + footerSpace());
        m_container->setPos(0, 0);
        // The rows hang from the top of the content, under the footer.
        if (m_list)
            m_list->setPos(1, rowsTop - m_list->getFullCachedHeight());
        if (m_footer) {
            m_footer->setSize(int(frame.width()) - 1, footerSpace());
            m_footer->setPos(0, rowsTop);
        }
    }
    TpVerticalResizablePane::processSizeChange(frame);
    TpVerticalResizablePane::refresh();
}

bool TpLayerPane::getDefaultPosition(qoLinear::Point2& out) const
{
    double width = kWidth, height = kMinHeight;
    rootLayout()->getSize(width, height);
    int x = 0, y = 0;
    TpModelessDialogManager::theOne().getLayersEditorPosition(x, y);
    const bool placed = !(x == TpModelessDialogManager::kDefaultPosition.x &&
                          y == TpModelessDialogManager::kDefaultPosition.y);
    qoUI::Factory* factory = qoUI::Factory::getInstance();
    qoUI::FakeMainWindow* main = factory ? factory->fakeMainWindow() : nullptr;
    qo::vector<qoUI::Rectangle> screens;
    if (placed && main && main->getAllScreenFrame(screens))
        for (const qoUI::Rectangle& screen : screens)
            if (screen.contains(qoUI::Rectangle(x, y - height, width, height))) {
                out = qoLinear::Point2(x, y - height);
                return true;
            }
    const qoUI::Rectangle frame = main ? main->getFrame() : qoUI::Rectangle();
    double px = frame.x() + frame.width() - width;
    double py = frame.y() + (frame.height() - height) * 0.5;
    qoUI::Rectangle work;
    if (main && main->getWorkScreenFrame(work)) {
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
    if (TpVerticalResizablePane::handleMousePress(event))
        return true;
    qoUI::WindowLayoutItem* item = hoverItem();
    if (!item || isLayerStackBusy())
        return false;
    if (m_footer && m_footer->forwardMouseEvent(event, item))
        return true;
    if (item->name() == qoString::CString(TpLayerItem::opacitySliderName()))
        return startOpacityDrag(event, item);
    if (auto* rowItem = dynamic_cast<TpLayerLayoutItem*>(item)) {
        if (rowItem->name() == qoString::CString(TpLayerItem::moveLayerName()) && rowItem->getParent())
            return startMoveLayers(*rowItem->getParent());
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
    c.beforeCommand();
    const bool started = c.startChangeTransparency(m_list->getMultiSelectedLayer());
    if (started) {
        m_opacityDragging = true;
        m_opacityGauge = gauge;
        const float v = updateTransparency(gauge, event.getLocalXY());
        if (v >= 0)
            c.doChangeTransparency(v, false);
    }
    c.afterCommand();
    return started;
}

void TpLayerPane::commitOpacityDrag()
{
    m_opacityDragging = false;
    m_opacityGauge = nullptr;
    TpLayerPaneController& c = layers();
    const int stack = c.getLayerStack();
    const float v = PaintCore.GetLayerOpacity(PaintCore.GetCurrentLayer(stack), stack);
    if (v >= 0)
        c.doChangeTransparency(v, true);
    c.stopChangeTransparency();
}

// ---- moving layers ------------------------------------------------------------------------------

bool TpLayerPane::startMoveLayers(TpLayerItem& row)
{
    TpLayerPaneController& c = layers();
    c.beforeCommand();
    m_moving = true;
    m_dropDestination = -1;
    m_dropStatus = TpLayerPaneController::kMoveNone;
    m_list->setDragLayerIndex(row.getLayerIndex());
    c.afterCommand();
    return true;
}

void TpLayerPane::moveLayer()
{
    int destination = -1;
    double offset = 0;
    TpLayerItem* lowest = nullptr;
    for (const qo::Reference<TpLayerItem>& row : m_list->rows()) {
        qoUI::Rectangle r;
        if (!row->orginalVisible() || !TpPaneUtil::itemRegion(this, row.get(), r))
            continue;
        if (!lowest)
            lowest = row.get();
        if (m_dragPoint.y >= r.y() && m_dragPoint.y < r.y() + r.height()) {
            destination = row->getLayerIndex();
            offset = r.y() + r.height() - m_dragPoint.y;
        }
    }
    TpLayerPaneController::MOVE_LAYER_STATUS status = TpLayerPaneController::kMoveOnto;
    qoUI::Rectangle bottom;
    if (destination < 0 && lowest && TpPaneUtil::itemRegion(this, lowest, bottom) && m_dragPoint.y < bottom.y()) {
        // Below the last row: to the bottom of the stack.
        destination = lowest->getLayerIndex();
        status = TpLayerPaneController::kMoveToBackground;
    } else if (destination > 0) {
        const TpLayerItem* row = m_list->getLayer(destination);
        const int h = TpLayersLayout::kRowHeight;
        if (row && row->isGroupFolder() && offset > h / 3 && offset < (2 * h) / 3)
            status = TpLayerPaneController::kMoveIntoGroup;
    }
    m_dropDestination = destination;
    m_dropStatus = destination > 0 ? status : TpLayerPaneController::kMoveNone;
    m_list->moveLayerTo(destination, m_dropStatus);
}

bool TpLayerPane::handleMouseMove(qoUI::MouseEvent& event, bool dragging)
{
    TpVerticalResizablePane::handleMouseMove(event, dragging);
    if (!dragging)
        return false;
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
    m_dragPoint = event.getLocalXY();
    if (!isLayerStackBusy())
        moveLayer();
    return true;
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
    m_moving = false;
    m_list->moveLayerTo(-1, TpLayerPaneController::kMoveNone);
    if (m_dropDestination > 0)
        m_reorderTimer->start();
    return true;
}

bool TpLayerPane::onLeave()
{
    if (m_opacityDragging)
        commitOpacityDrag();
    return TpVerticalResizablePane::onLeave();
}

void TpLayerPane::onReorderLayer(qoUI::Timer*)
{
    m_reorderTimer->stop();
    const int destination = m_dropDestination;
    const TpLayerPaneController::MOVE_LAYER_STATUS status = m_dropStatus;
    m_dropDestination = -1;
    m_dropStatus = TpLayerPaneController::kMoveNone;
    // A document task's progress dialog runs its own loop, in which this
    // timer fires too: no reorder then, the drop is let go.
    if (destination <= 0 || isLayerStackBusy())
        return;
    const qo::vector<int> selected = m_list->getMultiSelectedLayer();
    if (selected.empty())
        return;
    TpLayerPaneController& c = layers();
    if (!c.canReorderLayers(selected, destination, status))
        return;
    c.reorderLayers(selected, destination, status);
    updateAllLayout(true);
}

bool TpLayerPane::onUpdate(qoUI::WindowUpdateContext* ctx, qoUI::WindowLayoutItem* item)
{
    if (isLayerStackBusy())
        return false;
    return TpVerticalResizablePane::onUpdate(ctx, item);
}

// ---- the controller's view -------------------------------------------------------------------

bool TpLayerPane::isVisible() const { return qoUI::Window::isVisible(); }

qo::vector<int> TpLayerPane::getMultiSelectedLayer()
{
    if (m_list)
        return m_list->getMultiSelectedLayer();
    qo::vector<int> current;
    current.push_back(layers().getTopSelectedLayer());
    return current;
}

bool TpLayerPane::isMultiLayerSelected() { return m_list && m_list->isMultiSelected(); }

bool TpLayerPane::onSelectMultiLayer(int layer) { return m_list && m_list->onSelectMultiLayer(layer); }

bool TpLayerPane::onToggleSelected(int layer, int stack) { return m_list && m_list->onToggleSelected(layer, stack); }

void TpLayerPane::updateAllLayout(bool force)
{
    if (!m_initialized || isLayerStackBusy())
        return;
    if (!force && !m_list->needForceRefresh() && layers().ignoreUpdate())
        return;
    const qoUI::Rectangle frame = getFrame();
    m_list->refresh(false);
    int height = calculateNoScrollHeight() + m_list->getFullHeight();
    height = height > kMaxHeight ? kMaxHeight : height < kMinHeight ? kMinHeight : height;
    const double width = frame.width() < kWidth ? kWidth : frame.width();
    // The top edge stays where it was (y grows upward).
    processSizeChange(qoUI::Rectangle(frame.x(), frame.y() + frame.height() - height, width, height));
    showCurrentLayerInFooter();
}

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
    m_list->updateActiveLayer(PaintCore.GetCurrentLayer(layers().getLayerStack()));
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
    m_list->refresh(true);
    refresh();
}

void TpLayerPane::updateForeGroundLayerNum()
{
    if (m_list)
        m_list->refresh(true);
}

void TpLayerPane::refresh()
{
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
    if (!anim && !m_footer && m_footerRef) {
        m_footer = m_footerRef.get();
        m_container->addItem(m_footer);
    } else if (anim && m_footer) {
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
    if (m_footerRef) {
        m_footerRef->disableAnimModeItems(anim);
        m_footerRef->setVisible(!anim);
    }
}
