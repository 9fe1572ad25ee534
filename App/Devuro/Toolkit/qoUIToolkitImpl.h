#pragma once

#include "qoRTBSignal.h"

namespace qoUI {

class DumpFile;

// The root of the platform's implementation objects, which the factory makes
// for windows, timers, cursors and native controls.  Others watch its
// destruction through sigDestroyed.
class ToolkitImpl
{
public:
    ToolkitImpl();
    // Sends sigDestroyed.
    virtual ~ToolkitImpl();
    ToolkitImpl(const ToolkitImpl&) = delete;
    ToolkitImpl& operator=(const ToolkitImpl&) = delete;

    virtual void dump(DumpFile& file, int indent) const;

    qoRTB::SignalClient& signalClient() { return m_client; }

    qoRTB::SignalArg<ToolkitImpl*> sigDestroyed;

private:
    qoRTB::SignalClient m_client;
};

} // namespace qoUI
