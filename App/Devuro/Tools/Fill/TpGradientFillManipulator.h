#pragma once

#include "PaintColor.h"
#include "TpGradientFillCommandState.h"
#include "qoReference.h"
#include "qoVector.h"

class FillContext;
class IGradientFillManipulatorHandler;
class TpColorManipulator;
class TpColorManipulatorConnectLine;
class TpGradientFillColorBar;
class TpStartColorManipulator;

// The on-canvas editor of an open gradient: its stops as handles along the
// bar from the start to the end, and the pen turned into edits of the fill
// context (the ends, a stop along the bar, the whole gradient, a stop added
// on the bar or deleted by its button, a stop selected or recoloured).  Each
// edit is drawn and made a step of the open gradient through the handler,
// whose undo steps call the command_… operations back.  Positions are
// screen (backing) pixels; the fill context keeps its points in
// current-layer pixels.  Main thread only.
class TpGradientFillManipulator
{
public:
    // What the pen is on or dragging.
    enum HitType : int { kHitNothing = 0, kHitStart = 1, kHitStop = 2, kHitEnd = 3, kHitDelete = 4, kHitBar = 5 };
    struct Point
    {
        float x = 0, y = 0;
    };

    explicit TpGradientFillManipulator(IGradientFillManipulatorHandler* handler);
    ~TpGradientFillManipulator();
    TpGradientFillManipulator(const TpGradientFillManipulator&) = delete;
    TpGradientFillManipulator& operator=(const TpGradientFillManipulator&) = delete;

    void init(FillContext* context) { m_fillContext = context; }
    // Builds the handles from the fill context anew.
    void generate();
    // Shows the handles, building them first when there are none; the end
    // handle is the dragged one until the next hover.
    void active();
    void deactive();
    // Takes the handles down.
    void exit();
    void show();
    void hide();
    // Places the handles where the fill context's ends now are.
    void refresh();
    // Builds the handles anew, keeping the slope.
    void forceRefresh();

    bool isActive() const { return m_active; }
    bool isGenerated() const { return m_generated; }
    int hitType() const { return m_hitType; }
    bool hasSelectedColorManip() const { return m_selectedManip.get() != nullptr; }
    PaintColor getSelectedManipColor() const;
    int getSelectedManipColorIndex() const;
    // While an end is dragged, the other end's screen point.
    bool hitClampPoint(Point& other) const;
    float slope() const { return m_slope; }
    Point startPoint() const { return m_startPoint; }
    Point endPoint() const { return m_endPoint; }
    const qo::vector<qo::Reference<TpColorManipulator>>& colorManips() const { return m_colorManips; }
    TpGradientFillColorBar* colorBar() const { return m_colorBar.get(); }
    TpStartColorManipulator* addMarker() const { return m_addMarker.get(); }
    bool addMarkerShown() const { return m_addMarkerShown; }

    void onPenMoveInAir(float x, float y);
    // True when a stop, its delete button or the bar was hit.
    bool onPenDown(float x, float y);
    bool onPenDrag(float x, float y);
    void onPenUp(float x, float y);
    // True when a stop was hit; it is selected.
    bool onPenDoubleClick(float x, float y);
    // Moving the whole gradient.
    void beforeMove(float x, float y);
    void doMove(float x, float y);
    void finishMove();
    // The pen's point turned about the anchor to the nearest multiple of
    // 45 degrees, at the pen's distance; a half-way angle goes up.
    static Point getSnapPoint(const Point& anchor, const Point& pen);

    // A colour chosen elsewhere for the selected stop, an undo step; one the
    // editor sent itself is ignored.
    void updateSelectedManipColor(const PaintColor& colour, float opacity, void* sender);

    void command_ChangePositionOfManip(TpGradientFillCommandState* state);
    void command_ChangePositionOfColorBar(TpGradientFillCommandState* state);
    void command_AddColorManip(TpGradientFillCommandState* state);
    void command_DeleteColorManip(TpGradientFillCommandState* state);
    void command_ChangeColorOfColorManip(TpGradientFillCommandState* state);

private:
    using Manip = qo::Reference<TpColorManipulator>;

    void dropHandles();
    void startAndEndFromContext();
    void computeSlope();
    void generateColorBar();
    void generateColorManipConnectLine();
    void generateColorManips();
    void generateColorManip(TpColorManipulator& manip, const Point& position, const PaintColor& colour, float t);
    void updateColorBar();
    // Every stop rotated to the slope and placed along the bar.
    void placeManips();
    Point placement(int index) const;
    // Where a stop of this position goes in the list without it.
    int insertionIndex(float t) const;
    int indexOf(const TpColorManipulator* manip) const;
    void selectManip(TpColorManipulator* manip);
    // The stop is hit, but not through a delete button that is hidden.
    bool hits(TpColorManipulator& manip, float x, float y) const;
    void applyTwoStopsRule();
    void changeColorManipPosition();
    void adjustOverlayZOrders();
    // Parameter along the line from start to end, and the projected point.
    float project(float x, float y, Point& onLine) const;
    void showVirtualAddColorManip(float x, float y);
    void hideAddMarker();
    void setBarHighlight(int highlight);
    void addColorManip(float x, float y);
    void deleteColorManip();
    // Takes the stop at the index out of the gradient; the start's or end's
    // neighbour becomes the new end.  Returns the stop to select then.
    TpColorManipulator* removeStop(int index);
    void restoreStop(const TpGradientFillCommandState& state);
    // Copies every stop's colour and position from the fill context.
    void updateColorPointsData();
    void setManipColor(TpColorManipulator& manip, const PaintColor& colour);
    qo::Reference<TpGradientFillCommandState> newState() const;
    // An end's layer point kept at least a pixel from the other end.
    Point keptApart(Point layerPoint, const Point& otherLayer, const Point& previousLayer) const;
    static Point toLayer(Point p);
    static Point toScreen(Point p);
    static bool samePixel(const int a[2], float x, float y);

    bool m_generated = false;
    bool m_active = false;
    qo::Reference<TpGradientFillColorBar> m_colorBar;
    qo::vector<Manip> m_colorManips;
    qo::Reference<TpColorManipulatorConnectLine> m_connectLine;
    Manip m_selectedManip;
    Manip m_hoveredManip;
    int m_hitType = kHitNothing;
    Point m_moveOrigin;
    IGradientFillManipulatorHandler* m_handler = nullptr;
    FillContext* m_fillContext = nullptr;
    Point m_startPoint, m_endPoint;
    int m_penDownPoint[2] = {0, 0};
    qo::Reference<TpGradientFillCommandState> m_beforeState, m_afterState;
    float m_slope = 0;
    qo::Reference<TpStartColorManipulator> m_addMarker;
    bool m_addMarkerShown = false;
};
