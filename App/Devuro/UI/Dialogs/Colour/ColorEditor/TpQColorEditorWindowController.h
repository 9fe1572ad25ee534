#pragma once

#include "PaintColor.h"
#include "TpQWindowController.h"

class TpColorEditorWindowFace;

// Between the colour editor window and the program: a colour or jitter
// chosen in the window becomes one recorded action; colours and jitters
// chosen elsewhere are shown in the window without an action coming back;
// the window's place, size and visibility are kept in the floating-window
// state; and the window's picker button drives the eye dropper, whose live
// colour the window previews.  Main thread only.
class TpQColorEditorWindowController : public TpQWindowController
{
public:
    // Over the given window (tests); without one, over the window manager's
    // colour editor window.
    explicit TpQColorEditorWindowController(TpColorEditorWindowFace* face = nullptr);
    ~TpQColorEditorWindowController() override;

    // The installed editor, else the program's, made on first use with its
    // window and listening to preference resets.
    static TpQColorEditorWindowController* instance();
    // Borrowed while installed; null puts the program's back.
    static void install(TpQColorEditorWindowController* editor);

    void OnToResetData(qoPersistentData::PrefResetType type) override;
    void OnToUpdateUI(qoPersistentData::PrefResetType type) override;
    void show() override;
    void hide() override;
    bool isVisible() override;
    // Shown and placed; the first show that finds a canvas loads its colour
    // and jitter.
    void onShow() override;
    void onClose() override;
    void onAbort() override {}
    void storeFrameInfo() override;
    TpQWindow* window() override;

    // From the window: posted unless this controller is applying a colour.
    virtual void onColorEditorChangedColor(const PaintColor& colour);
    virtual void onColorEditorChangedColorJitters(float hue, float saturation, float lightness);
    // From elsewhere, whoever sent it: shown, never posted back.
    virtual void notifyColorChanged(const PaintColor& colour, void* originator);
    virtual void notifyColorJittersChanged(float hue, float saturation, float lightness, void* originator);

    virtual void onEyeDropperChangedColor(const PaintColor& colour);
    virtual void pushEyeDropperButton();
    virtual void popEyeDropperButton();
    // The picker button: starts the eye dropper, or leaves it when it is
    // the active tool.
    virtual void onEyeDropper();
    virtual void restorePreColor();

protected:
    virtual TpColorEditorWindowFace* face();

private:
    TpColorEditorWindowFace* m_face; // not owned; null for the window manager's
    bool m_inColorChange = false;
    bool m_initialColorApplied = false;
};
