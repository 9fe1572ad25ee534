#include "ShapeFillRenderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "ilPixel.h"
#include "ilSmartImage.h"

ShapeFillRenderer::ShapeFillRenderer(std::unique_ptr<LineSeg[]> segments, int count, ilTile& box)
    : m_segments(std::move(segments)), m_count(m_segments ? std::max(count, 0) : 0)
{
    const std::uint8_t empty = 0;
    SetShapeMask(new ilSmartImage(ilPixel(ilUChar, 1, &empty)));
    if (box.nx <= 0 || box.ny <= 0)
        return;
    std::vector<unsigned char> coverage(size_t(box.nx) * size_t(box.ny), 0);
    for (int row = 0; row < box.ny; ++row)
        fillRow(box, box.y + row, &coverage[size_t(row) * size_t(box.nx)]);
    m_mask->setSubTile3D(box.x, box.y, 0, box.nx, box.ny, 1, coverage.data(), box.x, box.y, 0, box.nx, box.ny, 1,
                         nullptr);
}

// An edge crosses the row's centre line when one end lies on or below it and
// the other above, so a vertex on the line counts once for the two edges it
// joins and horizontal edges never count.
void ShapeFillRenderer::fillRow(const ilTile& box, int y, unsigned char* row) const
{
    const double centre = y + 0.5;
    std::vector<double> crossings;
    for (int i = 0; i < m_count; ++i) {
        const LineSeg& s = m_segments[size_t(i)];
        const double y0 = s.y, y1 = double(s.y) + s.dy;
        if ((y0 <= centre) == (y1 <= centre))
            continue;
        const double x = s.x + s.dx * ((centre - y0) / (y1 - y0));
        if (!std::isnan(x))
            crossings.push_back(x);
    }
    std::sort(crossings.begin(), crossings.end());
    // Each pair is a span inside; a pixel is in when its centre is.
    for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
        const double first = std::ceil(crossings[i] - 0.5) - box.x;
        const double end = std::ceil(crossings[i + 1] - 0.5) - box.x;
        const int from = int(std::clamp(first, 0.0, double(box.nx)));
        const int to = int(std::clamp(end, 0.0, double(box.nx)));
        std::fill(row + from, row + std::max(from, to), 255);
    }
}
