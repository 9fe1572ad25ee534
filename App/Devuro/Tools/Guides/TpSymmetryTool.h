#pragma once

#include <array>
#include <memory>
#include <vector>

#include "TpTool.h"
#include "TpViewResolutionLink.h"
#include "qoPreferenceResetEventHandler.h"
#include "qoRTBSignal.h"

class TpCenterManipulator;
class TpCloseManipulator;
class TpManipulator;
class TpRotateManipulator;
class TpSymmetryOptionsController;

// The symmetry tool (13): while it is on, the engine mirrors every stroke
// across a horizontal line through the centre (X), a vertical one (Y), both,
// or repeats it in 2 to 16 radial sections around the centre.  The engine
// does the mirroring; the tool switches it, keeps its centre and orientation
// with the document, hands the canvas view the symmetry lines and offers the
// centre, rotation and close handles.  It is not the active tool: the canvas
// view offers it each press first, and only a press on a handle is taken.
// Every change of a setting is a recorded "Symmetry" action, whose
// performance calls the setters here.  Screen points; the engine's centre and
// the rotation handle's place are image-plane points.  Main thread only.
class TpSymmetryTool : public TpTool, public qoPreferenceResetEventHandler
{
public:
    static constexpr unsigned kToolId = 13;
    enum Handle { kCenter = 0, kRotate = 1, kClose = 2, kHandleCount = 3 };

    explicit TpSymmetryTool(TpDevuroToolManager* manager);
    ~TpSymmetryTool() override;

    unsigned getToolName() override { return kToolId; }
    const char* getToolNameString() const override { return "SymmetryTool"; }

    // Record the start (with the remembered axes) and the stop.
    bool init() override;
    bool exit() override;
    void performInit();
    void performExit();

    // The engine's flags.
    bool isXSymmetry() const;
    bool isYSymmetry() const;
    bool isRadialSymmetry() const;
    bool isLocked() const { return m_locked; }
    bool isVisible() const { return m_visible; }
    bool stopAtCenter() const;
    int getRadialSymmetrySections() const;
    int getLastRadialSymmetrySections() const;

    // What the recorded action applies.
    void setXSymmetry(bool on);
    void setYSymmetry(bool on);
    void setRadialSymmetry(bool on);
    // Held to 2 to 16.
    void setRadialSymmetrySections(int sections);
    void setStopAtCenter(bool on);
    void setLocked(bool on);
    void setVisible(bool on);
    // A layer-stack point; with byDefault the canvas's middle.
    void setCenter(Point centre, bool byDefault);

    // The axes the next start turns on.
    void setLastXSymmetry(bool on) { m_xSymmetry = on; }
    void setLastYSymmetry(bool on) { m_ySymmetry = on; }
    void setLastRadialSymmetry(bool on) { m_radialSymmetry = on; }

    // The lines the canvas view draws dashed, faded by lineOpacity().
    int getSymmetryLineCount() const;
    std::vector<Point> getSymmetryLineAt(int index) const;
    float lineOpacity() const { return m_overlayOpacity; }

    // The canvas view's press and drag: true when a handle took it.
    bool OnPenDown(const TpPenEvent& event);
    bool OnPenDrag(const TpPenEvent& event);

    // The view got another document: the rotation handle is placed anew.
    void onChangeDocument();
    // Hidden while the view pans, zooms or turns.
    void showSymmetryOverlays(bool show);
    // Handles, lines and the options bar after a change.
    void updateSymmetry(bool redraw);

    void OnToResetData(qoPersistentData::PrefResetType type) override;
    void OnToUpdateUI(qoPersistentData::PrefResetType) override {}

    // A handle while the tool is on, else null.
    TpManipulator* handle(Handle which) const;
    // The rotation handle's image-plane place; x is the largest float until
    // it is placed.
    Point rotateHandlePlace() const { return m_rotateManipPos; }

    void onHandleDeferPenDown(const TpPenEvent& event) override;
    void onHandleDeferPenDrag(const TpPenEvent& event) override;
    void onHandleDeferPenUp(const TpPenEvent& event) override;

    // The handles' answers, public for their signals and the tests.
    void onRotate(float radians);
    void onResetRotation();
    void setDefaultCenter();
    void onManipulatorClose();
    void moveCenter(Point screen);

private:
    void OnPenUp(const TpPenEvent& event);
    void OnPenMoveInAir(const TpPenEvent& event);
    void OnResize();
    // A new view density: a running tool stops and starts again, so that its
    // handles take the pictures of that density.
    void OnResolutionChanged();
    void onManipulatorDragBegin(const TpPenEvent& event);
    void onManipulatorDragMove(const TpPenEvent& event);
    void connectSignals(bool connect);
    void initManipulator();
    void deleteManipulators();
    void showOrHideManipulators(bool show);
    void updateManipulatorsPosition();
    void updateRotateManipPositionByOrientation(Point screenCentre, float distance);
    // Keeps pos on the ray from centre along the orientation, inside the view.
    void adjustRotateManipPos(Point centre, Point& pos, bool withMargin) const;
    void moveRotateManipPos(Point screen);
    void updateCenter(Point centre, bool radial, bool byDefault);
    // X (or else Y) symmetry on or off; on turns radial symmetry off.
    void setMirror(bool x, bool on);
    void createSymmetryOverlay();

    std::unique_ptr<TpSymmetryOptionsController> m_optionsController;
    std::unique_ptr<TpCenterManipulator> m_centerHandle;
    std::unique_ptr<TpRotateManipulator> m_rotateHandle;
    std::unique_ptr<TpCloseManipulator> m_closeHandle;
    int m_activeManip = -1;
    bool m_locked = false;
    bool m_visible = true;
    bool m_xSymmetry = false;
    bool m_ySymmetry = true;
    bool m_radialSymmetry = false;
    int* m_sectionsPreference;
    Point m_lastDragPos{0, 0};
    Point m_rotateManipPos;
    std::vector<Point> m_xLine, m_yLine;
    std::vector<std::vector<Point>> m_radialLines;
    float m_overlayOpacity = 1.0f;
    float m_rotateManipMinDistance = 50;
    qoRTB::SignalClient m_signalClient;
    bool m_connected = false;
    TpViewResolutionLink m_resolution;
};
