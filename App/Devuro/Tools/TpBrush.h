#pragma once

#include <memory>
#include <optional>

#include "BrushParameters.h"
#include "PaintColor.h"
#include "StrokeParameters.h"
#include "agShared.h"
#include "TpTool.h"
#include "qoPreferenceResetEventHandler.h"
#include "qoIString.h"
#include "qoReference.h"

class BrushPreset;
class ImagePaintObj;
class TpDrawImage;
class ilVQMemoryImg;
class TpBrushAction;
class TpPenEvent;

namespace qoUI {
class Timer;
}

// The brush, tool 0: turns pen samples into the engine's stroke.  The
// stroke operations take screen points and are called when the brush
// action's events execute, live and in replay alike; they test the engine's
// stroke state, never whether the brush is the active tool.  The current
// brush and colour are class-wide, reached without a tool.  While the pen
// hovers it shows one preview stamp and, for brushes whose stamp says
// little, an outline of the tip.  Main thread only.
class TpBrush : public TpTool, public qoPreferenceResetEventHandler
{
public:
    explicit TpBrush(TpDevuroToolManager* manager);
    ~TpBrush() override;

    unsigned getToolName() override { return 0; }
    const char* getToolNameString() const override { return "BrushTool"; }

    // Activation connects the pen handlers, enables the pucks and opens an
    // action; deactivation and pause hand the action to the playback manager
    // and disable the pucks, except while the brush puck starts the resize
    // tool over the paused brush: that gesture still needs them.
    bool init() override;
    bool exit() override;
    void pause() override;
    void resume() override;
    // The painting cursor (1) where the brush may paint, else 33.
    void DoCursor(float x, float y) override;

    // The pen handlers: the pucks get the first chance, then the press is
    // recorded into the open action, whose events paint.
    void OnPenDown(const TpPenEvent& event);
    void OnPenDrag(const TpPenEvent& event);
    void OnPenUp(const TpPenEvent& event);
    void OnPenMoveInAir(const TpPenEvent& event);
    void OnPenOverZavedu(const TpPenEvent& event);
    void clearPreview();
    // The pen turned to its eraser end and back: recorded brush flips.
    // Connected at the first activation and kept, whatever tool is active.
    void OnPenFlip();
    void OnPenUnflip();
    // The open action; null while the brush is not active.
    TpBrushAction* action() const { return m_action.get(); }
    // Whether a stroke may begin at a screen point, asked by the guides that
    // begin strokes themselves.  In capture mode the point is captured
    // instead and the answer is no.
    bool canDraw(float x, float y);

    // Begins a stroke, or refuses with the controller's warning (silently
    // while a recording plays) and leaves the engine outside a stroke.
    void OnDown(float x, float y, float pressure, float rotation, float elevation, float azimuth, unsigned bits);
    void OnDrag(float x, float y, float pressure, float rotation, float elevation, float azimuth);
    // Ends the stroke: a tap's dot, the end taper, then the engine's end.
    void OnUp(float x, float y, float pressure, float rotation, float elevation, float azimuth);
    // The hover preview at a screen point: one stamp of the brush under the
    // pen, in the colour it would paint (none for an eraser).
    void OnMoveInAir(float x, float y, float rotation, float elevation, float azimuth);
    // Whether the pointer is inside the canvas view, where the preview is
    // drawn.
    void setPreviewVisibility(bool visible) { m_previewVisible = visible; }
    // Draws the outline of the effective brush's tip at its size on screen,
    // or removes it when none is wanted; redrawn only when the size, squish,
    // angle or capture mode changed.
    void updatePreviewOutline(float azimuth, float tiltScale);
    // Whether the current brush shows an outline: by the display
    // preferences, while forced, and in capture mode.
    bool previewOutlineHeuristic() const;
    // Forces the outline on (while the brush is resized); returns the
    // previous value.
    bool forceOutlineOn(bool on);
    // Bit 0 puts the display preferences back to their defaults.
    void OnToResetData(qoPersistentData::PrefResetType type) override;
    void OnToUpdateUI(qoPersistentData::PrefResetType) override {}
    // Paints one point; along a guide, also the points between it and the
    // one before, so that sparse samples (a lagging event stream) still
    // follow the guide's curve instead of cutting across it.
    void doDrag(float x, float y, float pressure, float rotation, float elevation, float azimuth);
    void stampAt(float x, float y, float pressure, float rotation, float elevation, float azimuth);

    // The colour the stroke paints; false after a warning.
    bool getBrushParamColor(PaintColor& out) const;
    // Puts that colour into the engine's brush parameters.
    bool setBrushParamColor();

    // The tilt scale at an elevation: 1 at the start angle or steeper, the
    // tilt factor at the end angle or flatter, linear between.
    static float tiltScale(float tiltFactor, float elevation);

    // ---- the brush in use, class-wide -----------------------------------
    // Makes a brush current; an id the brush manager does not know falls
    // back to 0, then to the first quick brush, then to any brush.  While
    // the pen is flipped only the queue changes: the eraser stays in use.
    static void SetAndEnqueueBrush(unsigned id);
    // The previous brush becomes current.
    static void ToggleBrush();
    // From an eraser back to the last other brush, when a colour is chosen.
    static void setLastNonEraser();
    // The pen's eraser end turned on (brush 10 in use) and off.
    static void DoFlip();
    static void DoUnflip();
    // Puts a preset into the engine; nothing for null.  fromBrushManager
    // takes the texture from the brush manager's library by the preset's
    // texture id, otherwise from the preset itself.
    static void SetEffectiveBrushPreset(BrushPreset* preset, bool fromBrushManager);
    // The brush and stroke parameters of a preset, with its shape or texture.
    static void GetParmsFromPreset(const BrushPreset& preset, bool fromBrushManager, BrushParameters& brush,
                                   StrokeParameters& stroke);
    // The image as the parameters' shape (type 1, first channel only) or
    // texture (any other type); the paint object made, null for no image.
    static qo::Reference<ImagePaintObj> setBrushTexture(BrushParameters& brush, ilVQMemoryImg* image, int type);
    // The brush editor's texture capture: 0 off, 1 and 2 capture.
    static void setCaptureMode(int mode) { s_captureMode = mode; }
    static int getCaptureMode() { return s_captureMode; }
    // Captures the canvas under a screen point as the brush texture, for
    // the brush editor's capture mode.
    static void doCapture(float x, float y);
    // A copy of the engine's current brush texture; null without one.
    static qo::Reference<ilVQMemoryImg> getBrushTexture(const qoString::IString&);
    // Shows the effective brush's icon on the tool ring while the brush is
    // the tool in use.
    static void UpdateCurrentToolIcon();
    // The mode-indicator picture of a brush, by the medium of its preset.
    static qoString::IString GetBrushPicId(unsigned id);
    // The brush preset in use (the eraser's while the pen is flipped).
    static qo::Reference<BrushPreset> GetBrushPreset();
    qoString::IString getIconId() override;

    // The queue: the current and previous brush, the last brush that is not
    // an eraser, and the brush whose parameters are in the engine.
    static unsigned m_QueueHead, m_QueueTail, m_LastNonEraserId, m_EffectiveBrushId;
    static bool m_upsideDown;
    static int s_captureMode;
    // The preset strokes use: the effective brush's.  Null while that brush
    // has none, and then the brush ignores the pen.
    static qo::Reference<BrushPreset> m_brushPreset;
    // The stroke colour and the held "Diagonal line" key.
    static PaintColor m_color;
    static bool m_DiagonalConstraint;
    // Puts the class-wide state back as at start.  Tests only.
    static void resetForTests();

    // Seen by tests.
    int pointCount() const { return m_pointCount; }
    TpDrawImage* steadyIndicator() const { return m_steadyIndicator.get(); }
    TpDrawImage* outline() const { return m_outline.get(); }
    int outlineDrawCount() const { return m_outlineDraws; }
    bool isTapered() const { return m_taper; }

private:
    using Point = TpTool::Point;

    // One stroke point at a screen point that is final (snapped or
    // constrained).
    void addStamp(float x, float y, float pressure, float rotation, float elevation, float azimuth, bool guided);

    // The straight-line constraint; false drops the sample.
    bool constrain(float& x, float& y);
    void onInternalPenDown(const TpPenEvent& event);
    void connectPenHandlers(bool connect);
    // Ends a stroke still open (recording its pen up) and hands the action
    // over.
    void handOverAction();
    void leave(bool disablePucks);
    void onSteadyStrokeUpdate(qoUI::Timer* timer);
    void stopSteadyStroke();
    // The steady stroke's string from the last painted point to the pen,
    // redrawn each sample and centred on the painted point.
    void updateSteadyStrokeIndicator();
    void placeSteadyStrokeIndicator();
    void removeSteadyStrokeIndicator();
    // The outline centred on a screen point, added as an overlay or moved.
    void placeOutline(float x, float y, bool redraw);
    void removeOutline();

    // The one-entry cache of the paint object last built from a brush image.
    static qo::Reference<ilVQMemoryImg> m_cacheTextureImg;
    static qo::Reference<ImagePaintObj> m_cacheTextureImagePaintObj;
    static int m_cachedTextureType;

    std::unique_ptr<TpBrushAction> m_action;
    // The stroke's own copy of the active guide's curve, which its points
    // snap along.
    qo::Reference<AgSplineRef> m_guideCurve;
    bool m_flipConnected = false;
    bool m_previewVisible = true;
    bool m_penIsDown = false;
    Point m_lastPoint{};  // layer stack
    Point m_prevPoint{};  // layer stack
    Point m_strokeStart{}; // layer stack
    Point m_rawPen{};     // screen
    // The last point handed to the guide before it snapped (screen); unset
    // at each pen down.
    std::optional<Point> m_unsnapped;
    // The last point the guide snapped (screen), which the next one is
    // joined to along the guide; unset at each pen down.
    std::optional<Point> m_snapped;
    float m_downPressure = 0;
    float m_lastPressure = 0;
    int m_pointCount = 0;
    bool m_taper = false;
    bool m_constrain = false;
    bool m_constrainStartAdded = false;
    // 0 axis undecided, 1 diagonal undecided, 2 vertical, 3 horizontal,
    // 4 along dy = dx, 5 along dy = -dx.
    int m_constraintMode = 0;
    bool m_steadyStroke = false;
    bool m_refreshIndicator = false;
    std::unique_ptr<qoUI::Timer> m_steadyTimer;
    qo::Reference<TpDrawImage> m_steadyIndicator;
    // The outline and what it was drawn for; the key outlives the image.
    qo::Reference<TpDrawImage> m_outline;
    float m_outlineRadius = 0;
    float m_outlineSquish = 1;
    float m_outlineAngle = 0;
    int m_outlineCaptureMode = 0;
    bool m_forceOutline = false;
    int m_outlineDraws = 0;
    struct Pending {
        bool set = false;
        float x, y, pressure, rotation, elevation, azimuth;
    } m_pendingPoint;
};
