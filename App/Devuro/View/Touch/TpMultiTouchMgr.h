#pragma once

#include <memory>
#include <vector>

class TpGestureInterpreter;
class TpTouchDevice;

// The process's touch devices and their gesture interpreter.  Main thread.
class TpMultiTouchMgr
{
public:
    static TpMultiTouchMgr& theOne();

    // Made on first use over the notification centre installed then.
    TpGestureInterpreter* getGestureInterpreter();
    // Kept until disconnectDevices().
    void addDevice(std::unique_ptr<TpTouchDevice> device);
    // init() of the devices in order, up to the first that is ready.
    void connectDevices();
    // uninit() of each device, then all are deleted.
    void disconnectDevices();
    const std::vector<std::unique_ptr<TpTouchDevice>>& devices() const { return m_devices; }

    ~TpMultiTouchMgr();

private:
    TpMultiTouchMgr();

    std::unique_ptr<TpGestureInterpreter> m_interpreter;
    std::vector<std::unique_ptr<TpTouchDevice>> m_devices;
};
