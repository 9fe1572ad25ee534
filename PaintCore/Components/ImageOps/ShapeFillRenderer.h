#pragma once

#include <memory>

#include "ShapeRenderer.h"
#include "ilTile.h"

// One edge of a closed polygon: its start and the vector to its end, in the
// pixels of the target image (pixel x covers [x, x + 1)).
struct LineSeg
{
    float x = 0, y = 0;
    float dx = 0, dy = 0;
};

// Fills a closed polygon into a coverage mask over a box: 255 for each pixel
// whose centre lies inside by the even-odd rule, 0 elsewhere and everywhere
// outside the box.  The work is done on construction; an empty box or an
// empty segment list leaves the mask at 0 everywhere.
class ShapeFillRenderer : public ShapeRenderer
{
public:
    ShapeFillRenderer(std::unique_ptr<LineSeg[]> segments, int count, ilTile& box);

private:
    // Coverage of one row of the box (y the row's image coordinate) into row.
    void fillRow(const ilTile& box, int y, unsigned char* row) const;

    std::unique_ptr<LineSeg[]> m_segments;
    int m_count = 0;
};
