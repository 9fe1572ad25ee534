#pragma once

#include <memory>

#include "TpXFormMatrix.h"
#include "qoIString.h"
#include "qoReference.h"

class TpDrawImage;
class TpSelect;
class TpSelectState;

namespace qoUndo {
class Group;
}

// One drag on a classic selection's puck, from pen down to pen up: it moves,
// scales, turns or resizes the outline and, for a floating selection, the
// preview of the lifted pixels, shows its readout while it runs and leaves
// one matrix step in the owner's undo group.  Pen positions are view pixels.
class TpXFormSelection
{
public:
    enum XFormAction : int {
        kNone = 0,
        kMove = 1,
        kRotate = 2,
        kUniformScale = 3,
        kAxisScale = 4,
        kResizeBottom = 8,
        kResizeTop = 9,
        kResizeLeft = 10,
        kResizeRight = 11,
    };

    explicit TpXFormSelection(TpSelect* owner);
    virtual ~TpXFormSelection();

    virtual void OnDown(float x, float y);
    // Whether anything changed.
    virtual bool OnDrag(float x, float y);
    virtual void OnUp(float x, float y);
    virtual void generateUndoCommand(qoUndo::Group* group);
    virtual int getCurrentAction() const { return kNone; }

    // Takes the owner's selection as the gesture's start and settles the
    // pivot: the region's centre, or the owner's stored pivot on the axes
    // where the centre left the region.
    void setPivot();
    float pivotX() const { return m_pivotX; }
    float pivotY() const { return m_pivotY; }
    // The readout of the drag so far ("" for a move).
    virtual qoString::IString readout() const { return qoString::IString(); }
    // The 16 x 16 marker centred on the pivot over the canvas, or none.
    void showPivotPoint(bool show);
    // The marker's picture while it shows, else null.
    TpDrawImage* pivotMarker() const { return m_pivotImage.get(); }

protected:
    // The matrix step, done once: the owner's matrices become (current,
    // inverse) and, with refreshProxy, the preview follows.
    void addCommand(qoUndo::Group* group, const char* name, const TpXFormMatrix& current,
                    const TpXFormMatrix& inverse, bool refreshProxy);
    void showReadout(bool show);
    // The pivot plus the stack's offset taken back through the start matrix.
    void startCentre(float& x, float& y) const;

    TpSelect* m_owner;
    TpXFormMatrix m_startXform, m_startXformInverse;
    float m_lastX = 0, m_lastY = 0;
    float m_moveX = 0, m_moveY = 0;
    float m_scaleX = 1, m_scaleY = 1;
    float m_regionWidth = 0, m_regionHeight = 0;
    float m_pivotX = 0, m_pivotY = 0;
    std::unique_ptr<TpSelectState> m_savedCopy;

private:
    qo::Reference<TpDrawImage> m_pivotImage;
    // The marker's overlay and the viewer it was added to (compared, not
    // reached: a view goes with its document).
    void* m_pivotOverlay = nullptr;
    const void* m_pivotViewer = nullptr;
};

class TpXFormMoveSelection : public TpXFormSelection
{
public:
    using TpXFormSelection::TpXFormSelection;
    void OnDown(float x, float y) override;
    bool OnDrag(float x, float y) override;
    void generateUndoCommand(qoUndo::Group* group) override;
    int getCurrentAction() const override { return kMove; }

private:
    // Keeps the selection overlapping the canvas.
    void clipDeltas(float& dx, float& dy) const;
};

// Uniform (3) or along one axis (4): 1.005 to the power of the pen's travel.
class TpXFormScaleSelection : public TpXFormSelection
{
public:
    TpXFormScaleSelection(TpSelect* owner, int action);
    void OnDown(float x, float y) override;
    bool OnDrag(float x, float y) override;
    void OnUp(float x, float y) override;
    void generateUndoCommand(qoUndo::Group* group) override;
    int getCurrentAction() const override { return m_currentAction; }
    qoString::IString readout() const override;
    float scaleX() const { return m_scaleX; }
    float scaleY() const { return m_scaleY; }

private:
    // No factor beyond 6400 over the saved region's longer side; the shown
    // percentage within 10 to 400.
    void clipScale();

    int m_currentAction;
    int m_axisLock = 0;
};

class TpXFormRotateSelection : public TpXFormSelection
{
public:
    using TpXFormSelection::TpXFormSelection;
    void OnDown(float x, float y) override;
    bool OnDrag(float x, float y) override;
    void OnUp(float x, float y) override;
    void generateUndoCommand(qoUndo::Group* group) override;
    int getCurrentAction() const override { return kRotate; }
    qoString::IString readout() const override;
    // The turn from the pen-down point to the layer-stack point, snapped to
    // the quarter turns within a degree; none within 5 view pixels of the pivot.
    void calcNewAngle(float x, float y);
    float angle() const { return m_angle; }

private:
    float m_downX = 0, m_downY = 0;
    float m_angle = 0;
    float m_baseAngle = 0;
};

// One edge of a marquee dragged, the opposite edge held.
class TpXFormResizeSelection : public TpXFormSelection
{
public:
    TpXFormResizeSelection(TpSelect* owner, int action);
    void OnDown(float x, float y) override;
    bool OnDrag(float x, float y) override;
    void OnUp(float x, float y) override;
    void generateUndoCommand(qoUndo::Group* group) override;
    int getCurrentAction() const override { return m_currentAction; }
    qoString::IString readout() const override;
    float scaleX() const { return m_scaleX; }
    float scaleY() const { return m_scaleY; }

private:
    void clipScale();

    int m_currentAction;
};
