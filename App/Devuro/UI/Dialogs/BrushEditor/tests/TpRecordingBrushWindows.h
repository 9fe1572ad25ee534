#pragma once

#include <vector>

#include "BrushWindowsPort.h"
#include "TpBrushManager.h"

// The brush windows as the brush editor tells them of changes: the flags
// the brush palette hears (the library hears the same).
class TpRecordingBrushWindows : public BrushWindowsPort
{
public:
    void notifyBrushChanged(Window window, int change) override
    {
        if (window == kBrushPalette)
            m_flags.push_back(change);
    }
    std::vector<int> m_flags;
};

// The command id of the library's brush of that id (the pencil's is 0).
inline unsigned brushIdOf(const TpBrushManager& brushes, const wchar_t* brush)
{
    qo::vector<BrushGroupInfo> groups;
    brushes.getGroupInfo(groups);
    for (const BrushGroupInfo& group : groups)
        for (const BrushIconInfo& icon : group.brushes)
            if (brushes.getPresetById(icon.cmdId)->getId() == qoString::IString(brush))
                return icon.cmdId;
    return 0;
}
