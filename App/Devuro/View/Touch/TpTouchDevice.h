#pragma once

#include <map>
#include <mutex>
#include <vector>

#include "TouchData.h"
#include "TpTouchConfidenceChecker.h"

class TpGestureInterpreter;

// A source of finger samples: the surfaces it reports attach and detach,
// each attached surface gets an interpreter, and its fingers are checked
// for confidence and queued there.  Samples of a surface whose attach is
// not recorded are dropped.  Threads: any.
class TpTouchDevice
{
public:
    explicit TpTouchDevice(TpGestureInterpreter& interpreter);
    // Detaches every surface.
    virtual ~TpTouchDevice();
    TpTouchDevice(const TpTouchDevice&) = delete;
    TpTouchDevice& operator=(const TpTouchDevice&) = delete;

    // True when the device is ready.
    virtual bool init() = 0;
    // Detaches every surface.
    virtual void uninit();

    // A second attach of a surface changes nothing; a surface attached
    // again after a detach gets a new interpreter.
    void attach(int surface);
    void detach(int surface);
    bool isAttached(int surface);
    // The fingers of one frame of the surface, positions in view pixels and
    // device units, confident as the surface says; each is checked and
    // queued.
    void fingerFrame(int surface, const std::vector<TouchData>& fingers, const TpTouchViewState& view);
    // Its interpreter's id; false when not attached.
    bool interpreterId(int surface, unsigned& id);

private:
    TpGestureInterpreter& m_interpreter;
    std::mutex m_mutex;
    std::map<int, unsigned> m_interpreterIds;
    std::map<int, TpTouchConfidenceChecker> m_checkers;
};
