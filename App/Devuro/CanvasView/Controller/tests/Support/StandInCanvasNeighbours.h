/*
 * Stands in for what surrounds the canvas view controller in a test: one class replaces the tools,
 * pads and menus, the other the document it shows. A test sets public fields, drives the
 * controller, then compares the strings gathered in m_log. Questions are mostly answered inline
 * straight from a field, so a change to a field takes effect at the next question. The two classes
 * keep separate logs, so the order between a neighbour's call and a document's call can't be read
 * from them.
 */
#pragma once

#include <set>
#include <string>
#include <vector>

#include "TpCanvasNeighbours.h"
#include "TpDevuroDocument.h"

// The tool manager, tools, tool ring, pads and marking menus as the canvas
// view controller sees them, scripted by the test: each call and signal is
// logged as its name and arguments ("penDown 10 20", "runMarkingMenu 3"),
// questions are answered from the fields and not logged.  Installed while it
// lives.
class StandInCanvasNeighbours : public TpCanvasNeighbours
{
public:
    StandInCanvasNeighbours();
    ~StandInCanvasNeighbours() override;

    std::vector<std::string> m_log;
    std::vector<std::string> takeLog();
    int count(const std::string& entry) const;

    // ---- the script ----------------------------------------------------------
    std::set<int> m_activeTools;    // isToolActive
    std::set<int> m_flaggedTools;   // isToolFlagActive
    // The three tool sets are independent: an id placed here still gives false from isToolActive()
    // and isToolFlagActive() unless the test adds it to those sets as well.
    std::set<int> m_momentaryTools; // isMomentaryToolActive
    bool m_lineShapeToolActive = false;
    bool m_floodFillActive = false;
    // Answers overriddedDisplayFilter(), the tool's side of the question.
    // isDisplayFilterOverridden() reads m_displayFilterOverridden instead, so a test can set
    // either without the other.
    bool m_toolOverridesDisplayFilter = false;
    bool m_fakePenDown = false;
    bool m_selectionReadyToXform = false;
    bool m_eyeDropperExecuting = false;
    bool m_eyeDropperTakes = false;
    bool m_symmetryTakes = false;
    bool m_cropRegionSelected = false;
    bool m_zaveduExists = true; // releasing the ring clears it; a ring that is gone takes nothing
    bool m_zaveduTakes = false;
    bool m_zaveduLeftHanded = false;
    // Both sizes start at zero although the ring exists from the start, so a test whose outcome
    // depends on the ring's extent has to set them.
    int m_zaveduWidth = 0;
    int m_zaveduHeight = 0;
    bool m_resizePadTakes = false;
    bool m_colorPadTakes = false;
    int m_menuCommand = 0;
    // Lists the exceptions: an id counts as valid until it is put here, so the empty set rejects
    // nothing. The tool sets work the other way round, and answer false for an id that is absent.
    std::set<unsigned int> m_invalidBrushes;
    // Kept apart from validity: with 7 in this set alone, brush 7 is valid and also an eraser or
    // smear brush.
    std::set<unsigned int> m_eraserOrSmearBrushes;
    bool m_leftHandedPreference = false;
    // Starts true, unlike most of the switches here, so a test of a canvas that refuses to rotate
    // has to clear it.
    bool m_canRotateCanvas = true;
    // The engine's display-filter override.
    bool m_displayFilterOverridden = false;

    // ---- logged -------------------------------------------------------------------
    void emitPenDown(const TpPenEvent& event) override;
    void emitPenDrag(const TpPenEvent& event) override;
    void emitPenUp(const TpPenEvent& event) override;
    void emitPenMoveInAir(const TpPenEvent& event) override;
    void emitPenFlip() override;
    void emitPenUnflip() override;
    void emitViewChange() override;
    void emitScrollBar(const TpScrollBarMessage& message) override;
    void emitUpdateScrollBars() override;
    void emitResize() override;
    bool eyeDropperPenDown(const TpPenEvent& event) override;
    bool eyeDropperPenDrag(const TpPenEvent& event) override;
    bool symmetryPenDown(const TpPenEvent& event) override;
    bool symmetryPenDrag(const TpPenEvent& event) override;
    void updateSymmetry(bool flag) override;
    void showSymmetryOverlays(bool show) override;
    void symmetryChangeDocument() override;
    void shapeToolPenDown(int id, const TpPenEvent& event) override;
    void shapeToolPenDrag(int id, const TpPenEvent& event) override;
    void guideUpdateHUD() override;
    void guideShowHUD(bool show) override;
    void updateCropOverlay() override;
    bool createZavedu() override;
    void releaseZavedu() override;
    bool zaveduPenDown(const TpPenEvent& event) override;
    bool zaveduPenDrag(const TpPenEvent& event) override;
    bool zaveduPenUp(const TpPenEvent& event) override;
    bool zaveduPenMoveInAir(const TpPenEvent& event) override;
    void zaveduUpdatePosition() override;
    void zaveduSetHandedness(bool leftHanded) override;
    void zaveduSetNubMode(bool nub) override;
    bool resizePadPenDown(const TpPenEvent& event) override;
    bool resizePadPenDrag(const TpPenEvent& event) override;
    bool resizePadPenUp(const TpPenEvent& event) override;
    bool colorPadPenDown(const TpPenEvent& event) override;
    bool colorPadPenDrag(const TpPenEvent& event) override;
    bool colorPadPenUp(const TpPenEvent& event) override;
    void polishPadPositions() override;
    void setupAllMenus() override;
    int runMarkingMenu(int index, float screenX, float screenY) override;
    void runMarkingMenuCommand(int command) override;
    void suspendGestures() override;
    void resumeGestures() override;
    void setFullScreen(bool fullScreen) override;
    void setZoomLevel(float level) override;
    void showHUDText(const qoString::IString& text) override;
    void hideHUDText() override;
    void overrideDisplayFilter(bool overridden) override;
    void setDisplayUpdate(int stack) override;
    void setGenerateMiscImagesDuringBlending(bool on, int stack) override;
    void updateImagePlaneBits(int stack) override;
    void forceUpdate() override;

    // ---- answered from the script --------------------------------------------------
    bool isToolActive(int id) override { return m_activeTools.count(id) > 0; }
    bool isToolFlagActive(int id) override { return m_flaggedTools.count(id) > 0; }
    bool isMomentaryToolActive(int id) override { return m_momentaryTools.count(id) > 0; }
    // Derived from the set that isMomentaryToolActive() reads, so the two can't disagree: with
    // {3}, this is true, id 3 is active and id 4 is not.
    bool isAnyMomentaryToolActive() override { return !m_momentaryTools.empty(); }
    bool lineShapeToolIsActive() override { return m_lineShapeToolActive; }
    bool isFloodFillActive() override { return m_floodFillActive; }
    bool overriddedDisplayFilter() override { return m_toolOverridesDisplayFilter; }
    bool isFakePenDown() override { return m_fakePenDown; }
    bool isSelectionReadyToXform() override { return m_selectionReadyToXform; }
    bool isEyeDropperExecuting() override { return m_eyeDropperExecuting; }
    bool isCropRegionSelected() override { return m_cropRegionSelected; }
    bool hasZavedu() override { return m_zaveduExists; }
    // The ring's own side, held apart from m_leftHandedPreference so that a test can start with
    // the two in disagreement.
    bool zaveduIsLeftHanded() override { return m_zaveduLeftHanded; }
    int zaveduWidth() override { return m_zaveduWidth; }
    int zaveduHeight() override { return m_zaveduHeight; }
    bool isValidBrush(unsigned int id) override { return m_invalidBrushes.count(id) == 0; }
    bool isEraserOrSmearBrush(unsigned int id) override { return m_eraserOrSmearBrushes.count(id) > 0; }
    bool isLeftHandedPreference() override { return m_leftHandedPreference; }
    bool canRotateCanvas() override { return m_canRotateCanvas; }
    bool isDisplayFilterOverridden() override { return m_displayFilterOverridden; }

private:
    void logEvent(const char* name, const TpPenEvent& event);
};

// A document without an engine canvas: its view transform, text-layer,
// stroke and dirty answers are the test's, and the calls the controller makes
// on it are logged ("SetDisplayUpdate 0", "InteractivePanZoom 1").
class StandInDocument : public TpDevuroDocument
{
public:
    StandInDocument() = default;

    // Returns a reference to the member, not a copy: a caller that holds on to it sees later
    // changes to m_transform, and must not use it after the document is gone.
    const LayerStackTransform& GetLayerStackTransform() override { return m_transform; }
    void SetLayerStackTransform(const LayerStackTransform& transform) override;
    // Both arguments are ignored, so the answer is the same whichever layer is asked about.
    bool IsTextLayer(int, bool) override { return m_textLayer; }
    bool InBrushStroke() override { return m_inBrushStroke; }
    bool isDirty() const override { return m_dirty; }
    bool GetDisplayUpdate() override { return m_displayUpdate; }
    void SetDisplayUpdate(bool deferred) override;
    void InteractivePanZoom(bool on) override;
    void GetCanvasBounds(int& x, int& y, int& width, int& height) const override;
    // The handle becomes the document's stack; gives m_populatedImage, and
    // m_populateOpens as whether content was opened.
    qo::Reference<ilVQMemoryImg> populateLayerStack(int handle, bool& opened) override;

    LayerStackTransform m_transform;
    bool m_textLayer = false;
    bool m_inBrushStroke = false;
    bool m_dirty = false;
    bool m_displayUpdate = true;
    int m_transformsStored = 0;
    // Null until the test sets it, and m_populateOpens starts false, so by default populating
    // yields no image and reports nothing opened. The member holds its own reference, which keeps
    // the image alive as long as the document.
    qo::Reference<ilVQMemoryImg> m_populatedImage;
    bool m_populateOpens = false;
    std::vector<std::string> m_log;
};
