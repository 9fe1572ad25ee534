/*
 * Builds a pane of sample widgets, connects their signals to handlers that print to standard
 * output, and routes mouse events among them. Initialisation runs the base class first, then
 * builds the layout items, then the edit box, and calculates the layout last. Most mouse handlers
 * let the base pane go first and act on what it declines; general mouse events go to the sliders
 * and scroll bars before it. A drop-list choice does not print but goes on to the selection tool's
 * port.
 */
#include "TpTestPane.h"

#include <cstdio>

#include "SelectionToolsPort.h"
#include "TpButton.h"
#include "TpPaneController.h"
#include "TpPaneDropList.h"
#include "TpPaneScrollBar.h"
#include "TpPaneUtil.h"
#include "TpServiceRegistry.h"
#include "qoRTBFunction.h"
#include "qoUIColor.h"
#include "qoUIDockAttribute.h"
#include "qoUIEditBox.h"
#include "qoUIFactory.h"
#include "qoUIFakeMainWindow.h"
#include "qoUIMouseEvent.h"
#include "qoUISlider.h"
#include "qoUIWindowDockStyle.h"
#include "qoUIWindowLayout.h"
#include "qoUIWindowRootLayout.h"

namespace {

using Layout = qoUI::WindowLayout;

// These names are how isMoveGrip recognises the grips, so the items must be built with the same
// constants.
const char* const kLeftGripName = "TestPane.LeftGrip";
const char* const kRightGripName = "TestPane.RightGrip";

// Flushes after every line, so output appears at once even when standard output is a pipe or a
// file. The arguments pass through C varargs unconverted, so callers hand over plain C strings,
// ints and doubles that match the format.
template <class... Args>
void printf_(const char* format, Args... args)
{
    std::printf(format, args...);
    std::fflush(stdout);
}

} // namespace

// Uses the pane's current layout size, so the size must be settled before the call. With a main
// window at x 100 and 1000 wide, a pane 200 wide gets x = 100 + (1000 - 200) / 2 = 500. Without a
// factory or main window, a default rectangle stands in for the frame.
void centredOnMainWindow(const qoUI::Window& pane, qoLinear::Point2& out)
{
    qoUI::Factory* factory = qoUI::Factory::getInstance();
    qoUI::FakeMainWindow* main = factory ? factory->fakeMainWindow() : nullptr;
    const qoUI::Rectangle m = main ? main->getFrame() : qoUI::Rectangle();
    double w = 0, h = 0;
    pane.rootLayout()->getSize(w, h);
    out = qoLinear::Point2(int(m.x() + (m.width() - w) / 2), int(m.y() + m.height() / 2));
}

TpTestPane::TpTestPane() = default;

TpTestPane::~TpTestPane() = default;

// Items go into the root layout in the order they are added: left grip, column, row, drop list,
// right grip. Signals are connected at the end, after the sliders have been set to 50, so these
// starting positions print nothing.
void TpTestPane::initItems()
{
    m_leftGrip = new qoUI::WindowLayoutItem(kLeftGripName);
    m_leftGrip->setSize(18, 250);
    rootLayout()->addItem(m_leftGrip.get());

    auto* column = new Layout("testPane.vertical_rl", Layout::kVertical);
    m_hSlider = new qoUI::Slider("ikz.testPane.h_slider", Layout::kHorizontal);
    m_hSlider->setSize(150, 30);
    m_hSlider->setMargin(10, 5, 10, 10);
    m_hSlider->setTickPosition(50);
    m_hSlider->defaultInit();
    column->addItem(m_hSlider.get());
    m_button = new TpButton(0, "ikz.testPane.button", this);
    m_button->setSize(40, 40);
    m_button->setMargin(100, 60, 10, 20);
    m_button->setImages(qoString::IString(L"tool_commit.png"), qoString::IString(L"bk_tool_over.png"),
                        qoString::IString(L"bk_tool_press.png"));
    m_button->setTip(qoString::IString(L"OK"));
    column->addItem(m_button.get());
    m_hScrollBar = new TpPaneScrollBar(this, "ikz.testPane.h_scrollBar", qoUI::ScrollBar::kHorizontal);
    m_hScrollBar->setMargin(10, 5, 10, 20);
    m_hScrollBar->setShowArrow(true);
    m_hScrollBar->setLineStep(10);
    m_hScrollBar->setSize(150);
    m_hScrollBar->setContentSize(750);
    column->addItem(m_hScrollBar.get());
    rootLayout()->addItem(column);

    auto* row = new Layout("testPane.horizontal_rl", Layout::kHorizontal);
    m_vSlider = new qoUI::Slider("ikz.testPane.v_slider", Layout::kVertical);
    m_vSlider->setSize(20, 200);
    m_vSlider->setMargin(10, 5, 10, 5);
    m_vSlider->defaultInit();
    m_vSlider->setTickPosition(50);
    m_vSlider->update();
    row->addItem(m_vSlider.get());
    m_vScrollBar = new TpPaneScrollBar(this, "ikz.testPane.v_scrollBar", qoUI::ScrollBar::kVertical);
    m_vScrollBar->setMargin(100, 5, 10, 5);
    m_vScrollBar->setShowArrow(true);
    m_vScrollBar->setLineStep(10);
    m_vScrollBar->setSize(200);
    m_vScrollBar->setContentSize(750);
    row->addItem(m_vScrollBar.get());
    rootLayout()->addItem(row);

    m_dropList = new TpPaneDropList("dropList", this);
    m_dropList->setSize(200, 30);
    m_dropList->setMargin(10, 50, 0, 100);
    m_dropList->setTextHeight(28);
    m_dropList->setTextWidth(198);
    m_dropList->setFontName(qoString::IString(L"Microsoft Sans Serif"));
    m_dropList->setFontSize(12);
    m_dropList->setBorderSize(1);
    m_dropList->setListWidth(198);
    m_dropList->setListTextHeight(30);
    m_dropList->setListFontName(qoString::IString(L"Microsoft Sans Serif"));
    m_dropList->setListFontSize(12);
    m_dropList->createTextItem();
    // The position in this list is the index that onDropListSelection passes on as the operation
    // mode, so reordering the entries changes what each one does.
    for (const wchar_t* entry : {L"Replace", L"Add", L"Remove"})
        m_dropList->addTextToList(qoString::IString(entry));
    rootLayout()->addItem(m_dropList.get());

    // A layout rather than a plain item like the left grip, because it has to hold the close
    // button. It is made hitable explicitly so that it can serve as a grip.
    m_rightGrip = new Layout(kRightGripName, Layout::kHorizontal);
    m_rightGrip->setHitable(true);
    closeButton()->setMargin(2, 2, 1, 234);
    m_rightGrip->addItem(closeButton());
    rootLayout()->addItem(m_rightGrip.get());

    for (qoUI::Slider* slider : {m_hSlider.get(), m_vSlider.get()}) {
        slider->pressed.addCallback(new qoRTB::Function2ArgsMember<qoUI::Slider*, bool, TpTestPane>(
                                        this, &TpTestPane::onSliderPressed),
                                    m_client);
        slider->valueChanged.addCallback(new qoRTB::Function2ArgsMember<qoUI::Slider*, int, TpTestPane>(
                                             this, &TpTestPane::onSliderChanged),
                                         m_client);
    }
    m_dropList->sigSelection.addCallback(
        new qoRTB::FunctionArgMember<int, TpTestPane>(this, &TpTestPane::onDropListSelection), m_client);
}

void TpTestPane::onInit()
{
    setBackgroundColor(qoUI::Color::fromRGBA(100, 198, 255, 255));
    TpPane::onInit();
    initItems();
    // The edit box is a child of the pane with a frame of its own and is not added to the root
    // layout, so the layout calculation below does not place it. Its first text is set before
    // textChanged is connected and is therefore not printed.
    m_editBox = new qoUI::EditBox("ikz.testPane.editBox1", this);
    m_editBox->setFrame(qoUI::Rectangle(0, 120, 300, 30));
    m_editBox->setFontSize(16);
    m_editBox->setTextColor(qoUI::Color::fromRGBA(0, 0, 0, 255).get());
    m_editBox->setBkColor(qoUI::Color::fromRGBA(255, 255, 255, 255).get());
    m_editBox->setBorderColor(qoUI::Color::fromRGBA(220, 150, 100, 250).get());
    m_editBox->setText(qoString::IString(L"Type here"));
    m_editBox->textChanged.addCallback(
        new qoRTB::FunctionArgMember<qoUI::EditBox*, TpTestPane>(this, &TpTestPane::onEditBoxTextChanged), m_client);
    m_editBox->activated.addCallback(new qoRTB::Function2ArgsMember<qoUI::EditBox*, bool, TpTestPane>(
                                         this, &TpTestPane::onEditBoxActivated),
                                     m_client);
    rootLayout()->calcAndUpdateLayoutRect();
    rootLayout()->setPos(0, 0);
    dockStyle()->addDockMainWnd(qoUI::DockAttribute::kInside, qoUI::DockAttribute::kLeft | qoUI::DockAttribute::kRight);
}

bool TpTestPane::getDefaultPosition(qoLinear::Point2& out) const
{
    centredOnMainWindow(*this, out);
    return true;
}

void TpTestPane::onWindowCreated(qoUI::Window* window)
{
    TpPane::onWindowCreated(window);
    // Index -1 stands for no choice; onDropListSelection would ignore it in any case. The check
    // covers a window created before initItems has made the list.
    if (m_dropList)
        m_dropList->updateTextWithoutSendSig(-1);
}

void TpTestPane::onActive(bool)
{
    // Gaining and losing activation are treated alike: both ask for a redraw.
    setUpdateNeed(true, qoUI::Rectangle());
}

bool TpTestPane::isMoveGrip(qoUI::WindowLayoutItem* item)
{
    return item && (item->name() == qoString::CString(kLeftGripName) ||
                    item->name() == qoString::CString(kRightGripName));
}

// The base deals with the grip that was hit; this adds an update of the opposite one. Hovering
// over the left grip updates the right, and any other accepted item counts as the right grip and
// updates the left.
bool TpTestPane::handleHitMoveGrip(qoUI::MouseEvent* event, qoUI::WindowLayoutItem* item, bool over)
{
    if (!TpPane::handleHitMoveGrip(event, item, over))
        return false;
    // The close button in the right grip shows or hides with the hover.
    updateItem(item == m_leftGrip.get() ? static_cast<qoUI::WindowLayoutItem*>(m_rightGrip.get())
                                        : m_leftGrip.get(),
               false, false);
    return true;
}

bool TpTestPane::handleHitOverOnItem(qoUI::MouseEvent& event, qoUI::WindowLayoutItem* item)
{
    if (TpPane::handleHitOverOnItem(event, item))
        return true;
    // With a button held this is a drag, not a hover, so the item keeps its present state.
    if (event.isButtonPress() || !item || !item->isHitable())
        return false;
    // The over state is set before the item sees the event, so the item's own handler has the last
    // word on how it looks when it is redrawn.
    if (item->itemRep())
        item->itemRep()->setState(qoUI::WindowLayoutItemRep::kOver);
    item->onMouseEvent(event);
    updateItem(item, true, false);
    return true;
}

bool TpTestPane::handleMouseEvent(qoUI::MouseEvent& event)
{
    // Each widget is offered the event without a region test here and decides for itself; the
    // first to accept it ends the search. The null check covers events that arrive before
    // initItems.
    qoUI::WindowLayoutItem* widgets[] = {m_hSlider.get(), m_vSlider.get(), m_hScrollBar.get(), m_vScrollBar.get()};
    for (qoUI::WindowLayoutItem* widget : widgets)
        if (widget && widget->onMouseEvent(event)) {
            updateItem(widget, true, false);
            return true;
        }
    return TpPane::handleMouseEvent(event);
}

bool TpTestPane::handleMousePress(qoUI::MouseEvent& event)
{
    // In a modal run the close button ends the loop with result 0, before the base can see the
    // press. The press is consumed even when there is no controller to stop.
    if (isModal() && hoverItem() && hoverItem() == closeButton()) {
        if (controller())
            controller()->stopModal(0);
        return true;
    }
    if (TpPane::handleMousePress(event))
        return true;
    if (isUnder(event, m_dropList.get())) {
        m_dropList->onMouseEvent(event);
        return true;
    }
    // A press on the button that the base declined is claimed as handled, with nothing further
    // done here.
    return isUnder(event, m_button.get());
}

// The region is compared with the event's local position. A null item, or one for which no region
// is found, counts as not hit, so callers may pass members that are still unset.
bool TpTestPane::isUnder(qoUI::MouseEvent& event, qoUI::WindowLayoutItem* item)
{
    qoUI::Rectangle region;
    return item && TpPaneUtil::itemRegion(this, item, region) && region.contains(event.getLocalXY());
}

bool TpTestPane::handleMouseRelease(qoUI::MouseEvent& event)
{
    if (TpPane::handleMouseRelease(event))
        return true;
    // A release away from the drop list refreshes it but still returns false, so the event does
    // not count as handled.
    if (m_dropList && !isUnder(event, m_dropList.get()))
        updateItem(m_dropList.get(), false, false);
    return false;
}

bool TpTestPane::handleMouseWheel(qoUI::WheelEvent& event)
{
    // The format rounds to a whole number: a delta of 0.4 prints as 0.
    printf_("onMouseWheel Event - delta: %.f\n", event.getDelta());
    return TpPane::handleMouseWheel(event);
}

void TpTestPane::onSliderPressed(qoUI::Slider* slider, bool down)
{
    // Letting go is not printed, although the signal reports both.
    if (down)
        printf_("you are pressing down the slider: %s\n", slider->name().asChar());
}

void TpTestPane::onSliderChanged(qoUI::Slider* slider, int tick)
{
    printf_("the slider [%s] tick-position is %d\n", slider->name().asChar(), tick);
}

void TpTestPane::onEditBoxTextChanged(qoUI::EditBox* box)
{
    printf_("OnEditBoxTextChanged <%s> Text: %s \n", box->name().asChar(), box->text().asUTF8());
}

void TpTestPane::onEditBoxActivated(qoUI::EditBox* box, bool active)
{
    printf_("onEditBoxActivated <%s> activated: %d  \n", box->name().asChar(), int(active));
    // Only the border's opacity changes: 250 while active, the same as in onInit, and 150
    // otherwise.
    box->setBorderColor(qoUI::Color::fromRGBA(220, 150, 100, active ? 250 : 150).get());
    // Each activation empties the box, which removes the starting prompt but also any text typed
    // earlier.
    if (active)
        box->setText(qoString::IString());
}

void TpTestPane::onDropListSelection(int index)
{
    // The port's adapter checks that the active tool is the mask-based
    // selection tool.
    if (index >= 0)
        tpPort<SelectionToolsPort>().setOperationMode(index);
}
