#pragma once

#include "qoAnalytics.h"

namespace qoAnalytics {

// The platform's client.  The sender thread's hooks have nothing to set up
// here: there is no autorelease pool to open or drain.
class MacAnalytics final : public Analytics
{
public:
    // Starts the sender.
    MacAnalytics();
    // Ends the sender before the hooks it calls go.
    ~MacAnalytics() override;

    void startThread() override;
    void endThread() override;
};

} // namespace qoAnalytics
