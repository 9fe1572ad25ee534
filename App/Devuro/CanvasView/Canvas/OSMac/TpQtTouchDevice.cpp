/*
 * Feeds Qt touch events to the gesture code as frames of fingers. connect() registers one device
 * with the touch manager and returns that same one on later calls. For each event, touchEvent
 * finds the surface number of the Qt device, attaches it, translates the points and passes them on
 * with the view state.
 */
#include "TpQtTouchDevice.h"

#include <QTouchEvent>

#include "TpGestureInterpreter.h"
#include "TpMultiTouchMgr.h"

TpQtTouchDevice* TpQtTouchDevice::connected()
{
    for (const auto& device : TpMultiTouchMgr::theOne().devices())
        if (auto* qt = dynamic_cast<TpQtTouchDevice*>(device.get()))
            return qt;
    return nullptr;
}

TpQtTouchDevice& TpQtTouchDevice::connect()
{
    if (TpQtTouchDevice* known = connected())
        return *known;
    TpMultiTouchMgr& manager = TpMultiTouchMgr::theOne();
    auto device = std::make_unique<TpQtTouchDevice>(*manager.getGestureInterpreter());
    // Taken before the move, which leaves the unique_ptr empty; the manager owns the device from
    // then on.
    TpQtTouchDevice& made = *device;
    manager.addDevice(std::move(device));
    manager.connectDevices();
    return made;
}

std::vector<TouchData> TpQtTouchDevice::translate(const QTouchEvent& event, int viewWidth, int viewHeight,
                                                  float scale)
{
    // An event without a device is treated as a touch screen.
    const bool screen = !event.device() || event.device()->type() == QTouchDevice::TouchScreen;
    const float width = float(viewWidth) * scale, height = float(viewHeight) * scale;
    std::vector<TouchData> fingers;
    for (const QTouchEvent::TouchPoint& point : event.touchPoints()) {
        TouchData d;
        d.fingerId = point.id();
        switch (point.state()) {
        case Qt::TouchPointPressed: d.phase = TouchData::kDown; break;
        case Qt::TouchPointReleased: d.phase = TouchData::kUp; break;
        // Stationary fingers are also sent as moved, so a frame holds every point of the event.
        default: d.phase = TouchData::kMoved; break;
        }
        const QPointF normal = point.normalizedPos();
        if (screen) {
            d.x = float(point.pos().x()) * scale;
            d.y = float(viewHeight - point.pos().y()) * scale;
            d.deviceX = float(point.screenPos().x());
            d.deviceY = float(point.screenPos().y());
        } else {
            // Other devices, such as a touch pad, are stretched over the whole view: at height
            // 800, a normalized y of 0.25 gives y 600 but deviceY 200, which isn't flipped.
            d.x = width * float(normal.x());
            d.y = height * (1 - float(normal.y()));
            d.deviceX = width * float(normal.x());
            d.deviceY = height * float(normal.y());
        }
        const QSizeF contact = point.ellipseDiameters();
        d.width = float(contact.width());
        d.height = float(contact.height());
        d.confident = true;
        // Qt's timestamp is in milliseconds, so 1500 becomes 1.5 seconds.
        d.time = double(event.timestamp()) / 1000.0;
        fingers.push_back(d);
    }
    return fingers;
}

void TpQtTouchDevice::touchEvent(const QTouchEvent& event, int viewWidth, int viewHeight, float scale,
                                 const TpTouchViewState& view)
{
    auto known = m_surfaces.find(event.device());
    // Surfaces are numbered from 1 in order of first touch, and a device keeps its number on later
    // events.
    if (known == m_surfaces.end())
        known = m_surfaces.emplace(event.device(), int(m_surfaces.size()) + 1).first;
    attach(known->second);
    m_lastFrame = translate(event, viewWidth, viewHeight, scale);
    fingerFrame(known->second, m_lastFrame, view);
}
