#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "TpToolOverlays.h"

// The pictures the tools show over the canvas, by image, with a log of
// every call ("add 87 88", "move 90 88 redraw", "remove", "swap",
// "opacity 0.3").
class TpRecordingOverlays : public TpToolOverlays
{
public:
    bool isOverlay(ilVQMemoryImg* image) override;
    void add(ilVQMemoryImg* image, int x, int y) override;
    void move(ilVQMemoryImg* image, int x, int y, bool redraw) override;
    void remove(ilVQMemoryImg* image) override;
    void swap(ilVQMemoryImg* old, ilVQMemoryImg* image) override;
    void setOpacity(ilVQMemoryImg* image, float opacity) override;

    std::map<ilVQMemoryImg*, std::pair<int, int>> m_shown;
    std::map<ilVQMemoryImg*, float> m_opacity;
    std::vector<std::string> m_log;
};
