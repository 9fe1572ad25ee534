#pragma once

#include "PaintColor.h"
#include "qoPreferenceResetEventHandler.h"

class TpDevuroWindowController;

// The platform's colour panel as the colour editor, when the user prefers it
// ("Use System Color Editor"): a colour chosen in it becomes one recorded
// colour change, and colours chosen elsewhere are shown in it without coming
// back.  It has no jitter, no swatches and no picker button.  This side
// holds the panel's life and the posting; the platform's subclass owns the
// panel.  Main thread only.
class TpSystemColorEditorController : public qoPreferenceResetEventHandler
{
public:
    virtual ~TpSystemColorEditorController();

    // The installed panel, else the program's, made on first use.
    static TpSystemColorEditorController* theOne();
    // Borrowed while installed; null puts the program's back.
    static void install(TpSystemColorEditorController* editor);
    // The platform's controller.
    static TpSystemColorEditorController* create();

    void OnToResetData(qoPersistentData::PrefResetType type) override;
    void OnToUpdateUI(qoPersistentData::PrefResetType type) override;

    // Shows the panel, preparing it at the first call, and stores the
    // visibility.
    virtual void showDialog(TpDevuroWindowController* windowController);
    virtual void hideDialog();
    // Destroys the program's controller; a later theOne() makes a new one.
    virtual void destroyDialog();
    virtual bool isVisible();
    // From the panel: posted unless the panel is answering a colour given to
    // it here.
    virtual void onColorEditorChangedColor(const PaintColor& colour);
    // Shown unless this controller sent it.
    virtual void notifyColorChanged(const PaintColor& colour, void* originator);
    virtual void onEyeDropperChangedColor(const PaintColor& colour);
    virtual void pushEyeDropperButton();
    virtual void popEyeDropperButton();
    // The panel's close button.
    void onClose() { hideDialog(); }

protected:
    virtual bool init(TpDevuroWindowController* windowController);
    virtual void show();
    virtual void hide();
    virtual void destroy();

    // True while the panel is given a colour, so that its report back posts
    // nothing.
    bool m_inColorChange = false;
};
