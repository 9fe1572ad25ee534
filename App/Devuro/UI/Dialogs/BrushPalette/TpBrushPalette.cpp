/*
 * Builds and runs the palette window: a title row above a scrolled grid of brush buttons, made in
 * init() and made anew by refreshLayout(). Clicks go from a button through ItemSelected() to the
 * controller, which marks the brush here again through changeBrush(). Vertical drags on a button
 * arrive as ScrollMove() and ScrollEnd() and move a scroll bar that is never displayed. Position
 * and height come from TpModelessDialogManager, with defaults worked out from the main window and
 * the number of quick brushes. Until init() has run there is no content, so methods that can be
 * called early test their pointers.
 */
#include "TpBrushPalette.h"

#include <algorithm>
#include <string>

#include <QHBoxLayout>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include "TpBrush.h"
#include "TpBrushItemDragLogic.h"
#include "TpBrushManager.h"
#include "TpBrushPaletteWindowController.h"
#include "TpCommandControls.h"
#include "TpCommandID.h"
#include "TpHotkeyHandler.h"
#include "TpModelessDialogManager.h"
#include "TpQBrushItem.h"
#include "TpQIconButton.h"
#include "TpQIconRep.h"
#include "TpQMainWindowWait.h"
#include "TpQPaletteBrushGroup.h"
#include "TpQScrollArea.h"
#include "TpQWindowMgr.h"
#include "TpQt.h"
#include "qoResourceManager.h"
#include "qoUIDockAttribute.h"
#include "qoUIWindowDockStyle.h"

namespace {

constexpr int kTitleButtonWidth = 30;
constexpr int kTitleButtonHeight = 21;
constexpr int kTitleButtonSpace = 5;
constexpr int kMinListHeight = 240;
constexpr int kMaxListHeight = 760;
// Where a never placed palette goes, from the main window's top left.
constexpr int kDefaultOffsetY = 200;

// Without a resource manager the key itself serves as the text.
qoString::IString localized(const wchar_t* key)
{
    qoResourceManager* resources = qoResourceManager::makeMeTheOne();
    return resources ? resources->localizedString(qoString::IString(key)) : qoString::IString(key);
}

// The label carries the command's current hotkey, so it has to be built again when that changes;
// see updateButtonTooltip().
qoString::IString libraryTip()
{
    const qoString::IString label = localized(L"Brush Library");
    TpHotkeyHandler* hotkeys = TpHotkeyHandler::makeMeTheOne();
    return hotkeys ? hotkeys->appendHotkeyString(label, true, kCmdToggleBrushLibrary, false) : label;
}

// Both values must equal the default to count as unset. InitItems() uses the same test for a
// stored width and height.
bool isNeverPlaced(int x, int y)
{
    return x == TpModelessDialogManager::kDefaultPosition.x && y == TpModelessDialogManager::kDefaultPosition.y;
}

} // namespace

void TpBrushPalette::registerCreator(TpBrushPaletteWindowController& controller)
{
    // The creator keeps a reference to the controller, which therefore has to outlive the window
    // manager's use of it. The view is handed over before the window is returned, so the
    // controller can reach it right after the request.
    TpQWindowMgr::instance()->registerCreator(TpQWindowMgr::kBrushPalette,
                                              [&controller]() -> TpQWindow* {
        auto* window = new TpBrushPalette(controller);
        controller.setView(window);
        return window;
    });
}

TpBrushPalette::TpBrushPalette(TpBrushPaletteWindowController& controller)
    : m_controller(controller), m_mainWindowWait(new TpQMainWindowWait(this))
{
    setObjectName("brushPalette");
    setController(&controller);
    setResizable(false, true);
    dockStyle()->addDockMainWnd(qoUI::DockAttribute::EDockKind(0), 12);
    setTitle(L"Brush Palette");
    setWindowTitle(TpQt::asQString(localized(L"Brush Palette")));
    int x = 0, y = 0;
    TpModelessDialogManager::theOne().getBrushPalettePosition(x, y);
    // A stored position can only stem from an earlier placement by the user, so such a frame may
    // be stored again.
    m_userPlaced = !isNeverPlaced(x, y);
    defaultPosition();
    hide();
    TpCommandControls::theOne().addCallback(
        new qoRTB::FunctionArgMember<int, TpBrushPalette>(this, &TpBrushPalette::updateButtonTooltip),
        m_commandClient);
}

TpBrushPalette::~TpBrushPalette()
{
    // The pending show captures this window, and the child that holds it is deleted only in the
    // QObject destructor, after this class's own part is gone.
    m_mainWindowWait->cancel();
    // Clears the view only if it is still this window, so that a successor already set is not
    // lost.
    if (m_controller.palette() == this)
        m_controller.setView(nullptr);
    if (m_scrollArea)
        TpBrushItemDragLogic::instance()->unregisterScrollArea(m_scrollArea);
}

int TpBrushPalette::chromeHeight() const
{
    return titleBarHeight() + resizeBarHeight() + 2 * frameBorderSize();
}

int TpBrushPalette::defaultHeightFor(int brushCount, int chrome)
{
    // Rounds up to whole rows: 17 brushes make 9 rows, so 8 are shown plus half a one, chrome + 40
    // + 320 + 20. With 8 brushes there are 4 rows, and the height is chrome + 40 + 200 without the
    // half. A negative count is taken as 0.
    const int rows = (std::max(brushCount, 0) + kColumns - 1) / kColumns;
    const int visible = rows < 8 ? 5 : rows <= 11 ? 8 : 12;
    return chrome + kTitleRowHeight + visible * kCell + (rows >= visible ? kCell / 2 : 0);
}

int TpBrushPalette::defaultHeight() const
{
    return defaultHeightFor(int(TpBrushManager::theOne().getQuickBrushCount()), chromeHeight());
}

void TpBrushPalette::defaultSize()
{
    // The limits set in InitItems() still apply. The smallest default, 40 for the title row and
    // 200 for five rows, just meets the minimum of chrome + 240.
    resize(kColumns * kCell + 2 * frameBorderSize(), defaultHeight());
}

void TpBrushPalette::defaultPosition()
{
    int x = 0, y = 0;
    TpModelessDialogManager::theOne().getBrushPalettePosition(x, y);
    if (isNeverPlaced(x, y)) {
        const QPoint main = getMainWindowTopLeftScreenPos();
        move(main.x(), main.y() + kDefaultOffsetY);
    } else {
        move(x, y);
    }
}

bool TpBrushPalette::positionWindow()
{
    if (!realized())
        return false;
    // The stored or default place is applied first, and the base class then works from there.
    defaultPosition();
    return TpQWindow::positionWindow();
}

int TpBrushPalette::getDefaultDockPos() const
{
    return TpModelessDialogManager::theOne().getBrushPaletteDockPosition();
}

void TpBrushPalette::showWindow()
{
    m_mainWindowWait->showWhenMainWindowIsUp([this] { show(); });
}

void TpBrushPalette::hideWindow()
{
    // Without the cancel, a show still waiting for the main window would bring the palette back
    // after it was hidden.
    m_mainWindowWait->cancel();
    hide();
}

bool TpBrushPalette::isShownOrWaiting() const
{
    return isVisible() || m_mainWindowWait->isWaiting();
}

void TpBrushPalette::init()
{
    // The base class goes first, since the layout below is set on its content container.
    TpQVerticalResizableWindow::init();
    m_contentContainer->setObjectName("brushPaletteContent");
    m_mainLayout = new QVBoxLayout(m_contentContainer);
    m_mainLayout->setSpacing(0);
    m_mainLayout->setContentsMargins(0, 0, 0, 0);
    m_mainLayout->setAlignment(Qt::AlignTop);
    m_mainLayout->setSizeConstraint(QLayout::SetMinimumSize);
    InitItems();
}

int TpBrushPalette::listHeight(int windowHeight) const
{
    // With a window of 500 and chrome of 30 the list gets 430. A very low window gives a negative
    // result, which resizeEvent() cuts to 0.
    return windowHeight - chromeHeight() - kTitleRowHeight;
}

TpQIconButton* TpBrushPalette::titleButton(const wchar_t* image, const wchar_t* tip)
{
    const std::wstring name(image);
    // Appends a state's suffix to the base name, as in palette_library_toggle_over.png; the plain
    // picture serves two of the four states.
    const auto file = [&name](const wchar_t* suffix) { return qoString::IString((name + suffix).c_str()); };
    auto* button = new TpQIconButton(m_titleRow);
    button->setRep(qo::Reference<TpQIconRep>(new TpQIconRep(qoString::CString(""), file(L".png"),
                                                            file(L"_over.png"), file(L"_press.png"),
                                                            file(L".png"))));
    button->setFixedSize(kTitleButtonWidth, kTitleButtonHeight);
    button->setIconSize(QSize(kTitleButtonWidth, kTitleButtonHeight));
    button->setCheckable(false);
    // A click on the button must not take the keyboard focus from where the user is working.
    button->setFocusPolicy(Qt::NoFocus);
    // A null tip leaves the tooltip to the caller, as for the library button, whose text includes
    // a hotkey.
    if (tip)
        button->setToolTip(TpQt::asQString(localized(tip)));
    return button;
}

// Makes the whole content from nothing and overwrites the member pointers, so refreshLayout() has
// to take the old widgets out first. The layout must exist already.
void TpBrushPalette::InitItems()
{
    TpModelessDialogManager& dialogs = TpModelessDialogManager::theOne();
    const int width = kColumns * kCell + 2 * frameBorderSize();
    int w = 0, h = 0;
    dialogs.getBrushPaletteSize(w, h);
    // Only the height is used from the stored size; the width follows from the columns and
    // borders.
    if (isNeverPlaced(w, h))
        h = defaultHeight();
    setFixedWidth(width);
    // The title row counts within these limits: the list itself gets from 200 to 720 points, that
    // is 5 to 18 rows.
    setMinimumHeight(chromeHeight() + kMinListHeight);
    setMaximumHeight(chromeHeight() + kMaxListHeight);
    // A stored height may lie outside the limits, and the list height below is computed from h
    // before the window is resized.
    h = std::clamp(h, minimumHeight(), maximumHeight());

    m_titleRow = new QWidget(m_contentContainer);
    m_titleRow->setObjectName("widgetTitle");
    m_titleRow->setFixedSize(kColumns * kCell, kTitleRowHeight);
    auto* row = new QHBoxLayout(m_titleRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_propertyButton = titleButton(L"palette_property_toggle", L"Brush Properties");
    connect(m_propertyButton, &QPushButton::clicked, this, &TpBrushPalette::BrushPropertyButtonClicked);
    row->addSpacing(kTitleButtonSpace);
    row->addWidget(m_propertyButton, 0, Qt::AlignRight | Qt::AlignVCenter);
    row->addSpacing(kTitleButtonSpace);
    // On a rebuild this still points to the button of the old title row, and updateButtonTooltip()
    // goes by null.
    m_libraryButton = nullptr;
    if (kColumns > 1) {
        m_libraryButton = titleButton(L"palette_library_toggle", nullptr);
        m_libraryButton->setToolTip(TpQt::asQString(libraryTip()));
        connect(m_libraryButton, &QPushButton::clicked, this, &TpBrushPalette::BrushLibraryButtonClicked);
        row->addSpacing(kTitleButtonSpace);
        row->addWidget(m_libraryButton, 0, Qt::AlignRight | Qt::AlignVCenter);
        row->addSpacing(kTitleButtonSpace);
    }
    m_mainLayout->addWidget(m_titleRow);

    auto* container = new QWidget();
    auto* containerLayout = new QVBoxLayout(container);
    containerLayout->setSpacing(0);
    containerLayout->setContentsMargins(0, 0, 0, 0);
    m_group = new TpQPaletteBrushGroup(container);
    m_group->setColumns(kColumns);
    m_group->InitItems();
    connect(m_group, &TpQGroupBase::visibleForDrag, this, &TpBrushPalette::isPaletteVisible);
    connect(m_group, &TpQPaletteBrushGroup::visibleForReorder, this, &TpBrushPalette::isPaletteVisibleForReorder);
    // Runs after the grid's InitItems(), so that there are buttons to connect. A rebuild makes new
    // buttons and connects them here again.
    for (TpQBrushItem* item : m_group->items()) {
        connect(item, qOverload<unsigned int>(&TpQBrushItem::ItemSelected), this, &TpBrushPalette::ItemSelected);
        connect(item, &TpQBrushItem::ScrollMove, this, &TpBrushPalette::ScrollMove);
        connect(item, &TpQBrushItem::ScrollEnd, this, &TpBrushPalette::ScrollEnd);
    }
    containerLayout->addWidget(m_group);
    container->setFixedSize(m_group->groupSize());

    m_scrollArea = new TpQScrollArea(m_contentContainer);
    m_scrollArea->setObjectName("scrollWidget");
    TpBrushItemDragLogic::instance()->registerScrollArea(m_scrollArea);
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setFixedSize(kColumns * kCell, listHeight(h));
    // Hidden bars still hold the scroll value and range; ScrollMove(), ScrollEnd() and the drag
    // logic all scroll through the vertical one.
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->verticalScrollBar()->setSingleStep(kCell);
    m_scrollArea->setWidget(container);
    connect(m_scrollArea, &TpQScrollArea::parentWidowSize, this, &TpBrushPalette::contentWidgetRect);
    connect(m_scrollArea->verticalScrollBar(), &QScrollBar::valueChanged, this, &TpBrushPalette::scrollValueChanged);
    m_mainLayout->addWidget(m_scrollArea);

    m_group->refreshBrush(false);
    // The container's size is fixed and does not follow the grid, so it is taken again after the
    // refresh, which may have changed the grid's size.
    container->setFixedSize(m_group->groupSize());
    resize(width, h);
    // The buttons are new, so the current brush has to be marked on them again.
    m_group->changeBrush(TpBrush::m_QueueHead, 1);
}

void TpBrushPalette::refreshLayout()
{
    if (!realized() || !m_mainLayout)
        return;
    const int scroll = m_scrollArea ? m_scrollArea->verticalScrollBar()->value() : 0;
    // The old content may hold the button being dragged, whose handler is
    // still running: it goes when control is back in the event loop.
    TpBrushItemDragLogic::instance()->unregisterScrollArea(m_scrollArea);
    TpBrushItemDragLogic::instance()->unregisterGroup(m_group);
    for (QWidget* old : {static_cast<QWidget*>(m_titleRow), static_cast<QWidget*>(m_scrollArea)}) {
        m_mainLayout->removeWidget(old);
        old->hide();
        old->deleteLater();
    }
    // InitItems() changes the window's size limits before the new scroll area exists. A resize
    // event in between has to find null here and not the old area.
    m_titleRow = nullptr;
    m_scrollArea = nullptr;
    m_group = nullptr;
    update();
    InitItems();
    // The list is fitted to the height the window really has. The scroll bar then bounds the old
    // value to its range, so a position beyond the end of a shorter list is not kept.
    m_scrollArea->setFixedHeight(listHeight(height()));
    m_scrollArea->verticalScrollBar()->setValue(scroll);
}

void TpBrushPalette::changeBrush(unsigned int id, int flags)
{
    if (m_group)
        m_group->changeBrush(id, flags);
}

void TpBrushPalette::updateButtonTooltip(int command)
{
    // Called with any command's number; the library button is the one whose tip shows a hotkey.
    if (command == kCmdToggleBrushLibrary && m_libraryButton)
        m_libraryButton->setToolTip(TpQt::asQString(libraryTip()));
}

void TpBrushPalette::ItemSelected(unsigned int id)
{
    m_controller.changeBrush(id, 1);
}

void TpBrushPalette::ScrollMove(int dy)
{
    if (!m_scrollArea)
        return;
    QScrollBar* bar = m_scrollArea->verticalScrollBar();
    // The content follows the pointer: at value 100 a move of 15 down gives 85.
    bar->setValue(std::clamp(bar->value() - dy, bar->minimum(), bar->maximum()));
}

void TpBrushPalette::ScrollEnd()
{
    if (!m_scrollArea)
        return;
    QScrollBar* bar = m_scrollArea->verticalScrollBar();
    const int value = bar->value();
    // Value 95 leaves a rest of 15 and goes back to 80; value 100 leaves 20, exactly half a row,
    // and goes on to 120. The bar itself bounds a result beyond its maximum.
    const int rest = value % kCell;
    bar->setValue(rest < kCell / 2 ? value - rest : value - rest + kCell);
}

void TpBrushPalette::BrushPropertyButtonClicked()
{
    m_controller.toggleBrushProperty();
}

void TpBrushPalette::BrushLibraryButtonClicked()
{
    m_controller.toggleBrushLibrary();
}

// Answers the grid's signal through the reference, which works because the slot runs directly
// within the emit. Only the visible part of the list counts, so a button scrolled out of sight
// takes no drag.
void TpBrushPalette::isPaletteVisible(bool& ret, QPoint screenPos)
{
    QWidget* viewport = m_scrollArea ? m_scrollArea->viewport() : nullptr;
    ret = viewport && QRect(viewport->mapToGlobal(QPoint(0, 0)), viewport->size()).contains(screenPos);
}

void TpBrushPalette::isPaletteVisibleForReorder(bool& ret, QPoint screenPos)
{
    QWidget* viewport = m_scrollArea ? m_scrollArea->viewport() : nullptr;
    // More generous than isPaletteVisible(): the side borders and the part below the list count as
    // well, but nothing above the list's top, such as the title row.
    ret = viewport && frameGeometry().contains(screenPos) &&
          screenPos.y() >= viewport->mapToGlobal(QPoint(0, 0)).y();
}

void TpBrushPalette::contentWidgetRect(QRect& rect)
{
    rect = QRect(m_contentContainer->mapToGlobal(QPoint(0, 0)), m_contentContainer->size());
}

void TpBrushPalette::scrollValueChanged(int)
{
    update();
}

bool TpBrushPalette::moveGripEventFilter(QObject* grip, QEvent* event)
{
    // Any release on the grip counts, even without a move. The flag is set first, so that whatever
    // the base class does on the release already sees it.
    if (event->type() == QEvent::MouseButtonRelease)
        m_userPlaced = true;
    return TpQVerticalResizableWindow::moveGripEventFilter(grip, event);
}

bool TpBrushPalette::resizeGripEventFilter(QObject* grip, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease)
        m_userPlaced = true;
    return TpQVerticalResizableWindow::resizeGripEventFilter(grip, event);
}

void TpBrushPalette::showEvent(QShowEvent* event)
{
    TpQVerticalResizableWindow::showEvent(event);
    // The window's shape (without a compositor) once its rows are laid out.
    QTimer::singleShot(0, this, [this] { updateMask(); });
}

void TpBrushPalette::resizeEvent(QResizeEvent* event)
{
    TpQVerticalResizableWindow::resizeEvent(event);
    // Events can arrive before the content is built or while it is being rebuilt. The new size is
    // read from the event, and the list never gets a negative height.
    if (m_scrollArea)
        m_scrollArea->setFixedHeight(std::max(0, listHeight(event->size().height())));
}
