#pragma once

#include <vector>

#include "TpBrushEditorParams.h"

// The brush editor's controller as the brush resize tool's tests need it,
// installed while it lives: a brush of three parameters, "Size" (0.1 to 511,
// shown with one decimal), "Opacity" (0 to 1 in steps of 0.01, shown in
// percent) and the angle "Rotation" (0 to 360, shown in whole degrees), with
// the pad-resize brackets counted.  Fewer primary parameters, or no angle,
// make the brushes that lack them.
class TpRecordingBrushEditorParams : public TpBrushEditorParams
{
public:
    TpRecordingBrushEditorParams();
    ~TpRecordingBrushEditorParams() override;

    void preparePrimaryParams() override { ++m_prepared; }
    int primaryParamCount() const override { return int(m_params.size()); }
    Param primaryParam(int index) const override { return m_params[size_t(index)]; }
    void updatePrimaryParam(int index, float value, bool notify) override;
    qoString::IString formatPrimaryParam(int index, float value) const override;
    bool getAngleParam(Param& out) const override;
    void updateAngleParam(float degrees, bool notify) override;
    qoString::IString formatAngleParam(float degrees) const override;
    void beginPadResize() override { ++m_begins; }
    void endPadResize() override { ++m_ends; }
    float brushSizeRangMax() const override { return 511; }

    float size() const { return m_params.empty() ? 0 : m_params[0].value; }
    float opacity() const { return m_params.size() < 2 ? 0 : m_params[1].value; }
    void setSize(float size) { m_params[0].value = size; }

    std::vector<Param> m_params;
    Param m_angle;
    bool m_hasAngle = true;
    int m_begins = 0, m_ends = 0, m_prepared = 0, m_updates = 0;
};
