/*
 * Appends requests in call order, keeping repeats and each one's now flag.
 */
#include "RecordingCanvasView.h"

void RecordingCanvasView::damageRegion(const ilTile& tile, bool now)
{
    m_damage.push_back({tile, now});
}
