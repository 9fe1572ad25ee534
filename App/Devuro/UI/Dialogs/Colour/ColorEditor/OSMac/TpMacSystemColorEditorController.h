#pragma once

#include <memory>

#include "TpSystemColorEditorController.h"

class TpCocoaColorEditorDialog;

// The system colour editor over the platform's colour panel: it gives the
// panel the canvas's colour when made, and every colour chosen elsewhere.
class TpMacSystemColorEditorController : public TpSystemColorEditorController
{
public:
    TpMacSystemColorEditorController();
    ~TpMacSystemColorEditorController() override;

    bool isVisible() override;
    void notifyColorChanged(const PaintColor& colour, void* originator) override;
    void onEyeDropperChangedColor(const PaintColor& colour) override;
    // A reset of the colour palette or of the layout shows or hides the
    // panel by the stored visibility and places it again.
    void OnToUpdateUI(qoPersistentData::PrefResetType type) override;

    TpCocoaColorEditorDialog* dialog() const { return m_dialog.get(); }

protected:
    void show() override;
    void hide() override;

private:
    void giveColour(const PaintColor& colour);

    std::unique_ptr<TpCocoaColorEditorDialog> m_dialog;
};
