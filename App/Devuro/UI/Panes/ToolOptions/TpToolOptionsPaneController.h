#pragma once

#include <memory>

#include "TpPaneController.h"
#include "TpToolOptionsPanelController.h"

class TpToolOptionsPanel;

// The tool options bar as the tools and the rest of the program reach it:
// every call goes to the pane manager's options bar, realized (and hidden)
// on first need.  It installs itself as the bar the tools fill.  The bar is
// shown only with content; a reset of the panes' layout puts it back at its
// defaults.  Main thread only.
class TpToolOptionsPaneController : public TpPaneController, public TpToolOptionsPanelController
{
public:
    // Made and installed on first use; lives until the process ends.
    static TpToolOptionsPaneController* instance();
    // Uninstalls and destroys the controller (tests).
    static void resetInstance();

    TpToolOptionsPaneController();
    ~TpToolOptionsPaneController() override;

    TpPane* pane() override;
    // The options bar, realized; null without one.
    TpToolOptionsPanel* panel();

    // ---- TpToolOptionsPanelController -------------------------------------------
    void setDelegate(IToolOptionsPanelDelegate* delegate) override;
    IToolOptionsPanelDelegate* getDelegate() const override;
    void reset() override;
    // Only with content.
    void show() override;
    void hide() override;
    bool isVisible() const override;
    bool isVisible() override;
    void addButton(unsigned id, const qoString::IString& tooltip, const qoString::IString& image) override;
    void addToggleButton(unsigned id, const qoString::IString& tooltip, const qoString::IString& image, bool toggled,
                         int group, const qoString::IString& pressedImage) override;
    void addToggleButton(unsigned id, const qoString::IString& tooltip, const qoString::IString& onImage,
                         const qoString::IString& offImage, bool toggled) override;
    void addToggleButton(unsigned id, const qoString::IString& label, const qoString::IString& onTooltip,
                         const qoString::IString& offTooltip, const qoString::IString& onImage,
                         const qoString::IString& offImage, bool toggled) override;
    void addSeperator() override;
    TpToolOptionRegulator* addRegulator(unsigned id, const qoString::IString& name,
                                        const qoString::IString& tooltip) override;
    TpToolOptionNumberEditbox* addNumberEditbox(unsigned id, const qoString::IString& name,
                                                const qoString::IString& tooltip, const qoString::IString& label,
                                                int width, int boxWidth) override;
    void setButtonPressed(unsigned id, bool pressed) override;
    void updateToggleButtonGroupState(unsigned id) override;
    void setItemEnabled(unsigned id, bool enabled) override;

    // ---- TpPaneController -----------------------------------------------------------
    void onClose() override;
    // The panes' and the whole layout's resets put the bar back at its
    // defaults, visible or hidden as it was.
    void OnToUpdateUI(qoPersistentData::PrefResetType type) override;

private:
    // The bar without realizing it.
    TpToolOptionsPanel* existingPanel() const;
};
