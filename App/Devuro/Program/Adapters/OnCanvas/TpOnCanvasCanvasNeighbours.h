#pragma once

#include "TpToolsCanvasNeighbours.h"

// The canvas view's neighbours once the controls over the canvas are up: the
// tool ring answers for itself and runs the marking menus; the colour pad
// takes the presses, drags and releases it is offered and is held inside the
// view after a resize while it is shown.  The rest is the tools'.
class TpOnCanvasCanvasNeighbours : public TpToolsCanvasNeighbours
{
public:
    // The ring records and applies its starting colour itself.
    bool createZavedu() override;
    void releaseZavedu() override;
    bool hasZavedu() override;
    bool zaveduPenDown(const TpPenEvent& event) override;
    bool zaveduPenDrag(const TpPenEvent& event) override;
    bool zaveduPenUp(const TpPenEvent& event) override;
    bool zaveduPenMoveInAir(const TpPenEvent& event) override;
    void zaveduUpdatePosition() override;
    void zaveduSetHandedness(bool leftHanded) override;
    void zaveduSetNubMode(bool nub) override;
    bool zaveduIsLeftHanded() override;
    int zaveduWidth() override;
    int zaveduHeight() override;
    void setupAllMenus() override;
    int runMarkingMenu(int index, float screenX, float screenY) override;
    void runMarkingMenuCommand(int command) override;

    bool colorPadPenDown(const TpPenEvent& event) override;
    bool colorPadPenDrag(const TpPenEvent& event) override;
    bool colorPadPenUp(const TpPenEvent& event) override;
    void polishPadPositions() override;
};
