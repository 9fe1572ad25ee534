#pragma once

#include "TpEllipseDefinition.h"
#include "TpEllipseRenderer.h"
#include "TpHandledGuide.h"
#include "TpManipulatorHandles.h"

class ilVQMemoryImg;

// The ellipse guide's handle of the second axis alone: reports the pen's
// distance from the centre over its distance when the drag began.
class TpEllipseProportionManipulator : public TpTransformManipulator
{
public:
    qoRTB::SignalArg<float> sigProportion;
    qoRTB::SignalVoid sigReset;

    TpEllipseProportionManipulator() : TpTransformManipulator(false) {}
    void doubleClick() override { sigReset.send(); }

protected:
    qoString::IString getIconName(EState state) const override;
    void notifyDragMove(const TpPenEvent& event) override;
};

// The ellipse guide (tool 12): every stroke point is moved onto the ellipse
// and the engine joins them smoothly.  Five handles move, turn, scale and
// flatten it and close it; double clicks centre it, level it or make it a
// circle.  It keeps its place, size and angle while off.  Positions are
// screen points.  Main thread only.
class TpEllipseTool : public TpHandledGuide
{
public:
    static constexpr unsigned kToolId = 12;
    enum eHandles { kMove = 0, kRotate = 1, kScale = 2, kProportion = 3, kClose = 4, kHandleCount = 5 };

    explicit TpEllipseTool(TpDevuroToolManager* manager);
    ~TpEllipseTool() override;

    unsigned getToolName() override { return kToolId; }
    const char* getToolNameString() const override { return "EllipseTool"; }

    void performInit() override;
    void performExit() override;

    int getInterpType() const override { return 2; }
    void snapTo(float& x, float& y, AgSplineRef* curve) override;
    // Along the ellipse's shorter arc.
    void pathBetween(const Point& from, const Point& to, float step, qo::vector<Point>& between) const override;

    void OnDownAction(const TpPenEvent& event) override;
    void OnDragAction(const TpPenEvent& event) override;


    // The heads-up text: the centre on the canvas, the ellipse's degree (90
    // for a circle) and its rotation; shown while a handle is dragged.
    void updateHUD();

    const TpEllipseDefinition& definition() const { return m_definition; }
    TpManipulator* handle(eHandles which) const { return handleAt(which); }
    ilVQMemoryImg* ellipseImage() const { return m_ellipseImage.get(); }
    // The picture the view shows: the outline alone during a stroke.
    ilVQMemoryImg* shownImage() const { return m_strokeOutline ? m_strokeOutline.get() : m_ellipseImage.get(); }
    // The line along the minor axis shown while the rotate handle is
    // dragged, the view's size; null otherwise.
    ilVQMemoryImg* axisImage() const { return m_axisImage.get(); }

private:
    void OnResize() override;
    void releasingHandle(int index) override;
    void handleReleased() override;
    void strokeEnded() override;

    void onManipulateBegin(const TpPenEvent& event);
    void onManipulateEnd(const TpPenEvent& event);
    void onMove(const TpManipulator::Point& position);
    void onResetPosition();
    void onRotate(float angle);
    void onResetRotate();
    void onScale(float factor);
    void onResetScale();
    void onNonProportionChange(float factor);
    void onResetNonProportion();
    void onClose();

    void afterShapeStep();
    void afterReset();
    void centerEllipseOnWindow();
    void initManipulators();
    void updateManipulatorsPosition();
    void updateEllipseImage();
    void placeOverlay();
    // Draws the axis line for the current angle and shows it, or drops it.
    void updateAxisImage();
    void removeAxisImage();
    // Shows the outline alone, faintly, or the full picture again.
    void showOutlineOnly(bool on);

    TpEllipseDefinition m_definition;
    TpEllipseRenderer m_renderer{m_definition};
    bool m_firstInit = true;
    bool m_ellipseChanged = false;
    qo::Reference<ilVQMemoryImg> m_ellipseImage;
    bool m_overlayShown = false;
    qo::Reference<ilVQMemoryImg> m_axisImage;
    // The outline alone, shown in the picture's place while a stroke follows.
    qo::Reference<ilVQMemoryImg> m_strokeOutline;
};
