#pragma once

// Brackets a worker thread's body.  Threads need no per-thread pool of
// released objects here, so both do nothing.
class TpThreadHelper
{
public:
    void onThreadBegin() {}
    void onThreadEnd() {}
};
