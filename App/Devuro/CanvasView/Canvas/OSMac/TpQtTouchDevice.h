#pragma once

#include <map>
#include <vector>

#include "TouchData.h"
#include "TpTouchDevice.h"

class QTouchDevice;
class QTouchEvent;

// The touch surfaces Qt reports, as touch devices: each surface is attached
// when its first event arrives.  A touch screen's points are where they
// touch the view; a touch pad's are its normalised position spread over the
// view.  Contact sizes come from the ellipse diameters; Qt has no confidence
// flag, so every point is trusted and the rest and size checks decide.
// Main thread.
class TpQtTouchDevice : public TpTouchDevice
{
public:
    using TpTouchDevice::TpTouchDevice;

    // The one in the multi-touch manager, added and started on the first
    // call; touches arrive only once it is connected.
    static TpQtTouchDevice& connect();
    // The connected one; null before connect() and after the manager
    // disconnected its devices.
    static TpQtTouchDevice* connected();

    bool init() override { return true; }

    // The event's points as samples for a view of the size in points, with
    // backing pixels per point.
    static std::vector<TouchData> translate(const QTouchEvent& event, int viewWidth, int viewHeight, float scale);
    // Attaches the event's surface and queues its points; view is the
    // canvas view as it is now.
    void touchEvent(const QTouchEvent& event, int viewWidth, int viewHeight, float scale,
                    const TpTouchViewState& view);
    // The samples of the last event, for tests.
    const std::vector<TouchData>& lastFrame() const { return m_lastFrame; }

private:
    std::map<const QTouchDevice*, int> m_surfaces;
    std::vector<TouchData> m_lastFrame;
};
