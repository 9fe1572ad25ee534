#include "SelectionMaskGenerator.h"

#include <algorithm>
#include <cstdlib>

#include "CachedSmartImage.h"
#include "ilSmartImage.h"

namespace Masking {

SelectionMaskGenerator::SelectionMaskGenerator(qo::Reference<ilSmartImage> image)
    : m_target(new CachedSmartImage(image.get(), 0, 0))
{
}

SelectionMaskGenerator::~SelectionMaskGenerator() = default;

void SelectionMaskGenerator::generateImage(const qo::vector<SequencePoint>& polygon)
{
    if (!polygon.empty()) {
        m_xMin = m_xMax = polygon[0].x;
        m_yMin = m_yMax = polygon[0].y;
        for (const SequencePoint& p : polygon) {
            m_xMin = std::min(m_xMin, p.x);
            m_xMax = std::max(m_xMax, p.x);
            m_yMin = std::min(m_yMin, p.y);
            m_yMax = std::max(m_yMax, p.y);
        }
        _scanYOrientation(polygon);
    }
    for (auto it = m_rows.lower_bound(m_yMin); it != m_rows.end() && it->first <= m_yMax; ++it) {
        const qo::vector<BoundaryPoint>& entries = it->second;
        const int n = entries.size();
        for (int j = 0; j + 1 < n; j += 2)
            fillSpan(it->first, entries[j].x0, entries[j + 1].x1);
        if (n == 1)
            fillSpan(it->first, entries[0].x0, entries[0].x1);
    }
}

void SelectionMaskGenerator::fillSpan(int y, int32_t from, int32_t to)
{
    m_target->fillRun(y, from, to, 255);
}

void SelectionMaskGenerator::_scanYOrientation(qo::vector<SequencePoint> edges)
{
    // One step per row an edge crosses, without the row it ends on, which
    // belongs to the next edge; a horizontal edge is one step.
    qo::vector<SequencePoint> steps;
    for (const SequencePoint& e : edges) {
        if (e.dy == 0) {
            steps.push_back({e.x, e.y, e.dx, 0});
            continue;
        }
        const int n = std::abs(e.dy);
        const double stepX = double(e.dx) / n, stepY = double(e.dy) / n;
        for (int k = 0; k < n; ++k)
            steps.push_back({int32_t(e.x + k * stepX), int32_t(e.y + k * stepY), int32_t(stepX), int32_t(stepY)});
    }

    const int count = steps.size();
    for (int i = 0; i < count; ++i) {
        const SequencePoint& h = steps[i];
        if (h.dy != 0) {
            _insertElement(h.y, {h.x, h.x, 0});
            continue;
        }
        // A horizontal run joins the crossing that follows it.
        int f = i + 1;
        while (f < count - 1 && steps[f].dy == 0)
            ++f;
        if (f < count - 1) {
            _insertElement(h.y, {std::min(h.x, steps[f].x), std::max(h.x, steps[f].x), 1});
            i = f;
            continue;
        }
        // Otherwise it closes the polygon: it widens the first step's entries
        // when those lie on its row, else it runs to the last step.
        const SequencePoint& first = steps[0];
        const SequencePoint& last = steps[count - 1];
        if (first.y == h.y && !m_rows.empty()) {
            auto row = m_rows.find(h.y);
            if (row != m_rows.end()) {
                for (BoundaryPoint& entry : row->second) {
                    if (entry.x0 == first.x)
                        entry = {std::min(h.x, first.x), std::max(h.x, first.x), 1};
                }
            }
        } else {
            _insertElement(h.y, {std::min(h.x, last.x), std::max(h.x, last.x), 1});
        }
        break;
    }

    // A vertex where the outline turns back in y counts twice in its row.
    qo::vector<SequencePoint> sloped;
    for (const SequencePoint& e : edges) {
        if (e.dy != 0)
            sloped.push_back(e);
    }
    const int n = sloped.size();
    if (n < 3)
        return;
    for (int i = 0; i < n; ++i) {
        const long long before = sloped[(i + n - 1) % n].y, here = sloped[i].y, after = sloped[(i + 1) % n].y;
        if ((here - before) * (after - here) < 0)
            _insertElement(sloped[i].y, {sloped[i].x, sloped[i].x, 0});
    }
}

void SelectionMaskGenerator::_insertElement(int row, const BoundaryPoint& point)
{
    qo::vector<BoundaryPoint>& entries = m_rows[row];
    if (entries.empty()) {
        entries.push_back(point);
        return;
    }
    if (point.x0 <= entries.front().x0) {
        entries.insert(entries.begin(), point);
        return;
    }
    if (point.x0 >= entries.back().x0) {
        entries.push_back(point);
        return;
    }
    // After the entries with an equal x0.
    auto at = std::upper_bound(entries.begin(), entries.end(), point.x0,
                               [](int32_t x, const BoundaryPoint& e) { return x < e.x0; });
    entries.insert(at, point);
}

} // namespace Masking
