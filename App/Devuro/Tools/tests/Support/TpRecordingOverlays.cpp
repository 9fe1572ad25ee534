/*
 * Keeps the place and opacity of each overlay by image and logs every change in order, while the
 * isOverlay query leaves no entry.
 */
#include "TpRecordingOverlays.h"

#include <cstdio>

bool TpRecordingOverlays::isOverlay(ilVQMemoryImg* image)
{
    return m_shown.count(image) != 0;
}

void TpRecordingOverlays::add(ilVQMemoryImg* image, int x, int y)
{
    m_shown[image] = {x, y};
    m_log.push_back("add " + std::to_string(x) + " " + std::to_string(y));
}

void TpRecordingOverlays::move(ilVQMemoryImg* image, int x, int y, bool redraw)
{
    // An image that was not shown becomes shown, logged only as a move.
    m_shown[image] = {x, y};
    m_log.push_back("move " + std::to_string(x) + " " + std::to_string(y) + (redraw ? " redraw" : ""));
}

void TpRecordingOverlays::remove(ilVQMemoryImg* image)
{
    // The last opacity stays in m_opacity after removal.
    m_shown.erase(image);
    m_log.push_back("remove");
}

void TpRecordingOverlays::swap(ilVQMemoryImg* old, ilVQMemoryImg* image)
{
    // The overlay keeps its place and shows the new image.
    const auto place = m_shown[old];
    // The place was copied first, so swapping an image for itself keeps it shown.
    m_shown.erase(old);
    m_shown[image] = place;
    m_log.push_back("swap");
}

void TpRecordingOverlays::setOpacity(ilVQMemoryImg* image, float opacity)
{
    m_opacity[image] = opacity;
    char text[32];
    // %g drops trailing zeros, giving "opacity 0.3".
    std::snprintf(text, sizeof text, "opacity %g", double(opacity));
    m_log.push_back(text);
}
