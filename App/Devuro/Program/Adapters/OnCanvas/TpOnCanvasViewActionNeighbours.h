#pragma once

#include "TpToolsViewActionNeighbours.h"

// What a performed colour change or colour jitter does to the colour pad,
// the tools, the colour editor and the marker library, the colour editor (4)
// shown and hidden: the system colour panel's or the Qt window's by the "Use
// System Color Editor" preference, and the marker library (5).  The rest is
// the tools'.
class TpOnCanvasViewActionNeighbours : public TpToolsViewActionNeighbours
{
public:
    // The pad shows the colour unless it sent it; the tools hear of it.
    void notifyColorChanged(const PaintColor& colour, void* originator) override;
    // The tool ring's disc and the colour editor show it.
    void notifyColorEditors(const PaintColor& colour, void* originator) override;
    void setShowRandomSymbol(bool show) override;
    // The Qt colour editor shows the jitter, unless the system panel, which
    // has none, is the editor in use.
    void notifyColorJittersChanged(float hue, float saturation, float lightness, void* originator) override;
    bool isEditorVisible(int which) override;
    void showEditor(int which) override;
    void hideEditor(int which) override;
};
