/*
 * Turns frames of fingers from a surface into queued samples for that surface's interpreter.
 * attach() records the interpreter id, fingerFrame() runs the surface's checker and pushes under
 * that id, and detach() or uninit() removes both. m_mutex guards the two maps, and unregistering
 * and pushing happen after it is released.
 */
#include "TpTouchDevice.h"

#include "TpGestureInterpreter.h"

TpTouchDevice::TpTouchDevice(TpGestureInterpreter& interpreter) : m_interpreter(interpreter) {}

TpTouchDevice::~TpTouchDevice()
{
    // Virtual calls in a destructor do not reach a derived class, whose part is already gone, so
    // the base version is called by name.
    TpTouchDevice::uninit();
}

void TpTouchDevice::uninit()
{
    std::map<int, unsigned> ids;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ids.swap(m_interpreterIds);
        m_checkers.clear();
    }
    for (const auto& entry : ids)
        m_interpreter.unregisterDevice(entry.second);
}

void TpTouchDevice::attach(int surface)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_interpreterIds.count(surface))
        return;
    m_interpreterIds[surface] = m_interpreter.registerDevice(0);
}

void TpTouchDevice::detach(int surface)
{
    unsigned id = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto found = m_interpreterIds.find(surface);
        if (found == m_interpreterIds.end())
            return;
        id = found->second;
        m_interpreterIds.erase(found);
        // A later attach then starts with no fingers known, so each must land and rest again.
        m_checkers.erase(surface);
    }
    m_interpreter.unregisterDevice(id);
}

bool TpTouchDevice::isAttached(int surface)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_interpreterIds.count(surface) != 0;
}

bool TpTouchDevice::interpreterId(int surface, unsigned& id)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto found = m_interpreterIds.find(surface);
    if (found == m_interpreterIds.end())
        return false;
    id = found->second;
    return true;
}

void TpTouchDevice::fingerFrame(int surface, const std::vector<TouchData>& fingers, const TpTouchViewState& view)
{
    std::vector<TouchData> checked;
    unsigned id = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto found = m_interpreterIds.find(surface);
        if (found == m_interpreterIds.end())
            return;
        id = found->second;
        TpTouchConfidenceChecker& checker = m_checkers[surface];
        for (TouchData finger : fingers) {
            finger.confident = finger.confident && checker.check(finger);
            checked.push_back(finger);
        }
    }
    // A detach may come in between; the id is then unknown to the interpreter, which drops the
    // sample.
    for (const TouchData& finger : checked)
        m_interpreter.pushTouchData(id, finger, view);
}
