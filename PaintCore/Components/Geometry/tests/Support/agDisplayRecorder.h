#pragma once

#include <string>
#include <vector>

struct ag_ob;

// A display for the tests, in place of the one the program does not have, for
// its lifetime: it takes the display hook (control polygons) and the display
// slots of the point, spline and curve classes (drawn objects), and records
// each call in order.  Every display answers 0.
class agDisplayRecorder
{
public:
    struct Event
    {
        std::string kind;            // "polygon", "point", "spline" or "curve"
        std::vector<double> values;  // the polygon's homogeneous points, the point's coordinates
        const ag_ob* object;         // the point or curve shown; null for a polygon
    };

    agDisplayRecorder();
    ~agDisplayRecorder();
    agDisplayRecorder(const agDisplayRecorder&) = delete;
    agDisplayRecorder& operator=(const agDisplayRecorder&) = delete;

    const std::vector<Event>& events() const;
};
