#pragma once

#include "qoPreferenceResetEventHandler.h"

class TpQWindow;

// The platform-neutral side of a floating Qt panel: the rest of the program
// shows, hides and asks about the panel through it, and the panel tells it of
// closes, frame changes to store and scale changes.  Each panel's own
// controller derives from it and answers window().
class TpQWindowController : public qoPreferenceResetEventHandler
{
public:
    TpQWindowController() = default;
    virtual ~TpQWindowController();

    void OnToResetData(qoPersistentData::PrefResetType type) override;
    void OnToUpdateUI(qoPersistentData::PrefResetType type) override;

    // The first show builds and places the window.
    virtual void show();
    virtual void hide();
    virtual int showModal();
    virtual void stopModal(int code);
    virtual void abortModal();
    virtual bool isVisible();
    // The window's scale changed: rebuild the images made for the old one.
    virtual void updateImage();
    virtual void onShow();
    // The window's close event, which the window itself ignores.
    virtual void onClose();
    virtual void onAbort();
    // Stores the frame; the offsets are not used.  Whether the window has
    // been shown once.
    virtual bool moveWindow(double dx, double dy);
    // Writes the window's place and size into the stored layout.
    virtual void storeFrameInfo();

    virtual TpQWindow* window() = 0;

    // The window's device pixel ratio once shown, else the primary screen's;
    // 2 without a screen.
    float scaleFactor();
};
