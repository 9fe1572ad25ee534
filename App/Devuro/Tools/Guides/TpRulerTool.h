#pragma once

#include "TpHandledGuide.h"
#include "TpManipulatorHandles.h"
#include "TpRulerLine.h"
#include "qoRTBSignal.h"

class ilVQMemoryImg;

// The handle of a ruler end: reports the pen's position as it drags.
class TpRulerRotateManipulator : public TpRotateManipulator
{
public:
    qoRTB::SignalArg<const Point&> sigPositionChanged;

protected:
    qoString::IString getIconName(EState state) const override;
    void notifyDragMove(const TpPenEvent& event) override;
};

// The ruler guide (tool 11): an endless straight line through the ends A and
// B that every stroke is projected onto, drawn across the view.  Its handles
// move it, turn it about either end (a double click makes it level or
// upright) and close it; the move handle's double click centres it.  While a
// handle is dragged the heads-up text shows its centre on the canvas and its
// angle.  Positions are screen points.  Main thread only.
class TpRulerTool : public TpHandledGuide
{
public:
    static constexpr unsigned kToolId = 11;
    enum eRulerObjects { kCenter = 0, kEndA = 1, kEndB = 2, kClose = 3, kHandleCount = 4 };

    explicit TpRulerTool(TpDevuroToolManager* manager);
    ~TpRulerTool() override;

    unsigned getToolName() override { return kToolId; }
    const char* getToolNameString() const override { return "RulerTool"; }

    void performInit() override;
    void performExit() override;

    int getInterpType() const override { return 0; }
    void snapTo(float& x, float& y, AgSplineRef* curve) override;

    void OnDownAction(const TpPenEvent& event) override;


    // The heads-up text follows the ruler while a handle is dragged: its
    // centre on the canvas and its angle.
    void updateHUD();

    using Point = TpRulerLine::Point;
    Point pointA() const { return m_pointA; }
    Point pointB() const { return m_pointB; }
    Point center() const { return m_center; }
    float slope() const { return m_slope; }
    int minLength() const { return m_minLength; }
    // A handle, null while the ruler is off.
    TpManipulator* handle(eRulerObjects which) const { return handleAt(which); }
    // The picture the ruler shows over the canvas, null before the first use.
    ilVQMemoryImg* overlayImage() const { return m_overlayImage.get(); }
    // The picture the view shows: the line alone during a stroke.
    ilVQMemoryImg* shownImage() const { return m_strokeOutline ? m_strokeOutline.get() : m_overlayImage.get(); }
    // Sets both ends (tests place the ruler).
    void setEnds(const Point& a, const Point& b);

private:
    void OnResize() override;
    void strokeEnded() override;

    void onManipulateBegin(const TpPenEvent& event);
    void onManipulateEnd(const TpPenEvent& event);
    void onMove(const TpManipulator::Point& position);
    void onResetPosition();
    void onRotate(const TpManipulator::Point& position);
    void onResetRotate();
    void onClose();

    void recompute();
    void centreInView();
    void initManipulators();
    void checkABPointsDistance();
    void updateManipulatorsPosition();
    void snapRulerSlope(eRulerObjects which);
    void createRulerOverlay();
    // The scale strip: copies of the slice picture side by side, long enough
    // to cross the view, built again only when the view rectangle changes;
    // turned to the ruler's angle for each drawing.
    void reloadRulerImage(const int rect[4]);
    void transformRulerImage(const int rect[4]);
    // Moves the strip's centre 100 pixels off the line, level with the foot
    // of the perpendicular from the view's centre.
    void getRulerImageOffset(int& dx, int& dy) const;
    // Shows the line alone, or the picture with the strip again.
    void showOutlineOnly(bool on);
    void afterChange();

    Point m_pointA{400, 400}, m_pointB{700, 700}, m_center{550, 550};
    int m_minLength = 0;
    float m_slope = 1;
    TpManipulator::Point m_dragReference{0, 0}, m_dragStart{0, 0};
    bool m_firstInit = true;
    qo::Reference<ilVQMemoryImg> m_overlayImage;
    int m_viewRect[4] = {0, 0, 0, 0};
    bool m_outlineOnly = false;
    bool m_overlayShown = false;
    qo::Reference<ilVQMemoryImg> m_outlineImage;
    qo::Reference<ilVQMemoryImg> m_strokeOutline;
    qo::Reference<ilVQMemoryImg> m_stripImage;
    qo::Reference<ilVQMemoryImg> m_rotatedStripImage;
    int m_stripRect[4] = {0, 0, 0, 0};
};
