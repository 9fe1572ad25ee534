/*
 * Shows the brush sets as a column of panels in a scroll area, under a preview of the selected
 * brush. The panels come from the controller's set list, and each one's signals are wired to this
 * window when it is added. m_groups, the layout and the panels' set indexes describe the same
 * order, so code that inserts, removes or moves a panel changes the first two together and then
 * calls renumber(). Changes of width or content end in refreshScrollWidgetSize(), which fits the
 * scrolled widget to the panels. Set drags arrive from the scroll area, move a marker and finish
 * as a move request to the controller.
 */
#include "TpBrushLibrary.h"

#include <algorithm>

#include <QResizeEvent>
#include <QScrollBar>
#include <QVBoxLayout>

#include "TpBrushGroupDragLogic.h"
#include "TpBrushItemDragLogic.h"
#include "TpBrushLibraryBrushes.h"
#include "TpBrushLibraryText.h"
#include "TpBrushPaletteController.h"
#include "TpModelessDialogManager.h"
#include "TpQBrushGroup.h"
#include "TpQBrushLibraryController.h"
#include "TpQBrushPreview.h"
#include "TpQMainWindowWait.h"
#include "TpQScrollArea.h"
#include "TpQWindowMgr.h"
#include "TpQt.h"

void TpBrushLibrary::registerCreator(TpQBrushLibraryController& controller)
{
    // The lambda holds the controller by reference, so the controller must live as long as the
    // window manager may call it.
    TpQWindowMgr::instance()->registerCreator(TpQWindowMgr::kBrushLibrary, [&controller]() -> TpQWindow* {
        return new TpBrushLibrary(controller);
    });
}

TpBrushLibrary::TpBrushLibrary(TpQBrushLibraryController& controller)
    : m_controller(controller), m_mainWindowWait(new TpQMainWindowWait(this))
{
    setController(&controller);
    setResizable(true, true);
    defaultPosition();
    m_importTimer.setInterval(kImportScrollInterval);
    connect(&m_importTimer, &QTimer::timeout, this, &TpBrushLibrary::onImportScroll);
}

TpBrushLibrary::~TpBrushLibrary()
{
    // The waiting callback captures this window, so it must not run once the window is gone.
    m_mainWindowWait->cancel();
    TpBrushGroupDragLogic& drags = TpBrushGroupDragLogic::instance();
    // The drag logic is one shared object; it is cleared only if it still points at this window's
    // list, so a list set later by another window stays.
    if (drags.scrollArea() == m_scrollArea)
        drags.setScrollArea(nullptr);
    TpBrushItemDragLogic::instance()->unregisterScrollArea(m_scrollArea);
    if (m_scrollArea)
        m_scrollArea->deleteLater();
}

// ---- place and size -------------------------------------------------------------------------

void TpBrushLibrary::defaultPosition()
{
    int x = 0, y = 0;
    TpModelessDialogManager::theOne().getBrushLibraryPosition(x, y);
    // Both coordinates at the default mean that no position is stored. The window then goes 100
    // right of and below the main window's corner: a corner at (40, 60) gives (140, 160).
    if (x == TpModelessDialogManager::kDefaultPosition.x && y == TpModelessDialogManager::kDefaultPosition.y) {
        const QPoint main = getMainWindowTopLeftScreenPos();
        x = main.x() + 100;
        y = main.y() + 100;
    }
    move(x, y);
}

void TpBrushLibrary::showWindow()
{
    m_mainWindowWait->showWhenMainWindowIsUp([this] { show(); });
}

void TpBrushLibrary::hideWindow()
{
    // Drops a pending show as well; otherwise the window would still appear when the main window
    // comes up.
    m_mainWindowWait->cancel();
    QWidget::hide();
}

bool TpBrushLibrary::isShownOrWaiting() const
{
    return isVisible() || m_mainWindowWait->isWaiting();
}

bool TpBrushLibrary::positionWindow()
{
    if (!realized())
        return false;
    defaultPosition();
    TpQVerticalResizableWindow::positionWindow();
    return true;
}

// Room for the title bar, the resize bar, the borders, the preview and one panel of default size.
QSize TpBrushLibrary::defaultWindowSize() const
{
    return QSize(TpQBrushGroup::defaultGroupWidth() + 2 * border() + kScrollBarWidth,
                 titleBarHeight() + resizeBarHeight() + 2 * border() + TpQBrushPreview::kHeight +
                     TpQBrushGroup::defaultGroupHeight());
}

void TpBrushLibrary::defaultSize()
{
    resizeWindow(defaultWindowSize());
}

// ---- building -------------------------------------------------------------------------------

void TpBrushLibrary::init()
{
    TpQVerticalResizableWindow::init();
    InitItems();
}

void TpBrushLibrary::InitItems()
{
    const int b = border();
    const int chrome = titleBarHeight() + resizeBarHeight() + 2 * b;
    // The width limits are the panel's limits plus both borders and the scroll bar, so a panel
    // always has a width it can be laid out in.
    setMinimumWidth(TpQBrushGroup::minGroupWidth() + 2 * b + kScrollBarWidth);
    setMaximumWidth(TpQBrushGroup::maxGroupWidth() + 2 * b + kScrollBarWidth);
    setMinimumHeight(chrome + TpQBrushPreview::kHeight + TpQBrushGroup::minGroupHeight());

    m_mainLayout = new QVBoxLayout(contentContainer());
    m_mainLayout->setSpacing(0);
    m_mainLayout->setContentsMargins(0, 0, 0, 0);
    m_mainLayout->setAlignment(Qt::AlignTop);
    m_mainLayout->setSizeConstraint(QLayout::SetMinimumSize);

    QSize size = defaultWindowSize();
    int w = 0, h = 0;
    TpModelessDialogManager::theOne().getBrushLibrarySize(w, h);
    // One differing value is enough for the stored size to count; only when both equal the default
    // marker does the default size stay.
    if (w != TpModelessDialogManager::kDefaultPosition.x || h != TpModelessDialogManager::kDefaultPosition.y)
        size = QSize(w, h);

    // Made before the scroll area, so code that has found m_scrollArea set can use m_preview
    // without a test of its own.
    m_preview = new TpQBrushPreview(contentContainer());
    m_preview->setBrush(TpBrushLibraryBrushes::current().selectedBrush());
    m_mainLayout->addWidget(m_preview);

    m_scrollArea = new TpQScrollArea(contentContainer());
    m_scrollArea->setObjectName(QStringLiteral("widgetWithoutBorder"));
    m_scrollArea->verticalScrollBar()->setObjectName(QStringLiteral("brushLibraryScrollbar"));
    // The bar is always shown because the layout subtracts kScrollBarWidth from the width in every
    // case.
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setFixedSize(size.width() - 2 * b, size.height() - TpQBrushPreview::kHeight);
    TpBrushGroupDragLogic::instance().setScrollArea(m_scrollArea);
    // A dragged brush held in the bands above and below scrolls the sets.
    TpBrushItemDragLogic::instance()->registerScrollArea(m_scrollArea);
    connect(m_scrollArea, &TpQScrollArea::dragMove, this, &TpBrushLibrary::groupDragMove);
    connect(m_scrollArea, &TpQScrollArea::dragLeave, this, &TpBrushLibrary::groupDragLeave);
    connect(m_scrollArea, &TpQScrollArea::dragDrop, this, &TpBrushLibrary::groupDragDrop);
    m_mainLayout->addWidget(m_scrollArea);

    if (TpBrushPaletteController* palette = TpBrushPaletteController::instance())
        palette->changeBrush(TpBrushLibraryBrushes::current().selectedBrush(), 1);

    // Sized before the panels are loaded, since loadAllGroups() lays them out from the window's
    // current width and height.
    resizeWindow(size);
    loadAllGroups();
    setTitle(L"Brush Library");
    setWindowTitle(TpQt::asQString(libraryText(L"Brush Library")));
    updateTitle();
}

// Rebuilds all panels from the controller's list. Does nothing before InitItems() has made the
// scroll area.
void TpBrushLibrary::loadAllGroups()
{
    if (!m_scrollArea)
        return;
    // The panels are children of the old content widget. They go first, and the list is emptied,
    // so that m_groups holds no pointer to a panel deleted along with that widget.
    qDeleteAll(m_groups);
    m_groups.clear();
    m_content = new QWidget();
    m_contentLayout = new QVBoxLayout(m_content);
    m_contentLayout->setSpacing(0);
    m_contentLayout->setContentsMargins(0, 0, 0, 0);
    m_contentLayout->setAlignment(Qt::AlignTop);
    // The scroll area deletes the content widget it held.
    m_scrollArea->setWidget(m_content);
    qo::vector<BrushGroupInfo> groups;
    m_controller.getBrushGroupInfo(groups);
    for (const BrushGroupInfo& info : groups)
        addBrushGroup(info, -1);
    // Run after all panels are in, so that their heights are known when the content widget's
    // height is summed up.
    resizeQWindow(width(), height());
    const unsigned int selected = TpBrushLibraryBrushes::current().selectedBrush();
    for (TpQBrushGroup* group : m_groups)
        group->changeBrush(selected, 1);
    m_preview->setBrush(selected);
}

// A position of -1, or one at or past the end, appends; any other inserts before the panel now
// there. The list and the layout get the same position. Callers that insert in the middle must
// call renumber(), as the later panels still carry their old indexes.
void TpBrushLibrary::addBrushGroup(const BrushGroupInfo& info, int position)
{
    auto* group = new TpQBrushGroup(m_content);
    group->Init(info);
    if (position < 0 || position >= m_groups.size()) {
        m_contentLayout->addWidget(group);
        m_groups.append(group);
    } else {
        m_contentLayout->insertWidget(position, group);
        m_groups.insert(position, group);
    }
    connect(group, &TpQBrushGroup::GroupSelected, this, &TpBrushLibrary::groupSelected);
    connect(group, &TpQBrushGroup::groupNameChanged, this, &TpBrushLibrary::groupNameChanged);
    connect(group, &TpQGroupBase::visibleForDrag, this, &TpBrushLibrary::isGroupVisible);
    connect(group, &TpQBrushGroup::groupScrollMove, this, &TpBrushLibrary::ScrollMove);
    connect(group, &TpQBrushGroup::itemSelected, this, &TpBrushLibrary::ItemSelected);
    connect(group, &TpQBrushGroup::itemScrollMove, this, &TpBrushLibrary::ScrollMove);
    group->RefreshItems(m_scrollArea->viewport()->width(), false);
}

// Makes each panel's set index its place in the list again. deleteBrushGroup() and
// moveBrushGroup() look panels up by that index.
void TpBrushLibrary::renumber()
{
    for (int i = 0; i < m_groups.size(); ++i)
        m_groups[i]->setSetIndex(uint64_t(i));
}

void TpBrushLibrary::createBrushGroup(uint64_t index)
{
    const int scroll = currentSliderValue();
    qo::vector<BrushGroupInfo> groups;
    m_controller.getBrushGroupInfo(groups);
    // The set must already be in the controller's list at this index; for an index beyond it no
    // panel is made.
    if (index < uint64_t(groups.size())) {
        addBrushGroup(groups[index], int(index));
        renumber();
        refreshScrollWidgetSize();
    }
    // Adding a panel changes the scroll range, so the earlier position is put back last.
    setCurrentSliderValue(scroll);
}

void TpBrushLibrary::deleteBrushGroup(uint64_t index)
{
    const auto found = std::find_if(m_groups.begin(), m_groups.end(),
                                    [index](TpQBrushGroup* group) { return group->setIndex() == index; });
    if (found == m_groups.end())
        return;
    TpQBrushGroup* group = *found;
    m_groups.erase(found);
    m_contentLayout->removeWidget(group);
    // A hover index past the shortened list would name no panel.
    if (m_hoverPanel >= m_groups.size())
        m_hoverPanel = -1;
    delete group;
    // The panels after the deleted one move up by one: without set 1, sets 2 and 3 become 1 and 2.
    renumber();
    refreshScrollWidgetSize();
}

void TpBrushLibrary::refreshBrushGroup(uint64_t position)
{
    if (position < uint64_t(m_groups.size()))
        m_groups[int(position)]->refreshAllBrushes();
}

void TpBrushLibrary::moveBrushGroup(uint64_t from, uint64_t to)
{
    const auto found = std::find_if(m_groups.begin(), m_groups.end(),
                                    [from](TpQBrushGroup* group) { return group->setIndex() == from; });
    if (found == m_groups.end())
        return;
    TpQBrushGroup* group = *found;
    m_groups.erase(found);
    m_contentLayout->removeWidget(group);
    // The target is counted with the moved panel still in place, so it drops by one when the panel
    // comes from above. Moving 1 to 3 inserts at 2, while moving 3 to 1 inserts at 1. The total
    // height stays the same, so the content widget needs no new size.
    const int position = std::min(int(from < to ? to - 1 : to), int(m_groups.size()));
    m_groups.insert(position, group);
    m_contentLayout->insertWidget(position, group);
    m_controller.setSelectedSet(uint64_t(position));
    renumber();
}

void TpBrushLibrary::changeBrush(unsigned int brushId, int flags)
{
    for (TpQBrushGroup* group : m_groups)
        group->changeBrush(brushId, flags);
    // The preview follows only if one of the low eight flag bits is set: flags 1 updates it, flags
    // 0x100 reaches the panels alone.
    if ((flags & 0xff) && m_preview)
        m_preview->setBrush(brushId);
}

void TpBrushLibrary::groupSelected(const qoString::IString& name)
{
    // While the import's scroll runs, selections are ignored; onImportScroll() selects the first
    // set at its end.
    if (m_importTimer.isActive())
        return;
    for (TpQBrushGroup* group : m_groups) {
        // setName() and setIndex() are read here: they give the set's name and index.
        const bool chosen = group->setName() == name;
        group->setSelected(chosen);
        if (chosen)
            m_controller.setSelectedSet(group->setIndex());
    }
}

void TpBrushLibrary::updatePinStatus(uint64_t index)
{
    // At most one panel ends up pinned, and an index outside the list unpins them all.
    for (int i = 0; i < m_groups.size(); ++i)
        m_groups[i]->setPined(uint64_t(i) == index);
}

void TpBrushLibrary::brushReorder(unsigned int, const qoString::IString& fromSet, const qoString::IString& toSet,
                                  int)
{
    const int scroll = currentSliderValue();
    // Only the two sets involved are reloaded. For a move within one set both names are equal and
    // its panel is refreshed once.
    for (TpQBrushGroup* group : m_groups)
        if (group->setName() == fromSet || group->setName() == toSet)
            group->refreshAllBrushes();
    // The refreshed panels may have new heights, so the whole list is laid out again before the
    // scroll position is put back.
    resizeQWindow(width(), height());
    setCurrentSliderValue(scroll);
}

void TpBrushLibrary::groupNameChanged()
{
    if (m_preview)
        m_preview->setBrush(TpBrushLibraryBrushes::current().selectedBrush());
}

void TpBrushLibrary::updatePreview()
{
    if (m_preview)
        m_preview->updatePreview();
}

int TpBrushLibrary::currentSliderValue() const
{
    return m_scrollArea ? m_scrollArea->verticalScrollBar()->value() : 0;
}

void TpBrushLibrary::setCurrentSliderValue(int value)
{
    if (m_scrollArea)
        m_scrollArea->verticalScrollBar()->setValue(value);
}

void TpBrushLibrary::ItemSelected(unsigned int brushId)
{
    // The choice goes to the palette controller and nothing is marked here; without a palette the
    // click has no effect.
    if (TpBrushPaletteController* palette = TpBrushPaletteController::instance())
        palette->changeBrush(brushId, 1);
}

void TpBrushLibrary::ScrollMove(int dy)
{
    if (!m_scrollArea)
        return;
    QScrollBar* bar = m_scrollArea->verticalScrollBar();
    // A positive dy lowers the bar's value, so the content moves down with the pointer: from 50, a
    // dy of 20 gives 30.
    bar->setValue(std::clamp(bar->value() - dy, bar->minimum(), bar->maximum()));
}

// Answers through the reference whether the screen position lies in the visible part of the list,
// so the signal must be connected directly. Without a scroll area, visible keeps the value it came
// with.
void TpBrushLibrary::isGroupVisible(bool& visible, QPoint screenPos)
{
    if (!m_scrollArea)
        return;
    QWidget* viewport = m_scrollArea->viewport();
    visible = QRect(viewport->mapToGlobal(QPoint(0, 0)), viewport->size()).contains(screenPos);
}

// ---- the import's scroll --------------------------------------------------------------------

void TpBrushLibrary::startScrollAnimation()
{
    m_importTimer.start();
}

// Each tick moves the list one step towards the top. Having reached 0, or without a scroll area,
// it stops the timer and highlights and selects the first set.
void TpBrushLibrary::onImportScroll()
{
    if (m_scrollArea) {
        QScrollBar* bar = m_scrollArea->verticalScrollBar();
        bar->setValue(std::max(bar->value() - kImportScrollStep, bar->minimum()));
        if (bar->value() != 0)
            return;
    }
    // Must come before groupSelected(), which returns at once while this timer is active.
    m_importTimer.stop();
    if (m_groups.isEmpty())
        return;
    m_groups.front()->startBorderAnim();
    groupSelected(m_groups.front()->setName());
}

// ---- layout ---------------------------------------------------------------------------------

void TpBrushLibrary::resizeEvent(QResizeEvent* event)
{
    TpQVerticalResizableWindow::resizeEvent(event);
    resizeQWindow(event->size().width(), event->size().height());
}

void TpBrushLibrary::resizeQWindow(int width, int height)
{
    // Resize events can arrive before InitItems() has built the contents.
    if (!m_scrollArea)
        return;
    const int b = border();
    const int panelWidth = width - 2 * b - kScrollBarWidth;
    m_scrollArea->setFixedWidth(width - 2 * b);
    // Panels get their width first, because their height may depend on it and
    // refreshScrollWidgetSize() adds the heights up.
    for (TpQBrushGroup* group : m_groups)
        group->RefreshItems(panelWidth, false);
    m_scrollArea->setFixedHeight(
        std::max(0, height - titleBarHeight() - resizeBarHeight() - TpQBrushPreview::kHeight - 2 * b));
    m_preview->setPreviewWidth(width - 2 * b);
    m_preview->scheduleUpdate();
    refreshScrollWidgetSize();
}

void TpBrushLibrary::refreshScrollWidgetSize()
{
    if (!m_content)
        return;
    int total = 0;
    // Panels of 120 and 80 make the content 200 high, which in turn sets how far the list can
    // scroll.
    for (TpQBrushGroup* group : m_groups)
        total += group->height();
    m_content->setFixedSize(width() - 2 * border() - kScrollBarWidth, total);
}

// ---- set drags ------------------------------------------------------------------------------

int TpBrushLibrary::findDragHoverGroup(QPoint screenPos, bool& before) const
{
    before = true;
    if (!m_content || !m_scrollArea || m_groups.isEmpty())
        return -1;
    const QWidget* viewport = m_scrollArea->viewport();
    const QPoint inViewport = viewport->mapFromGlobal(screenPos);
    if (inViewport.y() < 0)
        return 0;
    if (inViewport.y() >= viewport->height()) {
        before = false;
        return int(m_groups.size()) - 1;
    }
    const int y = m_content->mapFromGlobal(screenPos).y();
    int top = 0;
    for (int i = 0; i < m_groups.size(); ++i) {
        const int height = m_groups[i]->height();
        if (y >= top && y < top + height) {
            // The lower half of a panel counts as before the next one. With two panels of 100, y
            // 60 gives panel 1 before, and y 170 gives panel 1 after, since no other panel
            // follows.
            if (y > top + height / 2) {
                if (i + 1 < m_groups.size())
                    return i + 1;
                before = false;
            }
            return i;
        }
        top += height;
    }
    // Inside the view but on no panel, such as the empty space under a short list.
    return -1;
}

void TpBrushLibrary::setGroupDragHoverStatus(int index, bool show, bool before)
{
    // Index -1 stands for no panel, so callers can pass it without a test of their own.
    if (index < 0 || index >= m_groups.size())
        return;
    if (!m_marker) {
        m_marker = new QWidget(m_content);
        m_marker->setObjectName(QStringLiteral("brushLibrarySpaceWidget"));
        m_marker->setAttribute(Qt::WA_StyledBackground);
        m_marker->setFixedHeight(kMarkerHeight);
    }
    if (!show) {
        m_marker->hide();
        return;
    }
    TpQBrushGroup* group = m_groups[index];
    if (m_marker->parentWidget() != m_content)
        m_marker->setParent(m_content);
    m_marker->setFixedWidth(group->width());
    // The marker after a panel sits 3 above its lower edge. It is placed by hand and is not in the
    // layout, so the panels do not shift while it moves.
    const QPoint at = before ? group->pos() : QPoint(group->x(), group->y() + group->height() - 3);
    m_marker->move(at);
    m_marker->show();
    m_marker->raise();
}

void TpBrushLibrary::groupDragMove(QPoint screenPos)
{
    bool before = true;
    const int index = findDragHoverGroup(screenPos, before);
    // Most moves stay over the same half of a panel and need no change to the marker.
    if (index == m_hoverPanel && before == m_hoverBefore)
        return;
    // Hidden first, so that a move to a place without a panel leaves no marker behind.
    setGroupDragHoverStatus(m_hoverPanel, false, true);
    setGroupDragHoverStatus(index, true, before);
    m_hoverPanel = index;
    m_hoverBefore = before;
}

void TpBrushLibrary::groupDragLeave()
{
    setGroupDragHoverStatus(m_hoverPanel, false, true);
    m_hoverPanel = -1;
    m_hoverBefore = true;
}

void TpBrushLibrary::groupDragDrop(QPoint screenPos)
{
    // The marker and the hover state are cleared before the target is worked out, so they are gone
    // even when the drop hits no panel.
    groupDragLeave();
    bool before = true;
    const int index = findDragHoverGroup(screenPos, before);
    if (index < 0)
        return;
    // The target is a place between panels, counted with the dragged set still in the list: after
    // the last of three panels it is 3. moveBrushGroup() in this class counts the same way.
    const int target = before ? index : index + 1;
    m_controller.moveBrushGroup(m_controller.selectedSet(), uint64_t(target));
}
