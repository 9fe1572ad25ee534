#pragma once

#include <memory>

#include "TpTool.h"
#include "TpToolOptionsPanelController.h"

class TpSmoothTool;

// The steady-stroke distance in the tool options bar: one slider of 0 to
// 200 screen pixels over the "Steady Stroke Smoothness" preference.
class TpSmoothOptionsController : public IToolOptionsPanelDelegate
{
public:
    void onButtonClicked(unsigned) override {}
    void onRegulatorValueChanged(unsigned id, int value) override;
    void onReset() override { m_regulator = nullptr; }
    void activateOptionsPanel();
    void deactivateOptionsPanel();

private:
    // The bar's slider while it shows it.
    TpToolOptionRegulator* m_regulator = nullptr;
};

// Steady stroke (tool 24): while it is on, the brush's stroke trails the pen
// at the set distance, which smooths a shaking hand.  The tool draws
// nothing; the brush does the trailing.  It counts as a shape tool, so the
// shape tools' switching off and on includes it.
class TpSmoothTool : public TpTool
{
public:
    static constexpr unsigned kToolId = 24;

    explicit TpSmoothTool(TpDevuroToolManager* manager);
    ~TpSmoothTool() override;

    unsigned getToolName() override { return kToolId; }
    const char* getToolNameString() const override { return "SmoothTool"; }
    bool isShapeTool() const override { return true; }

    bool init() override;
    bool exit() override;

private:
    std::unique_ptr<TpSmoothOptionsController> m_optionsController;
};
