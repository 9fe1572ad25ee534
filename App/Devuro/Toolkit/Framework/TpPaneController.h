#pragma once

#include "qoPreferenceResetEventHandler.h"
#include "qoUIRectangle.h"

class TpPane;

// The base of the controllers through which the application reaches each
// pane: a singleton of its subclass that makes or fetches its pane (pane()),
// shows and hides it, and remembers where the user put it (storeFrameInfo).
// Operations on a missing pane, or on one not realized, do nothing.
class TpPaneController : public qoPreferenceResetEventHandler
{
public:
    TpPaneController();
    virtual ~TpPaneController();

    void OnToResetData(qoPersistentData::PrefResetType type) override;
    void OnToUpdateUI(qoPersistentData::PrefResetType type) override;

    // Realizes the pane, which places it, or redraws a realized one whole;
    // then raises it.
    virtual void show();
    virtual void hide();
    // As show, but the pane runs modally; the code it was stopped with.
    virtual int showModal();
    virtual void stopModal(int code);
    virtual void abortModal();
    virtual bool isVisible();
    virtual void onShow();
    // The user pressed the pane's close button.
    virtual void onClose();
    virtual void onAbort();
    // Moves a realized pane by the offsets and stores its frame; false for a
    // pane not realized.
    virtual bool movePane(double dx, double dy);
    // Subclasses store the pane's frame and dock in their preferences.
    virtual void storeFrameInfo();
    // The controller's pane, made on first use by the subclass; may be null.
    virtual TpPane* pane() = 0;

    // The pane's frame; empty without a pane.
    qoUI::Rectangle paneFrame();
    // Rebuilds the tooltips of a realized pane (after a preference change).
    void refreshToolTip();

    // Puts the pane back at its defaults, shown or hidden, while its
    // positioning flag tells the controller not to store those frames.
    static void positionPane(TpPaneController* controller, TpPane* pane, bool show);
    // The same for this controller's pane, shown again when it is shown now
    // (a layout reset of a pane whose visibility is not stored).
    void positionPaneAsShown();
};
