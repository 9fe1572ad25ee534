/*
 * Redirects the display hook and three class display slots to functions that append to one event
 * list. The constructor saves the old entries and installs the recording ones, and the destructor
 * puts them back. List and saved entries are file-wide, so one recorder at a time may live, and
 * the class records must exist before it is made.
 */
#include "agDisplayRecorder.h"

#include "agDisplay.h"
#include "agObject.h"
#include "agPoint.h"

namespace {

std::vector<agDisplayRecorder::Event>* sm_events = nullptr;
agDisplayHook sm_savedHook = nullptr;
int (*sm_savedPoint)(ag_ob*) = nullptr;
int (*sm_savedSpline)(ag_ob*) = nullptr;
int (*sm_savedCurve)(ag_ob*) = nullptr;

int polygon(int n, const double* points)
{
    // Each polygon point takes four doubles, so n points copy 4 * n values.
    sm_events->push_back({"polygon", std::vector<double>(points, points + 4 * n), nullptr});
    return 0;
}

int point(ag_ob* ob)
{
    const ag_point* p = static_cast<const ag_point*>(ob);
    sm_events->push_back({"point", std::vector<double>(p->array, p->array + p->dim), ob});
    return 0;
}

int spline(ag_ob* ob)
{
    sm_events->push_back({"spline", {}, ob});
    return 0;
}

int curve(ag_ob* ob)
{
    sm_events->push_back({"curve", {}, ob});
    return 0;
}

} // namespace

agDisplayRecorder::agDisplayRecorder()
{
    sm_events = new std::vector<Event>;
    sm_savedHook = ag_display_hook;
    ag_display_hook = polygon;
    sm_savedPoint = ag_get_class_record(AG_POINT_ID)->display;
    sm_savedSpline = ag_get_class_record(AG_SPLINE_ID)->display;
    sm_savedCurve = ag_get_class_record(AG_CURVE_ID)->display;
    ag_get_class_record(AG_POINT_ID)->display = point;
    ag_get_class_record(AG_SPLINE_ID)->display = spline;
    ag_get_class_record(AG_CURVE_ID)->display = curve;
}

agDisplayRecorder::~agDisplayRecorder()
{
    // The old entries go back before the list is deleted, so no recording function stays installed
    // without a list to write to.
    ag_get_class_record(AG_POINT_ID)->display = sm_savedPoint;
    ag_get_class_record(AG_SPLINE_ID)->display = sm_savedSpline;
    ag_get_class_record(AG_CURVE_ID)->display = sm_savedCurve;
    ag_display_hook = sm_savedHook;
    delete sm_events;
    sm_events = nullptr;
}

// The reference is good only while the recorder lives, since its destructor deletes the list.
const std::vector<agDisplayRecorder::Event>& agDisplayRecorder::events() const
{
    return *sm_events;
}
