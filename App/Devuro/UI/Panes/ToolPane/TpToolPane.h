#pragma once

#include "TpPane.h"
#include "qoIString.h"
#include "qoReference.h"

class TpToolPaneController;

namespace qoUI {
class WindowLayout;
class WindowLayoutItem;
} // namespace qoUI

// The tool bar: a strip of 40 x 40 buttons, one per entry of the tool item
// list (TpToolItems) with thin separators between the groups, a move grip
// at each end and the close button in the right one.  It docks inside the
// top or bottom edge of the main window, its grips and background following
// the edge.  A click presses or releases a button and hands its id to the
// controller, which runs the command; the controller tells the bar which
// buttons to press, enable, hide and retitle.
class TpToolPane : public TpPane
{
public:
    static constexpr int kHeight = 44;
    static constexpr int kGripWidth = 18;
    static constexpr int kButtonSide = 40;
    static constexpr int kSeparatorWidth = 5;
    // Ids of the grips' and the background's reps.
    static constexpr unsigned int kLeftGripRepId = 1048577;
    static constexpr unsigned int kRightGripRepId = 1048578;
    static constexpr unsigned int kBackgroundRepId = 1050625;

    TpToolPane();
    ~TpToolPane() override;

    // The pane manager makes the one tool bar on its first request.
    static void registerPane();

    // Each for a button of the bar; an id without one is ignored.
    // Only items that can be disabled are enabled and disabled; a disabled
    // button takes no pointer.
    void enableToolIcon(unsigned int id, bool enable);
    // Pressed or normal; momentary items keep their look.
    void updateToolIcon(unsigned int id, bool on);
    // Hides or shows the button and lays the bar out again.
    void setVisibleToolIcon(unsigned int id, bool visible);
    // The tip from the registry.
    void updateTooltip(unsigned int id);
    // The first button, left to right, pressed (or not) whose flags share a
    // bit with the mask.
    bool findTool(unsigned int mask, bool pressed, unsigned int& id);
    // The button or separator of that id, or null.
    qoUI::WindowLayoutItem* findItem(unsigned int id);

    // Side 0 floating, 1 docked at the top edge, -1 at the bottom.
    void updateBKImages(int side);
    void updateMoveGripImages(int side);
    void updateMoveGrips(bool now);
    // The pointer is over the item (null: over none).
    void overItem(qoUI::WindowLayoutItem* item);

    qoUI::WindowLayoutItem* hoverButton() const { return m_hover; }
    const qoString::IString& backgroundName() const { return m_backgroundName; }
    qoUI::WindowLayout* middle() const { return m_middle.get(); }
    qoUI::WindowLayoutItem* leftGrip() const { return m_leftGrip.get(); }
    qoUI::WindowLayout* rightGrip() const { return m_rightGrip.get(); }

    // ---- the pane --------------------------------------------------------------
    void onInit() override;
    // Presses the Free button when it has one.
    void onWindowCreated(qoUI::Window* window) override;
    // Stores the bar's place through the controller.
    void handleMoveDone(qoUI::Window* window) override;
    bool handleHit(qoUI::MouseEvent& event, qoUI::WindowLayoutItem* item) override;
    bool handleHitLeaveItem(qoUI::MouseEvent* event, qoUI::WindowLayoutItem* item) override;
    bool handleHitCloseButton(qoUI::MouseEvent* event, qoUI::WindowLayoutItem* item, bool over) override;
    bool handleHitMoveGrip(qoUI::MouseEvent* event, qoUI::WindowLayoutItem* item, bool over) override;
    bool isMoveGrip(qoUI::WindowLayoutItem* item) override;
    bool handleDocked(qoUI::DockAttribute* attribute, bool docked) override;
    // A press on a button hands its id and new look to the controller.
    bool handleMousePress(qoUI::MouseEvent& event) override;
    // The stored place while it lies on a screen, else centred 90 points
    // below the main window's top.
    bool getDefaultPosition(qoLinear::Point2& out) const override;
    int getDefaultDockPos() const override;

private:
    void initItems();
    void addToolItems();
    void addItemForTool(qoUI::WindowLayout& layout, unsigned int id, const qoString::IString& icon,
                        const qoString::IString& over, const qoString::IString& pressed,
                        const qoString::IString& tooltip);
    void addItemForSeparator(qoUI::WindowLayout& layout, unsigned int number);
    TpToolPaneController* toolController() const;

    qoUI::WindowLayoutItem* m_pressedItem = nullptr; // not owned; the button of the pending press
    qoUI::WindowLayoutItem* m_hover = nullptr;       // not owned; the button under the pointer
    qo::Reference<qoUI::WindowLayout> m_rightGrip;
    qo::Reference<qoUI::WindowLayoutItem> m_leftGrip;
    qo::Reference<qoUI::WindowLayout> m_middle;
    qoString::IString m_backgroundName;
};
