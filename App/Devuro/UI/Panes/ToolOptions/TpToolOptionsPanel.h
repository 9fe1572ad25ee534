#pragma once

#include <list>
#include <map>
#include <memory>
#include <vector>

#include "TpHorizontalPanel.h"
#include "qoIString.h"
#include "qoRTBSignalBase.h"
#include "qoReference.h"

class IToolOptionsPanelDelegate;
class TpButton;
class TpToggleButton;
class TpToolOptionNumberEditboxItem;
class TpToolOptionRegulatorItem;

namespace qoUI {
class NumEditBox;
}

// The tool options bar: one row, 44 high, of the controls the active tool
// adds (push and toggle buttons, regulators, number boxes, separators),
// each under the tool's id, between a move grip at each end.  A click,
// double click or value change goes by id to the tool's delegate; a click on
// a member of a toggle group turns it on and its mates off.  It docks inside
// the main window's top or bottom edge, or outside the tool bar's.  It owns
// no tool state.
class TpToolOptionsPanel : public TpHorizontalPanel
{
public:
    static constexpr int kContentHeight = 44;
    static constexpr int kButtonSide = 40;
    // The stored dock targets.
    static constexpr int kTargetToolBar = 0;
    static constexpr int kTargetMainWindow = 1;

    TpToolOptionsPanel();
    ~TpToolOptionsPanel() override;

    // The pane manager makes the one options bar on its first request.
    static void registerPane();

    // Not owned; the old delegate is not told.
    void setDelegate(IToolOptionsPanelDelegate* delegate) { m_delegate = delegate; }
    IToolOptionsPanelDelegate* getDelegate() const { return m_delegate; }
    // Tells the delegate, then drops every control; the bar keeps its
    // centre.  The controls themselves go on the next turn of the event loop,
    // so that one whose signal is being sent outlives it.
    void reset();

    // Each adds to the end of the row; the bar must be realized.
    TpButton* addButton(unsigned id, const qoString::IString& tooltip, const qoString::IString& image);
    TpToggleButton* addToggleButton(unsigned id, const qoString::IString& tooltip, const qoString::IString& image,
                                    bool toggled, int group, const qoString::IString& pressedImage);
    // Separate on and off pictures, a tooltip for each state; in no group.
    TpToggleButton* addStateToggleButton(unsigned id, const qoString::IString& onTooltip,
                                         const qoString::IString& offTooltip, const qoString::IString& onImage,
                                         const qoString::IString& offImage, bool toggled);
    void addSeperator();
    TpToolOptionRegulatorItem* addRegulator(unsigned id, const qoString::IString& name,
                                            const qoString::IString& tooltip);
    TpToolOptionNumberEditboxItem* addNumberEditbox(unsigned id, const qoString::IString& name,
                                                    const qoString::IString& tooltip,
                                                    const qoString::IString& label, int width, int boxWidth);

    // A grouped id is pressed and its mates released, whatever the flag.
    void setButtonPressed(unsigned id, bool pressed);
    void updateToggleButtonGroupState(unsigned id);
    // Buttons, regulators and number boxes by id.
    void setItemEnabled(unsigned id, bool enabled);

    // A separator counts.
    bool hasContent() const;
    TpButton* button(unsigned id) const;
    TpToolOptionRegulatorItem* regulator(unsigned id) const;
    TpToolOptionNumberEditboxItem* numberEditbox(unsigned id) const;
    qoUI::NumEditBox* sharedEditBox() const { return m_editBox.get(); }

    // ---- the pane --------------------------------------------------------------
    void onInit() override;
    // Placing the bar at its defaults stores nothing.
    bool positionPane() override;
    void onWindowCreated(qoUI::Window* window) override;
    // A move of the bar itself stores its centre x, bottom y and dock; one it
    // was carried along by stores nothing.
    void handleMoveDone(qoUI::Window* window) override;
    // A left press off the text fields ends typing.
    bool handleMouseEvent(qoUI::MouseEvent& event) override;
    // The stored place, else centred below the tool bar (above it without
    // room), else centred 90 below the main window's top.
    bool getDefaultPosition(qoLinear::Point2& out) const override;
    // Docked to the tool bar, the side with room.
    int getDefaultDockPos() const override;
    int getDefaultDockKind() const override;
    qoUI::Window* getDefaultDockTarget() const override;
    int contentHeight() const override { return kContentHeight; }

private:
    void registerButton(TpButton* button);
    void append(qoUI::WindowLayoutItem* item, int width, int height, int left, int top, int right, int bottom);
    // The row laid out again, the bar resized about its centre.
    void relayout();
    std::vector<unsigned>* groupMembers(unsigned id);
    void onButtonClicked(unsigned id);
    void onButtonDoubleClicked(unsigned id);
    void onRegulatorValueChanged(unsigned id, int value);
    void onRegulatorValueChangeFinished(unsigned id);
    void onNumberEditboxValueChanged(unsigned id, int value);
    void dropRetired();

    IToolOptionsPanelDelegate* m_delegate = nullptr; // not owned
    qoRTB::SignalClient m_client;
    qo::Reference<qoUI::NumEditBox> m_editBox;
    std::map<unsigned, int> m_groupOfButton;
    std::map<int, std::vector<unsigned>> m_groupMembers;
    std::map<unsigned, qo::Reference<TpButton>> m_buttons;
    std::map<unsigned, qo::Reference<TpToolOptionRegulatorItem>> m_regulators;
    std::map<unsigned, qo::Reference<TpToolOptionNumberEditboxItem>> m_numberBoxes;
    // The controls of the last reset, kept until the next turn.
    std::vector<qo::Reference<qoUI::WindowLayoutItem>> m_retired;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
