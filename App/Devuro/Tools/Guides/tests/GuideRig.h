#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "RecordingCanvasView.h"
#include "RecordingResourceManager.h"
#include "StandInViewNeighbours.h"
#include "TpCanvasNeighbours.h"
#include "TpCocoaLayerStackView.h"
#include "TpDevuroToolManager.h"
#include "TpGuideOutline.h"
#include "TpGuideTools.h"
#include "TpHeadlessRazereVivaController.h"
#include "TpManipulator.h"
#include "TpPenEvent.h"
#include "TpSnapTool.h"
#include "TpToolClock.h"
#include "UndoCanvas.h"
#include "ViewerParms.h"
#include "ilVQMemoryImg.h"

// What the guide tests share: a document in a 1200 x 800 view with the
// guide tools registered, the handles' pictures, a viewer that shows them,
// the heads-up text kept and the tools' clock advanced by hand.
namespace GuideRig {

using Point = TpGuideOutline::Point;

class HudNeighbours : public TpCanvasNeighbours
{
public:
    void showHUDText(const qoString::IString& text) override { m_hud = text.asUTF8(); }
    void hideHUDText() override { m_hud = "(hidden)"; }
    std::string m_hud;
};

// The tools' clock, advanced by hand.
class HandClock : public TpToolClock
{
public:
    HandClock() { install(this); }
    ~HandClock() override { install(nullptr); }
    double seconds() override { return m_now; }
    double m_now = 100;
};

// A 20 x 20 opaque handle picture.
inline qo::Reference<ilVQMemoryImg> handlePicture()
{
    qo::Reference<ilVQMemoryImg> image = TpGuideOutline::newPicture(20, 20);
    std::fill_n(image->getData(), 20 * 20 * 4, 255);
    return image;
}

class Rig
{
public:
    explicit Rig(int canvasWidth = 300, int canvasHeight = 200) : m_canvas(canvasWidth, canvasHeight)
    {
        for (const char* name :
             {"tool_Ellipse_Drag_Handle.png", "tool_Ellipse_Drag_Handle_over.png", "tool_Ruler_Handle.png",
              "tool_Ruler_Handle_over.png", "tool_CloseTool.png", "tool_CloseTool_over.png",
              "tool_Ellipse_Rotate_Handle.png", "tool_Ellipse_Rotate_Handle_over.png", "tool_Ellipse_Handle.png",
              "tool_Ellipse_Handle_over.png", "tool_Ellipse_NP_Handle.png", "tool_Ellipse_NP_Handle_over.png",
              "tool_French_Curve_Flip.png", "tool_French_Curve_Flip_over.png", "tool_French_Curve_Handle1.png",
              "tool_French_Curve_Handle1_over.png", "tool_French_Curve_Handle2.png",
              "tool_French_Curve_Handle2_over.png", "tool_French_Curve_Handle3.png",
              "tool_French_Curve_Handle3_over.png"})
            m_resources.add(name, handlePicture());
        ViewerParms parms;
        parms.m_nativeView = static_cast<TpNativeCanvasView*>(&m_canvasView);
        m_viewer = qo::Reference<TpCocoaLayerStackView>(new TpCocoaLayerStackView(0, parms));
        m_view.m_viewer = static_cast<TpLSVBase*>(m_viewer.get());
        TpDevuroToolManager::resetForTests();
        registerGuideTools(*TpDevuroToolManager::instance());
        TpCanvasNeighbours::install(&m_hud);
        m_view.setDocument(&m_canvas.document(), false, false);
    }
    ~Rig()
    {
        TpDevuroToolManager::resetForTests();
        TpCanvasNeighbours::install(nullptr);
    }
    template <class Tool>
    Tool& tool()
    {
        return *dynamic_cast<Tool*>(TpDevuroToolManager::instance()->getTool(Tool::kToolId));
    }
    // The pen's press and release go to this guide.
    void use(TpSnapTool& guide) { m_guide = &guide; }

    static TpPenEvent pen(float x, float y) { return TpPenEvent(x, y, 0.5f, 0, 90, 0, 0, TpPenEvent::kInputStylus, 1); }
    // A press and release at a handle's centre, through the ruler's pen
    // handlers as the brush and the tool manager hand them over.
    void click(const TpManipulator& handle)
    {
        drag(Point(float(handle.position().x), float(handle.position().y)), {});
    }
    void drag(Point from, std::vector<Point> path)
    {
        m_guide->OnPenDown(pen(from.x, from.y));
        for (const Point& p : path)
            m_guide->OnPenDrag(pen(p.x, p.y));
        const Point last = path.empty() ? from : path.back();
        TpDevuroToolManager::instance()->sigPenUp.send(pen(last.x, last.y));
    }

    StandInViewNeighbours m_neighbours;
    RecordingResourceManager m_resources;
    RecordingCanvasView m_canvasView{1200, 800};
    UndoCanvas m_canvas;
    TpHeadlessRazereVivaController m_view{1200, 800};
    qo::Reference<TpCocoaLayerStackView> m_viewer;
    HudNeighbours m_hud;
    HandClock m_clock;
    TpSnapTool* m_guide = nullptr;
};

} // namespace GuideRig
