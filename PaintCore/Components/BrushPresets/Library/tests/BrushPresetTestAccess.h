#pragma once

#include <ostream>

#include "BrushPreset.h"

// Limits that only stored rows give a preset, for tests that need a preset as
// the library holds it.
struct BrushPresetTestAccess
{
    static void setFlowRange(BrushPreset& preset, const BrushPreset::ParamRange& limits)
    {
        preset.m_flowRange = limits;
    }
    static const qo::Reference<qoData>& stampData(const BrushPreset& preset, int index)
    {
        return preset.m_stampData[index];
    }
    static const qo::Reference<qoData>& iconData(const BrushPreset& preset) { return preset.m_iconData; }
    static const qoString::IString& typeText(const BrushPreset& preset) { return preset.m_type; }
};

inline bool operator==(const BrushPreset::ParamRange& a, const BrushPreset::ParamRange& b)
{
    return a.minimum == b.minimum && a.maximum == b.maximum;
}

inline std::ostream& operator<<(std::ostream& out, const BrushPreset::ParamRange& range)
{
    return out << range.minimum << ".." << range.maximum;
}
