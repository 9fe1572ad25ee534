// The tool ring's answers to the pen: highlighting, tooltips, menus and the
// commands of its fixed buttons.
#include "TpDevuroZavedu.h"

#include "HDImageUtil.h"
#include "TpCanvasNeighbours.h"
#include "TpDevuroToolManager.h"
#include "TpMM.h"
#include "TpMMControls.h"
#include "TpMMDefinition.h"
#include "TpPenEvent.h"
#include "TpRazereVivaController.h"
#include "TpZaveduImage.h"
#include "TpZaveduMMData.h"
#include "qoMarkMenu.h"
#include "qoMarkingMenu.h"
#include "qoResourceManager.h"

namespace {

// The commands of the fixed buttons 7 to 11.
constexpr int kFixedCommands[5] = {682, 559, 513, 532, 533};
// Must equal the first entry of kFixedCommands: deferred() compares with it, and a mismatch would
// run button 7's command at the press.
constexpr int kNotificationCommand = 682;

// Runs the command at the release, not at the press.
constexpr bool deferred(int command) { return command == kNotificationCommand; }

// The compass locations, in the order in which a menu visits them.
constexpr int kCompassOrder[8] = {4, 2, 0, 14, 12, 10, 8, 6};

// Without a resource manager the key itself becomes the text.
qoString::IString localized(const qoString::IString& key)
{
    qoResourceManager* r = qoResourceManager::makeMeTheOne();
    return r ? r->localizedString(key) : key;
}

} // namespace

// Takes ring pixels, not view pixels. The bounds test comes first so that the read stays inside
// the composite; x equal to m_width is already off. The alpha comes from the composite of the
// current density.
bool TpDevuroZavedu::onRing(int x, int y)
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return false;
    ilVQMemoryImg* composite = m_images[density()]->GetImage();
    if (!composite)
        return false;
    unsigned char pixel[4] = {0, 0, 0, 0};
    composite->getSubTile3D(x, y, 0, 1, 1, 1, pixel, x, y, 0, 1, 1, 1, nullptr);
    // Fainter pixels let the pen through to the canvas.
    return pixel[3] >= 26;
}

// Scales the event to view pixels, then subtracts the ring's corner: m_x 410 at scale 2 with
// m_posX 800 gives x = 20. Both outputs are written even when the answer is false.
bool TpDevuroZavedu::ringPoint(const TpPenEvent& event, int& x, int& y)
{
    x = static_cast<int>(event.m_x * event.m_viewScale - static_cast<float>(m_posX));
    y = static_cast<int>(event.m_y * event.m_viewScale - static_cast<float>(m_posY));
    return onRing(x, y);
}

bool TpDevuroZavedu::isPenOverZavedu(int x, int y)
{
    return onRing(x - static_cast<int>(m_posX), y - static_cast<int>(m_posY));
}

// An index without a button, such as sm_noButton or the -2 of a miss, gives an empty text, which
// setRollOverMenu takes as the order to hide the tip.
qoString::IString TpDevuroZavedu::tooltipOf(unsigned int index) const
{
    if (index <= 6)
        return localized(TpZaveduMMData::sGet(TpMM::keyOf(static_cast<int>(index)))->getTooltip());
    switch (index) {
    case kNotification: return localized(L"Notification");
    case kCurColor: return localized(L"Current Color");
    case kCurTool: return localized(L"Current Tool");
    case kUndo:
    case kRedo: return TpMMControls::getCommandLabel(static_cast<TpCommandID>(commandOf(index)), false);
    default: return qoString::IString();
    }
}

// Index 8 reads kFixedCommands[1], which is 559. Zero means no command, and OnPenDown stops on it.
int TpDevuroZavedu::commandOf(unsigned int index) const
{
    return index >= kNotification && index <= kRedo ? kFixedCommands[index - kNotification] : 0;
}

void TpDevuroZavedu::runCommand(int command)
{
    if (m_menus)
        m_menus->OnMMCmd(command);
}

// The early return keeps a pen that hovers inside one button from redrawing the panel.
// m_rollOverId is set last because resetOverlayState reads it to find the button that loses its
// highlight.
void TpDevuroZavedu::setRollOverMenu(unsigned int index)
{
    if (index == m_rollOverId)
        return;
    if (!m_isNub)
        resetOverlayState();
    showButtonState(index, TpZaveduOverlay::kRolledOver);
    const qoString::IString tip = tooltipOf(index);
    if (m_controller) {
        if (tip.isEmpty())
            m_controller->hideToolTip(false);
        else
            m_controller->showToolTip(tip);
    }
    updatePanel();
    m_rollOverId = index;
}

// Has no early return: hovering may already have made this button m_rollOverId, and it must still
// change to pressed.
void TpDevuroZavedu::setPressedMenu(unsigned int index)
{
    if (!m_isNub)
        resetOverlayState();
    showButtonState(index, TpZaveduOverlay::kPressed);
    updatePanel();
    m_rollOverId = index;
}

void TpDevuroZavedu::showButtonState(unsigned int index, TpZaveduOverlay::OOState state)
{
    // Also stops sm_noButton and -2 as unsigned, for which buttonOverlay would return null.
    if (index > kRedo || (index == kNotification && !m_notificationShown))
        return;
    // Undo and redo show as disabled while there is nothing to undo or redo.
    if ((index == kUndo && !m_canUndo) || (index == kRedo && !m_canRedo))
        state = TpZaveduOverlay::kDisabled;
    for (int d = 0; d < 2; ++d)
        buttonOverlay(index, d)->SetState(state);
}

void TpDevuroZavedu::resetOverlayState()
{
    // Restores just the button highlighted last, so m_rollOverId has to name it until this has
    // run.
    const unsigned int index = m_rollOverId;
    if (index > kRedo || (index == kNotification && !m_notificationShown))
        return;
    using S = TpZaveduOverlay;
    for (int d = 0; d < 2; ++d) {
        TpZaveduOverlay* overlay = buttonOverlay(index, d);
        if (index == kUndo || index == kRedo)
            overlay->SetState((index == kUndo ? m_canUndo : m_canRedo) ? S::kNormal : S::kDisabled);
        else
            overlay->SetState(S::kNormal);
    }
}

bool TpDevuroZavedu::OnPenMoveInAir(const TpPenEvent& event)
{
    int x, y;
    if (!ringPoint(event, x, y)) {
        setRollOverMenu(sm_noButton);
        return false;
    }
    // Hot spot ids are one above the indices: id 3 becomes button 2. A miss, -1, becomes
    // 4294967294, which lies beyond kRedo and highlights nothing.
    setRollOverMenu(static_cast<unsigned int>(m_hotRegions[density()].whichHotSpot(x, y) - 1));
    if (TpDevuroToolManager* tools = TpDevuroToolManager::existing())
        tools->sigPenOverZavedu.send(event);
    if (m_controller)
        m_controller->setCurrentCursor(25);
    return true;
}

bool TpDevuroZavedu::OnPenDown(const TpPenEvent& event)
{
    if (m_controller)
        m_controller->hideToolTip(true);
    int x, y;
    if (!ringPoint(event, x, y))
        return false;
    // Set before the button lookup, so that a press on the ring between buttons still owns its
    // drag and release.
    m_penCaptured = true;
    if (TpDevuroToolManager* tools = TpDevuroToolManager::existing())
        tools->deactivateMomentaryTool();
    const int hit = m_hotRegions[density()].whichHotSpot(x, y);
    if (hit == -1)
        return true;
    const unsigned int index = static_cast<unsigned int>(hit - 1);
    setPressedMenu(index);
    int command = 0;
    if (index <= 6) {
        qoMarkingMenu* menu = m_menus ? m_menus->getMM(static_cast<int>(index)) : nullptr;
        if (!menu)
            return true;
        m_menus->checkMMState(menu);
        SetMenuItemsVisibility(index, menu, false);
        float sx = event.m_x, sy = event.m_y;
        if (m_controller)
            m_controller->convertViewportToScreenCoord(sx, sy);
        command = menu->markingMenu()->commandSelectedByUser(sx, sy, true);
        // The menu has returned its choice by now, so highlight and capture end here. A later
        // OnPenUp for this press finds no capture and answers false.
        setRollOverMenu(sm_noButton);
        m_penCaptured = false;
        SetMenuItemsVisibility(index, menu, true);
        TpCanvasNeighbours::theOne().resumeGestures();
    } else {
        command = commandOf(index);
    }
    if (command == 0)
        return true;
    if (deferred(command)) {
        m_deferredCommand = command;
        return true;
    }
    TpDevuroToolManager* tools = TpDevuroToolManager::existing();
    // Affects menu choices alone, since neither 506 nor 503 is among the fixed commands.
    if (tools && tools->newSelectToolUsed()) {
        if (command == 506)
            command = 688;
        else if (command == 503)
            command = 689;
    }
    runCommand(command);
    return true;
}

bool TpDevuroZavedu::OnPenDrag(const TpPenEvent&) { return m_penCaptured; }

bool TpDevuroZavedu::OnPenUp(const TpPenEvent&)
{
    setRollOverMenu(sm_noButton);
    if (!m_penCaptured)
        return false;
    m_penCaptured = false;
    if (m_deferredCommand != 0) {
        // Copied and cleared before the run, so that a call back into OnPenUp during the command
        // finds nothing pending.
        const int command = m_deferredCommand;
        m_deferredCommand = 0;
        runCommand(command);
    }
    return true;
}

// The numbers are compass locations, not item indices. OnPenDown calls this with false before the
// menu opens and with true after it closes, so the items are hidden for that one gesture.
void TpDevuroZavedu::SetMenuItemsVisibility(unsigned int index, qoMarkingMenu* menu, bool visible)
{
    if (!menu)
        return;
    const auto set = [menu](int location, bool v) {
        const auto at = static_cast<qoMarkingMenu::eLocation>(location);
        menu->setItemVisible(at, v);
        menu->setItemEnable(at, v);
    };
    // Button 5 of a right-handed ring lies at the view's x edge, button 4 at
    // its y edge: the items beyond them would lie off the view.
    if (index == 5 && !m_leftHanded)
        for (int location : {6, 8, 10})
            set(location, visible);
    if (index == 4)
        for (int location : {10, 12, 14})
            set(location, visible);
    // Has to follow the hiding above, because it overrides it: on button 4 an item at location 12
    // with command 10000 is shown and enabled again even when visible is false.
    for (int location : kCompassOrder)
        if (menu->markingMenu()->cmdAtCompass(location) > 9999)
            set(location, true);
}
