#pragma once

#include <array>
#include <memory>

#include "TpTool.h"

struct PaintColor;
class TpFillTool;
class TpFillToolLink;
class TpFloodFillOptionsController;

// The fill tool (28): it fills nothing itself but holds one fill per type,
// the settings they share (tolerance, sample all layers), forwards the
// tool's operations to the fill of the current type and drives the fill
// options in the tool options bar.  Every change of a setting is recorded
// as an action, so a recording replays it.  It stands behind the fill
// actions' link while it lives.  Main thread only.
class TpFloodFillTools : public TpTool
{
public:
    enum Type { kSolid = 0, kLinear = 1, kRadial = 2 };
    static constexpr unsigned kToolId = 28;

    explicit TpFloodFillTools(TpDevuroToolManager* manager);
    ~TpFloodFillTools() override;

    // The manager's fill tool; null without one.
    static TpFloodFillTools* find();

    bool init() override;
    bool exit() override;
    void pause() override;
    void resume() override;
    unsigned getToolName() override { return kToolId; }
    const char* getToolNameString() const override { return "FloodFillTools"; }
    qoString::IString getIconId() override;

    // These three reach the current fill only while it is active.
    void commit() override;
    void BakeDown(bool commit) override;
    void cancel(bool deferred);
    bool isPending() override;
    void changeColor(const PaintColor& colour, void* sender);

    // A gradient type is current.
    bool isGradientFillActived() const;
    TpFillTool* getCurrentFillTool() const;
    // Null for a type outside 0 to 2.
    TpFillTool* getFillTool(int type) const;
    int getCurrentFillToolType() const { return m_currentType; }
    int getTolerance() const { return m_tolerance; }
    bool isUseAllLayers() const { return m_useAllLayers; }
    // A type outside 0 to 2 is taken as the nearer end.
    void setCurrentFillToolType(int type) { onChangeCurrentFillTool(type); }
    // The shared sample setting into the current fill, which is returned.
    TpFillTool* updateUseAllLayers();
    // The options bar shows the current type.
    void updateUI();
    // Reverse, Cancel and Ok are enabled while a gradient is open.
    void setOptionsStatus(bool enabled);

    // The options' choices; the setting changes are recorded.
    void onChangeCurrentFillTool(int type);
    void onChangeSampleAllLayers(bool on);
    void onChangeTolerance(int tolerance);
    void onReverseColorSequence();

private:
    int m_tolerance = 120;
    bool m_useAllLayers = false;
    int m_currentType = kSolid;
    std::array<std::unique_ptr<TpFillTool>, 3> m_fillTools;
    std::unique_ptr<TpFloodFillOptionsController> m_optionsController;
    std::unique_ptr<TpFillToolLink> m_link;
};
