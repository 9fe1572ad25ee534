/*
 * Passes the canvas view's pen events, ring settings and marking menu requests to the tool ring,
 * its menus and the colour pad. The ring and menus are looked up at each call because they can be
 * absent: pen events and questions then answer false or 0, and settings do nothing. The colour pad
 * needs no ring and is reached through its own instance.
 */
#include "TpOnCanvasCanvasNeighbours.h"

#include "TpColorPad.h"
#include "TpDevuroZavedu.h"
#include "TpMM.h"
#include "TpOnCanvasRing.h"
#include "qoMarkMenu.h"
#include "qoMarkingMenu.h"

bool TpOnCanvasCanvasNeighbours::createZavedu() { return TpOnCanvasRing::make(); }

void TpOnCanvasCanvasNeighbours::releaseZavedu() { TpOnCanvasRing::release(); }

bool TpOnCanvasCanvasNeighbours::hasZavedu() { return TpOnCanvasRing::ring() != nullptr; }

bool TpOnCanvasCanvasNeighbours::zaveduPenDown(const TpPenEvent& event)
{
    TpDevuroZavedu* ring = TpOnCanvasRing::ring();
    // False means either that there is no ring or that the ring itself answered false; the caller
    // cannot tell which. Drag, up and move in air work the same way.
    return ring && ring->OnPenDown(event);
}

bool TpOnCanvasCanvasNeighbours::zaveduPenDrag(const TpPenEvent& event)
{
    TpDevuroZavedu* ring = TpOnCanvasRing::ring();
    return ring && ring->OnPenDrag(event);
}

bool TpOnCanvasCanvasNeighbours::zaveduPenUp(const TpPenEvent& event)
{
    TpDevuroZavedu* ring = TpOnCanvasRing::ring();
    return ring && ring->OnPenUp(event);
}

bool TpOnCanvasCanvasNeighbours::zaveduPenMoveInAir(const TpPenEvent& event)
{
    TpDevuroZavedu* ring = TpOnCanvasRing::ring();
    return ring && ring->OnPenMoveInAir(event);
}

void TpOnCanvasCanvasNeighbours::zaveduUpdatePosition()
{
    if (TpDevuroZavedu* ring = TpOnCanvasRing::ring())
        ring->updatePosition();
}

void TpOnCanvasCanvasNeighbours::zaveduSetHandedness(bool leftHanded)
{
    // A setting made while there is no ring is dropped, not kept for a ring made later.
    if (TpDevuroZavedu* ring = TpOnCanvasRing::ring())
        ring->setHandedness(leftHanded);
}

void TpOnCanvasCanvasNeighbours::zaveduSetNubMode(bool nub)
{
    if (TpDevuroZavedu* ring = TpOnCanvasRing::ring())
        ring->setNubMode(nub);
}

bool TpOnCanvasCanvasNeighbours::zaveduIsLeftHanded()
{
    TpDevuroZavedu* ring = TpOnCanvasRing::ring();
    return ring && ring->isLeftHanded();
}

int TpOnCanvasCanvasNeighbours::zaveduWidth()
{
    TpDevuroZavedu* ring = TpOnCanvasRing::ring();
    // With no ring the width and height are 0, so a caller's layout sums leave no room for it.
    return ring ? ring->getWidth() : 0;
}

int TpOnCanvasCanvasNeighbours::zaveduHeight()
{
    TpDevuroZavedu* ring = TpOnCanvasRing::ring();
    return ring ? ring->getHeight() : 0;
}

void TpOnCanvasCanvasNeighbours::setupAllMenus()
{
    if (TpMM* menus = TpOnCanvasRing::menus())
        menus->setupAllMenus(false);
}

int TpOnCanvasCanvasNeighbours::runMarkingMenu(int index, float screenX, float screenY)
{
    TpMM* menus = TpOnCanvasRing::menus();
    // Covers both missing menus and an index that has no menu; either way the answer is 0.
    qoMarkingMenu* menu = menus ? menus->getMM(index) : nullptr;
    if (!menu)
        return 0;
    // The menu's state is brought up to date before the user chooses from it, so this has to stay
    // ahead of the selection.
    menus->checkMMState(menu);
    // Only returns the chosen command. Carrying one out is the separate runMarkingMenuCommand
    // call.
    return menu->markingMenu()->commandSelectedByUser(screenX, screenY, true);
}

void TpOnCanvasCanvasNeighbours::runMarkingMenuCommand(int command)
{
    if (TpMM* menus = TpOnCanvasRing::menus())
        menus->OnMMCmd(command);
}

bool TpOnCanvasCanvasNeighbours::colorPadPenDown(const TpPenEvent& event)
{
    return TpColorPad::instance()->OnPenDown(event);
}

bool TpOnCanvasCanvasNeighbours::colorPadPenDrag(const TpPenEvent& event)
{
    return TpColorPad::instance()->OnPenDrag(event);
}

bool TpOnCanvasCanvasNeighbours::colorPadPenUp(const TpPenEvent& event)
{
    return TpColorPad::instance()->OnPenUp(event);
}

void TpOnCanvasCanvasNeighbours::polishPadPositions()
{
    // The base class does its part for the tools' pads first; this override adds only the colour
    // pad.
    TpToolsCanvasNeighbours::polishPadPositions();
    // A hidden pad keeps its stored place; it is held inside the view when
    // it is shown.
    TpColorPad* pad = TpColorPad::instance();
    if (pad->visible())
        pad->polishPadPosition();
}
