/*
 * Owns the touch devices and makes one gesture interpreter on first request.
 */
#include "TpMultiTouchMgr.h"

#include "TpGestureInterpreter.h"
#include "TpGestureNotificationCenter.h"
#include "TpTouchDevice.h"

TpMultiTouchMgr::TpMultiTouchMgr() = default;

TpMultiTouchMgr::~TpMultiTouchMgr()
{
    // The devices go while m_interpreter still exists, since their destructors unregister from the
    // interpreter they refer to.
    disconnectDevices();
}

TpMultiTouchMgr& TpMultiTouchMgr::theOne()
{
    static TpMultiTouchMgr manager;
    return manager;
}

TpGestureInterpreter* TpMultiTouchMgr::getGestureInterpreter()
{
    if (!m_interpreter)
        m_interpreter = std::make_unique<TpGestureInterpreter>(TpGestureNotificationCenter::theOne());
    return m_interpreter.get();
}

void TpMultiTouchMgr::addDevice(std::unique_ptr<TpTouchDevice> device)
{
    if (device)
        m_devices.push_back(std::move(device));
}

void TpMultiTouchMgr::connectDevices()
{
    // Devices after the first ready one get no init() here, yet disconnectDevices() calls uninit()
    // on them too.
    for (auto& device : m_devices)
        if (device->init())
            break;
}

void TpMultiTouchMgr::disconnectDevices()
{
    for (auto& device : m_devices)
        device->uninit();
    m_devices.clear();
}
