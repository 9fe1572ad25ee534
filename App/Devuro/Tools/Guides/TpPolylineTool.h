#pragma once

#include "TpShapeTool.h"

// The polyline (tool 18): each click adds a vertex, the pen's hover draws a
// rubber band from the last one, and a double click on the last vertex (or a
// commit) draws every vertex as one stroke.  Turning the tool off drops an
// uncommitted polyline; a bake-down that keeps edits draws it first.
class TpPolylineTool : public TpShapeTool
{
public:
    static constexpr unsigned kToolId = 18;

    explicit TpPolylineTool(TpDevuroToolManager* manager) : TpShapeTool(manager) {}

    unsigned getToolName() override { return kToolId; }
    const char* getToolNameString() const override { return "PolylineTool"; }

    void OnPenMoveInAir(const TpPenEvent& event) override;
    void onHandleDeferPenDown(const TpPenEvent& event) override;
    void onHandleDeferPenDrag(const TpPenEvent& event) override;
    void onHandleDeferPenUp(const TpPenEvent& event) override;
    void performExit() override;
    void performPenDown(float x, float y, unsigned flags) override;
    void performPenUp(float x, float y) override;
    void performCommit() override;
    std::vector<float> getShapePoints(bool& closed) const override;

    bool isPending() override { return !m_vertices.empty(); }
    // Records the commit on the brush's action, so a replay draws it too.
    void commit() override;
    void BakeDown(bool commit) override;

private:
    std::vector<Point> m_vertices;
};
