/*
 * Builds and sizes the layer window and keeps its list of rows in step with the paint engine. The
 * pane manager makes it through a registered creator, which also hands the pane to the controller;
 * the controller then calls in with refreshes and selection questions, which the pane passes on to
 * the row list. Pointer events come through the window base class and go on to the row, or part of
 * a row, under the pointer. Several refreshes return at once until the list is built or while the
 * engine reports its layer stack busy, so a request made then is dropped, not queued.
 */
#include "TpLayerPane.h"

#include "CanvasViewPort.h"
#include "PaintManager.h"
#include "TpLayerItem.h"
#include "TpLayerLayoutItem.h"
#include "TpLayerPaneController.h"
#include "TpLayersLayout.h"
#include "TpModelessDialogManager.h"
#include "TpPaneController.h"
#include "TpPaneMgr.h"
#include "TpPaneUtil.h"
#include "TpServiceRegistry.h"
#include "qoUIFactory.h"
#include "qoUIFakeMainWindow.h"
#include "qoUIMouseEvent.h"
#include "qoUIRound.h"
#include "qoUIWindowLayout.h"
#include "qoUIWindowRootLayout.h"
#include "qoUIWindowStyle.h"

namespace {

using Layout = qoUI::WindowLayout;

qoString::IString img(const wchar_t* name) { return qoString::IString(name); }

TpLayerPaneController& layers() { return *TpLayerPaneController::instance(); }

} // namespace

TpLayerPane::TpLayerPane() = default;

// The controller holds a plain pointer to its pane, so it is cleared here. The comparison keeps a
// pane that has already been replaced from unhooking its successor.
TpLayerPane::~TpLayerPane()
{
    if (layers().layerPane() == this)
        layers().setLayerPane(nullptr);
}

void TpLayerPane::registerPane()
{
    // The creator gives the controller its pointer as soon as the pane exists, before onInit has
    // built the list; calls from the controller therefore have to cope with a null m_list or an
    // unset m_initialized.
    TpPaneMgr::instance().registerCreator(TpPaneMgr::kLayerPane, [] {
        qo::Reference<TpPane> pane(new TpLayerPane());
        layers().setLayerPane(static_cast<TpLayerPane*>(pane.get()));
        return pane;
    });
}

bool TpLayerPane::isLayerStackBusy() const { return tpPort<CanvasViewPort>().isLayerStackBusy(); }

// Height of the title and bottom strips alone. Other methods add the list's height to it to get a
// window height, or subtract it from a window height to get the room left for rows.
int TpLayerPane::calculateNoScrollHeight() const { return getTitleHeight() + getBottomHeight(); }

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
    // The base initialisation runs on each call, while the items below are built once, guarded by
    // m_initialized.
    TpVerticalResizablePane::onInit();
    if (m_initialized)
        return;
    initItems();
    wndStyle()->setCornerRadii(kCornerRadius, kCornerRadius, kCornerRadius, kCornerRadius);
    // The rows must be filled in before getFullHeight is asked, as the first window height is
    // computed from them.
    m_list->refresh(false);
    const int height = calculateNoScrollHeight() + m_list->getFullHeight();
    // getDefaultPosition reads the pane's size back from the root layout, so the size has to be
    // set before the position is asked for.
    rootLayout()->setSize(kWidth, height);
    qoLinear::Point2 at;
    getDefaultPosition(at);
    processSizeChange(qoUI::Rectangle(at.x, at.y, kWidth, height < kMinHeight ? kMinHeight : height));
    // Set last: until then updateAllLayout and updateThumbnail return early, so no refresh can
    // reach a half-built pane.
    m_initialized = true;
}

// Nests the row list in a container inside the content layout. The container takes the size of the
// visible area while the list keeps the full height of its rows, which lets processSizeChange
// place the two independently.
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
}

void TpLayerPane::onWindowCreated(qoUI::Window* window)
{
    TpVerticalResizablePane::onWindowCreated(window);
    setMinWindowSize(kWidth, kMinHeight);
    setMaxWindowSize(kMaxWidth, kMaxHeight);
}

void TpLayerPane::handleMoveDone(qoUI::Window* window)
{
    TpVerticalResizablePane::handleMoveDone(window);
    if (TpPaneController* owner = TpPane::controller())
        owner->storeFrameInfo();
}

// Lays out from the inside outwards: rows, list, container, then the base class with the same
// frame. Both null checks let it run before initItems has made the items.
void TpLayerPane::processSizeChange(const qoUI::Rectangle& frame)
{
    if (m_list) {
        // The widths step up by one from row to container: a frame 200 wide gives rows of 197, a
        // list of 198 and a container of 199.
        m_list->setRowWidth(int(frame.width()) - 3);
        for (const qo::Reference<TpLayerItem>& row : m_list->rows())
            row->updateSize();
        // The cached size is dropped first so that the layout is worked out again from the new row
        // sizes; the list's height and position below depend on it.
        m_list->setSizeUninited();
        m_list->calcAndUpdateLayoutRect();
        m_list->setSize(m_list->rowWidth() + 1, m_list->getFullHeight());
    }
    if (m_container) {
        m_container->setSize(int(frame.width()) - 1, int(frame.height()) - calculateNoScrollHeight());
        m_container->setPos(0, 0);
        // The rows hang from the top of the content.
        if (m_list)
            m_list->setPos(1, int(frame.height()) - calculateNoScrollHeight() - m_list->getFullCachedHeight());
    }
    // The base class gets the frame after the children have their sizes. The repaint after it
    // names the base version, and so skips the busy test in this class's refresh.
    TpVerticalResizablePane::processSizeChange(frame);
    TpVerticalResizablePane::refresh();
}

// Prefers the remembered position, and otherwise puts the pane at the right edge of the main
// window, centred vertically. It answers true in either case.
bool TpLayerPane::getDefaultPosition(qoLinear::Point2& out) const
{
    double width = kWidth, height = kMinHeight;
    rootLayout()->getSize(width, height);
    int x = 0, y = 0;
    TpModelessDialogManager::theOne().getLayersEditorPosition(x, y);
    // The manager's default position stands for "nothing remembered"; one differing coordinate is
    // enough to count as placed.
    const bool placed = !(x == TpModelessDialogManager::kDefaultPosition.x &&
                          y == TpModelessDialogManager::kDefaultPosition.y);
    qoUI::Factory* factory = qoUI::Factory::getInstance();
    qoUI::FakeMainWindow* main = factory ? factory->fakeMainWindow() : nullptr;
    qo::vector<qoUI::Rectangle> screens;
    // A remembered position counts only if the whole pane fits within a single screen. One that
    // straddles two screens, or lies on a screen no longer attached, falls through to the default.
    if (placed && main && main->getAllScreenFrame(screens))
        for (const qoUI::Rectangle& screen : screens)
            if (screen.contains(qoUI::Rectangle(x, y, width, height))) {
                out = qoLinear::Point2(x, y);
                return true;
            }
    const qoUI::Rectangle frame = main ? main->getFrame() : qoUI::Rectangle();
    // With a main window at x 100, 1200 wide, and a pane 200 wide, px is 100 + 1200 - 200 = 1100,
    // so the right edges line up.
    double px = frame.x() + frame.width() - width;
    double py = frame.y() + (frame.height() - height) * 0.5;
    qoUI::Rectangle work;
    if (main && main->getWorkScreenFrame(work)) {
        // Pushes the pane back into the work area. The lower bounds are applied last, so a pane
        // larger than the work area is aligned to its left and bottom edges and sticks out at the
        // others.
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

// The base class goes first, and if it takes the event the row is not told that the pointer left.
// Otherwise the item is redrawn only when its onLeave reports a change.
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

// A press the base class does not want goes to the item being hovered. While the stack is busy the
// press is reported as unhandled, so no layer command starts from it.
bool TpLayerPane::handleMousePress(qoUI::MouseEvent& event)
{
    if (TpVerticalResizablePane::handleMousePress(event))
        return true;
    qoUI::WindowLayoutItem* item = hoverItem();
    if (!item || isLayerStackBusy())
        return false;
    if (auto* rowItem = dynamic_cast<TpLayerLayoutItem*>(item))
        return rowItem->onMouseEvent(event);
    if (auto* row = dynamic_cast<TpLayerItem*>(item))
        return row->onMouseEvent(event);
    return false;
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
    // A forced update, or a list that needs one, skips ignoreUpdate altogether. That call does
    // work of its own: for a hidden pane it refreshes the rows through refreshLayersLayout and
    // answers true, so the frame is left alone.
    if (!force && !m_list->needForceRefresh() && layers().ignoreUpdate())
        return;
    // Taken before the refresh, as the old frame fixes where the top edge stays. For y 100 and
    // height 300, a new height of 360 gives y = 100 + 300 - 360 = 40, and the top remains at 400.
    const qoUI::Rectangle frame = getFrame();
    m_list->refresh(false);
    int height = calculateNoScrollHeight() + m_list->getFullHeight();
    height = height > kMaxHeight ? kMaxHeight : height < kMinHeight ? kMinHeight : height;
    const double width = frame.width() < kWidth ? kWidth : frame.width();
    // The top edge stays where it was (y grows upward).
    processSizeChange(qoUI::Rectangle(frame.x(), frame.y() + frame.height() - height, width, height));
}

// Brings the rows up to date without touching the window frame, unlike updateAllLayout. The
// controller uses it for a hidden pane; it does not ask ignoreUpdate, so the two do not call each
// other in a circle.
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
    if (m_list && !isLayerStackBusy())
        m_list->updateActiveLayer(PaintCore.GetCurrentLayer(layers().getLayerStack()));
}

void TpLayerPane::updateSelectedLayer()
{
    if (!m_list)
        return;
    // A selected layer may have no row in the list; getLayer then gives null and the layer is
    // passed over.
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

// Turns a row's region inside the pane into screen coordinates by adding the frame's origin. When
// there is no list, row or region it answers false and leaves x and y as they were.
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
