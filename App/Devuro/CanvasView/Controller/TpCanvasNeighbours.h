#pragma once

#include <vector>

#include "LayerStackTransform.h"
#include "qoIString.h"

class TpPenEvent;
class TpScrollBarMessage;

// What the canvas view controller asks of the parts built apart from it: the
// tool manager with its signals and tools, the tool ring, the pads and the
// marking menus, the touch gestures, the brush manager, the main window, the
// heads-up text and the engine.  The canvas widget makes its renderer over
// the current document, remakes its frame buffer when the part of the canvas
// shown changes and renews the texture grid when asked, at each frame.  The answers of this
// class are those of a program in which the tools and on-canvas controls are
// not up: nothing is hit, no tool is active, signals reach nobody; the
// engine calls go to the paint manager.  Stand-ins: each of those parts, as
// it comes up, installs neighbours that answer for it (deriving from the
// shell's, TpShellCanvasNeighbours, which answers the hotkeys), and the
// answers here go with the last of them.  Main thread only.
class TpCanvasNeighbours
{
public:
    virtual ~TpCanvasNeighbours();

    // The installed neighbours, or the defaults of this class.
    static TpCanvasNeighbours& theOne();
    // Borrowed while installed; null puts the defaults back.
    static void install(TpCanvasNeighbours* neighbours);

    // ---- the tool manager's signals ---------------------------------------
    virtual void emitPenDown(const TpPenEvent& event);
    virtual void emitPenDrag(const TpPenEvent& event);
    virtual void emitPenUp(const TpPenEvent& event);
    virtual void emitPenMoveInAir(const TpPenEvent& event);
    virtual void emitPenFlip();
    virtual void emitPenUnflip();
    virtual void emitViewChange();
    virtual void emitScrollBar(const TpScrollBarMessage& message);
    virtual void emitUpdateScrollBars();
    virtual void emitResize();

    // ---- the tool manager's questions (tool ids of the tool manager) ---------
    // isToolActive: the momentary tool, else the modal tool, has the id.
    virtual bool isToolActive(int id);
    // The tool's own active flag (guides, shape tools, symmetry).
    virtual bool isToolFlagActive(int id);
    virtual bool isMomentaryToolActive(int id);
    virtual bool isAnyMomentaryToolActive();
    virtual bool lineShapeToolIsActive();
    virtual bool isFloodFillActive();
    virtual bool overriddedDisplayFilter();
    virtual bool isFakePenDown();
    // The active tool is a selection tool ready to transform its selection.
    virtual bool isSelectionReadyToXform();

    // ---- single tools ---------------------------------------------------------
    // The eye dropper (7) while it picks.
    virtual bool isEyeDropperExecuting();
    virtual bool eyeDropperPenDown(const TpPenEvent& event);
    virtual bool eyeDropperPenDrag(const TpPenEvent& event);
    // The symmetry manipulator (13) while its active flag is set.
    virtual bool symmetryPenDown(const TpPenEvent& event);
    virtual bool symmetryPenDrag(const TpPenEvent& event);
    virtual void updateSymmetry(bool flag);
    virtual void showSymmetryOverlays(bool show);
    virtual void symmetryChangeDocument();
    // The shape tools 15 to 18; whatever they answer, they took the event.
    virtual void shapeToolPenDown(int id, const TpPenEvent& event);
    virtual void shapeToolPenDrag(int id, const TpPenEvent& event);
    // The ruler's (11) heads-up display, or the ellipse guide's (12) when the
    // ruler is not active.
    virtual void guideUpdateHUD();
    virtual void guideShowHUD(bool show);
    // The rectangle crop tool (14).
    virtual bool isCropRegionSelected();
    virtual void updateCropOverlay();
    // The pan-zoom tool's scale limits and its zoom about a view pixel.
    virtual void clampScale(float& scale);
    virtual LayerStackTransform zoomTransform(const LayerStackTransform& transform, float& scale, int x, int y);

    // ---- the tool ring and the pads -------------------------------------------
    // Makes the tool ring for the controller; false when there is none.
    virtual bool createZavedu();
    virtual void releaseZavedu();
    virtual bool hasZavedu();
    virtual bool zaveduPenDown(const TpPenEvent& event);
    virtual bool zaveduPenDrag(const TpPenEvent& event);
    virtual bool zaveduPenUp(const TpPenEvent& event);
    virtual bool zaveduPenMoveInAir(const TpPenEvent& event);
    virtual void zaveduUpdatePosition();
    virtual void zaveduSetHandedness(bool leftHanded);
    virtual void zaveduSetNubMode(bool nub);
    virtual bool zaveduIsLeftHanded();
    // Size in view pixels; 0 without a ring.
    virtual int zaveduWidth();
    virtual int zaveduHeight();
    virtual bool resizePadPenDown(const TpPenEvent& event);
    virtual bool resizePadPenDrag(const TpPenEvent& event);
    virtual bool resizePadPenUp(const TpPenEvent& event);
    virtual bool colorPadPenDown(const TpPenEvent& event);
    virtual bool colorPadPenDrag(const TpPenEvent& event);
    virtual bool colorPadPenUp(const TpPenEvent& event);
    virtual void polishPadPositions();

    // ---- marking menus ------------------------------------------------------
    virtual void setupAllMenus();
    // Runs menu `index` at the screen point after enabling its items; the
    // chosen command, 0 for none or without that menu.
    virtual int runMarkingMenu(int index, float screenX, float screenY);
    virtual void runMarkingMenuCommand(int command);

    // ---- elsewhere ------------------------------------------------------------
    // Two-finger gestures stop while the pen is down.
    virtual void suspendGestures();
    virtual void resumeGestures();
    // The brush manager: whether the id names a brush; whether the id's preset
    // (any preset when the id has none) is an eraser or a smear brush.
    virtual bool isValidBrush(unsigned int id);
    virtual bool isEraserOrSmearBrush(unsigned int id);
    // The application's left-handed preference and "Enable Rotate Canvas".
    virtual bool isLeftHandedPreference();
    virtual bool canRotateCanvas();
    // The main window.
    virtual void setFullScreen(bool fullScreen);
    virtual void setZoomLevel(float level);
    // The heads-up text.
    virtual void showHUDText(const qoString::IString& text);
    virtual void hideHUDText();

    // ---- the hotkey handler (keys are Qt key codes with modifier bits) --------
    virtual bool isHotkeyEnabled(int key);
    virtual bool isHotkeyUpEnabled(int key);
    virtual bool isMomentaryCommand(int key);
    virtual bool allowRepeat(int key);
    // Ends a held hotkey; true when the key event is to be swallowed.
    virtual bool stopHotkey();
    virtual void onInstantaneous(int key);
    virtual void onMomentaryDown(int key);
    virtual void onMomentaryUp(int key);
    // The command of the key held now, -1 for none.
    virtual int heldCommand();

    // ---- dropped files ----------------------------------------------------------
    virtual bool isModalWindowUp();
    // A brush-set file of the brush library.
    virtual bool isBrushFile(const qoString::IString& path);
    // The image-file manager reads the type it guesses from the name.
    virtual bool canReadImageFile(const qoString::IString& path);
    // The main window opens the dropped files; whether it took them.
    // Stand-in until the main window controller answers it: none is taken.
    virtual bool onDropFiles(const std::vector<qoString::IString>& paths);

    // ---- the engine -----------------------------------------------------------
    virtual void overrideDisplayFilter(bool overridden);
    virtual bool isDisplayFilterOverridden();
    virtual void setDisplayUpdate(int stack);
    virtual void setGenerateMiscImagesDuringBlending(bool on, int stack);
    virtual void updateImagePlaneBits(int stack);
    virtual void forceUpdate();

private:
    static TpCanvasNeighbours* sm_installed;
};
