/*
 * Builds the row of controls a tool asks for, carries their signals to the delegate and remembers
 * where the user puts the bar. Each add method makes a control, files it by id, connects it and
 * appends it, which lays the bar out again; reset() empties the row and the lookups but destroys
 * the old controls later. Size and place changes made by the program run between beginPositioning
 * and endPositioning, so that handleMoveDone stores only the user's own moves. Stored places are
 * read back by the getDefault methods.
 */
#include "TpToolOptionsPanel.h"

#include "PaintColor.h"
#include "TpButton.h"
#include "TpModelessDialogManager.h"
#include "TpPanEditableTextItem.h"
#include "TpPaneItemColorRep.h"
#include "TpPaneMgr.h"
#include "TpToggleButton.h"
#include "TpToolOptionNumberEditboxItem.h"
#include "TpToolOptionRegulatorItem.h"
#include "TpToolOptionsPanelController.h"
#include "qoRTBFunction.h"
#include "qoUIDockAttribute.h"
#include "qoUIFactory.h"
#include "qoUIFakeMainWindow.h"
#include "qoUIMouseEvent.h"
#include "qoUINumEditBox.h"
#include "qoUIWindowDockStyle.h"
#include "qoUIWindowLayout.h"

namespace {

const char* const kButtonName = "tool.options.panel.button";
const wchar_t* const kOver = L"bk_tool_over.png";
const wchar_t* const kPress = L"bk_tool_press.png";
const wchar_t* const kGroupPressed = L"bk_tool_active.png";
const wchar_t* const kLonePressed = L"bk_tool_options_press.png";
// Below the main window's top, where a bar without the tool bar goes.
constexpr int kTopOffset = 90;

qoUI::Window* toolBar()
{
    return TpPaneMgr::instance().toolPane();
}

qoUI::FakeMainWindow* mainWindow()
{
    // Null while there is no factory; callers have to allow for that.
    qoUI::Factory* factory = qoUI::Factory::getInstance();
    return factory ? factory->fakeMainWindow() : nullptr;
}

} // namespace

TpToolOptionsPanel::TpToolOptionsPanel() = default;

TpToolOptionsPanel::~TpToolOptionsPanel() = default;

// ---- filling the row -------------------------------------------------------------

void TpToolOptionsPanel::append(qoUI::WindowLayoutItem* item, int width, int height, int left, int top, int right,
                                int bottom)
{
    item->setSize(width, height);
    item->setMargin(left, top, right, bottom);
    // The item joins the layout before relayout, so the new size of the bar takes it into account.
    contentLayout()->addItem(item);
    relayout();
}

void TpToolOptionsPanel::relayout()
{
    // The bar grows or shrinks about its centre: no move of the user's.
    const bool positioning = isPositioningPane();
    // handleMoveDone ignores moves while positioning is on. The state found on entry is kept, so a
    // call made inside a longer positioning does not end it early.
    beginPositioning();
    setContentLayoutDirty();
    if (!positioning)
        endPositioning();
}

bool TpToolOptionsPanel::positionPane()
{
    const bool positioning = isPositioningPane();
    beginPositioning();
    // Bracketed like relayout: a place chosen by the program must not be stored as if the user had
    // dragged the bar there.
    const bool placed = TpHorizontalPanel::positionPane();
    if (!positioning)
        endPositioning();
    return placed;
}

void TpToolOptionsPanel::registerButton(TpButton* made)
{
    m_buttons.emplace(made->id(), made);
    made->clicked.addCallback(
        new qoRTB::FunctionArgMember<unsigned, TpToolOptionsPanel>(this, &TpToolOptionsPanel::onButtonClicked),
        m_client);
    made->doubleClicked.addCallback(
        new qoRTB::FunctionArgMember<unsigned, TpToolOptionsPanel>(this, &TpToolOptionsPanel::onButtonDoubleClicked),
        m_client);
    append(made, kButtonSide, kButtonSide, 0, 2, 0, 2);
}

TpButton* TpToolOptionsPanel::addButton(unsigned id, const qoString::IString& tooltip, const qoString::IString& image)
{
    auto* made = new TpButton(id, kButtonName, this);
    made->setImages(image, qoString::IString(kOver), qoString::IString(kPress));
    made->setTip(tooltip);
    registerButton(made);
    return made;
}

TpToggleButton* TpToolOptionsPanel::addToggleButton(unsigned id, const qoString::IString& tooltip,
                                                    const qoString::IString& image, bool toggled, int group,
                                                    const qoString::IString& pressedImage)
{
    auto* made = new TpToggleButton(id, kButtonName, this);
    // An image given by the caller wins. Otherwise group 0 or above gets the group picture and a
    // negative group, which means no group, gets the lone one.
    const qoString::IString pressed =
        !pressedImage.isEmpty() ? pressedImage : qoString::IString(group >= 0 ? kGroupPressed : kLonePressed);
    made->setImages(image, qoString::IString(kOver), pressed);
    made->setToggleTips(tooltip, tooltip);
    made->setToggle(toggled);
    registerButton(made);
    // emplace reports false for an id that already has a group, so an id is listed once and stays
    // in its first group.
    if (group >= 0 && m_groupOfButton.emplace(id, group).second)
        m_groupMembers[group].push_back(id);
    return made;
}

TpToggleButton* TpToolOptionsPanel::addStateToggleButton(unsigned id, const qoString::IString& onTooltip,
                                                         const qoString::IString& offTooltip,
                                                         const qoString::IString& onImage,
                                                         const qoString::IString& offImage, bool toggled)
{
    auto* made = new TpToggleButton(id, kButtonName, this);
    made->setToggleImages(onImage, offImage, qoString::IString(kOver));
    made->setToggleTips(onTooltip, offTooltip);
    made->setToggle(toggled);
    registerButton(made);
    return made;
}

void TpToolOptionsPanel::addSeperator()
{
    auto* item = new qoUI::WindowLayoutItem("seperator");
    // A divider is only drawn; it must not take hover or clicks.
    item->setHitable(false);
    item->setItemRep(new TpPaneItemColorRep("seperator_rep", PaintColor(217 / 255.0f, 219 / 255.0f, 223 / 255.0f, 1)));
    // The height leaves room for the margins of 1 above and below, which together fill the content
    // height. Across, 1 plus 2 on either side takes 5.
    append(item, 1, kContentHeight - 2, 2, 1, 2, 1);
}

TpToolOptionRegulatorItem* TpToolOptionsPanel::addRegulator(unsigned id, const qoString::IString& name,
                                                            const qoString::IString& tooltip)
{
    // All number fields in the bar are handed the same edit box, made in onInit, so controls can
    // be added only after that.
    auto* made = new TpToolOptionRegulatorItem(id, name, m_editBox.get(), this);
    made->setTip(tooltip);
    m_regulators.emplace(id, made);
    made->sigValueChanged.addCallback(new qoRTB::Function2ArgsMember<unsigned, int, TpToolOptionsPanel>(
                                          this, &TpToolOptionsPanel::onRegulatorValueChanged),
                                      m_client);
    made->sigChangeFinished.addCallback(new qoRTB::FunctionArgMember<unsigned, TpToolOptionsPanel>(
                                            this, &TpToolOptionsPanel::onRegulatorValueChangeFinished),
                                        m_client);
    // With its margins the regulator takes 50 + 2 + 2 = 54 across and 42 + 1 + 1 = 44 down.
    append(made, TpToolOptionRegulatorItem::kWidth, TpToolOptionRegulatorItem::kHeight, 2, 1, 2, 1);
    return made;
}

TpToolOptionNumberEditboxItem* TpToolOptionsPanel::addNumberEditbox(unsigned id, const qoString::IString& name,
                                                                    const qoString::IString& tooltip,
                                                                    const qoString::IString& label, int width,
                                                                    int boxWidth)
{
    auto* made = new TpToolOptionNumberEditboxItem(id, name, m_editBox.get(), this, label, width, boxWidth);
    made->setTip(tooltip);
    m_numberBoxes.emplace(id, made);
    made->sigValueChanged.addCallback(new qoRTB::Function2ArgsMember<unsigned, int, TpToolOptionsPanel>(
                                          this, &TpToolOptionsPanel::onNumberEditboxValueChanged),
                                      m_client);
    const int height = TpToolOptionNumberEditboxItem::kHeight;
    // Half the height left over goes below the item: a content height of 44 would give (44 - 26) /
    // 2 = 9.
    append(made, width, height, 0, 0, 2, (kContentHeight - height) / 2);
    return made;
}

void TpToolOptionsPanel::reset()
{
    // Told first, while the controls and their ids can still be looked up.
    if (m_delegate)
        m_delegate->onReset();
    if (qoUI::WindowLayout* row = contentLayout()) {
        // Hover and mouse capture are let go before the items leave the row, so neither keeps
        // pointing at a control that is about to go.
        onLeave();
        releaseMouseCapture();
        // The extra references keep the controls alive past removeAllItems and the clearing of the
        // maps below.
        for (const qo::Reference<qoUI::WindowLayoutItem>& item : row->items())
            m_retired.push_back(item);
        row->removeAllItems();
        relayout();
    }
    // From here on the old ids find nothing, and the next tool may use the same numbers for its
    // own controls.
    m_groupOfButton.clear();
    m_groupMembers.clear();
    m_buttons.clear();
    m_regulators.clear();
    m_numberBoxes.clear();
    // A control whose signal asked for this reset is still sending it.
    if (qoUI::Factory* factory = qoUI::Factory::getInstance()) {
        // The posted call may run after the panel is gone. It holds only a weak pointer, so it
        // does not prolong the panel's life, and it tests that pointer before it touches the
        // panel.
        std::weak_ptr<int> living = m_alive;
        factory->postToGuiThread([living, this] {
            if (living.lock())
                dropRetired();
        });
    }
}

void TpToolOptionsPanel::dropRetired()
{
    // Controls that nobody else refers to are destroyed here, once the signal that led to the
    // reset has returned.
    m_retired.clear();
}

// ---- the controls' states ----------------------------------------------------------

std::vector<unsigned>* TpToolOptionsPanel::groupMembers(unsigned id)
{
    // Null means the button belongs to no group. The pointer leads into m_groupMembers and is good
    // only until reset() clears it.
    auto group = m_groupOfButton.find(id);
    if (group == m_groupOfButton.end())
        return nullptr;
    return &m_groupMembers[group->second];
}

void TpToolOptionsPanel::setButtonPressed(unsigned id, bool pressed)
{
    // In a group the id names the one button to hold down and the others are let up: with members
    // 3, 4 and 5, a call for 4 presses 4 and releases 3 and 5. The pressed argument counts only
    // for a button outside any group.
    if (std::vector<unsigned>* members = groupMembers(id)) {
        for (unsigned member : *members)
            if (TpButton* mate = button(member))
                mate->setPressed(member == id);
        return;
    }
    if (TpButton* made = button(id))
        made->setPressed(pressed);
}

void TpToolOptionsPanel::updateToggleButtonGroupState(unsigned id)
{
    // Does nothing for a button without a group, so a lone toggle keeps its own state. The cast
    // passes over ids that have no toggle button.
    if (std::vector<unsigned>* members = groupMembers(id))
        for (unsigned member : *members)
            if (auto* toggle = dynamic_cast<TpToggleButton*>(button(member)))
                toggle->setToggle(member == id);
}

void TpToolOptionsPanel::setItemEnabled(unsigned id, bool enabled)
{
    // Buttons, regulators and number boxes are kept in separate maps, so the id is tried in each;
    // an unknown id changes nothing.
    if (TpButton* made = button(id))
        made->setEnabled(enabled);
    if (TpToolOptionRegulatorItem* made = regulator(id))
        made->enable(enabled);
    if (TpToolOptionNumberEditboxItem* made = numberEditbox(id))
        made->enable(enabled);
}

bool TpToolOptionsPanel::hasContent() const
{
    // Dividers count as content too, since they are items of the row like the controls.
    return contentLayout() && !contentLayout()->items().empty();
}

TpButton* TpToolOptionsPanel::button(unsigned id) const
{
    auto found = m_buttons.find(id);
    return found == m_buttons.end() ? nullptr : found->second.get();
}

TpToolOptionRegulatorItem* TpToolOptionsPanel::regulator(unsigned id) const
{
    auto found = m_regulators.find(id);
    return found == m_regulators.end() ? nullptr : found->second.get();
}

TpToolOptionNumberEditboxItem* TpToolOptionsPanel::numberEditbox(unsigned id) const
{
    auto found = m_numberBoxes.find(id);
    return found == m_numberBoxes.end() ? nullptr : found->second.get();
}

// ---- to the delegate -----------------------------------------------------------------

void TpToolOptionsPanel::onButtonClicked(unsigned id)
{
    // The group is brought up to date before the delegate hears of the click, so the delegate
    // finds the new state. Nothing follows the delegate's call, which may well reset the bar.
    updateToggleButtonGroupState(id);
    if (m_delegate)
        m_delegate->onButtonClicked(id);
}

void TpToolOptionsPanel::onButtonDoubleClicked(unsigned id)
{
    // Group states are left alone here; only a click changes them.
    if (m_delegate)
        m_delegate->onButtonDoubleClicked(id);
}

void TpToolOptionsPanel::onRegulatorValueChanged(unsigned id, int value)
{
    if (m_delegate)
        m_delegate->onRegulatorValueChanged(id, value);
}

void TpToolOptionsPanel::onRegulatorValueChangeFinished(unsigned id)
{
    if (m_delegate)
        m_delegate->onRegulatorValueChangeFinished(id);
}

void TpToolOptionsPanel::onNumberEditboxValueChanged(unsigned id, int value)
{
    if (m_delegate)
        m_delegate->onNumberEditboxValueChanged(id, value);
}

// ---- the pane ----------------------------------------------------------------------

void TpToolOptionsPanel::registerPane()
{
    // Only hands over a way to make the bar; the bar itself is built when the manager runs the
    // creator.
    TpPaneMgr::instance().registerCreator(TpPaneMgr::kToolOptionsPanel,
                                          [] { return qo::Reference<TpPane>(new TpToolOptionsPanel()); });
}

void TpToolOptionsPanel::onInit()
{
    TpHorizontalPanel::onInit();
    // One edit field serves the whole bar. Its frame of 1 by 1 is only a start, as it is not shown
    // until a number box needs it.
    m_editBox = new qoUI::NumEditBox("ToolOption.EditBox", this);
    m_editBox->setFrame(qoUI::Rectangle(0, 0, 1, 1));
    setContentLayoutDirty();
    // The tool bar may be missing. With one, the options bar can dock to its outer top or bottom
    // edge, not to its sides.
    if (qoUI::Window* bar = toolBar())
        dockStyle()->addDockTarget(bar, qoUI::DockAttribute::kOutside,
                                   qoUI::DockAttribute::kTop | qoUI::DockAttribute::kBottom);
}

void TpToolOptionsPanel::onWindowCreated(qoUI::Window* window)
{
    TpHorizontalPanel::onWindowCreated(window);
    // Kept hidden when the window comes up, until a number is to be edited.
    if (m_editBox)
        m_editBox->show(false);
}

void TpToolOptionsPanel::handleMoveDone(qoUI::Window* window)
{
    // Read before the base class finishes the move, in case that clears it.
    qoUI::Window* mover = posAlgs().mover();
    TpHorizontalPanel::handleMoveDone(window);
    // Skips moves led by another window, as when the bar is carried along, and moves made by the
    // program. Without a known mover the move counts as the bar's own.
    if ((mover && mover != this) || isPositioningPane())
        return;
    const qoUI::Rectangle frame = getFrame();
    TpModelessDialogManager& stored = TpModelessDialogManager::theOne();
    // The middle of the bar is stored, not its left edge, so that a bar of another width comes
    // back centred on the same spot. A frame at x 100 and 300 wide stores 250.
    stored.setToolOptionsPanelPosition(int(frame.x() + frame.width() * 0.5), int(frame.y()));
    // The main window is asked first, and 0 means not docked to it. Only then is the tool bar
    // tried, so a free bar is stored with position 0 and the tool bar as its target.
    int position = getDockPos(mainWindow());
    int target = kTargetMainWindow;
    if (position == 0) {
        qoUI::Window* bar = toolBar();
        position = bar ? getDockPos(bar) : 0;
        target = kTargetToolBar;
    }
    stored.setToolOptionsPanelDockPosition(position);
    stored.setToolOptionsPanelDockTarget(target);
}

bool TpToolOptionsPanel::handleMouseEvent(qoUI::MouseEvent& event)
{
    // During a drag that began in a control the base class gets every event, so the checks below
    // cannot cut the drag short.
    if (mouseCapture())
        return TpHorizontalPanel::handleMouseEvent(event);
    // The order matters: the pane first, then the controls in the row. Only an event that neither
    // took goes on to close the edit box.
    if (TpPane::handleMouseEvent(event) || forwardEventToContentLayout(event) || !m_editBox)
        return true;
    // A press over editable text belongs to that text and must not end the editing.
    if (dynamic_cast<TpPanEditableTextItem*>(hoverItem()))
        return true;
    // A left press on an empty part of the bar puts the shared edit box away and takes the focus
    // from it.
    if (event.isInitialPress() && event.newButton() == qoUI::MouseEvent::kLeftButton) {
        m_editBox->show(false);
        m_editBox->activate(false);
    }
    return true;
}

bool TpToolOptionsPanel::getDefaultPosition(qoLinear::Point2& out) const
{
    double w = 0, h = 0;
    rootLayout()->getSize(w, h);
    int x = 0, y = 0;
    TpModelessDialogManager::theOne().getToolOptionsPanelPosition(x, y);
    // The default position is the mark for nothing stored; both coordinates must match it for the
    // bar to be placed afresh.
    if (!(x == TpModelessDialogManager::kDefaultPosition.x && y == TpModelessDialogManager::kDefaultPosition.y)) {
        // Turns the stored middle back into a left edge: 250 with a width of 300 gives 100.
        out = qoLinear::Point2(x - int(w) / 2, y);
        return true;
    }
    qoUI::FakeMainWindow* main = mainWindow();
    const qoUI::Rectangle m = main ? main->getFrame() : qoUI::Rectangle();
    qoUI::Window* bar = toolBar();
    if (bar && bar->isVisible()) {
        const qoUI::Rectangle t = bar->getFrame();
        const double below = t.y() - h;
        // Heights grow upwards here. The bar goes under the tool bar unless it is taller than the
        // room down to the main window's lower edge. With the main window at y 0 and a bar 50
        // high, a tool bar at y 500 puts it at 450, while one at y 30 sends it above the tool bar
        // instead.
        out = qoLinear::Point2(int(t.x() + (t.width() - w) * 0.5), int(h > t.y() - m.y() ? t.y() + t.height() : below));
        return true;
    }
    // Without a visible tool bar it is centred across the main window and set down from its upper
    // edge: a window at y 0 and 800 high gives y 710.
    out = qoLinear::Point2(int(m.x() + (m.width() - w) * 0.5), int(m.y() + m.height() - kTopOffset));
    return true;
}

int TpToolOptionsPanel::getDefaultDockPos() const
{
    const TpModelessDialogManager& stored = TpModelessDialogManager::theOne();
    const int position = stored.getToolOptionsPanelDockPosition();
    // A free bar, or one docked to the main window, keeps its stored side; only docking to the
    // tool bar depends on the room around it.
    if (position == 0 || stored.getToolOptionsPanelDockTarget() == kTargetMainWindow)
        return position;
    qoUI::Window* bar = toolBar();
    qoUI::FakeMainWindow* main = mainWindow();
    if (!bar || !main)
        return position;
    // The frame is read just below, so the tool bar is realized first.
    if (!bar->isRealized())
        bar->realizeWindow();
    const qoUI::Rectangle m = main->getFrame();
    const qoUI::Rectangle t = bar->getFrame();
    // Changes sides when the room above the tool bar is less than the tool bar's own height. In a
    // main window from y 0 to 800, a tool bar at y 740 and 40 high has 20 left above it: 80 > 60,
    // so the bottom is used.
    if (position == qoUI::DockAttribute::kTop)
        return 2 * t.height() > m.y() + m.height() - t.y() ? qoUI::DockAttribute::kBottom : position;
    // The same test downwards: a tool bar 40 high at y 30 has only 30 below it, so the top is
    // used.
    if (position == qoUI::DockAttribute::kBottom)
        return t.height() > t.y() - m.y() ? qoUI::DockAttribute::kTop : position;
    return position;
}

int TpToolOptionsPanel::getDefaultDockKind() const
{
    // Against the main window the bar sits within the frame, against the tool bar it sits outside
    // it. This has to agree with the target getDefaultDockTarget returns.
    return TpModelessDialogManager::theOne().getToolOptionsPanelDockTarget() == kTargetMainWindow
               ? qoUI::DockAttribute::kInside
               : qoUI::DockAttribute::kOutside;
}

qoUI::Window* TpToolOptionsPanel::getDefaultDockTarget() const
{
    if (TpModelessDialogManager::theOne().getToolOptionsPanelDockTarget() == kTargetMainWindow)
        return TpPane::getDefaultDockTarget();
    qoUI::Window* bar = toolBar();
    // If the tool bar it was docked to is missing, the general default target takes its place.
    return bar ? bar : TpPane::getDefaultDockTarget();
}
