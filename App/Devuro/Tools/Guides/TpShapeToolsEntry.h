#pragma once

#include <memory>

#include "TpTool.h"
#include "TpToolOptionsPanelController.h"

class TpShapeToolsEntry;

// The shape buttons of the tool options bar: one toggle per shape in group 0;
// a click turns that shape on.
class TpShapeToolOptionsController : public IToolOptionsPanelDelegate
{
public:
    explicit TpShapeToolOptionsController(TpShapeToolsEntry* entry) : m_entry(entry) {}

    void onButtonClicked(unsigned id) override;
    void activateOptionsPanel();
    void deactivateOptionsPanel();

private:
    TpShapeToolsEntry* m_entry;
};

// The shape tools as the user turns them on (tool 22): it remembers the
// current shape (0 line, 1 rectangle, 2 oval, 3 polyline; tool 15 + shape),
// turns it on and off with itself and shows the shape buttons meanwhile.
class TpShapeToolsEntry : public TpTool
{
public:
    static constexpr unsigned kToolId = 22;

    explicit TpShapeToolsEntry(TpDevuroToolManager* manager);
    ~TpShapeToolsEntry() override;

    unsigned getToolName() override { return kToolId; }
    const char* getToolNameString() const override { return "ShapeTools"; }
    bool isShapeTool() const override { return true; }

    bool init() override;
    bool exit() override;

    int currentShapeTool() const { return m_shapeTool; }
    // Only stores the shape; init() turns it on.
    void setCurrentShapeTool(int shape) { m_shapeTool = shape; }
    // Turns the current shape off and this one on, told to the usage counts.
    void activateTool(int shape);
    // The shape buttons again, while the entry is on.
    void activateToolOptionsPanel();

private:
    // The tool of the current shape, null for a shape out of range.
    TpTool* shapeTool() const;

    int m_shapeTool = 0;
    std::unique_ptr<TpShapeToolOptionsController> m_optionsController;
};
