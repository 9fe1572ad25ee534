#pragma once

#include <array>
#include <memory>
#include <vector>

#include "TpPenEvent.h"
#include "TpPerspGuidesData.h"
#include "TpPerspGuidesLink.h"
#include "TpSnapTool.h"
#include "TpToolStateKeyHandler.h"

class TpPGOptionsController;
class TpPerspectiveGuidesMode;
namespace qoRTB {
class SignalClient;
}
namespace qoUndo {
class Group;
class Manager;
}

// The perspective guides (tool 21): while on, the current document's
// vanishing points show as handles with their construction lines, dashed
// cursor guides follow the hovering pen, and a stroke drawn while snapping
// runs straight through its start point along the direction its first
// movement chose (its first samples are held back until then).  Point
// moves and mode changes are undo steps of one temporary group, gone from
// the history once the next stroke is drawn.  Geometry is the business of
// the mode the document's record names.  Main thread only.
class TpPerspectiveGuides : public TpSnapTool, public ITpToolStateKeyHandler, public TpPerspGuidesLink
{
public:
    static constexpr unsigned kToolId = 21;
    using Point = TpPerspectiveGuidesData::Point;
    // The state keys that step the fixed direction (Left and Right).
    enum StateKey : int { kPreviousSnapDirection = 9005, kNextSnapDirection = 9006 };

    explicit TpPerspectiveGuides(TpDevuroToolManager* manager);
    ~TpPerspectiveGuides() override;

    unsigned getToolName() override { return kToolId; }
    const char* getToolNameString() const override { return "Perspective Guides"; }

    // Without a current document the tool does not start.
    void performInit() override;
    void performExit() override;
    // A mode outside 0 to 3, or the mode shown, changes nothing.
    void performChangeMode(int mode) override;
    void onBrushToolSuspended() override;
    void onBrushToolResumed() override;

    int getInterpType() const override;
    qo::Reference<AgSplineRef> getInterpCurve() const override;
    void snapTo(float& x, float& y, AgSplineRef* curve) override;
    void terminate() override { exit(); }
    void OnPenDown(const TpPenEvent& event) override;
    void OnPenDrag(const TpPenEvent& event) override;
    bool doCursor(float x, float y, int& cursor) override;
    bool IsOnManip(const TpPenEvent& event) const override;

    void OnDownAction(const TpPenEvent& event) override;
    void OnDragAction(const TpPenEvent& event) override;
    void OnUpAction(const TpPenEvent& event) override;
    void OnTurnOnSnapAction(bool on) override { m_snapping = on; }

    bool onStateKeyDown(int command) override;
    bool onStateKeyUp(int command) override;

    // The current document's mode, two points without a document.
    TpPerspectiveGuidesData::_mode getCurrentMode() const;
    // The object of the current mode; null without a document.
    TpPerspectiveGuidesMode* currentMode() const;
    bool isSnapping() const { return m_snapping; }
    bool isVanishPointsLocked() const { return m_vanishPointsLocked; }
    bool isHorizonLinesVisible() const { return m_horizonLinesVisible; }
    // Whether the next stroke snaps: the diagonal-line key inverts the switch.
    bool isSnappingWithEvent(const TpPenEvent& event) const;

    // The options' changes: the mode as a recorded guide event, snapping as
    // a recorded switch; the lock and the lines are not recorded.
    void onChangeMode(TpPerspectiveGuidesData::_mode mode);
    void onToggleSnap();
    void onToggleVanishPointsLock();
    void onToggleHorizonLinesVisibility();

    // The overlay the canvas view draws: none while off, while a mode is
    // switched or during a brush stroke.  The points stay valid until the
    // next call.
    unsigned int getVisualCurvesCount() const;
    void getVisualCurve(unsigned int index, float** points, int& count, unsigned char* colour, bool& dashed,
                        bool& closed);

    // A point moved from one canvas position to another, or the radius
    // changed, as one undo step of the open group.
    void pushMoveVPCommand(unsigned int index, const Point& from, const Point& to);
    void pushMoveVPCommand(float oldRadius, float newRadius);

    // Undo and redo of the edits.
    void onCommandMoveVP(unsigned int index, const Point& point) override;
    void onCommandChangeRadius(float radius) override;
    void onCommandChangeMode(int mode) override;

    // The open group while the installed manager still holds it.
    qoUndo::Group* openUndoGroup();

private:
    void connectSignals();
    void disconnectSignals();
    void OnPenUp(const TpPenEvent& event);
    void OnPenMoveInAir(const TpPenEvent& event);
    void OnViewChanged();
    // Hides the mode shown, then shows the one the record names.
    void switchModes(TpPerspectiveGuidesMode* old);
    // The open group, made when there is none; null while undo is off.
    qoUndo::Group* ensureUndoGroup();
    // Removes the open group with its edits from the history.
    void deleteUndoGroup();

    std::array<std::unique_ptr<TpPerspectiveGuidesMode>, 4> m_modes;
    std::unique_ptr<TpPGOptionsController> m_optionsController;
    std::unique_ptr<qoRTB::SignalClient> m_client;
    bool m_snapping = true;
    bool m_vanishPointsLocked = false;
    bool m_horizonLinesVisible = true;
    std::vector<TpPenEvent> m_bufferedEvents;
    bool m_buffering = false;
    bool m_snapThisStroke = false;
    bool m_horizonConstraint = false;
    std::vector<float> m_visualCurveBuffer;
    // The manager owns the group and may delete it by itself (pruning, its
    // limit, the document closing): it is known by its manager and ID.
    qoUndo::Group* m_undoGroup = nullptr;
    qoUndo::Manager* m_undoManager = nullptr;
    int m_undoGroupId = -1;
    bool m_switchingMode = false;
};
