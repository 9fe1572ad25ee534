#pragma once

// A quadrilateral as four corner points, in destination pixel coordinates: the
// target of a deformed read.  Corner k is (x_k, y_k); the corners are the images
// of the source's unit corners (0, 0), (0, 1), (1, 1), (1, 0) in that order.
struct Rect8f
{
    float x0 = 0, y0 = 0;
    float x1 = 0, y1 = 0;
    float x2 = 0, y2 = 0;
    float x3 = 0, y3 = 0;
};
