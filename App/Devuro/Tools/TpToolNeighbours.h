#pragma once

// What the tools ask of the parts that stand on them or beside them and are
// built apart: the tool ring and the pads over the canvas, the layer pane,
// the brush editor and brush windows, the colour editors and palette, the
// usage statistics, and the platform's canvas view controller.  The answers of this class are those of a program without
// them: the pen is over no ring, the pads take nothing, the pane's selection
// is the current layer alone, and notices to the brush windows and the
// synthetic pen go nowhere.  The program installs the real answers at
// start-up as those parts come up; tests install recording stand-ins.  Main
// thread only.
#include <functional>

#include "qoVector.h"

class ColorSequence;
struct PaintColor;
class TpPenEvent;
class ilVQMemoryImg;

class TpToolNeighbours
{
public:
    virtual ~TpToolNeighbours();

    // The installed neighbours, or the defaults of this class.
    static TpToolNeighbours& theOne();
    // Borrowed while installed; null puts the defaults back.
    static void install(TpToolNeighbours* neighbours);

    // The brush puck and the colour puck: whether the press is on the puck
    // (which then takes it), and whether the pointer hovers over it.
    virtual bool brushPadHandleEvent(const TpPenEvent& event);
    virtual bool colorPadHandleEvent(const TpPenEvent& event);
    virtual bool brushPadPenMoveInAir(const TpPenEvent& event);
    virtual bool colorPadPenMoveInAir(const TpPenEvent& event);
    // The brush puck's stored opacity (without the dimming while disabled),
    // which the brush resize tool fades during a step, and its enabling.
    virtual float brushPadOpacity();
    virtual void setBrushPadOpacity(float opacity);
    virtual void enableBrushPad(bool enabled);
    // The brush puck is starting the brush resize tool over the brush, which
    // then keeps both pucks enabled while it is paused.
    virtual bool brushPadActivatingTool();
    // The tool ring holds an opaque pixel at this backing pixel.
    virtual bool isPenOverZavedu(int x, int y);
    // How many layers the layer pane has selected.
    virtual int multiSelectedLayerCount();
    // Whether any selected layer is locked, or is a group with a locked
    // child layer.
    virtual bool anySelectedLayerLocked();
    // The layer pane's selected layers (indices counted with children).
    virtual void selectedLayers(qo::vector<int>& layers);
    // Whether the layer pane lets the transform tool work: some layer
    // selected, every selected layer shown and unlocked.
    virtual bool canUseTransformTool();
    // Whether the layer pane lets the warp tool work; as the transform
    // tool until the pane answers it.
    virtual bool canUseDistortTool();
    // Whether the layer pane lets the quick transform tool work; as the
    // transform tool until the pane answers it.
    virtual bool canUseQuickTransformTool();
    // The layer pane's update blocking (counted; the last unblock with
    // update refreshes it) and its refresh.
    virtual void setLayerPaneUpdatesBlocked(bool block, bool update);
    virtual void updateLayerPane(bool refreshAll);
    // A flipbook keeps no text layers: the current text layer is merged into
    // the one below, as one undo step (without the pane, through the engine).
    virtual void removeTextLayerAndMergeBelow();

    // The brush palette, library and editor follow a change of brush.
    virtual void notifyBrushChanged(int flags);
    // The brush editor's texture capture: refused on a locked or hidden
    // layer, nothing captured, or a new texture in the brush.
    virtual void beforeCaptureWarning();
    virtual void captureEmptyWarning();
    virtual void notifyCaptureChanged();
    // The platform's canvas view controller takes the tool manager's
    // synthetic pen as a real press and release.
    virtual void fakePenDown(const TpPenEvent& event);
    virtual void fakePenUp(const TpPenEvent& event);
    // The tool ring shows the brush in use: its icon at standard and at high
    // density (either may be null).
    virtual void setCurrentToolIcon(ilVQMemoryImg* normal, ilVQMemoryImg* highDensity);
    // The tool ring's disc shows a colour that is not yet the current one.
    virtual void setZaveduColor(const PaintColor& colour);

    // The eye dropper's neighbours.  The colour editor in use (the system
    // colour panel when `systemEditor`) presses or releases its eye-dropper
    // button, previews a picked colour, and returns to the colour it had
    // before the pick.
    virtual void pushEyeDropperButton(bool systemEditor);
    virtual void popEyeDropperButton(bool systemEditor);
    virtual void colorEditorPreviewColor(const PaintColor& colour);
    virtual void colorEditorRestorePreColor();
    // The colour palette pane: visible, closed, and whether its picker is
    // choosing a background colour, which it then takes or gives up.
    virtual bool isColorPaletteVisible();
    virtual void closeColorPalette();
    virtual bool isPalettePickingBackground();
    virtual void paletteTakeColor(const PaintColor& colour);
    virtual void finishPaletteBackgroundPick();
    // The colour palette pane for a gradient fill: its style (0 the brush's,
    // 2 a gradient's), the gradient it shows with the stop it edits, its
    // opacity (0 to 1), the handler of the user's edits of that gradient
    // (an empty one for none), and closing a visible pane (false for a
    // hidden one).
    using GradientEdited = std::function<void(const ColorSequence&)>;
    virtual void setColorPaletteStyle(int style);
    virtual void setColorPaletteGradient(int activeIndex, const ColorSequence& stops);
    virtual float colorPaletteOpacity();
    virtual void setColorPaletteGradientHandler(GradientEdited handler);
    virtual bool hideColorPalettePane();
    // Shows the pane with its picker centred on a point of the canvas view
    // (view points, y up from its bottom-left), to edit a gradient stop.
    virtual void showColorPaletteAt(float x, float y);
    // The colour puck follows a previewed colour, and takes pen input only
    // while enabled.
    virtual void colorPadPreviewColor(const PaintColor& colour, void* sender);
    virtual void setColorPadEnabled(bool enabled);
    // The tool bar shows a tool of this kind (getToolName()) as active or
    // not.
    virtual void activeToolPaletteIcon(int toolKind, bool active);
    // The usage statistics count each time the magnifier shows.
    virtual void magnifierShown();
    // The selection tools' record of images copied in this program: where
    // the pixels of the image were copied from (layer-stack coordinates);
    // false for an image it does not know, as it knows none until those
    // tools are built.
    virtual bool copiedImageOffset(ilVQMemoryImg* image, int& x, int& y);
    // The main window brought forward, for a transform of the whole layer.
    virtual void showMainWindow();
};
