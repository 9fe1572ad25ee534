#pragma once

#include <string>
#include <vector>

#include "TpGuidesToolBase.h"

// A shape tool as far as the brush action reaches it (the line tool, 15,
// unless another id is given): each hook it is given, in order ("init",
// "down 20.500000,50.500000", "exit").
class TpRecordingShapeTool : public TpGuidesToolBase
{
public:
    TpRecordingShapeTool(TpDevuroToolManager* manager, std::vector<std::string>& log, unsigned id = 15);

    unsigned getToolName() override { return m_id; }
    const char* getToolNameString() const override { return "LineTool"; }
    bool isShapeTool() const override { return true; }
    void performInit() override;
    void performExit() override;
    void performPenDown(float x, float y, unsigned) override;
    void performPenDrag(float x, float y, float) override;
    void performPenUp(float x, float y) override;

private:
    void add(const char* what, float x, float y);
    std::vector<std::string>& m_log;
    unsigned m_id;
};
