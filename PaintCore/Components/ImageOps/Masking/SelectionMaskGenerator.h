#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "SequencePoint.h"
#include "qoReference.h"
#include "qoVector.h"

class CachedSmartImage;
class ilSmartImage;

namespace Masking {

// One entry of a row: a single crossing (x0 == x1) or a horizontal run of
// the outline from x0 to x1.
struct BoundaryPoint
{
    int32_t x0 = 0, x1 = 0;
    int32_t horizontal = 0; // recorded, not consulted by the fill
};

// Scan-converts one closed integer polygon into an 8-bit one-channel mask:
// every pixel inside or on the outline becomes 255, the others keep their
// value.  The outline is cut into one crossing per pixel row; each row's
// entries, sorted by x, are filled in pairs (even-odd, ends included), and a
// vertex that is a local top or bottom counts twice in its row.
class SelectionMaskGenerator
{
public:
    explicit SelectionMaskGenerator(qo::Reference<ilSmartImage> image);
    virtual ~SelectionMaskGenerator();
    SelectionMaskGenerator(const SelectionMaskGenerator&) = delete;
    SelectionMaskGenerator& operator=(const SelectionMaskGenerator&) = delete;

    // One generator serves one polygon: the rows are never cleared.
    void generateImage(const qo::vector<SequencePoint>& polygon);

private:
    void _scanYOrientation(qo::vector<SequencePoint> edges);
    void _insertElement(int row, const BoundaryPoint& point);
    void fillSpan(int y, int32_t from, int32_t to);

    std::unique_ptr<CachedSmartImage> m_target;
    std::map<int, qo::vector<BoundaryPoint>> m_rows;
    int32_t m_yMin = 0, m_yMax = 0, m_xMin = 0, m_xMax = 0;
};

} // namespace Masking
