#pragma once

#include <memory>

#include "TpBSplineCurveDefinition.h"
#include "TpCurveRenderer.h"
#include "TpFrenchCurveTemplates.h"
#include "TpHandledGuide.h"
#include "TpManipulatorHandles.h"
#include "TpViewResolutionLink.h"

class ilVQMemoryImg;

// The French-curve guide's handle that switches to the next template; it
// shows the pictures of the template it was given.
class TpFrenchCurveSwitchManipulator : public TpManipulator
{
public:
    qoRTB::SignalVoid sigClicked;

    TpFrenchCurveSwitchManipulator() : TpManipulator(false) {}
    // Shows template c's pictures (0 to 2).
    virtual void setCurve(int c);
    int curve() const { return m_curve; }

protected:
    qoString::IString getIconName(EState state) const override;
    void notifyDragEnd(const TpPenEvent& event) override;

private:
    int m_curve = 1;
};

// The French-curve guide (tool 20): one of three templates lies on the
// view and every stroke point is pulled to the nearest point of its
// outline, along which the engine draws.  Six handles move, turn, scale,
// switch, flip and close it; double clicks level it or give it its first
// size.  It keeps its template, place, size, angle and each template's
// flip while off.  Positions are screen points.  Main thread only.
class TpFrenchCurveTool : public TpHandledGuide
{
public:
    static constexpr unsigned kToolId = 20;
    enum eHandles { kMove = 0, kRotate = 1, kScale = 2, kSwitch = 3, kClose = 4, kFlip = 5, kHandleCount = 6 };

    explicit TpFrenchCurveTool(TpDevuroToolManager* manager);
    ~TpFrenchCurveTool() override;

    unsigned getToolName() override { return kToolId; }
    const char* getToolNameString() const override { return "FrenchCurveTool"; }

    void performInit() override;
    void performExit() override;

    int getInterpType() const override { return 2; }
    // A fresh copy of the template in screen coordinates each call: the
    // engine turns the curve it is given into layer coordinates in place.
    qo::Reference<AgSplineRef> getInterpCurve() const override;
    void snapTo(float& x, float& y, AgSplineRef* curve) override;

    void OnDownAction(const TpPenEvent& event) override;

    const TpBSplineCurveDefinition& definition() const { return m_definition; }
    int curveIndex() const { return m_curveIndex; }
    TpManipulator::Point center() const { return m_center; }
    TpManipulator* handle(eHandles which) const { return handleAt(which); }
    ilVQMemoryImg* shownImage() const { return m_shownImage.get(); }
    ilVQMemoryImg* curveImage() const { return m_curveImage.get(); }
    bool outlineOnly() const { return m_outlineOnly; }

private:
    void OnResize() override;
    void strokeEnded() override;
    // The view's density changed while the guide is on: its picture and
    // handles are made again for it.
    void OnResolutionChanged();

    void onManipulateBegin(const TpPenEvent& event);
    void onManipulateEnd(const TpPenEvent& event);
    void onMove(const TpManipulator::Point& position);
    void onMoveBegin();
    void onMoveEnd();
    void onRotate(float angle);
    void onResetRotate();
    void onScale(float ratio);
    void onResetScale();
    void onSwitchCurve();
    void onFlip();
    void onClose();

    void afterChange();
    void initCurveImage();
    void updateCurveImage();
    void initManipulators();
    void updateManipulatorsPosition();
    void toggleOutlineOnlyMode(bool on);
    // The shown picture's top-left corner: centred on the template.
    void placeOverlay();
    void removeOverlay();

    int m_curveIndex = 1;
    std::unique_ptr<TpBSplineDataProvider> m_providers[3];
    TpBSplineCurveDefinition m_definition;
    TpCurveRenderer m_renderer{m_definition};
    TpManipulator::Point m_center{-1, -1};
    qo::Reference<ilVQMemoryImg> m_curveImage;
    qo::Reference<ilVQMemoryImg> m_outlineImage;
    qo::Reference<ilVQMemoryImg> m_shownImage;
    bool m_overlayShown = false;
    mutable qo::Reference<AgSplineRef> m_interpCurve;
    float m_scaleAtDragStart = 1;
    bool m_curveChanged = true;
    bool m_outlineOnly = false;
    TpViewResolutionLink m_resolution;
};
