#pragma once

// Stand-in: the current brush preset of the brush tool
// (TpBrush::GetBrushPreset with BrushPreset::getSquish and getAngle), with
// which a digital-pen file is drawn.  The brush tool's presets are
// installed behind this link (or calls it directly and removes it).  Until then
// there is no current preset, and a digital-pen file opens as an untitled
// empty canvas.  Main thread only.
class TpBrushPresetLink
{
public:
    virtual ~TpBrushPresetLink();

    // Whether a current preset exists; its squish and angle when one does.
    virtual bool currentPreset(float& squish, float& angle);

    static TpBrushPresetLink& theOne();
    // Borrowed; null removes it.
    static void install(TpBrushPresetLink* link);
};
