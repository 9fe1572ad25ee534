#pragma once

#include <memory>

#include "qoVEKInfo.h"

namespace qoVEK {

// The crash reporter as the program drives it: armed first thing at
// start-up, told at the very end that the run closed cleanly.  A crash in
// between is counted in the counters file, logged in a crash folder, handed
// to the report program when one is named, and ends the process with
// kCrashExitStatus.  The base does nothing; getVEKClient() gives the
// platform's client.
class VEKClient
{
public:
    // The exit status of a process that crashed (-2 as a byte).
    static constexpr int kCrashExitStatus = 254;

    // Runs last inside the crash handler, so it must be async-signal-safe:
    // no interface, no document save.
    using CleanupCallback = void (*)();

    static VEKClient* getVEKClient();

    // Every thread the program starts calls this first, so that a crash on it
    // (a stack overflow included) still reaches the handler; its signal stack
    // goes when the thread ends.  The arming thread has one already.
    static void prepareThread();

    virtual ~VEKClient();

    // Takes the product information, reads it and the counters, counts the
    // session, and installs the crash handler.  Main thread, once.
    virtual void initialize(std::unique_ptr<IVEKInfo> info, CleanupCallback cleanup);
    // The run closed cleanly: counted and written; later crashes are the
    // system's.
    virtual void finalize();
    // The report: argument list, crash folder with its log, report program,
    // then the clean-up.  Async-signal-safe.
    virtual void sendReport();
};

} // namespace qoVEK
