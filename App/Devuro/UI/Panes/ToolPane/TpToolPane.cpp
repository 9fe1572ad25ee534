/*
 * Builds the tool bar's layout from the item registry and turns pointer events into button looks
 * and controller calls. A press passes through handleHit, which changes the look and remembers the
 * button, and then handleMousePress, which gives the controller the id and the new look. The
 * controller answers through enableToolIcon, updateToolIcon, setVisibleToolIcon and updateTooltip,
 * which find the button by id and do nothing when there is none. What a button shows is kept in
 * its rep, while its flags are looked up in the registry when needed. The layout has to exist and
 * be measured before the default place can be worked out.
 */
#include "TpToolPane.h"

#include <string>

#include "TpModelessDialogManager.h"
#include "TpPaneMgr.h"
#include "TpPaneUtil.h"
#include "TpTestPaneController.h"
#include "TpToolItems.h"
#include "TpToolPaneController.h"
#include "TpToolPaneItemReps.h"
#include "qoUIDockAttribute.h"
#include "qoUIFactory.h"
#include "qoUIFakeMainWindow.h"
#include "qoUILayoutItemVisitContext.h"
#include "qoUIMouseEvent.h"
#include "qoUIWindowDockStyle.h"
#include "qoUIWindowLayout.h"
#include "qoUIWindowRootLayout.h"

namespace {

using State = qoUI::WindowLayoutItemRep;
using Layout = qoUI::WindowLayout;

// These names are more than labels: isMoveGrip compares an item's name with both grip names, and
// updateMoveGrips looks up the left grip's region by its name.
const char* const kLeftGripName = "ToolPane.LeftGrip";
const char* const kRightGripName = "ToolPane.RightGrip";
const char* const kMiddleName = "ToolPane.Middle";
const unsigned int kSeparatorId = unsigned(TpToolIds::kSeparator);
// The bar's origin below the main window's top, when it has no place yet.
const int kDefaultTopOffset = 90;

// By side: 0 floating, 1 docked at the top, 2 (-1) docked at the bottom.
const wchar_t* const kGripImages[3][2][2] = {
    {{L"toolbar_handleL.png", L"toolbar_handleL_over.png"}, {L"toolbar_handleR.png", L"toolbar_handleR_over.png"}},
    {{L"toolbar_handleL_top.png", L"toolbar_handleL_top_over.png"},
     {L"toolbar_handleR_top.png", L"toolbar_handleR_top_over.png"}},
    {{L"toolbar_handleL_bottom.png", L"toolbar_handleL_bottom_over.png"},
     {L"toolbar_handleR_bottom.png", L"toolbar_handleR_bottom_over.png"}},
};
const wchar_t* const kBackgroundImages[3] = {L"tool_pane_background.png", L"tool_pane_background_top.png",
                                             L"tool_pane_background_bottom.png"};

// Turns a docking side into a row of the image tables: 1 gives row 1, -1 gives row 2, and 0 or any
// other value gives the floating row 0, so the index stays within the three rows.
int sideIndex(int side)
{
    return side == 1 ? 1 : side == -1 ? 2 : 0;
}

// Doubles as the test for a button: the cast gives null for a separator, a grip or an item without
// a rep, and a null item is accepted. Callers therefore check only the result before they use the
// item.
TpToolPaneItemBlendingRep* buttonRep(const qoUI::WindowLayoutItem* item)
{
    return item ? dynamic_cast<TpToolPaneItemBlendingRep*>(item->itemRep()) : nullptr;
}

unsigned int flagsOf(const TpToolPaneItemBlendingRep& rep)
{
    return TpToolItems::theOne().getFlagsById(rep.id());
}

// Puts the number in place of the first "%d", so "ToolPane.tool_%d" with 7 becomes
// "ToolPane.tool_7". The format must contain "%d": without it find() returns npos and replace()
// throws.
qoString::CString numbered(const char* format, unsigned int number)
{
    std::string name(format);
    const std::string::size_type at = name.find("%d");
    name.replace(at, 2, std::to_string(number));
    return qoString::CString(name.c_str());
}

// Finds the button or separator of an id.
class ToolItemFindContext : public qoUI::IWindowCustomVisitContext
{
public:
    explicit ToolItemFindContext(unsigned int id) : IWindowCustomVisitContext("com.brvk.ikz.ToolItemFinder"), m_id(id)
    {
    }

    void visitItem(qoUI::WindowLayoutItem* item) override
    {
        const qoUI::WindowLayoutItemRep* rep = item->itemRep();
        const auto* button = dynamic_cast<const TpToolPaneItemBlendingRep*>(rep);
        const auto* separator = dynamic_cast<const TpToolPaneItemColorRep*>(rep);
        // Buttons and separators have different rep classes, so both casts are tried; an item that
        // is neither, such as a separator's holder, is passed over.
        if ((button && button->id() == m_id) || (separator && separator->id() == m_id)) {
            found = item;
            setContinue(false);
        }
    }

    qoUI::WindowLayoutItem* found = nullptr;

private:
    unsigned int m_id;
};

// Finds the first button pressed, or not, whose flags share a bit with a mask.
class FlaggedToolItemFindContext : public qoUI::IWindowCustomVisitContext
{
public:
    FlaggedToolItemFindContext(unsigned int mask, bool pressed)
        : IWindowCustomVisitContext("com.brvk.ikz.FlaggedToolItemFindContext"), m_mask(mask), m_pressed(pressed)
    {
    }

    void visitItem(qoUI::WindowLayoutItem* item) override
    {
        const TpToolPaneItemBlendingRep* rep = buttonRep(item);
        // The state test is compared with m_pressed, so one class serves both searches: with
        // m_pressed false, a button in the normal or the hover state matches. The flags need to
        // share only one bit with the mask, not all of them.
        if (!rep || (rep->state() == State::kPressed) != m_pressed || !(flagsOf(*rep) & m_mask))
            return;
        found = true;
        id = rep->id();
        setContinue(false);
    }

    bool found = false;
    unsigned int id = 0;

private:
    unsigned int m_mask;
    bool m_pressed;
};

} // namespace

TpToolPane::TpToolPane() = default;

TpToolPane::~TpToolPane() = default;

void TpToolPane::registerPane()
{
    TpPaneMgr::instance().registerCreator(TpPaneMgr::kToolPane,
                                          [] { return qo::Reference<TpPane>(new TpToolPane()); });
    // The test panes the bar shows with itself on request.
    TpTestPaneController::registerPanes();
}

TpToolPaneController* TpToolPane::toolController() const
{
    return dynamic_cast<TpToolPaneController*>(controller());
}

// ---- building ------------------------------------------------------------------

void TpToolPane::onInit()
{
    setBackgroundColor(qo::Reference<qoUI::Color>());
    TpPane::onInit();
    // A bar that already has its middle part is complete; going on would add a second set of grips
    // and buttons to the root layout.
    if (m_middle)
        return;
    wndStyle()->setCornerRadii(0, 0, 0, 0);
    initItems();
    // getDefaultPosition reads the root layout's size to centre the bar and to test the stored
    // place against the screens, so the layout is measured first.
    rootLayout()->calcAndUpdateLayoutRect();
    qoLinear::Point2 at;
    getDefaultPosition(at);
    rootLayout()->setPos(0, 0);
    const qoUI::Rectangle frame = getFrame();
    setFrame(qoUI::Rectangle(at.x, at.y, frame.width(), frame.height()));
    updateBKImages(0);
    dockStyle()->addDockMainWnd(qoUI::DockAttribute::kInside, qoUI::DockAttribute::kTop | qoUI::DockAttribute::kBottom);
}

// The parts are added in their order along the bar: left grip, buttons, right grip. The image
// updates come last because they skip a part that does not exist yet, and their first call also
// creates the reps that later calls only change.
void TpToolPane::initItems()
{
    m_leftGrip = new qoUI::WindowLayoutItem(kLeftGripName);
    m_leftGrip->setSize(kGripWidth, kHeight);
    rootLayout()->addItem(m_leftGrip.get());
    m_middle = new Layout(kMiddleName, Layout::kHorizontal);
    m_middle->setHitable(false);
    rootLayout()->addItem(m_middle.get());
    addToolItems();
    m_rightGrip = new Layout(kRightGripName, Layout::kHorizontal);
    closeButton()->setMargin(2, 2, 2, 28);
    m_rightGrip->addItem(closeButton());
    m_rightGrip->setHitable(true);
    m_rightGrip->setSize(kGripWidth, kHeight);
    rootLayout()->addItem(m_rightGrip.get());
    updateBKImages(0);
    updateMoveGripImages(0);
}

void TpToolPane::addToolItems()
{
    const TpToolItems& items = TpToolItems::theOne();
    const int count = items.getItemCount();
    // Separators all carry the same id in the registry's list, so each gets its own number here
    // for its name and its rep. With 40 entries the count starts at 400 and the separators become
    // 401, 402 and so on. findItem finds them under these numbers, not under kSeparatorId.
    unsigned int separator = 10 * unsigned(count);
    for (int i = 0; i < count; ++i) {
        const unsigned int id = items.getIdAt(i);
        if (id == kSeparatorId) {
            addItemForSeparator(*m_middle, ++separator);
            continue;
        }
        qoString::IString icon, over, pressed;
        items.getImagesAt(i, icon, over, pressed);
        addItemForTool(*m_middle, id, icon, over, pressed, items.getToolTipAt(i));
    }
}

void TpToolPane::addItemForTool(Layout& layout, unsigned int id, const qoString::IString& icon,
                                const qoString::IString& over, const qoString::IString& pressed,
                                const qoString::IString& tooltip)
{
    auto* button = new qoUI::WindowLayoutItem(numbered("ToolPane.tool_%d", id));
    button->setSize(kButtonSide, kButtonSide);
    // The margins fill the bar's height: 2 + 40 + 2 gives the 44 of kHeight. A change to
    // kButtonSide or kHeight has to be matched here.
    button->setMargin(0, 2, 0, 2);
    button->setTip(tooltip);
    button->setHitable(true);
    button->setItemRep(new TpToolPaneItemBlendingRep(id, icon, over, pressed));
    layout.addItem(button);
}

void TpToolPane::addItemForSeparator(Layout& layout, unsigned int number)
{
    // The holder takes the full 5 x 44 cell and the line sits inside it: 2 + 1 + 2 across and 1 +
    // 42 + 1 down. Neither takes the pointer, so a separator is never hovered or pressed.
    auto* holder = new Layout(numbered("ToolPane.sep_%d_layout", number), Layout::kHorizontal);
    holder->setSize(kSeparatorWidth, kHeight);
    holder->setHitable(false);
    auto* line = new qoUI::WindowLayoutItem(numbered("ToolPane.sep_%d", number));
    line->setSize(1, kHeight - 2);
    line->setMargin(2, 1, 2, 1);
    line->setHitable(false);
    line->setItemRep(new TpToolPaneItemColorRep(number, PaintColor(217 / 255.f, 219 / 255.f, 223 / 255.f, 1.f)));
    holder->addItem(line);
    layout.addItem(holder);
}

void TpToolPane::updateBKImages(int side)
{
    // The name is kept even before the middle part exists, so backgroundName() tells the side last
    // asked for.
    m_backgroundName = qoString::IString(kBackgroundImages[sideIndex(side)]);
    if (!m_middle)
        return;
    if (auto* rep = dynamic_cast<TpToolPaneItemImageRep*>(m_middle->itemRep())) {
        // An existing rep gets new images instead of being replaced. The same image is given for
        // all four, so the background looks alike whatever state the rep is in.
        rep->setImages(m_backgroundName, m_backgroundName, m_backgroundName, m_backgroundName);
        return;
    }
    auto* rep = new TpToolPaneItemImageRep(kBackgroundRepId, m_backgroundName, m_backgroundName, m_backgroundName,
                                           m_backgroundName);
    rep->setImageDrawKind(qoUI::GenericLayoutItemRep::kTiled);
    m_middle->setItemRep(rep);
}

void TpToolPane::updateMoveGripImages(int side)
{
    qoUI::WindowLayoutItem* grips[2] = {m_leftGrip.get(), m_rightGrip.get()};
    const unsigned int ids[2] = {kLeftGripRepId, kRightGripRepId};
    for (int end = 0; end < 2; ++end) {
        if (!grips[end])
            continue;
        auto* rep = dynamic_cast<TpToolPaneItemImageRep*>(grips[end]->itemRep());
        // The first call makes the grip's rep with empty images, and the lines below fill them in.
        // Later calls, as when the bar docks, reuse that rep, so its id and its current state are
        // kept.
        if (!rep) {
            rep = new TpToolPaneItemImageRep(ids[end], {}, {}, {}, {});
            grips[end]->setItemRep(rep);
        }
        const qoString::IString normal(kGripImages[sideIndex(side)][end][0]);
        const qoString::IString over(kGripImages[sideIndex(side)][end][1]);
        rep->setImages(normal, over, over, qoString::IString());
    }
}

// Asks for both grips to be drawn again. The left one is skipped when its region cannot be found,
// the right one while it has not been built.
void TpToolPane::updateMoveGrips(bool now)
{
    qoUI::Rectangle region;
    if (TpPaneUtil::itemRegion(this, kLeftGripName, region))
        setUpdateNeed(now, region);
    if (m_rightGrip)
        updateItem(m_rightGrip.get(), now, true);
}

// ---- the buttons ---------------------------------------------------------------

qoUI::WindowLayoutItem* TpToolPane::findItem(unsigned int id)
{
    if (!m_middle)
        return nullptr;
    qo::Reference<ToolItemFindContext> find(new ToolItemFindContext(id));
    m_middle->visit(find.get());
    return find->found;
}

// Leaves id untouched when nothing matches, so the caller must look at the result before using it.
bool TpToolPane::findTool(unsigned int mask, bool pressed, unsigned int& id)
{
    if (!m_middle)
        return false;
    qo::Reference<FlaggedToolItemFindContext> find(new FlaggedToolItemFindContext(mask, pressed));
    m_middle->visit(find.get());
    if (find->found)
        id = find->id;
    return find->found;
}

void TpToolPane::enableToolIcon(unsigned int id, bool enable)
{
    if (!(TpToolItems::theOne().getFlagsById(id) & TpToolItems::kCanDisable))
        return;
    qoUI::WindowLayoutItem* item = findItem(id);
    TpToolPaneItemBlendingRep* rep = buttonRep(item);
    // Besides a missing button this catches a call that changes nothing, so the frequent updates
    // from the undo queue do not redraw the button each time.
    if (!rep || rep->disabled() == !enable)
        return;
    rep->setDisabled(!enable);
    item->setHitable(enable);
    // A disabled button must not stay the hovered one: overItem returns early for the item it
    // already holds, so the button would not light up under the pointer once it is enabled again.
    if (!enable && m_hover == item)
        m_hover = nullptr;
    updateItem(item, true, false);
}

void TpToolPane::updateToolIcon(unsigned int id, bool on)
{
    if (TpToolItems::theOne().getFlagsById(id) & TpToolItems::kMomentary)
        return;
    qoUI::WindowLayoutItem* item = findItem(id);
    TpToolPaneItemBlendingRep* rep = buttonRep(item);
    if (!rep)
        return;
    rep->setState(on ? State::kPressed : State::kNormal);
    // m_hover must not name a pressed button, because overItem sets the old hovered button back to
    // normal when the pointer moves on, and the pressed look would be lost.
    if (on && m_hover == item)
        m_hover = nullptr;
    updateItem(item, true, false);
}

void TpToolPane::setVisibleToolIcon(unsigned int id, bool visible)
{
    qoUI::WindowLayoutItem* item = findItem(id);
    if (!buttonRep(item))
        return;
    item->setVisible(visible);
    // Positions and sizes already worked out are thrown away first, for the middle part and what
    // it contains as well as for the root. The middle is then measured before the right grip is
    // placed again, as the grip's place depends on the middle's new width.
    m_middle->setSizeUninited();
    m_middle->setPosUninited();
    qo::vector<Layout*> keep;
    TpPaneUtil::uninitPosAndSize(*m_middle, keep);
    rootLayout()->setSizeUninited();
    m_middle->calcAndUpdateLayoutRect();
    m_rightGrip->setPosUninited();
    rootLayout()->calcAndUpdateLayoutRect();
    // The window follows the bar's new width; the place is not the user's.
    const bool positioning = isPositioningPane();
    beginPositioning();
    setFrame(getFrame());
    // Ends the positioning only if it was begun here; a caller that was already placing the pane
    // keeps its own going. While it lasts, the controller's storeFrameInfo does not save the
    // frame.
    if (!positioning)
        endPositioning();
    refresh();
}

void TpToolPane::updateTooltip(unsigned int id)
{
    if (!isRealized() || !m_middle)
        return;
    if (qoUI::WindowLayoutItem* item = findItem(id)) {
        item->setTip(TpToolItems::theOne().getToolTipById(id));
        refresh();
    }
}

// ---- the pointer ---------------------------------------------------------------

void TpToolPane::overItem(qoUI::WindowLayoutItem* item)
{
    if (item == m_hover)
        return;
    if (TpToolPaneItemBlendingRep* old = buttonRep(m_hover)) {
        // A button disabled while hovered stays disabled.
        if (!(old->disabled() && (flagsOf(*old) & TpToolItems::kCanDisable)))
            old->setState(State::kNormal);
        updateItem(m_hover, true, false);
    }
    m_hover = nullptr;
    TpToolPaneItemBlendingRep* rep = buttonRep(item);
    if (!rep || rep->state() == State::kPressed || rep->disabled())
        return;
    rep->setState(State::kOver);
    m_hover = item;
    updateItem(item, true, false);
}

bool TpToolPane::handleHit(qoUI::MouseEvent& event, qoUI::WindowLayoutItem* item)
{
    // The base class goes first. What it handles is not a hover over a tool button, so the old
    // button's hover look is taken away.
    if (TpPane::handleHit(event, item)) {
        overItem(nullptr);
        return true;
    }
    TpToolPaneItemBlendingRep* rep = buttonRep(item);
    if (!rep || !event.isButtonDown()) {
        overItem(item);
        return true;
    }
    // Remembered for handleMousePress, which passes it to the controller; here only the look
    // changes.
    m_pressedItem = item;
    const unsigned int flags = flagsOf(*rep);
    // The new look follows from the flags. A plain latched button alternates: normal, pressed,
    // normal. One with kStaysPressed remains pressed on a second click, so the controller is told
    // "pressed" again and not "released". A momentary button keeps the state it has.
    if (!(flags & TpToolItems::kMomentary)) {
        if (rep->state() != State::kPressed) {
            rep->setState(State::kPressed);
            if (m_hover == item)
                m_hover = nullptr;
        } else if (!(flags & TpToolItems::kStaysPressed)) {
            rep->setState(State::kNormal);
        }
    }
    updateItem(item, true, false);
    return true;
}

// Leaving some item other than the hovered button changes nothing here, so the button now lit
// keeps its look.
bool TpToolPane::handleHitLeaveItem(qoUI::MouseEvent* event, qoUI::WindowLayoutItem* item)
{
    const bool handled = TpPane::handleHitLeaveItem(event, item);
    // The pointer left the pane, or the hovered button itself.
    if (!item || item == m_hover)
        overItem(nullptr);
    return handled;
}

bool TpToolPane::handleHitCloseButton(qoUI::MouseEvent* event, qoUI::WindowLayoutItem* item, bool over)
{
    if (!TpPane::handleHitCloseButton(event, item, over))
        return false;
    // The close button lies within the right grip, so the grip is lit or dimmed along with it, as
    // if the pointer were on the grip itself.
    handleHitMoveGrip(event, m_rightGrip.get(), over);
    return true;
}

bool TpToolPane::handleHitMoveGrip(qoUI::MouseEvent* event, qoUI::WindowLayoutItem* item, bool over)
{
    if (!TpPane::handleHitMoveGrip(event, item, over))
        return false;
    // The state goes to the one grip concerned, though updateMoveGrips then has both drawn again.
    if (qoUI::WindowLayoutItemRep* rep = item->itemRep())
        rep->setState(over ? State::kOver : State::kNormal);
    updateMoveGrips(true);
    return true;
}

bool TpToolPane::isMoveGrip(qoUI::WindowLayoutItem* item)
{
    return item && (item->name() == qoString::CString(kLeftGripName) ||
                    item->name() == qoString::CString(kRightGripName));
}

bool TpToolPane::handleMousePress(qoUI::MouseEvent& event)
{
    if (TpPane::handleMousePress(event))
        return true;
    qoUI::WindowLayoutItem* pressed = m_pressedItem;
    // Cleared before the controller is called, so one press is handed over once and a later event
    // without a button finds nothing pending.
    m_pressedItem = nullptr;
    const TpToolPaneItemBlendingRep* rep = buttonRep(pressed);
    if (!rep)
        return false;
    // The state read here is already the new one, set by handleHit: true means the click has just
    // pressed the button or left it pressed, false that it was released or is momentary.
    if (TpToolPaneController* controller = toolController())
        controller->changeTool(rep->id(), rep->state() == State::kPressed);
    return true;
}

// ---- placement and docking -----------------------------------------------------

void TpToolPane::onWindowCreated(qoUI::Window* window)
{
    // Placed at its defaults, which are not the user's place.
    beginPositioning();
    TpPane::onWindowCreated(window);
    endPositioning();
    const unsigned int free = TpToolItems::kFreeShape;
    // A momentary Free button has no latched look, so there is nothing to press at the start.
    // Otherwise it begins pressed, directly through its rep and without running a command.
    if (TpToolItems::theOne().getFlagsById(free) & TpToolItems::kMomentary)
        return;
    qoUI::WindowLayoutItem* item = findItem(free);
    if (TpToolPaneItemBlendingRep* rep = buttonRep(item)) {
        rep->setState(State::kPressed);
        updateItem(item, true, false);
    }
}

// Also reached for moves the program makes itself; storeFrameInfo tells these apart by the
// positioning mark.
void TpToolPane::handleMoveDone(qoUI::Window* window)
{
    TpPane::handleMoveDone(window);
    if (TpToolPaneController* controller = toolController())
        controller->storeFrameInfo();
}

// Works out the side from the dock attribute: -1 for the bottom, 1 for the top, and 0 when
// undocked, without an attribute or at another edge. A docked bar hides its close button, and
// undocking brings it back.
bool TpToolPane::handleDocked(qoUI::DockAttribute* attribute, bool docked)
{
    int side = 0;
    if (docked && attribute)
        side = attribute->position() == qoUI::DockAttribute::kBottom ? -1
               : attribute->position() == qoUI::DockAttribute::kTop ? 1
                                                                     : 0;
    if (closeButton())
        closeButton()->setVisible(!docked);
    updateMoveGripImages(side);
    updateBKImages(side);
    setUpdateNeed(true, qoUI::Rectangle());
    return true;
}

bool TpToolPane::getDefaultPosition(qoLinear::Point2& out) const
{
    int x = 0, y = 0;
    TpModelessDialogManager::theOne().getToolPalettePosition(x, y);
    double width = 0, height = 0;
    rootLayout()->getSize(width, height);
    const qoUI::Rectangle stored(x, y, width, height);
    // The manager's default value stands for "no place stored yet"; both coordinates must equal
    // it, so a place that shares only one of them still counts as stored.
    const bool placed = !(x == TpModelessDialogManager::kDefaultPosition.x &&
                          y == TpModelessDialogManager::kDefaultPosition.y);
    qo::vector<qoUI::Rectangle> screens;
    qoUI::Factory* factory = qoUI::Factory::getInstance();
    qoUI::FakeMainWindow* main = factory ? factory->fakeMainWindow() : nullptr;
    if (placed && main && main->getAllScreenFrame(screens))
        for (const qoUI::Rectangle& screen : screens)
            if (screen.contains(stored)) {
                out = qoLinear::Point2(x, y);
                return true;
            }
    const qoUI::Rectangle frame = main ? main->getFrame() : qoUI::Rectangle();
    // For a main window at (100, 50) of 1200 x 800 and a bar 600 wide, x is 100 + 600 - 300 = 400
    // and y is 50 + 800 - 90 = 760. Heights count upwards here, so the offset is taken from the
    // top edge.
    out = qoLinear::Point2(frame.x() + frame.width() * 0.5 - width * 0.5,
                           frame.y() + frame.height() - kDefaultTopOffset);
    return true;
}

int TpToolPane::getDefaultDockPos() const
{
    return TpModelessDialogManager::theOne().getToolPaletteDockPosition();
}
